/*
 * Checks the chat room list against a fake messaging kit: loading, notices about rooms, searching
 * and opening. The list fetches its rooms when pushed, so the fake's rooms or its error must be
 * set first. Opening a room goes through a replaceable maker of chat screens, which the fixture
 * swaps for one that records the request and returns a plain screen. Both the list and the search
 * results lead there.
 */
#include "GroupsFixture.h"

#include "Controllers/Groups/ChatroomListViewController.h"
#include "Controllers/Groups/ListSearch.h"
#include "Controllers/Utils/Cells/BaseTableViewCell.h"

namespace groupstest {
namespace {

using platform::MessagingChatroom;
using platform::MessagingLeaveReason;

class ChatroomListTest : public GroupsScreenTest {
protected:
    void SetUp() override
    {
        GroupsScreenTest::SetUp();
        fake = kits().messaging.get();
        fake->loggedIn = true;
        fake->username = QStringLiteral("me");
        // The second room has no subject, so its row has to fall back to the id.
        fake->chatrooms = { MessagingChatroom { QStringLiteral("r1"), QStringLiteral("儿科交流"), {}, 500, 0 },
            MessagingChatroom { QStringLiteral("r2"), QString(), {}, 500, 0 },
            MessagingChatroom { QStringLiteral("r3"), QStringLiteral("内科交流"), {}, 500, 0 } };
        // The maker is shared by all lists and holds a pointer to this fixture.
        ChatroomListViewController::setChatScreenMaker([this](const QString& chatter, int type) {
            opened << QStringLiteral("%1/%2").arg(chatter).arg(type);
            return new BaseViewController;
        });
    }
    void TearDown() override
    {
        // Cleared before the fixture goes away, or a later list would call into a dead object.
        ChatroomListViewController::setChatScreenMaker({});
        GroupsScreenTest::TearDown();
    }
    // Reads the cells and not the data source, so it shows whether the table was reloaded after a
    // change.
    static QStringList rowTexts(ChatroomListViewController* list)
    {
        QStringList texts;
        for (int r = 0; r < list->tableView()->numberOfRowsInSection(0); ++r)
            texts << list->tableView()->cellForRowAtIndexPath({ 0, r })->textLabel()->text();
        return texts;
    }
    fakes::MessagingKitFake* fake = nullptr;
    QStringList opened;
};

TEST_F(ChatroomListTest, ListsEveryRoomAndOnlyADestroyedRoomLeavesTheList)
{
    auto* list = push(new ChatroomListViewController);
    ASSERT_TRUE(harness::waitUntil([&] { return list->dataSource().size() == 3; }));
    settle(1000);
    harness::screenshot(window, QStringLiteral("chatroom_list"));
    EXPECT_EQ(rowTexts(list), (QStringList { "儿科交流", "r2", "内科交流" }));

    // Being removed from a room does not end the room, so it stays in the list.
    fake->notify([](platform::ChatManagerDelegate& d) {
        d.beKickedOutFromChatroom(
            MessagingChatroom { QStringLiteral("r3"), {}, {}, 0, 0 }, MessagingLeaveReason::BeRemoved);
    });
    EXPECT_EQ(rowTexts(list), (QStringList { "儿科交流", "r2", "内科交流" }));
    // The notice carries an id and no subject, so the row must be found by id.
    fake->notify([](platform::ChatManagerDelegate& d) {
        d.beKickedOutFromChatroom(
            MessagingChatroom { QStringLiteral("r1"), {}, {}, 0, 0 }, MessagingLeaveReason::Destroyed);
    });
    EXPECT_EQ(rowTexts(list), (QStringList { "r2", "内科交流" }));

    // With r1 gone, row 1 is now r3; a stale index would open r2 instead.
    harness::tap(list->tableView()->cellForRowAtIndexPath({ 0, 1 }));
    ASSERT_TRUE(harness::waitUntil([&] { return top() != list; }));
    EXPECT_EQ(opened, QStringList { "r3/2" });
    // The maker sets no title, so this one was given by the list from the room's subject.
    EXPECT_EQ(top()->title(), QStringLiteral("内科交流"));
}

TEST_F(ChatroomListTest, TheSearchFindsRoomsByTheirSubjectAndOpensThem)
{
    auto* list = push(new ChatroomListViewController);
    ASSERT_TRUE(harness::waitUntil([&] { return list->dataSource().size() == 3; }));
    EMSearchDisplayController* search = list->search()->searchController();
    list->search()->searchBar()->textField()->setFocus();
    // Matches r1 and r3. The room without a subject has nothing to match.
    list->search()->searchBar()->setText(QStringLiteral("交流"));
    ASSERT_TRUE(harness::waitUntil([&] { return search->resultsSource().size() == 2; }));
    list->search()->searchBar()->setText(QStringLiteral("内科"));
    // Results arrive later than the text, so the test waits for the count to drop from two to one
    // before reading a row.
    ASSERT_TRUE(harness::waitUntil([&] { return search->resultsSource().size() == 1; }));
    settle(500);
    platform::TableView* results = search->searchResultsTableView();
    EXPECT_EQ(results->cellForRowAtIndexPath({ 0, 0 })->textLabel()->text(), QStringLiteral("内科交流"));
    // Calls the selection handler directly, so no tap or layout is involved.
    search->didSelectRowAtIndexPath(results, { 0, 0 });
    EXPECT_EQ(opened, QStringList { "r3/2" });
}

TEST_F(ChatroomListTest, AFailedFetchLeavesAnEmptyListAndNoMessage)
{
    fake->nextError = platform::MessagingError { 1, QStringLiteral("down") };
    auto* list = push(new ChatroomListViewController);
    // The list is empty before the fetch as well, so the request must be seen first for the checks
    // below to mean anything.
    ASSERT_TRUE(harness::waitUntil([&] { return fake->calls.contains(QStringLiteral("fetchChatrooms")); }));
    // A hint may show while the fetch runs; what counts is that none remains.
    ASSERT_TRUE(harness::waitUntil([&] { return huds().isEmpty(); }));
    EXPECT_TRUE(list->dataSource().isEmpty());
}

} // namespace
} // namespace groupstest
