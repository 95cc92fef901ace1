#include "Controllers/Consultation/AudioTool.h"
#include "support/Harness.h"

namespace {

using platform::SystemSounds;

class RingingTest : public harness::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        AudioTool::stop();
        sounds().plays.clear();
    }
    void TearDown() override
    {
        AudioTool::stop();
        AppTest::TearDown();
    }
    fakes::SystemSoundsFake& sounds() { return *kits().sounds; }
};

// The sound loops with no gap; the vibration repeats 0.4 s after each of its ends.
TEST_F(RingingTest, SoundLoopsAndVibrationRepeatsAfterEachEnd)
{
    AudioTool::play();
    const SystemSounds::SoundId ring = AudioTool::sharedInstance().soundId();
    ASSERT_NE(ring, 0u);
    EXPECT_TRUE(sounds().plays.isEmpty());
    sounds().answerMuteSwitch(false);
    EXPECT_EQ(sounds().plays, QList<SystemSounds::SoundId>({ SystemSounds::kVibrate, ring }));
    sounds().finish(ring);
    EXPECT_EQ(sounds().playsOf(ring), 2);
    sounds().finish(SystemSounds::kVibrate);
    advance(AudioTool::kVibrationPauseMs - 1);
    EXPECT_EQ(sounds().playsOf(SystemSounds::kVibrate), 1);
    advance(1);
    EXPECT_EQ(sounds().playsOf(SystemSounds::kVibrate), 2);
}

TEST_F(RingingTest, SilentSwitchVibratesOnly)
{
    AudioTool::play();
    sounds().answerMuteSwitch(true);
    sounds().finish(SystemSounds::kVibrate);
    advance(AudioTool::kVibrationPauseMs);
    sounds().finish(SystemSounds::kVibrate);
    advance(AudioTool::kVibrationPauseMs);
    EXPECT_EQ(sounds().plays, QList<SystemSounds::SoundId>(3, SystemSounds::kVibrate));
}

// A repeat scheduled before the stop still vibrates once; nothing follows it.
TEST_F(RingingTest, StopBetweenAVibrationAndItsRepeatLetsThatOnePlay)
{
    AudioTool::play();
    const SystemSounds::SoundId ring = AudioTool::sharedInstance().soundId();
    sounds().answerMuteSwitch(false);
    sounds().finish(SystemSounds::kVibrate);
    AudioTool::stop();
    EXPECT_TRUE(sounds().disposed.contains(ring));
    EXPECT_FALSE(sounds().hasCompletion(ring));
    EXPECT_FALSE(sounds().hasCompletion(SystemSounds::kVibrate));
    advance(AudioTool::kVibrationPauseMs);
    EXPECT_EQ(sounds().playsOf(SystemSounds::kVibrate), 2);
    sounds().finish(SystemSounds::kVibrate);
    sounds().finish(ring);
    advance(AudioTool::kVibrationPauseMs * 3);
    EXPECT_EQ(sounds().playsOf(SystemSounds::kVibrate), 2);
    EXPECT_EQ(sounds().playsOf(ring), 1);
}

// The switch is answered later: a stop before the answer leaves no ringing behind.
TEST_F(RingingTest, AStopBeforeTheSwitchAnswerLeavesNoRinging)
{
    AudioTool::play();
    AudioTool::stop();
    sounds().answerMuteSwitch(false);
    advance(2000);
    EXPECT_TRUE(sounds().plays.isEmpty());
    EXPECT_FALSE(AudioTool::sharedInstance().isRinging());

    // An answer meant for an earlier ringing does not start a later one twice.
    AudioTool::play();
    AudioTool::stop();
    AudioTool::play();
    sounds().answerMuteSwitch(true);
    EXPECT_EQ(sounds().plays, QList<SystemSounds::SoundId>({ SystemSounds::kVibrate }));
}

} // namespace
