/*
 * Records the default microphone to a WAV file and plays WAV files on the default output with Qt
 * Multimedia. While recording, each block the source delivers passes through the resampler into
 * the file, and stop() goes back to fill in the header. Playback loads all samples first, then a
 * timer pushes them into the sink as room appears, and the sink's state changes tell when it is
 * over. Delegates are called from a zero-delay timer tied to the recorder or player, so a report
 * is dropped if that object is deleted first.
 */
#include "Platform/audio/QtAudioDevice.h"

#include "Platform/audio/EMVoiceConverter.h"
#include "Platform/audio/VoiceResampler.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QFile>
#include <QMediaDevices>
#include <QTimer>
#include <QtEndian>
#include <cmath>
#include <cstdio>

namespace platform {

std::shared_ptr<AudioDevice> AudioDevice::createDefault()
{
    return std::make_shared<QtAudioDevice>();
}

namespace {

constexpr float kSilenceDb = -160.0f;

// Full scale, 1.0, gives 0 dB, 0.5 about -6 and 0.1 gives -20. Zero is caught first because its
// logarithm is minus infinity.
float decibels(float peak)
{
    return peak > 0 ? std::max(kSilenceDb, 20.0f * std::log10(peak)) : kSilenceDb;
}

// Captures the input device into an 8 kHz mono 16-bit WAV file. A device that offers another format
// is read in its own and converted.
class QtAudioRecorder final : public QObject, public AudioRecorder {
public:
    QtAudioRecorder(const QString& path, const QAudioDevice& device, const QAudioFormat& format, int targetRate)
        : m_path(path)
        , m_device(device)
        , m_format(format)
        , m_resampler(format, targetRate)
    {
    }
    // Call stop() before deleting a running recorder: only stop() writes the real data size and
    // reports to the delegate.
    ~QtAudioRecorder() override
    {
        if (m_file)
            std::fclose(m_file);
    }

    bool record() override
    {
        // The source stays set after stop(), so a recorder makes one recording: a later call
        // returns false and leaves the finished file alone. A failed start clears it, and record()
        // may be tried again.
        if (m_source)
            return m_source->state() == QAudio::ActiveState;
        m_file = std::fopen(QFile::encodeName(m_path).constData(), "w+b");
        if (!m_file)
            return false;
        // A header with size 0 holds the place, so samples follow it directly and stop() can
        // overwrite it without moving them.
        voice_write_wav_header_bytes(m_file, 0);
        m_source = new QAudioSource(m_device, m_format, this);
        m_input = m_source->start();
        if (!m_input) {
            delete m_source;
            m_source = nullptr;
            std::fclose(m_file);
            m_file = nullptr;
            std::remove(QFile::encodeName(m_path).constData());
            return false;
        }
        connect(m_input, &QIODevice::readyRead, this, [this] { take(m_input->readAll()); });
        m_recording = true;
        return true;
    }

    void stop() override
    {
        // A second stop() must not touch the closed file or report twice.
        if (!m_recording)
            return;
        m_recording = false;
        // Fetches what the source still buffers; this has to come before the source stops, while
        // its device can still be read.
        take(m_input->readAll());
        m_source->stop();
        bool ok = std::fseek(m_file, 0, SEEK_SET) == 0;
        voice_write_wav_header_bytes(m_file, m_dataBytes);
        ok = std::fclose(m_file) == 0 && ok;
        m_file = nullptr;
        QTimer::singleShot(0, this, [this, ok] {
            if (delegate())
                delegate()->audioRecorderDidFinishRecording(this, ok);
        });
    }

    bool isRecording() const override { return m_recording; }
    QString path() const override { return m_path; }
    void setMeteringEnabled(bool enabled) override { m_metering = enabled; }
    void updateMeters() override { m_meteredPeak = m_resampler.takePeak(); }
    float peakPowerForChannel(int channel) const override
    {
        return channel == 0 && m_metering ? decibels(m_meteredPeak) : kSilenceDb;
    }

private:
    void take(const QByteArray& bytes)
    {
        // The file is null once stop() has closed it, so a late readyRead is ignored.
        if (!m_file)
            return;
        const QByteArray out = m_resampler.push(bytes);
        if (std::fwrite(out.constData(), 1, size_t(out.size()), m_file) == size_t(out.size()))
            m_dataBytes += quint32(out.size());
    }

    QString m_path;
    QAudioDevice m_device;
    QAudioFormat m_format;
    VoiceResampler m_resampler;
    QAudioSource* m_source = nullptr;
    QIODevice* m_input = nullptr;
    FILE* m_file = nullptr;
    quint32 m_dataBytes = 0;
    bool m_recording = false;
    bool m_metering = false;
    float m_meteredPeak = 0;
};

// Plays samples through the output device, pushed as the device takes them.
class QtAudioPlayer final : public QObject, public AudioPlayer {
public:
    QtAudioPlayer(const QString& path, const QAudioDevice& device, const QAudioFormat& format, QByteArray pcm)
        : m_path(path)
        , m_device(device)
        , m_format(format)
        , m_pcm(std::move(pcm))
    {
        m_feed.setInterval(20);
        connect(&m_feed, &QTimer::timeout, this, [this] { feed(); });
    }

    bool play() override
    {
        if (!m_sink) {
            // The sink is made and connected once and reused by later calls, so a state change is
            // not handled twice.
            m_sink = new QAudioSink(m_device, m_format, this);
            connect(m_sink, &QAudioSink::stateChanged, this, [this](QAudio::State state) { changed(state); });
        }
        m_output = m_sink->start();
        if (!m_output)
            return false;
        // Must be set before feed(), which does nothing while it is false. Feeding at once spares
        // the first samples the 20 ms wait for the timer.
        m_playing = true;
        feed();
        m_feed.start();
        return true;
    }

    void stop() override
    {
        // Cleared before the sink stops, so that changed() ignores the resulting StoppedState and
        // a stop by the caller reports nothing to the delegate.
        m_playing = false;
        m_feed.stop();
        if (m_sink)
            m_sink->stop();
    }

    bool isPlaying() const override { return m_playing; }
    QString path() const override { return m_path; }

private:
    void feed()
    {
        if (!m_playing || !m_output)
            return;
        // With 4096 bytes free and 1000 left, 1000 are offered. The sink may take fewer, and a
        // write error, -1, counts as 0 so the position never moves back.
        const qsizetype room = std::min<qsizetype>(m_sink->bytesFree(), m_pcm.size() - m_written);
        if (room > 0)
            m_written += std::max<qint64>(0, m_output->write(m_pcm.constData() + m_written, room));
        // Everything is handed over but not yet heard; the end comes later, when the sink turns
        // idle.
        if (m_written >= m_pcm.size())
            m_feed.stop();
    }

    void changed(QAudio::State state)
    {
        if (!m_playing)
            return;
        const QAudio::Error error = m_sink->error();
        // Idle with samples left is only an underrun, which the next timer tick fills. Idle with
        // all of them written is the end of playback.
        if (state == QAudio::IdleState && m_written >= m_pcm.size()) {
            finish([this](AudioPlayerDelegate& d) { d.audioPlayerDidFinishPlaying(this, true); });
        } else if (state == QAudio::StoppedState && (error == QAudio::IOError || error == QAudio::FatalError)) {
            finish([this](AudioPlayerDelegate& d) { d.audioPlayerDecodeErrorDidOccur(this); });
        }
    }

    void finish(const std::function<void(AudioPlayerDelegate&)>& report)
    {
        stop();
        // The delegate may drop this player: it hears of the end once the sink's signal is done.
        QTimer::singleShot(0, this, [this, report] {
            // The delegate is looked up when the timer fires, so one cleared in the meantime is
            // not called.
            if (delegate())
                report(*delegate());
        });
    }

    QString m_path;
    QAudioDevice m_device;
    QAudioFormat m_format;
    QByteArray m_pcm;
    QAudioSink* m_sink = nullptr;
    QIODevice* m_output = nullptr;
    QTimer m_feed;
    // Bytes of m_pcm the sink has accepted, not bytes already heard.
    qint64 m_written = 0;
    bool m_playing = false;
};

} // namespace

std::unique_ptr<AudioRecorder> QtAudioDevice::makeRecorder(const QString& wavPath, const AudioRecordSettings& settings)
{
    if (settings.channels != 1 || settings.bitDepth != 16 || settings.sampleRate <= 0)
        return nullptr;
    const QAudioDevice input = QMediaDevices::defaultAudioInput();
    if (input.isNull())
        return nullptr;
    QAudioFormat format;
    format.setSampleRate(int(settings.sampleRate));
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    // A microphone that offers only, say, 48 kHz stereo is captured that way, and the resampler
    // gets the requested rate as its target.
    if (!input.isFormatSupported(format))
        format = input.preferredFormat();
    if (format.sampleRate() <= 0 || format.bytesPerFrame() <= 0)
        return nullptr;
    return std::make_unique<QtAudioRecorder>(wavPath, input, format, int(settings.sampleRate));
}

std::unique_ptr<AudioPlayer> QtAudioDevice::makePlayer(const QString& wavPath)
{
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull())
        return nullptr;
    // The samples are copied into memory, so the player no longer needs the file after this.
    std::optional<VoiceWavSamples> wav = voice_read_wav_file(wavPath);
    if (!wav || wav->format.bitsPerSample != 16 || wav->format.channels < 1 || wav->format.sampleRate <= 0)
        return nullptr;
    QAudioFormat format;
    format.setSampleRate(wav->format.sampleRate);
    format.setChannelCount(wav->format.channels);
    format.setSampleFormat(QAudioFormat::Int16);
    // Unlike recording, playback converts nothing: the output has to accept the file's own rate
    // and channel count.
    if (!output.isFormatSupported(format))
        return nullptr;
    return std::make_unique<QtAudioPlayer>(wavPath, output, format, std::move(wav->pcm));
}

bool QtAudioDevice::setSessionCategory(Category category)
{
    m_category = category;
    return true;
}

// The request to notify others is ignored; the flag is only stored for isSessionActive().
bool QtAudioDevice::setSessionActive(bool active, bool)
{
    m_active = active;
    return true;
}

} // namespace platform
