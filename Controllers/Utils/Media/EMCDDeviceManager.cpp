/*
 * Ties the recorder and player helpers, the voice converter and the audio session together for
 * voice messages. A recording passes from the WAV recorder through a worker that converts it to
 * AMR and back to the GUI thread, where the session is released and the caller answered. Playing
 * goes the other way, decoding an AMR file only when no WAV lies beside it. A generation counter
 * separates the current play from older ones still decoding, and the remembered category and
 * active flag spare the device repeated session changes.
 */
#include "Controllers/Utils/Media/EMCDDeviceManager.h"

#include "Controllers/Utils/Media/EMAudioPlayerUtil.h"
#include "Controllers/Utils/Media/EMAudioRecorderUtil.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/Time.h"
#include "Platform/audio/AudioDevice.h"
#include "Platform/audio/EMVoiceConverter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QThreadPool>
#include <cmath>

using platform::AudioDevice;
using platform::Services;

namespace {

AudioDevice& device()
{
    return Services::get<AudioDevice>();
}

// Runs `work` on a worker thread and `done` with its answer on the GUI thread, unless the manager is
// gone by then.
void offGuiThread(QObject* context, std::function<bool()> work, std::function<void(bool)> done)
{
    // `work` runs even when the manager is already gone, so it must not touch it; the callers here
    // capture only paths. The guard is tested when the queued call runs on the GUI thread, just
    // before `done` uses the manager.
    QPointer<QObject> guard(context);
    QThreadPool::globalInstance()->start([guard, work = std::move(work), done = std::move(done)] {
        const bool answer = work();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, done, answer] {
                if (guard)
                    done(answer);
            },
            Qt::QueuedConnection);
    });
}

QString withSuffix(const QString& path, const QString& suffix)
{
    // The suffix brings its own dot: "/x/12.amr" with ".wav" gives "/x/12.wav".
    const QFileInfo info(path);
    return info.path() + u'/' + info.completeBaseName() + suffix;
}

} // namespace

EMCDDeviceManager::EMCDDeviceManager()
{
    // The probe comes first, because registerNotifications() adds the observer only when a sensor
    // was found.
    setupProximitySensor();
    registerNotifications();
}

EMCDDeviceManager::~EMCDDeviceManager() = default;

std::shared_ptr<EMCDDeviceManager> EMCDDeviceManager::createDefault()
{
    return std::make_shared<EMCDDeviceManager>();
}

EMCDDeviceManager& EMCDDeviceManager::sharedInstance()
{
    return Services::get<EMCDDeviceManager>();
}

QString EMCDDeviceManager::chatbufferPath(const QString& fileName)
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        + QStringLiteral("/Library/appdata/chatbuffer/") + fileName;
}

// ---- recording ----

void EMCDDeviceManager::asyncStartRecordingWithFileName(const QString& fileName, StartCompletion completion)
{
    if (EMAudioRecorderUtil::isRecording()) {
        if (completion)
            completion(VoiceError::make("error.recordStoping", -102));
        return;
    }
    // One name inside the chat buffer: a name that would reach elsewhere counts as no name.
    if (fileName.isEmpty() || fileName.contains(u'/') || fileName == u"." || fileName == u"..") {
        if (completion)
            completion(VoiceError::make("error.notFound", 1010));
        return;
    }
    setupAudioSessionCategory(Record, true);
    // Taken before the recorder starts, so the measured time includes the setup.
    m_recorderStartMs = Services::clock().nowMs();
    const QString path = chatbufferPath(fileName);
    // The recording goes into this folder, which may not exist yet on a first run; mkpath() also
    // succeeds when it does.
    QDir().mkpath(QFileInfo(path).absolutePath());
    EMAudioRecorderUtil::asyncStartRecordingWithPreparePath(path, std::move(completion));
}

void EMCDDeviceManager::asyncStopRecordingWithCompletion(StopCompletion completion)
{
    if (!EMAudioRecorderUtil::isRecording()) {
        if (completion)
            completion(std::nullopt, 0, VoiceError::make("error.recordNotBegin", -103));
        return;
    }
    m_recorderEndMs = Services::clock().nowMs();
    const double seconds = double(m_recorderEndMs - m_recorderStartMs) / 1000.0;
    // At 999 ms the value is 0.999 and the recording is too short; at 1000 ms it passes. The
    // caller hears of a short one at once, but the recorder runs on for another second, and a
    // start during that time is answered with -102.
    if (seconds < recordMinDuration()) {
        if (completion)
            completion(std::nullopt, 0, VoiceError::make("error.recordTooShort", -100));
        // The recording runs its minimum out and is dropped unconverted.
        platform::after(qint64(recordMinDuration() * 1000), this, [this] {
            // A cancel during the wait may have removed the recorder, which leaves only the
            // session to release.
            if (!EMAudioRecorderUtil::isRecording()) {
                setupAudioSessionCategory(0, false);
                return;
            }
            EMAudioRecorderUtil::asyncStopRecordingWithCompletion(
                [this](const std::optional<QString>&) { setupAudioSessionCategory(0, false); });
        });
        return;
    }
    // The fraction is cut off, not rounded: 2900 ms gives 2 seconds. The minimum checked above
    // keeps the result at 1 or more.
    const int duration = int(seconds);
    EMAudioRecorderUtil::asyncStopRecordingWithCompletion(
        [this, duration, completion = std::move(completion)](const std::optional<QString>& wav) {
            if (!wav) {
                setupAudioSessionCategory(0, false);
                if (completion)
                    completion(std::nullopt, 0, VoiceError::make("error.initRecorderFail", 1035));
                return;
            }
            const QString amr = withSuffix(*wav, QStringLiteral(".amr"));
            const QString wavPath = *wav;
            offGuiThread(
                this,
                [wavPath, amr] {
                    if (!convertWAV(wavPath, amr))
                        return false;
                    // Removed only after the converter reported success; a failed conversion
                    // leaves the WAV in place.
                    QFile::remove(wavPath);
                    return true;
                },
                [this, amr, duration, completion](bool converted) {
                    setupAudioSessionCategory(0, false);
                    if (!completion)
                        return;
                    if (converted)
                        completion(amr, duration, std::nullopt);
                    else
                        completion(std::nullopt, 0, VoiceError::make("error.initRecorderFail", -101));
                });
        });
}

void EMCDDeviceManager::cancelCurrentRecording()
{
    EMAudioRecorderUtil::cancelCurrentRecording();
}

bool EMCDDeviceManager::isRecording() const
{
    return EMAudioRecorderUtil::isRecording();
}

// ---- playing ----

void EMCDDeviceManager::asyncPlayingWithPath(const QString& path, PlayCompletion completion)
{
    // Taken before anything else, so a decoding still under way for an earlier play is outdated
    // from here on.
    const quint64 generation = ++m_playGeneration;
    // A running play is stopped without calling its completion, and the session stays as that play
    // set it. Only a start from silence has to switch to playback.
    if (EMAudioPlayerUtil::isPlaying())
        EMAudioPlayerUtil::stopCurrentPlaying();
    else
        setupAudioSessionCategory(Playback, true);
    // For a path that already ends in ".wav" the twin is the file itself, so it plays without any
    // conversion.
    const QString twin = withSuffix(path, QStringLiteral(".wav"));
    const auto play = [this, twin, completion] {
        EMAudioPlayerUtil::asyncPlayingWithPath(twin, [this, completion](const std::optional<VoiceError>& error) {
            setupAudioSessionCategory(0, false);
            if (completion)
                completion(error);
        });
    };
    const auto fail = [this, completion] {
        setupAudioSessionCategory(0, false);
        if (completion)
            completion(VoiceError::make("error.initRecorderFail", -101));
    };
    // An existing twin is enough, even when the AMR file is gone; the original is looked for only
    // when there is something to decode.
    if (QFileInfo(twin).isFile()) {
        play();
        return;
    }
    if (!QFileInfo(path).isFile()) {
        fail();
        return;
    }
    offGuiThread(
        this, [path, twin] { return convertAMR(path, twin); },
        [this, generation, play, fail](bool converted) {
            // If play A takes number 1 and play B takes 2 while A is decoding, A's answer finds 1
            // against 2 and neither plays nor calls its completion. The decoded twin stays for a
            // later play.
            if (generation != m_playGeneration)
                return;
            if (converted)
                play();
            else
                fail();
        });
}

void EMCDDeviceManager::stopPlaying()
{
    stopPlayingWithChangeCategory(true);
}

void EMCDDeviceManager::stopPlayingWithChangeCategory(bool changeCategory)
{
    // Raised even when nothing is playing, since a play may still be waiting for its decoding and
    // would otherwise start after the stop.
    ++m_playGeneration;
    EMAudioPlayerUtil::stopCurrentPlaying();
    // With false the session keeps its category and active state, for a caller that goes on using
    // it.
    if (changeCategory)
        setupAudioSessionCategory(0, false);
}

bool EMCDDeviceManager::isPlaying() const
{
    return EMAudioPlayerUtil::isPlaying();
}

// ---- session and conversions ----

std::optional<VoiceError> EMCDDeviceManager::setupAudioSessionCategory(int category, bool isActive)
{
    // Compared before the field is overwritten; the device is asked to change activation only when
    // the state differs.
    const bool activationChanges = isActive != m_currActive;
    m_currActive = isActive;
    AudioDevice::Category wanted = AudioDevice::Category::Ambient;
    QString name = QStringLiteral("AVAudioSessionCategoryAmbient");
    if (category == Record) {
        wanted = AudioDevice::Category::Record;
        name = QStringLiteral("AVAudioSessionCategoryRecord");
    } else if (category == Playback) {
        wanted = AudioDevice::Category::Playback;
        name = QStringLiteral("AVAudioSessionCategoryPlayback");
    }
    // m_currCategory is empty until a call has succeeded, and an empty optional differs from every
    // name, so the first call reaches the device.
    if (m_currCategory != name)
        device().setSessionCategory(wanted);
    if (activationChanges && !device().setSessionActive(isActive, true))
        return VoiceError::make("error.initPlayerFail", 1035);
    m_currCategory = name;
    return std::nullopt;
}

bool EMCDDeviceManager::convertAMR(const QString& amrPath, const QString& wavPath)
{
    // The converter runs only on an existing file, and 0 is its answer for success.
    return QFileInfo(amrPath).isFile() && platform::EMVoiceConverter::amrToWav(amrPath, wavPath) == 0;
}

bool EMCDDeviceManager::convertWAV(const QString& wavPath, const QString& amrPath)
{
    return QFileInfo(wavPath).isFile() && platform::EMVoiceConverter::wavToAmr(wavPath, amrPath) == 0;
}

// ---- level and microphone ----

double EMCDDeviceManager::emPeekRecorderVoiceMeter() const
{
    platform::AudioRecorder* recorder = EMAudioRecorderUtil::recorder();
    if (!recorder)
        return 0;
    // The meters are refreshed first, so the peak read below is a current one.
    recorder->updateMeters();
    // Turns decibels into a linear level: 0 dB gives 1, -20 dB gives 0.1 and -40 dB gives 0.01.
    return std::pow(10.0, 0.05 * double(recorder->peakPowerForChannel(0)));
}

bool EMCDDeviceManager::emCheckMicrophoneAvailability()
{
    // Shared with the callback, so the flag stays valid for as long as the callback is held.
    auto granted = std::make_shared<bool>(false);
    if (!device().requestRecordPermission([granted](bool yes) { *granted = yes; }))
        return true;
    return *granted;
}

// ---- proximity sensor ----

void EMCDDeviceManager::setupProximitySensor()
{
    // Support is found by switching monitoring on and reading it back. If it took hold it is
    // switched off again, and stays off until enableProximitySensor().
    device().setProximityMonitoringEnabled(true);
    m_isSupportProximitySensor = device().isProximityMonitoringEnabled();
    if (m_isSupportProximitySensor)
        device().setProximityMonitoringEnabled(false);
}

void EMCDDeviceManager::registerNotifications()
{
    // Drops an earlier registration first, so a repeated call does not leave two observers.
    unregisterNotifications();
    if (m_isSupportProximitySensor)
        Services::notifications().addObserver(UIDeviceProximityStateDidChangeNotification, this,
            [this](const platform::Notification&) { sensorStateChanged(); });
}

void EMCDDeviceManager::unregisterNotifications()
{
    if (m_isSupportProximitySensor)
        Services::notifications().removeObserver(this, UIDeviceProximityStateDidChangeNotification);
}

bool EMCDDeviceManager::isProximitySensorEnabled() const
{
    return m_isSupportProximitySensor && device().isProximityMonitoringEnabled();
}

bool EMCDDeviceManager::enableProximitySensor()
{
    if (!m_isSupportProximitySensor)
        return false;
    device().setProximityMonitoringEnabled(true);
    return true;
}

bool EMCDDeviceManager::disableProximitySensor()
{
    if (!m_isSupportProximitySensor)
        return false;
    device().setProximityMonitoringEnabled(false);
    // Cleared here so that a last "close" reading does not outlive the monitoring.
    m_isCloseToUser = false;
    return true;
}

void EMCDDeviceManager::sensorStateChanged()
{
    // Stored before the delegate is told, so isCloseToUser() already gives the new value inside
    // its callback.
    m_isCloseToUser = device().proximityState();
    if (delegate)
        delegate->proximitySensorChanged(m_isCloseToUser);
}

// ---- reminders ----

platform::SystemSounds::SoundId EMCDDeviceManager::playNewMessageSound()
{
    platform::SystemSounds& sounds = Services::get<platform::SystemSounds>();
    const platform::SystemSounds::SoundId id = sounds.createSystemSound(QStringLiteral(":/sounds/newMessage.wav"));
    // Each call creates its own sound, which is disposed of when it has finished. The completion
    // is set before play() and captures the id by value, since it runs after this method's locals
    // are gone.
    sounds.setCompletion(id, [id] { Services::get<platform::SystemSounds>().disposeSystemSound(id); });
    sounds.play(id);
    return id;
}

void EMCDDeviceManager::playVibration()
{
    platform::SystemSounds& sounds = Services::get<platform::SystemSounds>();
    // The vibration has a fixed id, so no sound is created from a file here.
    const platform::SystemSounds::SoundId id = platform::SystemSounds::kVibrate;
    sounds.setCompletion(id, [id] { Services::get<platform::SystemSounds>().disposeSystemSound(id); });
    sounds.play(id);
}
