/*
 * Checks over a real messaging server that agreeing to a friend request sends one greeting and
 * leaves no conversation behind. Two accounts sign in on separate kits: the app's kit is installed
 * as the service the screens use, and the other kit only listens as the requester. The test first
 * creates an old conversation, then agrees through the details screen, and last sends a marker
 * message that shows whether anything extra was sent before it.
 */
#include "FriendsFixture.h"

#include "Controllers/Friends/FriendsDetailsVC.h"
#include "Controllers/Utils/Media/ChatSendHelper.h"
#include "Models/Base/RecordMapper.h"
#include "Platform/kits/XmppMessagingKit.h"
#include "Platform/ui/Button.h"
#include "support/ServerKits.h"

namespace friendstest {
namespace {

using messaging_test::ProsodyServer;
using namespace platform;

using messaging_test::Heard;

// Agreeing on the app's own kit, the requester on a second kit, both on a private messaging server.
class GreetingTest : public FriendsTest {
protected:
    void SetUp() override
    {
        FriendsTest::SetUp();
        ASSERT_TRUE(ProsodyServer::shared().ensureStarted()) << "prosody did not start";
        // The process id goes into the account names, so test processes running side by side do
        // not share accounts.
        const QString stem = QStringLiteral("%1x").arg(QCoreApplication::applicationPid());
        agreeing = QStringLiteral("agree") + stem;
        requester = QStringLiteral("ask") + stem;
        ASSERT_TRUE(ProsodyServer::shared().registerUser(agreeing));
        ASSERT_TRUE(ProsodyServer::shared().registerUser(requester));
        app = signedIn(agreeing, appHeard);
        other = signedIn(requester, otherHeard);
        Services::install<MessagingKit>(std::static_pointer_cast<MessagingKit>(app));
    }
    void TearDown() override
    {
        // The listeners are members of this fixture, so each kit lets go of its own before the
        // fixture is destroyed.
        app->removeDelegate(&appHeard);
        other->removeDelegate(&otherHeard);
        FriendsTest::TearDown();
    }
    std::shared_ptr<XmppMessagingKit> signedIn(const QString& user, Heard& heard)
    {
        // The sign-in is given a condition that holds once this listener has counted a sync.
        return messaging_test::signedInKit(user, tempPath(), heard, [&] { return heard.synced > 0; });
    }

    QString agreeing, requester;
    // Declared before the kits: members are destroyed in reverse order, so the fixture drops its
    // kit pointers before the listeners go.
    Heard appHeard, otherHeard;
    std::shared_ptr<XmppMessagingKit> app, other;
};

TEST_F(GreetingTest, AgreeingGreetsTheRequesterOnceAndLeavesNoConversation)
{
    // An earlier exchange left a conversation with the requester, under another case of the name.
    ChatSendHelper::sendTextMessageWithString(QStringLiteral("你好"), requester.toUpper(), false, false, {});
    ASSERT_TRUE(harness::waitUntil([&] { return otherHeard.received.size() == 1; }, 10000));
    // The setup message has arrived by now. Dropping it means the later count covers just the
    // greeting and the marker.
    otherHeard.received.clear();

    QJsonObject json = request(41, 103, 101, 0);
    QJsonObject user = json.value("user").toObject();
    // The fixture's messaging name has no account registered here, so the greeting is addressed to
    // the one from SetUp. The nested object is a copy, so it has to be inserted again to take
    // effect.
    user.insert("easemobusername", requester);
    json.insert("user", user);
    QJsonObject target = json.value("target").toObject();
    target.insert("avatar", "http://127.0.0.1/a/101.png");
    json.insert("target", target);
    FriendRequestListModel model;
    RecordMapper::fill(&model, &FriendRequestListModel::staticMetaObject, json);
    auto* details = new FriendsDetailsVC;
    details->setFlag(FriendsDetailsVC::kFlagAgree);
    details->setModel(model);
    push(details);
    server().on(QStringLiteral("/api/friend/agree"), Answer::envelope(QJsonValue::Null));
    harness::tap(details->actionButton());

    ASSERT_TRUE(harness::waitUntil([&] { return !otherHeard.received.isEmpty(); }, 10000));
    // Both names are lowered because the old conversation was opened with the upper-case name. An
    // exact comparison could miss it and pass too early.
    const auto noConversation = [&] {
        for (const MessagingConversation& c : app->conversations())
            if (c.chatter.toLower() == requester.toLower())
                return false;
        return true;
    };
    ASSERT_TRUE(harness::waitUntil(noConversation, 10000));
    settle(FriendsDetailsVC::kCloseDelayMs + 400);
    EXPECT_NE(top(), details);
    // A message the app sends after the screen is done arrives after anything the screen sent.
    ChatSendHelper::sendTextMessageWithString(QStringLiteral("之后"), requester, false, false, {});
    ASSERT_TRUE(harness::waitUntil(
        [&] {
            return !otherHeard.received.isEmpty()
                && otherHeard.received.last().bodies.value(0).text == QStringLiteral("之后");
        },
        10000));
    // The greeting and the marker make two. A second greeting would have arrived before the marker
    // and made three.
    ASSERT_EQ(otherHeard.received.size(), 2);
    const MessagingMessage got = otherHeard.received.first();
    EXPECT_EQ(got.bodies.value(0).text, "你已经添加了李明为好友,现在可以开始聊天");
    EXPECT_EQ(got.ext,
        (QVariantMap { { "isFristMessage", "isFristMessage" }, { "real_name", "李明" },
            { "head_image", "http://127.0.0.1/a/101.png" } }));
}

} // namespace
} // namespace friendstest
