#pragma once

#include "Controllers/Utils/Media/VoiceError.h"
#include "Platform/audio/AudioDevice.h"

#include <functional>
#include <memory>
#include <optional>

// The process's one voice recorder: records into the WAV file beside a path and hands the file back
// when the recording ends.
class EMAudioRecorderUtil final : public platform::AudioRecorderDelegate {
public:
    using StartCompletion = std::function<void(const std::optional<VoiceError>&)>;
    // The recorded file's path, none when the recorder failed.
    using StopCompletion = std::function<void(const std::optional<QString>& path)>;

    static std::shared_ptr<EMAudioRecorderUtil> createDefault();

    // From the start until the recorder reports its finish, or a cancel.
    static bool isRecording();
    // Records into `path` with its extension replaced by ".wav"; the completion gets 1035
    // "error.initRecorderFail" when the device cannot record there.
    static void asyncStartRecordingWithPreparePath(const QString& path, StartCompletion completion);
    // Stops; the completion (replacing an earlier one) runs when the recorder reports the finish.
    static void asyncStopRecordingWithCompletion(StopCompletion completion);
    // Drops the recorder without any report; the file stays.
    static void cancelCurrentRecording();
    static platform::AudioRecorder* recorder();
    static const platform::AudioRecordSettings& recordSetting();

    void audioRecorderDidFinishRecording(platform::AudioRecorder* recorder, bool successfully) override;

private:
    static EMAudioRecorderUtil& shared();

    std::unique_ptr<platform::AudioRecorder> m_recorder;
    StopCompletion m_stopCompletion;
};
