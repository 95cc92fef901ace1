/*
 * Drives the shared voice device manager through recording, playback, level metering, the
 * proximity sensor and message sounds, with a fake audio device in place of the hardware. A test
 * starts an operation on the manager, moves the application clock or tells the fake player to
 * finish or fail, and then looks at the callback, the files on disk and the state of the audio
 * session. Work that continues in the background is awaited by running the event loop until a
 * condition holds. A recurring check is that the session ends idle, that is inactive and back in
 * the ambient category.
 */
#include "Controllers/Utils/Media/EMCDDeviceManager.h"
#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/audio/EMVoiceConverter.h"
#include "support/Harness.h"
#include "support/fakes/AudioDeviceFake.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <QtEndian>
#include <cmath>

using platform::AudioDevice;
using Category = platform::AudioDevice::Category;

namespace {

// Lets a callback report where it runs. Conversion may finish elsewhere, but code that touches the
// interface relies on being called on the thread of the application object.
bool onGuiThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Builds the expected error from the text key, so the comparison covers message and code without
// spelling out the translated words.
VoiceError errorOf(const char* key, int code)
{
    return VoiceError { LocalizedStrings::text(QString::fromLatin1(key)), code };
}

// Builds a complete mono WAV file in memory, with two bytes for each sample. Without data the last
// chunk gets another name, so a reader finds a well-formed file with no samples to convert.
QByteArray toneWav(int samples, bool withData = true)
{
    QByteArray data;
    for (int i = 0; i < samples; ++i) {
        char s[2];
        qToLittleEndian<qint16>(qint16(8000 * std::sin(i * 0.3)), s);
        data.append(s, 2);
    }
    // The length is passed because the bytes contain zeros; without it QByteArray would stop at
    // the first one.
    QByteArray fmt("fmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x80\x3e\0\0\x02\0\x10\0", 24);
    QByteArray chunk = QByteArray(withData ? "data" : "junk") + QByteArray(4, '\0') + data;
    // The size can be filled in only now that the samples are known. It goes behind the four
    // letters of the chunk name, in little-endian order as WAV requires.
    qToLittleEndian<quint32>(quint32(data.size()), chunk.data() + 4);
    QByteArray file = "RIFF" + QByteArray(4, '\0') + "WAVE" + fmt + chunk;
    // The RIFF size leaves out the first eight bytes, which are the tag and the size itself. With
    // 800 samples the file has 12 + 24 + 8 + 1600 = 1644 bytes, and the field holds 1636.
    qToLittleEndian<quint32>(quint32(file.size() - 8), file.data() + 4);
    return file;
}

// Holds what the stop callback delivered. The duration starts at -1, a value the tests never
// expect, so an answer that did not come cannot be mistaken for a duration of 0.
struct Stopped {
    bool called = false;
    std::optional<QString> path;
    int duration = -1;
    std::optional<VoiceError> error;
    bool onGui = false;
};

class VoiceDevice : public harness::AppTest {
protected:
    void SetUp() override
    {
        // The device manager is deliberately not touched during set-up: it looks for a proximity
        // sensor when it is made, so a test must be able to configure the fake before its first
        // call to device().
        AppTest::SetUp();
        audio = fakes::installAudioDeviceFake();
        // Gives the fake recorder 32000 samples, four seconds at the rate of 8000 that the manager
        // asks for. The length of the converted file follows from this source and not from how far
        // a test moves the clock.
        audio->recordingSource = file("recorded.wav", toneWav(8000 * 4));
    }
    EMCDDeviceManager& device() { return EMCDDeviceManager::sharedInstance(); }
    // Writes the bytes under the temporary folder and returns the path. The QFile is closed when
    // the function ends, so the content is on disk before anyone uses the path.
    QString file(const QString& name, const QByteArray& bytes) const
    {
        const QString p = tempPath() + u'/' + name;
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return p;
    }
    std::optional<VoiceError> start(const QString& name)
    {
        // Starts with a made-up error, so a callback that never comes cannot look like success,
        // which is nullopt. The value is returned without waiting, so the answer has to arrive
        // during the call.
        std::optional<VoiceError> error { VoiceError { QStringLiteral("not called"), 0 } };
        device().asyncStartRecordingWithFileName(name, [&](const auto& e) { error = e; });
        return error;
    }
    Stopped stop()
    {
        // The result is shared with the callback because it may arrive late. If the wait gives up
        // first, the callback still writes into living memory and not into a stack frame that is
        // gone.
        auto s = std::make_shared<Stopped>();
        device().asyncStopRecordingWithCompletion([s](const auto& path, int duration, const auto& error) {
            *s = Stopped { true, path, duration, error, onGuiThread() };
        });
        // Finishing involves a conversion, so the answer needs the event loop. After a wait in
        // vain, called stays false, and for that reason the tests assert it before they read the
        // rest.
        harness::waitUntil([&] { return s->called; });
        return *s;
    }
    bool sessionIsIdle() const { return audio->category == Category::Ambient && !audio->active; }

    std::shared_ptr<fakes::AudioDeviceFake> audio;
};

TEST_F(VoiceDevice, ATooShortRecordingIsReportedAtOnceAndStoppedASecondLater)
{
    ASSERT_EQ(start(QStringLiteral("1700000000")), std::nullopt);
    EXPECT_EQ(audio->category, Category::Record);
    EXPECT_TRUE(audio->active);
    EXPECT_EQ(
        audio->recorderPaths, QStringList { EMCDDeviceManager::chatbufferPath(QStringLiteral("1700000000.wav")) });
    EXPECT_EQ(audio->recorderSettings.at(0).sampleRate, 8000);
    EXPECT_EQ(audio->recorderSettings.at(0).bitDepth, 16);
    EXPECT_EQ(audio->recorderSettings.at(0).channels, 1);
    EXPECT_TRUE(EMCDDeviceManager::chatbufferPath(QStringLiteral("x"))
                    .startsWith(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                        + QStringLiteral("/Library/appdata/chatbuffer/")));

    // 600 ms is below the shortest accepted recording, while the tests that stop after 2000 ms or
    // more get past this check.
    advance(600);
    bool called = false;
    device().asyncStopRecordingWithCompletion([&](const auto& path, int duration, const auto& error) {
        called = true;
        EXPECT_EQ(path, std::nullopt);
        EXPECT_EQ(duration, 0);
        EXPECT_EQ(error, errorOf("error.recordTooShort", -100));
    });
    EXPECT_TRUE(called) << "the too-short answer comes at once";
    // The two steps of 999 and 1 ms pin the delayed stop to exactly one second: the recorder still
    // runs just before it and is stopped once at that moment.
    advance(999);
    EXPECT_EQ(audio->recorderStops, 0);
    EXPECT_TRUE(device().isRecording());
    advance(1);
    EXPECT_EQ(audio->recorderStops, 1);
    ASSERT_TRUE(harness::waitUntil([&] { return !device().isRecording() && sessionIsIdle(); }));
    harness::processEvents();
    // Events have been processed by now, so a conversion started by mistake would have left its
    // file here. A recording that is too short must not produce one.
    EXPECT_TRUE(QDir(EMCDDeviceManager::chatbufferPath({})).entryList({ QStringLiteral("*.amr") }).isEmpty());
}

TEST_F(VoiceDevice, ARecordingBecomesAnAmrFileWithItsWholeSeconds)
{
    ASSERT_EQ(start(QStringLiteral("42")), std::nullopt);
    advance(3700);
    const Stopped s = stop();
    ASSERT_TRUE(s.called);
    EXPECT_TRUE(s.onGui);
    EXPECT_EQ(s.error, std::nullopt);
    // The clock moved 3700 ms and the duration is cut to whole seconds, not rounded to 4.
    EXPECT_EQ(s.duration, 3);
    ASSERT_EQ(s.path, EMCDDeviceManager::chatbufferPath(QStringLiteral("42.amr")));
    EXPECT_EQ(platform::EMVoiceConverter::isAMRFile(*s.path), 1);
    // An AMR file begins with a header of 6 bytes, then holds one frame for every 20 ms. At 8000
    // samples a second that is 160 samples, so 32000 samples make 200 frames, each 32 bytes long.
    EXPECT_EQ(QFileInfo(*s.path).size(), 6 + 32 * 200);
    // The WAV file is only a stage on the way to the AMR file and is removed after the conversion.
    EXPECT_FALSE(QFile::exists(EMCDDeviceManager::chatbufferPath(QStringLiteral("42.wav"))));
    EXPECT_TRUE(sessionIsIdle());
    EXPECT_FALSE(device().isRecording());
}

TEST_F(VoiceDevice, RefusesWhatItCannotDo)
{
    bool called = false;
    device().asyncStopRecordingWithCompletion([&](const auto& path, int, const auto& error) {
        called = true;
        EXPECT_EQ(path, std::nullopt);
        EXPECT_EQ(error, errorOf("error.recordNotBegin", -103));
    });
    EXPECT_TRUE(called);
    // A name that is empty or would lead out of the chatbuffer folder is refused before a recorder
    // is made, which the empty list of recorder paths confirms.
    for (const QString& name : { QString(), QStringLiteral("../../escape"), QStringLiteral("..") })
        EXPECT_EQ(start(name), errorOf("error.notFound", 1010)) << name.toStdString();
    EXPECT_TRUE(audio->recorderPaths.isEmpty());

    ASSERT_EQ(start(QStringLiteral("1")), std::nullopt);
    // A second start must not disturb the first. It gets its own error, and there is still just
    // one recorder path afterwards.
    EXPECT_EQ(start(QStringLiteral("2")), errorOf("error.recordStoping", -102));
    EXPECT_TRUE(device().isRecording()) << "the running recording goes on";
    EXPECT_EQ(audio->recorderPaths.size(), 1);
    device().cancelCurrentRecording();
    EXPECT_FALSE(device().isRecording());

    audio->recorderCannotStart = true;
    EXPECT_EQ(start(QStringLiteral("3")), errorOf("error.initRecorderFail", 1035));
    // A failed start must not leave the manager marked as recording, or later starts would be
    // refused as well.
    EXPECT_FALSE(device().isRecording());
}

TEST_F(VoiceDevice, AFailedRecordingOrConversionEndsWithAnErrorAndAnIdleSession)
{
    // Both failures appear only at the stop, after a start that succeeded. They share one message
    // key, and the code tells them apart: -101 for a conversion that found no samples, 1035 for a
    // recorder that reported failure.
    const struct {
        const char* what;
        QString source;
        VoiceError error;
    } cases[] = {
        { "a WAV without samples", file(QStringLiteral("empty.wav"), toneWav(0, false)),
            errorOf("error.initRecorderFail", -101) },
        { "the recorder reports failure", QString(), errorOf("error.initRecorderFail", 1035) },
    };
    for (const auto& c : cases) {
        audio->recordingSource = c.source;
        ASSERT_EQ(start(QStringLiteral("7")), std::nullopt) << c.what;
        advance(2000);
        const Stopped s = stop();
        ASSERT_TRUE(s.called) << c.what;
        EXPECT_TRUE(s.onGui) << c.what;
        EXPECT_EQ(s.path, std::nullopt) << c.what;
        EXPECT_EQ(s.duration, 0) << c.what;
        EXPECT_EQ(s.error, c.error) << c.what;
        EXPECT_TRUE(sessionIsIdle()) << c.what;
        // A failed recording must not leave a partial AMR file behind under the name a caller
        // would look for.
        EXPECT_FALSE(QFile::exists(EMCDDeviceManager::chatbufferPath(QStringLiteral("7.amr")))) << c.what;
    }
}

TEST_F(VoiceDevice, PlaysTheWavTwinAndKeepsIt)
{
    // A twin that exists is played as it is, whatever the AMR file holds.
    const QString cached = file(QStringLiteral("a.amr"), "not decodable");
    // Its AMR partner holds plain words, so playback can succeed only if the existing WAV file is
    // used without decoding.
    const QString cachedTwin = file(QStringLiteral("a.wav"), toneWav(800));
    // A missing twin is decoded from the AMR file first.
    const QString fresh = tempPath() + QStringLiteral("/b.amr");
    ASSERT_EQ(platform::EMVoiceConverter::wavToAmr(file(QStringLiteral("src.wav"), toneWav(1600)), fresh), 0);
    const QString freshTwin = tempPath() + QStringLiteral("/b.wav");

    for (const auto& [amr, twin] : { std::pair { cached, cachedTwin }, std::pair { fresh, freshTwin } }) {
        int calls = 0;
        std::optional<VoiceError> error;
        bool gui = false;
        device().asyncPlayingWithPath(amr, [&](const auto& e) {
            ++calls;
            error = e;
            gui = onGuiThread();
        });
        // For the second pair the player appears only after the AMR file has been decoded, so both
        // pairs wait for it.
        ASSERT_TRUE(harness::waitUntil([&] { return audio->player() && audio->player()->isPlaying(); }));
        EXPECT_EQ(audio->playedPaths.last(), twin);
        EXPECT_EQ(audio->category, Category::Playback);
        EXPECT_TRUE(device().isPlaying());
        // Ending the player must deliver the callback exactly once and within this call, since
        // nothing is awaited before the checks below.
        audio->player()->finish();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(error, std::nullopt);
        EXPECT_TRUE(gui);
        EXPECT_TRUE(sessionIsIdle());
        EXPECT_FALSE(device().isPlaying());
        EXPECT_TRUE(QFile::exists(twin)) << "the twin stays as a cache";
    }
    // 1600 samples are 10 frames of 160, and each decodes to 320 bytes at two bytes a sample; the
    // other 48 bytes are not samples.
    EXPECT_EQ(QFileInfo(freshTwin).size(), 48 + 10 * 320);
}

TEST_F(VoiceDevice, ReportsWhatCannotBePlayed)
{
    const QString good = file(QStringLiteral("good.wav"), toneWav(800));
    const struct {
        const char* what;
        QString path;
        bool playerCannotStart;
        bool failWhilePlaying;
        VoiceError error;
    } cases[] = {
        { "nothing to play", tempPath() + QStringLiteral("/missing.amr"), false, false,
            errorOf("error.initRecorderFail", -101) },
        { "an AMR file that does not decode", file(QStringLiteral("bad.amr"), "#!AMR-WB\n"), false, false,
            errorOf("error.initRecorderFail", -101) },
        { "a player that cannot start", good, true, false, errorOf("error.initPlayerFail", 1035) },
        { "a player that fails while playing", good, false, true, errorOf("error.palyFail", 1037) },
    };
    for (const auto& c : cases) {
        // Set for every row, so that the refusal of one row does not leak into the next.
        audio->playerCannotStart = c.playerCannotStart;
        std::optional<VoiceError> error;
        bool called = false;
        device().asyncPlayingWithPath(c.path, [&](const auto& e) {
            called = true;
            error = e;
            EXPECT_TRUE(onGuiThread());
        });
        // A WAV path needs no decoding, so the player is already there when the call returns, and
        // the failure can be raised at once.
        if (c.failWhilePlaying) {
            ASSERT_TRUE(audio->player());
            audio->player()->fail();
        }
        ASSERT_TRUE(harness::waitUntil([&] { return called; })) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_FALSE(device().isPlaying()) << c.what;
        EXPECT_TRUE(sessionIsIdle()) << c.what;
    }
    // A leftover WAV file would be taken for a finished twin by the next play and used as it is,
    // so a failed decode may not leave one.
    EXPECT_FALSE(QFile::exists(tempPath() + QStringLiteral("/bad.wav")));
}

TEST_F(VoiceDevice, ANewPlayStopsTheOldOneSilently)
{
    const QString first = file(QStringLiteral("1.wav"), toneWav(800));
    const QString second = file(QStringLiteral("2.wav"), toneWav(800));
    int firstCalls = 0;
    int secondCalls = 0;
    device().asyncPlayingWithPath(first, [&](const auto&) { ++firstCalls; });
    ASSERT_TRUE(audio->player());
    // A QPointer turns null when its object is destroyed, which lets the test see that the first
    // player was deleted and not merely paused.
    QPointer<fakes::PlayerFake> firstPlayer = audio->player();
    device().asyncPlayingWithPath(second, [&](const auto&) { ++secondCalls; });
    EXPECT_EQ(audio->playedPaths, (QStringList { first, second }));
    EXPECT_TRUE(firstPlayer.isNull()) << "the first player is gone";
    EXPECT_EQ(audio->category, Category::Playback);
    audio->player()->finish();
    harness::processEvents();
    // The replaced play never gets its callback, neither as success nor as error; only the second
    // one reports.
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(secondCalls, 1);

    // A play still decoding is dropped by a stop.
    const QString amr = tempPath() + QStringLiteral("/3.amr");
    ASSERT_EQ(platform::EMVoiceConverter::wavToAmr(file(QStringLiteral("src.wav"), toneWav(1600)), amr), 0);
    int thirdCalls = 0;
    device().asyncPlayingWithPath(amr, [&](const auto&) { ++thirdCalls; });
    device().stopPlaying();
    // Decoding runs to its end despite the stop, and its file appears. Waiting for that file
    // before processing events gives a late start of playback the chance to show up.
    ASSERT_TRUE(harness::waitUntil([&] { return QFile::exists(tempPath() + QStringLiteral("/3.wav")); }));
    harness::processEvents();
    EXPECT_EQ(audio->playedPaths.size(), 2);
    EXPECT_EQ(thirdCalls, 0);
    EXPECT_TRUE(sessionIsIdle());
}

TEST_F(VoiceDevice, LevelSessionSensorAndReminders)
{
    EXPECT_EQ(device().emPeekRecorderVoiceMeter(), 0.0);
    ASSERT_EQ(start(QStringLiteral("9")), std::nullopt);
    // The level turns decibels into an amplitude ratio, 10 to the power of db / 20: 0 dB gives 1,
    // and -20 dB gives 10 to the power of -1, or 0.1.
    for (const auto& [db, level] : { std::pair { 0.0f, 1.0 }, std::pair { -20.0f, 0.1 } }) {
        audio->peakPower = db;
        EXPECT_NEAR(device().emPeekRecorderVoiceMeter(), level, 1e-6) << db;
    }
    device().cancelCurrentRecording();

    // The recording left the session active; a refused deactivation is an error.
    audio->refuseActivation = true;
    EXPECT_EQ(device().setupAudioSessionCategory(0, false), errorOf("error.initPlayerFail", 1035));
    audio->refuseActivation = false;

    EXPECT_TRUE(device().emCheckMicrophoneAvailability()) << "no permission to ask for";
    audio->permissionAnswer = false;
    EXPECT_FALSE(device().emCheckMicrophoneAvailability());

    struct Listener : EMCDDeviceManagerProximitySensorDelegate {
        void proximitySensorChanged(bool close) override { heard << close; }
        QList<bool> heard;
    } listener;
    // The manager is shared and outlives this local listener, so the delegate has to be cleared
    // again before the test ends.
    device().delegate = &listener;
    EXPECT_FALSE(device().isSupportProximitySensor());
    EXPECT_FALSE(device().enableProximitySensor());
    EXPECT_FALSE(device().isProximitySensorEnabled());
    audio->closeToUser = true;
    // Without a sensor, monitoring cannot be switched on, and the posted notification must not
    // reach the delegate even though the fake says the phone is close.
    platform::Services::notifications().post(QString::fromLatin1(UIDeviceProximityStateDidChangeNotification));
    EXPECT_TRUE(listener.heard.isEmpty());
    device().delegate = nullptr;

    ASSERT_TRUE(QFile::exists(QStringLiteral(":/sounds/newMessage.wav")));
    const auto id = device().playNewMessageSound();
    EXPECT_EQ(kits().sounds->created, QStringList { QStringLiteral(":/sounds/newMessage.wav") });
    EXPECT_EQ(kits().sounds->plays, QList<platform::SystemSounds::SoundId> { id });
    kits().sounds->finish(id);
    // The sound is released once it has finished playing; otherwise every new message would leave
    // one behind.
    EXPECT_EQ(kits().sounds->disposed, QList<platform::SystemSounds::SoundId> { id });
    device().playVibration();
    EXPECT_EQ(kits().sounds->plays.last(), platform::SystemSounds::kVibrate);
}

TEST_F(VoiceDevice, AProximitySensorReportsToTheDelegate)
{
    // The device manager looks for the sensor when it is made, on first use.
    audio->hasProximitySensor = true;
    struct Listener : EMCDDeviceManagerProximitySensorDelegate {
        void proximitySensorChanged(bool close) override { heard << close; }
        QList<bool> heard;
    } listener;
    device().delegate = &listener;
    // This is the first call here that depends on the sensor, but device() was already used to set
    // the delegate, so the flag on the fake had to be set before that.
    EXPECT_TRUE(device().isSupportProximitySensor());
    EXPECT_FALSE(audio->proximityMonitoring) << "monitoring is off until asked for";
    EXPECT_TRUE(device().enableProximitySensor());
    EXPECT_TRUE(device().isProximitySensorEnabled());
    audio->closeToUser = true;
    platform::Services::notifications().post(QString::fromLatin1(UIDeviceProximityStateDidChangeNotification));
    // Checked directly after the post, so the delegate must be called during it, and only once.
    EXPECT_EQ(listener.heard, QList<bool> { true });
    EXPECT_TRUE(device().disableProximitySensor());
    // The fake still says the phone is close, so switching the monitoring off has to reset the
    // state that the manager keeps itself.
    EXPECT_FALSE(device().isCloseToUser());
    device().delegate = nullptr;
}

} // namespace
