/*
 * Runs the list of chatrooms once entered against a fake messaging kit, with the rooms seeded in
 * the user defaults. Section 0 holds the entry row leading to the list of all chatrooms, and
 * section 1 holds the remembered rooms. Rooms are forgotten by deleting a row or by a removal
 * reported through the kit's delegates, and after either the table and the stored map must agree.
 */
#include "GroupsFixture.h"

#include "Controllers/Groups/ChatroomListViewController.h"
#include "Controllers/Groups/MyChatroomListViewController.h"
#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Platform/UserDefaults.h"

namespace groupstest {
namespace {

using platform::MessagingChatroom;
using platform::MessagingLeaveReason;

class MyChatroomListTest : public GroupsScreenTest {
protected:
    void SetUp() override
    {
        GroupsScreenTest::SetUp();
        fake = kits().messaging.get();
        fake->loggedIn = true;
        // Must match the ending of the defaults key below, or the seeded rooms would belong to
        // another user.
        fake->username = QStringLiteral("me");
        Services::defaults().setObject(QStringLiteral("OnceJoinedChatrooms_me"),
            QVariantMap { { "r1", "Alpha" }, { "r2", "beta" }, { "r3", "" } });
    }
    static QStringList rowTexts(MyChatroomListViewController* list)
    {
        QStringList texts;
        for (int r = 0; r < list->tableView()->numberOfRowsInSection(1); ++r)
            texts << list->tableView()->cellForRowAtIndexPath({ 1, r })->textLabel()->text();
        return texts;
    }
    static QStringList storedIds()
    {
        // A QVariantMap keeps its keys sorted, so the ids can be compared with a fixed list.
        return Services::defaults().objectForKey(QStringLiteral("OnceJoinedChatrooms_me")).toMap().keys();
    }
    // Borrowed from the kits of the base fixture, which own it.
    fakes::MessagingKitFake* fake = nullptr;
};

TEST_F(MyChatroomListTest, ListsTheRoomsOnceEnteredByNameIgnoringCase)
{
    auto* list = push(new MyChatroomListViewController);
    settle(500);
    harness::screenshot(window, QStringLiteral("my_chatrooms"));
    // r3 has an empty name: its row shows the id but sorts by the name, hence first. Sorted by the
    // text shown, it would come last.
    EXPECT_EQ(rowTexts(list), (QStringList { "r3", "Alpha", "beta" }));
    EXPECT_EQ(list->tableView()->cellForRowAtIndexPath({ 0, 0 })->textLabel()->text(),
        LocalizedStrings::text(QStringLiteral("title.chatroomlist")));
    list->didSelectRowAtIndexPath(list->tableView(), { 0, 0 });
    EXPECT_NE(qobject_cast<ChatroomListViewController*>(top()), nullptr);
}

TEST_F(MyChatroomListTest, DeletingOrARemovalForgetsExactlyThatRoom)
{
    auto* list = push(new MyChatroomListViewController);
    platform::TableView* table = list->tableView();
    table->showDeleteButtonForRowAtIndexPath({ 0, 0 });
    EXPECT_EQ(table->deleteButton(), nullptr) << "the entry row stays";
    table->showDeleteButtonForRowAtIndexPath({ 1, 1 }); // Alpha
    ASSERT_NE(table->deleteButton(), nullptr);
    harness::screenshot(window, QStringLiteral("my_chatrooms_delete"));
    harness::tap(table->deleteButton());
    EXPECT_EQ(rowTexts(list), (QStringList { "r3", "beta" }));
    EXPECT_EQ(storedIds(), (QStringList { "r2", "r3" }));
    // Deleting a row only forgets the room locally; the kit is not asked to do anything.
    EXPECT_TRUE(fake->calls.isEmpty());

    // A room that is not remembered must change nothing, even when it is destroyed.
    fake->notify([](platform::ChatManagerDelegate& d) {
        d.beKickedOutFromChatroom(
            MessagingChatroom { QStringLiteral("elsewhere"), {}, {}, 0, 0 }, MessagingLeaveReason::Destroyed);
    });
    EXPECT_EQ(storedIds(), (QStringList { "r2", "r3" }));
    fake->notify([](platform::ChatManagerDelegate& d) {
        d.beKickedOutFromChatroom(
            MessagingChatroom { QStringLiteral("r2"), {}, {}, 0, 0 }, MessagingLeaveReason::BeRemoved);
    });
    EXPECT_EQ(rowTexts(list), QStringList { "r3" });
    EXPECT_EQ(storedIds(), QStringList { "r3" });
}

} // namespace
} // namespace groupstest
