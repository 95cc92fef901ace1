/*
 * Checks the user's group list, the paged and searchable list of public groups, and the public
 * group detail over a messaging fake. Test groups are put into the fake, the screens ask it for
 * them, and its record of calls tells which requests were made, so tests clear that record before
 * the step they watch. Opening a chat ends in a maker that notes the request and returns a blank
 * controller. Many steps call the screens' delegate and action methods directly and so need no
 * scrolling or tapping.
 */
#include "GroupsFixture.h"

#include "Controllers/Groups/GettingMoreFooterView.h"
#include "Controllers/Groups/GroupListViewController.h"
#include "Controllers/Groups/ListSearch.h"
#include "Controllers/Groups/PublicGroupDetailViewController.h"
#include "Controllers/Groups/PublicGroupListViewController.h"
#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Platform/ui/Button.h"

namespace groupstest {
namespace {

using platform::MessagingGroup;

// The owner differs from the signed-in "me", so the user owns none of these groups. The default
// style 3 can be joined at once, while style 2 needs an application.
MessagingGroup publicGroup(const QString& id, const QString& subject, int style = 3)
{
    MessagingGroup g;
    g.groupId = id;
    g.subject = subject;
    g.owner = QStringLiteral("owner");
    g.style = style;
    g.isPublic = true;
    return g;
}

class GroupListTest : public GroupsScreenTest {
protected:
    void SetUp() override
    {
        GroupsScreenTest::SetUp();
        fake = kits().messaging.get();
        fake->loggedIn = true;
        fake->username = QStringLiteral("me");
        // Each chat that is asked for is noted as "chatter/type", so "g1/1" stands for group g1
        // opened with type 1.
        GroupListViewController::setChatScreenMaker([this](const QString& chatter, int type) {
            opened << QStringLiteral("%1/%2").arg(chatter).arg(type);
            return new BaseViewController;
        });
    }
    void TearDown() override
    {
        // The maker belongs to the class and not to one screen, and it captures this fixture. Left
        // in place, it would outlive the test and point to a destroyed object.
        GroupListViewController::setChatScreenMaker({});
        GroupsScreenTest::TearDown();
    }
    static QStringList rowTexts(platform::TableView* table, int section)
    {
        QStringList texts;
        for (int r = 0; r < table->numberOfRowsInSection(section); ++r)
            texts << table->cellForRowAtIndexPath({ section, r })->textLabel()->text();
        return texts;
    }
    void seedPublicGroups(int count)
    {
        // The groups 0, 7, 14 and so on get an empty subject, so a page holds rows with a name as
        // well as rows that fall back to the id.
        for (int i = 0; i < count; ++i)
            fake->publicGroups << publicGroup(
                QStringLiteral("pg%1").arg(i), i % 7 ? QStringLiteral("公开群 %1").arg(i) : QString());
    }
    fakes::MessagingKitFake* fake = nullptr;
    QStringList opened;
};

TEST_F(GroupListTest, ShowsTheEntriesAndTheUsersGroupsAndOpensTheirChats)
{
    auto* list = push(new GroupListViewController);
    settle(500);
    harness::screenshot(window, QStringLiteral("group_list_empty"));
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(1), 0);

    MessagingGroup named = publicGroup(QStringLiteral("g1"), QStringLiteral("心内科"));
    MessagingGroup unnamed = publicGroup(QStringLiteral("g2"), QString());
    // Changing the fake does not touch the table by itself. The new rows may appear only after an
    // event that makes the screen reload.
    fake->groups = { named, unnamed };
    // An information event with an error changes nothing; a list event always reloads.
    fake->notify([&](platform::ChatManagerDelegate& d) {
        d.groupDidUpdateInfo(named, platform::MessagingError { 1, QStringLiteral("x") });
    });
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(1), 0);
    fake->notify([](platform::ChatManagerDelegate& d) {
        // The event passes an empty list and an error, yet two rows appear: the screen asks for
        // the groups itself and does not use the list it is handed. The group without a subject is
        // shown by its id.
        d.didUpdateGroupList({}, platform::MessagingError { 1, QStringLiteral("x") });
    });
    EXPECT_EQ(rowTexts(list->tableView(), 1), (QStringList { "心内科", "g2" }));
    settle(300);
    harness::screenshot(window, QStringLiteral("group_list"));

    harness::tap(list->tableView()->cellForRowAtIndexPath({ 1, 0 }));
    ASSERT_TRUE(harness::waitUntil([&] { return top() != list; }));
    EXPECT_EQ(opened, QStringList { "g1/1" });
    // The maker is given only the id and the type, so it is the list that sets the subject as the
    // title of the controller it gets back.
    EXPECT_EQ(top()->title(), QStringLiteral("心内科"));
}

TEST_F(GroupListTest, TheEntryRowsOpenCreationAndThePublicGroups)
{
    auto* list = push(new GroupListViewController);
    list->didSelectRowAtIndexPath(list->tableView(), { 0, 1 });
    ASSERT_TRUE(harness::waitUntil([&] { return qobject_cast<PublicGroupListViewController*>(top()); }));
    nav->popViewController(false);
    // The creation screen is recognised by exclusion: something other than the list is on top, and
    // it is not the public groups screen.
    list->didSelectRowAtIndexPath(list->tableView(), { 0, 0 });
    ASSERT_TRUE(
        harness::waitUntil([&] { return top() != list && !qobject_cast<PublicGroupListViewController*>(top()); }));
}

TEST_F(GroupListTest, PublicGroupsComeInPagesOfFiftyUntilTheCursorRunsOut)
{
    // 120 groups make pages of 50, 50 and 20.
    seedPublicGroups(120);
    auto* list = push(new PublicGroupListViewController);
    ASSERT_TRUE(harness::waitUntil([&] { return list->dataSource().size() == 50; }));
    // The footer is 1 when more pages can follow, 2 while one is being fetched, 3 when the cursor
    // has run out and 4 after a failure.
    EXPECT_EQ(list->footerView()->state(), 1);
    // Group 0 was seeded without a subject, so its row shows the id.
    EXPECT_EQ(list->tableView()->cellForRowAtIndexPath({ 0, 0 })->textLabel()->text(), QStringLiteral("pg0"));
    settle(500);
    harness::screenshot(window, QStringLiteral("public_group_list"));

    fake->calls.clear();
    // Showing the last row twice while its page is on the way asks once.
    list->willDisplayCell(list->tableView(), nullptr, { 0, 49 });
    // The flag is up as soon as the request is sent. This is what turns the second showing of row
    // 49 away, and the record, cleared just before, holds one fetch.
    EXPECT_TRUE(list->isGettingMore());
    EXPECT_EQ(list->footerView()->state(), 2);
    list->willDisplayCell(list->tableView(), nullptr, { 0, 49 });
    EXPECT_EQ(fake->calls.count(QStringLiteral("fetchPublicGroups")), 1);
    ASSERT_TRUE(harness::waitUntil([&] { return list->dataSource().size() == 100; }));

    // A failed page keeps rows and cursor; the last row asks again.
    fake->nextError = platform::MessagingError { 1, QStringLiteral("down") };
    list->willDisplayCell(list->tableView(), nullptr, { 0, 99 });
    // The flag has to drop after a failure too, or the next showing of the last row would be
    // ignored and paging would stop at 100.
    ASSERT_TRUE(harness::waitUntil([&] { return !list->isGettingMore(); }));
    EXPECT_EQ(list->footerView()->state(), 4);
    EXPECT_EQ(list->dataSource().size(), 100);
    list->willDisplayCell(list->tableView(), nullptr, { 0, 99 });
    ASSERT_TRUE(harness::waitUntil([&] { return list->dataSource().size() == 120; }));
    EXPECT_EQ(list->footerView()->state(), 3);
    // All 120 rows are there and the cursor is empty, so showing the last one must not send a
    // request.
    fake->calls.clear();
    list->willDisplayCell(list->tableView(), nullptr, { 0, 119 });
    EXPECT_FALSE(fake->calls.contains(QStringLiteral("fetchPublicGroups")));
}

// A first page of 3 groups is already the last one and ends in footer state 3, a failed one in
// state 4. Both leave the cursor empty, so no further page is asked for.
TEST_F(GroupListTest, FirstPageEndsOrFails)
{
    struct Case {
        int groups;
        bool fails;
        qint64 footer;
    };
    for (const Case c : { Case { 3, false, 3 }, Case { 0, true, 4 } }) {
        fake->publicGroups.clear();
        seedPublicGroups(c.groups);
        // The screen fetches its first page on opening, so the error has to be in place before the
        // push.
        if (c.fails)
            fake->nextError = platform::MessagingError { 1, QStringLiteral("down") };
        auto* list = push(new PublicGroupListViewController);
        ASSERT_TRUE(harness::waitUntil([&] { return list->footerView()->state() == c.footer; })) << c.groups;
        EXPECT_TRUE(list->cursor().isEmpty());
        fake->calls.clear();
        // Without groups there is no last row to show, and the index would be -1.
        if (c.groups)
            list->willDisplayCell(list->tableView(), nullptr, { 0, c.groups - 1 });
        EXPECT_TRUE(fake->calls.isEmpty());
        nav->popViewController(false);
    }
}

TEST_F(GroupListTest, TheSearchButtonFindsAGroupByItsExactId)
{
    seedPublicGroups(3);
    auto* list = push(new PublicGroupListViewController);
    ASSERT_TRUE(harness::waitUntil([&] { return list->dataSource().size() == 3; }));
    EMSearchDisplayController* search = list->search()->searchController();
    fake->calls.clear();
    list->search()->searchBar()->setText(QStringLiteral("pg1"));
    ASSERT_TRUE(harness::waitUntil([&] { return search->resultsSource().isEmpty(); }));
    list->searchById();
    // "pg1" is among the three loaded rows, so it is found there and no search request goes out.
    ASSERT_EQ(search->resultsSource().size(), 1);
    EXPECT_EQ(search->resultsSource().first().value<MessagingGroup>().groupId, QStringLiteral("pg1"));
    EXPECT_FALSE(fake->calls.contains(QStringLiteral("searchPublicGroup")));

    // An id only containing the text is no match: the service is asked, and its failure says so.
    search->resultsSource().clear();
    list->search()->searchBar()->setText(QStringLiteral("pg"));
    // "g" is part of pg0, pg1 and pg2 but equal to none of them.
    list->search()->searchBar()->setText(QStringLiteral("g"));
    ASSERT_TRUE(harness::waitUntil([&] { return search->resultsSource().isEmpty(); }));
    list->searchById();
    ASSERT_TRUE(
        harness::waitUntil([&] { return huds().contains(LocalizedStrings::text(QStringLiteral("notFound"))); }));
    EXPECT_TRUE(fake->calls.contains(QStringLiteral("searchPublicGroup")));
    EXPECT_TRUE(search->resultsSource().isEmpty());
}

TEST_F(GroupListTest, DetailJoinsOrAppliesByStyle)
{
    MessagingGroup joined = publicGroup(QStringLiteral("j"), QStringLiteral("已在群"));
    MessagingGroup open = publicGroup(QStringLiteral("o"), QStringLiteral("开放群"), 3);
    MessagingGroup approval = publicGroup(QStringLiteral("a"), QStringLiteral("审核群"), 2);
    approval.description = QStringLiteral("欢迎加入本群，讨论心血管疾病的诊疗。");
    fake->groups = { joined };
    fake->publicGroups = { open, approval };

    auto* jd = push(new PublicGroupDetailViewController(QStringLiteral("j")));
    // The wait is on the name and not on the button, so that the disabled state is checked after
    // the group's data has arrived.
    ASSERT_TRUE(harness::waitUntil([&] { return jd->nameLabel()->text() == QStringLiteral("已在群"); }));
    EXPECT_FALSE(jd->footerButton()->isEnabled());
    EXPECT_EQ(jd->footerButton()->title(platform::Button::State::Disabled),
        LocalizedStrings::text(QStringLiteral("group.joined")));

    auto* ad = push(new PublicGroupDetailViewController(QStringLiteral("a")));
    ASSERT_TRUE(harness::waitUntil([&] { return ad->footerButton()->isEnabled(); }));
    settle(500);
    harness::screenshot(window, QStringLiteral("public_group_detail"));
    ad->joinAction();
    // Style 2 asks in an alert first. The delegate method is called by hand with the same alert,
    // so both answers can be tried on it: cancel sends nothing, index 1 sends the application. The
    // alert is then dismissed explicitly.
    ASSERT_EQ(platform::AlertView::visibleAlerts().size(), 1);
    platform::AlertView* alert = platform::AlertView::visibleAlerts().first();
    ad->clickedButtonAtIndex(alert, alert->cancelButtonIndex());
    EXPECT_FALSE(fake->calls.contains(QStringLiteral("applyJoinPublicGroup")));
    ad->clickedButtonAtIndex(alert, 1);
    EXPECT_TRUE(fake->calls.contains(QStringLiteral("applyJoinPublicGroup")));
    EXPECT_EQ(fake->lastApplication, (QStringList { "a", "审核群", "" }));
    alert->dismissWithClickedButtonIndex(0, false);
    // An application leaves the detail open, whereas joining at once closes it: the open group's
    // detail is pushed on top of this one, and after the join this one is on top again.
    EXPECT_EQ(top(), ad);

    auto* od = push(new PublicGroupDetailViewController(QStringLiteral("o")));
    ASSERT_TRUE(harness::waitUntil([&] { return od->footerButton()->isEnabled(); }));
    od->joinAction();
    EXPECT_TRUE(fake->calls.contains(QStringLiteral("joinPublicGroup")));
    ASSERT_TRUE(harness::waitUntil([&] { return top() == ad; }));
}

// The row is the measured height, but at least 30, plus 20: 0 and 30 both give 50, 31 gives 51 and
// 80 gives 100.
TEST_F(GroupListTest, TheDescriptionRowGrowsPastThirtyPoints)
{
    for (const auto& [measured, height] : { std::pair { 0, 50 }, { 30, 50 }, { 31, 51 }, { 80, 100 } })
        EXPECT_EQ(PublicGroupDetailViewController::descriptionRowHeight(measured), height) << measured;
}

} // namespace
} // namespace groupstest
