/*
 * Checks that playing a received voice message leaves a lasting mark in the message store. A real
 * kit logs in to a local Prosody server, a message is put in its store, and the read manager
 * prepares that message for playing. After the logoff the store's file is opened a second time,
 * apart from the kit, to find the mark.
 */
#include "Controllers/Chat/MessageModelManager.h"
#include "Controllers/Utils/Media/MessageReadManager.h"
#include "Platform/Services.h"
#include "Platform/kits/MessageStore.h"
#include "Platform/kits/XmppMessagingKit.h"
#include "support/Harness.h"
#include "support/ProsodyServer.h"
#include "support/fakes/AudioDeviceFake.h"

using namespace platform;
using messaging_test::ProsodyServer;

namespace {

class VoicePlayedMark : public harness::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        fakes::installAudioDeviceFake();
        ASSERT_TRUE(ProsodyServer::shared().ensureStarted()) << "prosody did not start";
    }
    void TearDown() override
    {
        // The manager is shared by the whole process, so the message being played is stopped
        // before the base class cleans up.
        MessageReadManager::defaultManager().stopMessageAudioModel();
        AppTest::TearDown();
    }
};

// The first playing of a received voice message marks it played in the kit's own store, where it is
// found again when the store is opened anew (the next start of the app).
TEST_F(VoicePlayedMark, ThePlayedMarkOutlivesTheStore)
{
    // The process id keeps the accounts of test processes running at the same time apart.
    const QString user = QStringLiteral("played%1").arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(ProsodyServer::shared().registerUser(user));
    XmppServer server;
    server.port = ProsodyServer::shared().port();
    const QString folder = tempPath() + u'/' + user;
    auto kit = std::make_shared<XmppMessagingKit>(server, folder);
    kit->start(QStringLiteral("quor#doctor"), QStringLiteral("apns"));
    bool in = false;
    kit->login(user, ProsodyServer::passwordOf(user), [&](const auto& info, const auto&) { in = info.has_value(); });
    ASSERT_TRUE(harness::waitUntil([&] { return in; }, 10000));
    // Code that asks Services for a MessagingKit now gets this logged-in kit.
    Services::install<MessagingKit>(std::static_pointer_cast<MessagingKit>(kit));

    MessagingMessage received;
    received.messageId = QStringLiteral("voice-1");
    received.conversationChatter = QStringLiteral("patient_1");
    received.from = QStringLiteral("patient_1");
    received.to = user;
    received.timestamp = 1700000000000;
    // An unrelated entry, there to show that writing the mark keeps what ext already held.
    received.ext = { { QStringLiteral("real_name"), QStringLiteral("患者") } };
    MessageBody body;
    body.type = MessageBodyType::Voice;
    body.remotePath = QStringLiteral("http://127.0.0.1:1/v.amr");
    body.duration = 2;
    received.bodies = { body };
    ASSERT_TRUE(kit->insertMessage(received));
    // Built from the stored copy, not from the local one, so the model starts as the store has it.
    const MessageModelPtr model = MessageModelManager::modelWithMessage(*kit->message(received.messageId));
    ASSERT_FALSE(model->isPlayed);

    EXPECT_TRUE(MessageReadManager::defaultManager().prepareMessageAudioModel(model, {}));
    EXPECT_TRUE(model->isPlayed);
    bool out = false;
    kit->logoff(false, [&](const auto&) { out = true; });
    ASSERT_TRUE(harness::waitUntil([&] { return out; }, 10000));

    // Opened after the logoff has been answered, so the mark can come from nowhere but the file.
    MessageStore reopened(folder + u'/' + user + QStringLiteral("/messages.db"));
    ASSERT_TRUE(reopened.isOpen());
    const std::optional<MessagingMessage> stored = reopened.message(received.messageId);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->ext.value(QStringLiteral("isPlayed")), QVariant(true));
    EXPECT_EQ(stored->ext.value(QStringLiteral("real_name")), QVariant(QStringLiteral("患者")));
    EXPECT_TRUE(MessageModelManager::modelWithMessage(*stored)->isPlayed);
}

} // namespace
