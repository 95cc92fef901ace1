#include "Platform/audio/EMVoiceConverter.h"
#include "Platform/audio/QtAudioDevice.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

// The audio of a machine without sound devices (the test machines): nothing records or plays, and
// nothing hangs or crashes trying; the session keeps its state and there is no proximity sensor.
TEST(QtAudioDevice, WithoutDevicesNothingRecordsOrPlays)
{
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("v.wav"));
    {
        // A twin of one frame, from an AMR file without any.
        QFile amr(dir.filePath(QStringLiteral("v.amr")));
        ASSERT_TRUE(amr.open(QIODevice::WriteOnly));
        amr.write("#!AMR\n");
    }
    ASSERT_EQ(EMVoiceConverter::amrToWav(dir.filePath(QStringLiteral("v.amr")), wav), 0);

    QtAudioDevice device;
    std::unique_ptr<AudioRecorder> recorder = device.makeRecorder(dir.filePath(QStringLiteral("r.wav")), {});
    if (recorder && recorder->record()) {
        recorder->stop();
        GTEST_SKIP() << "this machine has a microphone";
    }
    std::unique_ptr<AudioPlayer> player = device.makePlayer(wav);
    EXPECT_TRUE(!player || !player->play());
    EXPECT_EQ(device.makePlayer(dir.filePath(QStringLiteral("missing.wav"))), nullptr);

    EXPECT_TRUE(device.setSessionCategory(AudioDevice::Category::Record));
    EXPECT_TRUE(device.setSessionActive(true, false));
    EXPECT_EQ(device.sessionCategory(), AudioDevice::Category::Record);
    EXPECT_TRUE(device.isSessionActive());
    device.setProximityMonitoringEnabled(true);
    EXPECT_FALSE(device.isProximityMonitoringEnabled());
    EXPECT_FALSE(device.requestRecordPermission([](bool) {}));
}
