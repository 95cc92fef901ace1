/*
 * Checks the chat room detail screen against a fake messaging kit that holds the rooms and
 * occupants. The screen asks for the room's information as it loads and then for its occupants,
 * and shows neither until both have succeeded. Row 0 is a grid of occupant tiles; rows 1 to 3 show
 * the room's id, its description and the head count against the limit. Tests therefore set up the
 * fake before pushing the screen, then wait for the occupants or the failure hint.
 */
#include "GroupsFixture.h"

#include "Controllers/Groups/ChatroomDetailViewController.h"
#include "Controllers/Groups/ContactView.h"
#include "Controllers/Utils/Text/LocalizedStrings.h"

namespace groupstest {
namespace {

class ChatroomDetailTest : public GroupsScreenTest {
protected:
    void SetUp() override
    {
        GroupsScreenTest::SetUp();
        // Taken after the base set-up and not owned: the kits keep the object.
        fake = kits().messaging.get();
        fake->loggedIn = true;
        fake->username = QStringLiteral("me");
        fake->chatrooms = { platform::MessagingChatroom {
            QStringLiteral("r1"), QStringLiteral("儿科交流"), QStringLiteral("儿科医生的聊天室"), 500, 0 } };
    }
    static QString detailOf(ChatroomDetailViewController* screen, int row)
    {
        return screen->tableView()->cellForRowAtIndexPath({ 0, row })->detailTextLabel()->text();
    }
    fakes::MessagingKitFake* fake = nullptr;
};

TEST_F(ChatroomDetailTest, TheGridCountsOneSlotMoreThanTheOccupants)
{
    struct Case {
        int occupants;
        int rowZero;
    };
    // Five slots fill a line of 60, on top of a fixed 40. Four occupants need 5 slots, so one line
    // and 100; five need 6 slots, so two lines and 160; ten need 11, so three lines and 220.
    for (const Case c : { Case { 0, 100 }, Case { 4, 100 }, Case { 5, 160 }, Case { 9, 160 }, Case { 10, 220 } }) {
        fake->occupants.clear();
        for (int i = 0; i < c.occupants; ++i)
            fake->occupants << QStringLiteral("u%1").arg(i);
        auto* detail = push(ChatroomDetailViewController::initWithChatroomId(QStringLiteral("r1")));
        // Waits for a value, not for a filled list, because the first case answers with no
        // occupants at all.
        ASSERT_TRUE(harness::waitUntil([&] { return detail->occupants().has_value(); })) << c.occupants;
        EXPECT_EQ(detail->heightForRowAtIndexPath(detail->tableView(), { 0, 0 }), c.rowZero) << c.occupants;
        const QList<ContactView*> tiles = detail->tiles();
        ASSERT_EQ(tiles.size(), c.occupants);
        for (ContactView* tile : tiles)
            EXPECT_EQ(tile->pos(), QPoint(int(tile->index() % 5) * 60, int(tile->index() / 5) * 60));
        if (c.occupants == 9) {
            settle(3000);
            harness::screenshot(window, QStringLiteral("chatroom_detail"));
        }
        nav->popViewController(false);
        harness::processEvents();
    }
}

TEST_F(ChatroomDetailTest, ShowsTheRoomAndItsHeadCountAgainstTheLimit)
{
    fake->occupants = { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") };
    auto* detail = push(ChatroomDetailViewController::initWithChatroomId(QStringLiteral("r1")));
    // Until the occupants are known the grid is as tall as for an empty room.
    EXPECT_EQ(detail->heightForRowAtIndexPath(detail->tableView(), { 0, 0 }), 100); // before the answer
    EXPECT_EQ(detailOf(detail, 1), QStringLiteral("r1"));
    ASSERT_TRUE(harness::waitUntil([&] { return detail->occupants().has_value(); }));
    EXPECT_EQ(detail->title(), QStringLiteral("儿科交流"));
    EXPECT_EQ(detailOf(detail, 2), QStringLiteral("儿科医生的聊天室"));
    EXPECT_EQ(detailOf(detail, 3), QStringLiteral("3 / 500"));
    EXPECT_EQ(fake->calls, (QStringList { "fetchChatroomInfo", "fetchChatroomOccupants" }));
}

TEST_F(ChatroomDetailTest, EitherFailedRequestLeavesTheRoomAsItWasAndSaysSo)
{
    const QString failed = LocalizedStrings::text(QStringLiteral("chatroom.fetchInfoFail"));
    fake->occupants = { QStringLiteral("a") };
    for (const bool occupantsFail : { false, true }) {
        fake->calls.clear();
        auto* detail = ChatroomDetailViewController::initWithChatroomId(QStringLiteral("r1"));
        // The fake gives this error to the next request. Set before the push it hits the
        // information request; set after, it hits the occupants request.
        if (!occupantsFail)
            fake->nextError = platform::MessagingError { 1, QStringLiteral("gone") };
        nav->pushViewController(detail, false); // the information is asked for as the screen loads
        if (occupantsFail)
            fake->nextError = platform::MessagingError { 1, QStringLiteral("gone") };
        ASSERT_TRUE(harness::waitUntil([&] { return huds().contains(failed); })) << occupantsFail;
        // A failed first request stops the chain, so the occupants are then never asked for.
        EXPECT_EQ(fake->calls.size(), occupantsFail ? 2 : 1);
        // The title stays empty even when the information did arrive and only the occupants
        // failed.
        EXPECT_TRUE(detail->title().isEmpty());
        EXPECT_FALSE(detail->occupants().has_value());
        EXPECT_EQ(detailOf(detail, 1), QStringLiteral("r1"));
        EXPECT_EQ(detailOf(detail, 3), QStringLiteral("0 / 0"));
        // Lets the hint go away, since the next round waits for the same text and could take this
        // one for its own.
        settle(3000);
        nav->popViewController(false);
        harness::processEvents();
    }
}

} // namespace
} // namespace groupstest
