/*
 * Checks sound lengths read from WAV data, the completions that follow from those lengths, and a
 * mute switch read from a setting. Playing starts a wait that the tests move through with
 * advance(), so an end can be pinned to the millisecond. A separate test covers text with coloured
 * runs and the label that wraps it.
 */
#include "Platform/LocalSystemSounds.h"
#include "Platform/ui/AttributedLabel.h"
#include "support/Harness.h"

#include <QFile>

namespace {

using platform::LocalSystemSounds;
using platform::SystemSounds;

class SystemSoundsTest : public harness::AppTest { };

TEST(WavDuration, FromTheHeaderOfAPcmFile)
{
    QFile ring(":/sounds/recording5.wav");
    ASSERT_TRUE(ring.open(QIODevice::ReadOnly));
    const QByteArray wav = ring.readAll();
    EXPECT_EQ(LocalSystemSounds::wavDurationMs(wav), 2000);
    // In the common 44-byte header the data size takes bytes 40 to 43, so this cut loses it and
    // the length comes out as 0.
    EXPECT_EQ(LocalSystemSounds::wavDurationMs(wav.left(40)), 0);
    EXPECT_EQ(LocalSystemSounds::wavDurationMs("RIFF\x10\0\0\0WAVEjunk"), 0);
    EXPECT_EQ(LocalSystemSounds::wavDurationMs(QByteArray()), 0);
}

// Without an output device the sound still ends after its own length, so a loop keeps its pace.
TEST_F(SystemSoundsTest, SoundsAndTheVibrationEndAfterTheirLength)
{
    LocalSystemSounds sounds;
    // An id of 0 means that no sound was made, here because the file does not exist.
    EXPECT_EQ(sounds.createSystemSound(tempPath() + "/missing.wav"), 0u);
    const SystemSounds::SoundId ring = sounds.createSystemSound(":/sounds/recording5.wav");
    ASSERT_NE(ring, 0u);
    int ends = 0;
    int vibrationEnds = 0;
    sounds.setCompletion(ring, [&] { ++ends; });
    // The vibration has a fixed id and needs no creating before a completion is set on it.
    sounds.setCompletion(SystemSounds::kVibrate, [&] { ++vibrationEnds; });
    sounds.play(ring);
    sounds.play(SystemSounds::kVibrate);
    EXPECT_EQ(sounds.vibrations(), 1);
    advance(SystemSounds::kVibrationMs);
    EXPECT_EQ(vibrationEnds, 1);
    // Both were started together, so this brings the total to 1999 ms, one short of the ring's
    // end.
    advance(2000 - SystemSounds::kVibrationMs - 1);
    EXPECT_EQ(ends, 0);
    advance(1);
    EXPECT_EQ(ends, 1);
    // Disposed, it ends no more.
    sounds.play(ring);
    sounds.disposeSystemSound(ring);
    // Well past the 2000 ms length, so a completion still pending after disposal would have shown.
    advance(3000);
    EXPECT_EQ(ends, 1);
}

TEST_F(SystemSoundsTest, TheSwitchIsTheConfigurationsAnsweredLater)
{
    for (const bool muted : { false, true }) {
        setSetting("device/mute_switch", muted ? "on" : "off");
        LocalSystemSounds sounds;
        std::optional<bool> answer;
        sounds.detectMuteSwitch([&](bool m) { answer = m; });
        // The answer never comes inside the call itself, even though the setting is at hand; it
        // takes a turn of advance(), for which 0 ms is enough.
        EXPECT_FALSE(answer);
        advance(0);
        EXPECT_EQ(answer, muted);
    }
}

TEST(AttributedText, RunsColourTheirRangeOnly)
{
    platform::AttributedText t;
    t.text = "国大药房欧阳晓明申请与您视频";
    t.color = Qt::black;
    // A run is a start and a length, so this one covers indexes 4 to 7; the checks at 3 and 8 sit
    // just outside it.
    t.runs << platform::AttributedText::Run { 4, 4, Qt::green };
    EXPECT_EQ(t.colorAt(3), QColor(Qt::black));
    EXPECT_EQ(t.colorAt(4), QColor(Qt::green));
    EXPECT_EQ(t.colorAt(7), QColor(Qt::green));
    EXPECT_EQ(t.colorAt(8), QColor(Qt::black));
    platform::AttributedLabel label;
    t.font = QFont("WenQuanYi Micro Hei");
    t.font.setPixelSize(17);
    label.setAttributedText(t);
    // Fourteen characters of about 17 pixels need some 238, which fits one line at 400 but must
    // wrap at 60.
    EXPECT_GT(label.heightForWidth(60), label.heightForWidth(400));
}

} // namespace
