/*
 * Records voice into a WAV file through a single shared instance that owns the running recorder.
 * Starting answers its completion at once, while stopping only stores a completion, which runs
 * when the recorder reports its finish to the delegate method. Cancelling detaches the delegate
 * first, so neither happens.
 */
#include "Controllers/Utils/Media/EMAudioRecorderUtil.h"

#include "Platform/Services.h"

#include <QFileInfo>

using platform::AudioDevice;
using platform::Services;

std::shared_ptr<EMAudioRecorderUtil> EMAudioRecorderUtil::createDefault()
{
    return std::make_shared<EMAudioRecorderUtil>();
}

EMAudioRecorderUtil& EMAudioRecorderUtil::shared()
{
    return Services::get<EMAudioRecorderUtil>();
}

bool EMAudioRecorderUtil::isRecording()
{
    return shared().m_recorder != nullptr;
}

platform::AudioRecorder* EMAudioRecorderUtil::recorder()
{
    return shared().m_recorder.get();
}

const platform::AudioRecordSettings& EMAudioRecorderUtil::recordSetting()
{
    static const platform::AudioRecordSettings settings { 8000.0, 16, 1 };
    return settings;
}

void EMAudioRecorderUtil::asyncStartRecordingWithPreparePath(const QString& path, StartCompletion completion)
{
    EMAudioRecorderUtil& self = shared();
    const QFileInfo info(path);
    // Only the last extension is replaced: "/a/12.amr" becomes "/a/12.wav", and so does "/a/12",
    // which has none.
    const QString wavPath = info.path() + u'/' + info.completeBaseName() + QStringLiteral(".wav");
    std::unique_ptr<platform::AudioRecorder> recorder
        = Services::get<AudioDevice>().makeRecorder(wavPath, recordSetting());
    if (recorder) {
        recorder->setMeteringEnabled(true);
        recorder->setDelegate(&self);
    }
    if (!recorder || !recorder->record()) {
        if (completion)
            completion(VoiceError::make("error.initRecorderFail", 1035));
        return;
    }
    // Kept only once recording has begun, since isRecording() tests this pointer; after a failed
    // start the new recorder is destroyed on return.
    self.m_recorder = std::move(recorder);
    if (completion)
        completion(std::nullopt);
}

void EMAudioRecorderUtil::asyncStopRecordingWithCompletion(StopCompletion completion)
{
    EMAudioRecorderUtil& self = shared();
    // Stored before stop(), so it is in place even if the finish is reported from within that
    // call.
    self.m_stopCompletion = std::move(completion);
    if (self.m_recorder)
        self.m_recorder->stop();
}

void EMAudioRecorderUtil::cancelCurrentRecording()
{
    EMAudioRecorderUtil& self = shared();
    if (self.m_recorder) {
        // Without the delegate, the stop below cannot end in audioRecorderDidFinishRecording().
        self.m_recorder->setDelegate(nullptr);
        if (self.m_recorder->isRecording())
            self.m_recorder->stop();
    }
    self.m_recorder.reset();
    self.m_stopCompletion = nullptr;
}

void EMAudioRecorderUtil::audioRecorderDidFinishRecording(platform::AudioRecorder* recorder, bool successfully)
{
    if (recorder != m_recorder.get())
        return;
    // Read before the reset below, which destroys the recorder that supplies the path.
    const std::optional<QString> path = successfully ? std::optional<QString>(recorder->path()) : std::nullopt;
    // The completion may start the next recording: this one is gone first.
    const StopCompletion completion = std::exchange(m_stopCompletion, nullptr);
    m_recorder->setDelegate(nullptr);
    m_recorder.reset();
    if (completion)
        completion(path);
}
