#include "GroupsFixture.h"

#include "Controllers/Groups/ChatroomListViewController.h"
#include "Controllers/Groups/GettingMoreFooterView.h"
#include "Controllers/Groups/MyChatroomListViewController.h"
#include "Controllers/Groups/PublicGroupDetailViewController.h"
#include "Controllers/Groups/PublicGroupListViewController.h"
#include "Platform/UserDefaults.h"

namespace groupstest {
namespace {

// Public groups as the private messaging server lists them: another account made them, some without a
// subject, half open to all (3) and half by application (2).
class ListsOnServerTest : public GroupsServerTest {
protected:
    // The public groups on the server before any were made here (other tests of this process).
    int listedNow()
    {
        int count = -1;
        app->fetchPublicGroups(
            {}, 500, [&](const auto& page, const auto&) { count = page ? int(page->list.size()) : 0; });
        EXPECT_TRUE(harness::waitUntil([&] { return count >= 0; }, 10000));
        return count;
    }
    // Asks for the next page the way the table does, when its last row shows.
    void showLastRow(PublicGroupListViewController* list)
    {
        const int last = int(list->dataSource().size()) - 1;
        list->willDisplayCell(list->tableView(), nullptr, { 0, last });
    }
};

TEST_F(ListsOnServerTest, PagesOfFiftyUntilTheServerHasNoMore)
{
    const int before = listedNow();
    for (int i = 0; i < 120; ++i)
        ASSERT_FALSE(makeGroup(*owner, i % 10 ? QStringLiteral("公开群 %1").arg(i) : QString(), i % 2 ? 3 : 2, {})
                         .groupId.isEmpty());
    const int total = before + 120;

    auto* list = push(new PublicGroupListViewController);
    ASSERT_TRUE(harness::waitUntil([&] { return list->dataSource().size() == 50; }, 10000));
    EXPECT_EQ(list->footerView()->state(), 1);
    showLastRow(list);
    ASSERT_TRUE(harness::waitUntil([&] { return list->dataSource().size() == 100; }, 10000));
    // The rest (120 here, more when other groups were on the server) then "no more".
    while (list->footerView()->state() == 1) {
        showLastRow(list);
        ASSERT_TRUE(harness::waitUntil([&] { return !list->isGettingMore(); }, 10000));
    }
    EXPECT_EQ(int(list->dataSource().size()), total);
    EXPECT_EQ(list->footerView()->state(), 3);
    QSet<QString> ids;
    int withoutSubject = 0;
    for (const MessagingGroup& g : list->dataSource()) {
        ids.insert(g.groupId);
        withoutSubject += g.subject.isEmpty() ? 1 : 0;
    }
    EXPECT_EQ(ids.size(), total) << "every group once";
    EXPECT_GE(withoutSubject, 12);

    // A group open to all is joined from its page.
    const auto open = std::find_if(list->dataSource().begin(), list->dataSource().end(),
        [](const MessagingGroup& g) { return g.subject == QStringLiteral("公开群 1"); });
    ASSERT_NE(open, list->dataSource().end());
    const QString openId = open->groupId;
    auto* detail = push(new PublicGroupDetailViewController(openId));
    ASSERT_TRUE(harness::waitUntil([&] { return detail->group() && detail->group()->style == 3; }, 10000));
    detail->joinAction();
    ASSERT_TRUE(harness::waitUntil(
        [&] {
            const auto groups = app->groupList();
            return std::any_of(
                groups.begin(), groups.end(), [&](const MessagingGroup& g) { return g.groupId == openId; });
        },
        10000));
}

// Chatrooms on the private server: a room destroyed by the service leaves every list; a user removed
// from a room forgets it among the rooms once entered, but the room itself stays listed.
TEST_F(ListsOnServerTest, DestroyedAndRemovedRoomsOnTheServer)
{
    const QString gone = QStringLiteral("hall") + me;
    const QString kept = QStringLiteral("lounge") + me;
    const auto join = [](platform::MessagingKit& kit, const QString& room) {
        bool in = false;
        kit.joinChatroom(room, [&](const auto&, const auto& e) { in = !e; });
        return harness::waitUntil([&] { return in; }, 10000);
    };
    for (const QString& room : { gone, kept }) {
        ASSERT_TRUE(join(*owner, room));
        ASSERT_TRUE(join(*app, room));
    }
    Services::defaults().setObject(
        QStringLiteral("OnceJoinedChatrooms_") + me, QVariantMap { { gone, QString() }, { kept, QString() } });
    auto* mine = push(new MyChatroomListViewController);
    auto* all = push(new ChatroomListViewController);
    const auto listed = [&](const QString& room) {
        return std::any_of(all->dataSource().begin(), all->dataSource().end(),
            [&](const platform::MessagingChatroom& c) { return c.chatroomId == room; });
    };
    const auto remembered = [&](const QString& room) {
        return std::any_of(mine->dataSource().begin(), mine->dataSource().end(),
            [&](const MyChatroom& c) { return c.chatroomId == room; });
    };
    ASSERT_TRUE(harness::waitUntil([&] { return listed(gone) && listed(kept); }, 10000));
    EXPECT_TRUE(remembered(gone) && remembered(kept));

    ASSERT_TRUE(
        ProsodyServer::shared().admin(QStringLiteral("muc:room('%1@chatrooms.localhost').room:destroy()").arg(gone)));
    ASSERT_TRUE(harness::waitUntil([&] { return !listed(gone) && !remembered(gone); }, 10000));

    ASSERT_TRUE(ProsodyServer::shared().admin(
        QStringLiteral("muc:room('%1@chatrooms.localhost').room:set_role(true, '%1@chatrooms.localhost/%2', "
                       "'none', 'out')")
            .arg(kept, me)));
    ASSERT_TRUE(harness::waitUntil([&] { return !remembered(kept); }, 10000));
    EXPECT_TRUE(listed(kept));
    EXPECT_FALSE(Services::defaults().objectForKey(QStringLiteral("OnceJoinedChatrooms_") + me).toMap().contains(kept));
}

} // namespace
} // namespace groupstest
