/*
 * Follows voice messages through the shared MessageReadManager and checks which one counts as
 * playing, what the callback receives and when the played mark is saved. Tests build models with
 * voice() and send them through tap(), which records the manager's answer. The manager keeps its
 * current message from one tap to the next, so what a tap is expected to report depends on the
 * taps before it. The message store and the audio device are fakes, which lets the tests read back
 * saved fields without real sound.
 */
#include "Controllers/Utils/Media/EMCDDeviceManager.h"
#include "Controllers/Utils/Media/MessageReadManager.h"
#include "support/Harness.h"
#include "support/fakes/AudioDeviceFake.h"

#include <QFile>

using namespace platform;

namespace {

// Copies the mark from ext into isPlayed, so model and message start in agreement. Without that
// key, toBool() on the invalid variant gives false.
MessageModelPtr voice(const QString& id, const QVariantMap& ext, int type = MessageModel::Voice)
{
    auto model = std::make_shared<MessageModel>();
    model->type = type;
    model->message.messageId = id;
    model->message.ext = ext;
    model->isPlayed = ext.value(QStringLiteral("isPlayed")).toBool();
    return model;
}

class VoicePlayState : public harness::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        audio = fakes::installAudioDeviceFake();
    }
    void TearDown() override
    {
        // The manager outlives the fixture. Without this stop, a message left playing would appear
        // as the previous one in the next test's first tap.
        manager().stopMessageAudioModel();
        AppTest::TearDown();
    }
    static MessageReadManager& manager() { return MessageReadManager::defaultManager(); }
    // Taps the message; answers whether to play and what the block got.
    struct Tap {
        bool play = false;
        bool called = false;
        MessageModelPtr previous;
        MessageModelPtr current;
    };
    static Tap tap(const MessageModelPtr& model)
    {
        Tap t;
        // The lambda writes to the local t by reference, so this relies on the callback running
        // before prepareMessageAudioModel returns. A delayed call would write to a dead object.
        t.play = manager().prepareMessageAudioModel(model, [&](const auto& p, const auto& c) {
            t.called = true;
            t.previous = p;
            t.current = c;
        });
        return t;
    }
    std::shared_ptr<fakes::AudioDeviceFake> audio;
};

TEST_F(VoicePlayState, TapsMoveThePlayStateAndMarkPlayedOnce)
{
    const QVariantMap unplayed { { QStringLiteral("isPlayed"), false },
        { QStringLiteral("real_name"), QStringLiteral("张") } };
    const MessageModelPtr a = voice(QStringLiteral("a"), unplayed);
    const MessageModelPtr b = voice(QStringLiteral("b"), unplayed);
    // Both messages must be in the store before the taps, because the end of the test reads the
    // saved mark back from there.
    kits().messaging->store.insert(a->message);
    kits().messaging->store.insert(b->message);

    const Tap first = tap(a);
    EXPECT_TRUE(first.play);
    EXPECT_TRUE(first.called);
    EXPECT_EQ(first.previous, nullptr);
    EXPECT_EQ(first.current, a);
    EXPECT_TRUE(a->isPlaying);
    EXPECT_TRUE(a->isPlayed);
    EXPECT_EQ(a->message.ext.value(QStringLiteral("isPlayed")), QVariant(true));
    EXPECT_EQ(a->message.ext.value(QStringLiteral("real_name")), QVariant(QStringLiteral("张")));

    const Tap other = tap(b);
    EXPECT_TRUE(other.play);
    EXPECT_EQ(other.previous, a);
    EXPECT_EQ(other.current, b);
    EXPECT_FALSE(a->isPlaying);
    EXPECT_TRUE(b->isPlaying);

    // Tapping the message that plays stops it, and the player with it.
    const QString wav = tempPath() + QStringLiteral("/b.wav");
    // Creates an empty file, so the player is given a path that exists. The temporary QFile closes
    // it again at the end of the statement.
    QFile(wav).open(QIODevice::WriteOnly);
    EMCDDeviceManager::sharedInstance().asyncPlayingWithPath(wav, {});
    ASSERT_TRUE(EMCDDeviceManager::sharedInstance().isPlaying());
    const Tap again = tap(b);
    EXPECT_FALSE(again.play);
    EXPECT_EQ(again.previous, b);
    EXPECT_EQ(again.current, nullptr);
    EXPECT_FALSE(b->isPlaying);
    EXPECT_FALSE(EMCDDeviceManager::sharedInstance().isPlaying());
    EXPECT_EQ(manager().audioMessageModel(), nullptr);

    // Playing a message again writes nothing more.
    EXPECT_TRUE(tap(a).play);
    // Four taps were made: a, b, b again to stop, then a. Only the first play of a and of b saved
    // anything, hence two entries in that order.
    const auto saves = kits().messaging->extSaves();
    ASSERT_EQ(saves.size(), 2);
    EXPECT_EQ(saves.at(0).first, QStringLiteral("a"));
    EXPECT_EQ(saves.at(1).first, QStringLiteral("b"));
    EXPECT_EQ(
        kits().messaging->store.message(QStringLiteral("a"))->ext.value(QStringLiteral("isPlayed")), QVariant(true));
}

TEST_F(VoicePlayState, OnlyVoiceMessagesWithExtensionFieldsAreStored)
{
    const MessageModelPtr text = voice(QStringLiteral("t"), {}, MessageModel::Text);
    const Tap t = tap(text);
    EXPECT_FALSE(t.play);
    EXPECT_FALSE(t.called);
    EXPECT_EQ(manager().audioMessageModel(), nullptr);

    const MessageModelPtr bare = voice(QStringLiteral("v"), {});
    EXPECT_TRUE(tap(bare).play);
    EXPECT_TRUE(bare->isPlayed) << "marked in memory";
    // A mark already in the extension fields (the model not yet told) is not written again.
    const MessageModelPtr marked = voice(QStringLiteral("m"), { { QStringLiteral("isPlayed"), true } });
    // voice() has just copied the true mark into the model, so it is cleared here to make the two
    // disagree.
    marked->isPlayed = false;
    EXPECT_TRUE(tap(marked).play);
    // Covers all three taps: the text is refused, the bare voice message has no fields to save,
    // and the last one is already marked.
    EXPECT_TRUE(kits().messaging->extSaves().isEmpty());
}

TEST_F(VoicePlayState, StoppingAnswersTheMessageThatWasPlaying)
{
    EXPECT_EQ(manager().stopMessageAudioModel(), nullptr);
    const MessageModelPtr a = voice(QStringLiteral("a"), {});
    tap(a);
    EXPECT_EQ(manager().stopMessageAudioModel(), a);
    EXPECT_FALSE(a->isPlaying);
    EXPECT_EQ(manager().audioMessageModel(), nullptr);
    // The first stop cleared the current message, so a repeated stop is harmless and answers null.
    EXPECT_EQ(manager().stopMessageAudioModel(), nullptr);
}

} // namespace
