/*
 * Runs the group detail, settings, subject and black list screens against the server, once as the
 * owner of a group and once as an ordinary member. A test makes its group through one of the
 * signed-in clients, opens a screen on it, acts by taps or long presses, and then looks at the
 * screen, the client's group list or a fresh fetch. Answers come later than the taps that ask for
 * them, so checks that depend on one stand behind waitUntil. Notifications tie the detail to other
 * screens, and the tests count the posts to see that each is sent once.
 */
#include "GroupsFixture.h"

#include "Controllers/Groups/ContactView.h"
#include "Controllers/Groups/GroupBansViewController.h"
#include "Controllers/Groups/GroupNotifications.h"
#include "Controllers/Groups/GroupSettingViewController.h"
#include "Controllers/Groups/GroupSubjectChangingViewController.h"
#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Platform/NotificationCenter.h"
#include "Platform/ui/ActionSheet.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Switch.h"

namespace groupstest {
namespace {

QString text(const char* key)
{
    return LocalizedStrings::text(QString::fromLatin1(key));
}

class GroupDetailTest : public GroupsServerTest {
protected:
    // Looks a tile up by the name it shows and gives null if there is none, so callers ask only
    // for occupants who are still in the group at that moment.
    ContactView* tileOf(ChatGroupDetailViewController* detail, const QString& name)
    {
        for (ContactView* tile : detail->tiles())
            if (tile->remark() == name)
                return tile;
        return nullptr;
    }
    // Expects exactly one open sheet and presses the button by the index of its title. The wait is
    // a little longer than the sheet's animation, so that it is gone before the next long press. A
    // failed assertion in here ends this helper only, not the calling test.
    void tapSheetButton(const QString& title)
    {
        const QList<platform::ActionSheet*> sheets = platform::ActionSheet::visibleSheets();
        ASSERT_EQ(sheets.size(), 1);
        sheets.first()->tapButton(int(sheets.first()->buttonTitles().indexOf(title)));
        settle(platform::ActionSheet::kAnimationMs + 20);
    }
};

TEST_F(GroupDetailTest, TheOwnerSeesSixRowsAddsRemovesAndBlocksMembersAndDissolves)
{
    // Three invitees and the owner make four occupants, which is the 4 in "4 / 200" below.
    const MessagingGroup group = makeGroup(*app, QStringLiteral("专家会诊"), 0, { peers[0], peers[1], peers[3] });
    auto* detail = openDetail(group.groupId, me);
    EXPECT_EQ(detail->occupantType(), 0);
    EXPECT_EQ(detail->tableView()->numberOfRowsInSection(0), 6);
    EXPECT_EQ(detail->dataSource().first(), me);
    // Tiles take slots of 60 points, five to a row, and the add button takes the slot after the
    // last tile. With four occupants that is slot 4 of the first row: x = 4 * 60 + 5 = 245, y =
    // 10.
    EXPECT_EQ(detail->addButton()->geometry(), QRect(245, 10, 50, 50));
    EXPECT_TRUE(detail->addButton()->isVisible());
    EXPECT_EQ(detail->scrollView()->geometry(), QRect(10, 20, 355, 60));
    EXPECT_TRUE(detail->dissolveButton()->isVisible());
    EXPECT_FALSE(detail->exitButton()->isVisible());
    EXPECT_EQ(
        detail->tableView()->cellForRowAtIndexPath({ 0, 2 })->detailTextLabel()->text(), QStringLiteral("4 / 200"));
    harness::screenshot(window, QStringLiteral("group_detail_owner"));

    // Adding through the chooser: the members are locked there, the fifth occupant opens a second row.
    harness::tap(detail->addButton());
    auto* chooser = qobject_cast<ContactSelectionViewController*>(top());
    ASSERT_NE(chooser, nullptr);
    // The owner is not counted among the chosen: four occupants less the owner leave three.
    EXPECT_EQ(chooser->selectedContacts().size(), 3) << "the followed members are shown chosen";
    chooseAndFinish({ other });
    ASSERT_TRUE(harness::waitUntil([&] { return detail->dataSource().size() == 5; }, 10000));
    // With five occupants the add button moves to slot 5, the first of the second row: x = 0 * 60
    // + 5 = 5, y = 60 + 10 = 70. Two rows of 60 make the scroll view 120 high, and the table row
    // that holds it stays 40 higher, at 160.
    EXPECT_EQ(detail->scrollView()->height(), 120);
    EXPECT_EQ(detail->tableView()->rectForRowAtIndexPath({ 0, 0 }).height(), 160);
    EXPECT_EQ(detail->addButton()->geometry(), QRect(5, 70, 50, 50));

    // The owner's own tile takes no long press; a member's offers delete and block.
    longPress(detail->scrollView(), tileOf(detail, me)->geometry().center());
    EXPECT_TRUE(platform::ActionSheet::visibleSheets().isEmpty());
    // The point works out as (270, 130), while the two rows of tiles end at 120.
    longPress(detail->scrollView(), QPoint(4 * 60 + 30, 30 + 60 + 40)); // below every tile: nothing
    EXPECT_TRUE(platform::ActionSheet::visibleSheets().isEmpty());
    // Deleting and blocking both take the tile away only after the server has answered, hence the
    // wait on dataSource after each sheet.
    longPress(detail->scrollView(), tileOf(detail, peers[0])->geometry().center());
    tapSheetButton(text("delete"));
    ASSERT_TRUE(harness::waitUntil([&] { return !detail->dataSource().contains(peers[0]); }, 10000));
    longPress(detail->scrollView(), tileOf(detail, peers[1])->geometry().center());
    tapSheetButton(text("friend.block"));
    ASSERT_TRUE(harness::waitUntil([&] { return !detail->dataSource().contains(peers[1]); }, 10000));
    // Five occupants less the deleted and the blocked one leave the owner, peers[3] and the added
    // contact.
    EXPECT_EQ(detail->tiles().size(), 3);
    const std::optional<MessagingGroup> after = fetched(*app, group.groupId);
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->occupants.size(), 3);
    // Deleting does not ban: peers[0] is gone from the occupants but only peers[1] is on the black
    // list.
    EXPECT_EQ(after->bans, QStringList { peers[1] });
    EXPECT_EQ(
        detail->tableView()->cellForRowAtIndexPath({ 0, 2 })->detailTextLabel()->text(), QStringLiteral("3 / 200"));

    // Clearing asks first; only "ok" tells the chat screen.
    platform::NotificationCenter& center = Services::notifications();
    QVariantList cleared;
    // The notification carries the group id as its object. "cancel" is answered before "ok", so a
    // single entry at the end proves that cancelling posted nothing.
    center.addObserver(QString::fromLatin1(kNotificationRemoveAllMessages), detail,
        [&](const platform::Notification& n) { cleared << n.object; });
    for (const char* answer : { "cancel", "ok" }) {
        harness::tap(detail->clearButton());
        advance(platform::AlertView::kAnimationMs + 20);
        // The answer's text may stand in more than one place on the window, so the last match is
        // the one tapped.
        harness::tap(harness::findAllByText(window, text(answer)).last());
        settle(platform::AlertView::kAnimationMs + 20);
    }
    EXPECT_EQ(cleared, QVariantList { group.groupId });

    // The count is read first because the centre is shared and may already have seen such posts.
    // The wait then asks for exactly one more.
    const int exits = center.postCount(QString::fromLatin1(kNotificationExitGroup));
    harness::tap(detail->dissolveButton());
    ASSERT_TRUE(harness::waitUntil(
        [&] { return center.postCount(QString::fromLatin1(kNotificationExitGroup)) == exits + 1; }, 10000));
    // Asked through the other client, so the answer does not rest on what app itself remembers of
    // the group.
    EXPECT_FALSE(fetched(*owner, group.groupId).has_value()) << "the group is gone from the server";
}

TEST_F(GroupDetailTest, AMemberSeesFiveRowsAndTheAddButtonOnlyInStyleOne)
{
    const MessagingGroup invites = makeGroup(*owner, QStringLiteral("成员可邀请"), 1, { me });
    // The owner and five invitees make six occupants, one more than fits in a row.
    const MessagingGroup closed
        = makeGroup(*owner, QStringLiteral("只有群主邀请"), 0, { me, peers[0], peers[1], peers[2], peers[3] });
    auto* detail = openDetail(invites.groupId, other);
    EXPECT_EQ(detail->occupantType(), 1);
    // Type 0 is the owner and type 1 a member. The member has one row less, the owner's sixth
    // being the black list at row 5.
    EXPECT_EQ(detail->tableView()->numberOfRowsInSection(0), 5);
    EXPECT_TRUE(detail->addButton()->isVisible());
    EXPECT_TRUE(detail->exitButton()->isVisible());
    EXPECT_FALSE(detail->dissolveButton()->isVisible());
    longPress(detail->scrollView(), detail->tiles().last()->geometry().center());
    EXPECT_TRUE(platform::ActionSheet::visibleSheets().isEmpty()) << "members get no long press";
    harness::screenshot(window, QStringLiteral("group_detail_member"));
    nav->popViewController(false);
    harness::processEvents();

    detail = openDetail(closed.groupId, other);
    EXPECT_FALSE(detail->addButton()->isVisible());
    // The sixth tile lies in slot 5, which opens the second row: 2 * 60 = 120.
    EXPECT_EQ(detail->scrollView()->height(), 120) << "six occupants and no add button still take two rows";

    // Leaving tells the chat screen, and the user is no member any more.
    platform::NotificationCenter& center = Services::notifications();
    const int exits = center.postCount(QString::fromLatin1(kNotificationExitGroup));
    harness::tap(detail->exitButton());
    ASSERT_TRUE(harness::waitUntil(
        [&] { return center.postCount(QString::fromLatin1(kNotificationExitGroup)) == exits + 1; }, 10000));
    // Read without another wait, since by the time the exit is posted the group has to be out of
    // the client's list.
    const QList<MessagingGroup> mine = app->groupList();
    EXPECT_TRUE(
        std::none_of(mine.begin(), mine.end(), [&](const MessagingGroup& g) { return g.groupId == closed.groupId; }));
}

TEST_F(GroupDetailTest, SettingsApplyAtOnceForTheOwnerAndOnSaveForAMember)
{
    // The owner's screen has one row and no save button, so the switch itself has to send the
    // change. A member gets two rows and a save button that sends both changes together.
    const MessagingGroup mine = makeGroup(*app, QStringLiteral("我的群"), 0, { peers[0] });
    auto* settings = push(new GroupSettingViewController(*fetched(*app, mine.groupId)));
    EXPECT_EQ(settings->saveButton(), nullptr);
    ASSERT_EQ(settings->tableView()->numberOfRowsInSection(0), 1);
    auto rowText = [&](int row) {
        return settings->tableView()->cellForRowAtIndexPath({ 0, row })->textLabel()->text();
    };
    EXPECT_EQ(rowText(0), text("group.setting.receiveAndPrompt"));
    harness::tap(settings->pushSwitch());
    // The row's text follows the switch at once, before the server has answered.
    EXPECT_EQ(rowText(0), text("group.setting.receiveAndUnprompt"));
    ASSERT_TRUE(harness::waitUntil([&] { return huds().contains(text("group.setting.success")); }, 10000));
    // The hint and the group list are waited for separately, so the test does not depend on which
    // of them is updated first.
    ASSERT_TRUE(harness::waitUntil([&] {
        for (const MessagingGroup& g : app->groupList())
            if (g.groupId == mine.groupId)
                return !g.isPushNotificationEnabled;
        return false;
    }));
    nav->popViewController(false);
    harness::processEvents();

    const MessagingGroup theirs = makeGroup(*owner, QStringLiteral("他们的群"), 0, { me });
    // The member's client hears of the new group some time after the owner made it. The empty
    // groupId of a fresh value marks "not in the list yet", and the wait ends when a matching
    // entry has replaced it.
    MessagingGroup seen;
    ASSERT_TRUE(harness::waitUntil(
        [&] {
            for (const MessagingGroup& g : app->groupList())
                if (g.groupId == theirs.groupId)
                    seen = g;
            return !seen.groupId.isEmpty();
        },
        10000));
    settings = push(new GroupSettingViewController(*fetched(*app, theirs.groupId)));
    ASSERT_NE(settings->saveButton(), nullptr);
    EXPECT_EQ(settings->tableView()->numberOfRowsInSection(0), 2);
    settle(3000); // the owner's hints are gone
    harness::tap(settings->saveButton()); // nothing changed: nothing happens
    harness::processEvents();
    EXPECT_TRUE(huds().isEmpty());

    // The notice switch is tapped first, because blocking takes its row out of the table.
    harness::tap(settings->pushSwitch());
    harness::tap(settings->blockSwitch());
    EXPECT_EQ(settings->tableView()->numberOfRowsInSection(0), 1) << "blocking hides the notice row";
    harness::screenshot(window, QStringLiteral("group_settings_member"));
    harness::tap(settings->saveButton());
    // One HUD for both changes, gone once both answers are in.
    ASSERT_TRUE(harness::waitUntil([&] { return huds().count(text("group.setting.success")) == 2; }, 10000));
    // The saving HUDs are counted among the screen's children, shown or not. Two changes bring two
    // success hints but must share one saving HUD.
    int saving = 0;
    for (platform::ProgressHud* hud : settings->findChildren<platform::ProgressHud*>()) {
        if (hud->labelText() == text("group.setting.save")) {
            ++saving;
            EXPECT_FALSE(hud->isShowing());
        }
    }
    EXPECT_EQ(saving, 1);
    for (const MessagingGroup& g : app->groupList())
        if (g.groupId == theirs.groupId) {
            EXPECT_TRUE(g.isBlocked);
            EXPECT_FALSE(g.isPushNotificationEnabled);
        }
}

TEST_F(GroupDetailTest, UnblockingOnTheBlackListRefreshesTheDetailWhenTheListIsLeft)
{
    const MessagingGroup group = makeGroup(*app, QStringLiteral("黑名单群"), 0, { peers[0], peers[1] });
    bool blocked = false;
    // The block is made through the client before the screen opens, so the detail starts with the
    // owner and peers[1] only.
    app->blockOccupants({ peers[0] }, group.groupId, [&](const auto& g, const auto&) { blocked = g.has_value(); });
    ASSERT_TRUE(harness::waitUntil([&] { return blocked; }, 10000));
    auto* detail = openDetail(group.groupId, me);
    ASSERT_EQ(detail->dataSource().size(), 2);

    // The black list row opens the list: one tile, badges on a long press.
    harness::tap(detail->tableView()->cellForRowAtIndexPath({ 0, 5 }));
    auto* bans = qobject_cast<GroupBansViewController*>(top());
    ASSERT_NE(bans, nullptr);
    ASSERT_TRUE(harness::waitUntil([&] { return bans->tiles().size() == 1; }, 10000));
    // The long press switches the list to editing, which brings up the badges. A tap on a badge
    // asks for the unblock, and the tile goes once that has succeeded.
    longPress(bans->scrollView(), bans->tiles().first()->geometry().center());
    ASSERT_TRUE(bans->isEditing());
    EXPECT_TRUE(bans->tiles().first()->deleteButton()->isVisible());
    harness::screenshot(window, QStringLiteral("group_black_list_editing"));
    harness::tap(bans->tiles().first()->deleteButton());
    ASSERT_TRUE(harness::waitUntil([&] { return bans->tiles().isEmpty(); }, 10000));
    EXPECT_EQ(bans->scrollView()->height(), 60) << "an empty list keeps one row";

    // Leaving after an unblock tells the detail, which redraws its tiles from the group it holds.
    platform::NotificationCenter& center = Services::notifications();
    const int changes = center.postCount(QString::fromLatin1(kNotificationGroupBansChanged));
    // Leaves by the screen's own left action and not by a pop on nav, so that its leaving step
    // runs.
    bans->leftAc();
    harness::processEvents();
    EXPECT_EQ(center.postCount(QString::fromLatin1(kNotificationGroupBansChanged)), changes + 1);
    EXPECT_EQ(top(), detail);
    // Unblocking does not bring anyone back into the group: the tiles are still the owner and
    // peers[1].
    EXPECT_EQ(detail->tiles().size(), 2);
}

TEST_F(GroupDetailTest, OnlyTheOwnerChangesTheSubject)
{
    // The two groups in this test have the same name but different makers, so the locked field and
    // the missing save button come from ownership.
    const MessagingGroup group = makeGroup(*owner, QStringLiteral("旧名称"), 0, { me });
    auto* reader = push(new GroupSubjectChangingViewController(*fetched(*app, group.groupId)));
    EXPECT_FALSE(reader->subjectField()->isEnabled());
    EXPECT_EQ(reader->saveButton(), nullptr);
    EXPECT_EQ(reader->subjectField()->text(), QStringLiteral("旧名称"));
    nav->popViewController(false);

    const MessagingGroup mine = makeGroup(*app, QStringLiteral("旧名称"), 0, {});
    auto* subject = push(new GroupSubjectChangingViewController(*fetched(*app, mine.groupId)));
    ASSERT_TRUE(subject->subjectField()->isEnabled());
    subject->subjectField()->setText(QStringLiteral("新名称"));
    harness::screenshot(window, QStringLiteral("group_subject_owner"));
    harness::tap(subject->saveButton());
    harness::processEvents();
    EXPECT_NE(top(), subject) << "save closes at once";
    // The screen is closed before the answer is in, so nothing on it can show the result. Each
    // round fetches the group anew until the server gives the new name.
    ASSERT_TRUE(harness::waitUntil(
        [&] {
            const std::optional<MessagingGroup> g = fetched(*app, mine.groupId);
            return g && g->subject == QStringLiteral("新名称");
        },
        10000));
}

} // namespace
} // namespace groupstest
