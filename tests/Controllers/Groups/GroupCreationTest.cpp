/*
 * Drives the group creation form by taps and compares what it shows, and what the server then
 * stores, with tables of cases. The first test stays on the form and reads its switches and
 * labels. The second carries such taps on through the right bar item, the contact chooser and the
 * server, then reads the new group back by its id. The last covers the refusal that ends this path
 * before the chooser opens.
 */
#include "GroupsFixture.h"

#include "Controllers/Groups/CreateGroupViewController.h"
#include "Controllers/Groups/EMTextView.h"
#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Switch.h"

#include <QTest>

namespace groupstest {
namespace {

class GroupCreationTest : public GroupsServerTest { };

// The style works out as 2 for the type switch plus 1 for the member switch. Order matters,
// because a turn of the type switch puts the member switch back to off: taps { 1, 0 } end at 2 and
// not 3, and { 0, 1, 0 } end at 0 and not 1.
TEST_F(GroupCreationTest, TheSwitchesMakeStylesZeroToThreeAndTurningTheTypeResetsTheOther)
{
    struct Case {
        QList<int> taps; // 0: the type switch, 1: the member switch
        int style;
        QString memberTitle;
        QString memberNote;
    };
    const auto t = [](const char* key) { return LocalizedStrings::text(QString::fromLatin1(key)); };
    for (const Case& c : {
             Case { {}, 0, t("group.create.occupantPermissions"), t("group.create.unallowedOccupantInvite") },
             Case { { 1 }, 1, t("group.create.occupantPermissions"), t("group.create.allowedOccupantInvite") },
             Case { { 0 }, 2, t("group.create.occupantJoinPermissions"), t("group.create.needApply") },
             Case { { 0, 1 }, 3, t("group.create.occupantJoinPermissions"), t("group.create.open") },
             Case { { 0, 1, 0 }, 0, t("group.create.occupantPermissions"), t("group.create.unallowedOccupantInvite") },
             Case { { 1, 0 }, 2, t("group.create.occupantJoinPermissions"), t("group.create.needApply") },
         }) {
        auto* form = push(new CreateGroupViewController);
        for (int tap : c.taps)
            harness::tap(tap == 0 ? form->groupTypeSwitch() : form->groupMemberSwitch());
        EXPECT_EQ(form->groupStyle(), c.style) << c.taps.size();
        // Styles 1 and 3 expect the member switch on, 0 and 2 expect it off.
        EXPECT_EQ(form->groupMemberSwitch()->isOn(), c.style % 2 == 1);
        EXPECT_EQ(form->groupMemberTitleLabel()->text(), c.memberTitle);
        EXPECT_EQ(form->groupMemberLabel()->text(), c.memberNote);
        EXPECT_EQ(form->groupTypeLabel()->text(), t(c.style >= 2 ? "group.create.public" : "group.create.private"));
        // Each case needs a fresh form with both switches off, so the used one is popped without
        // animation and the queued events run before the next push.
        nav->popViewController(false);
        harness::processEvents();
    }
}

TEST_F(GroupCreationTest, AGroupIsMadeOnTheServerWithItsStyleAndTheInviteesGetTheWelcome)
{
    struct Case {
        QString name;
        QList<int> taps;
        QStringList invitees; // indexes into peers, by name
        int style;
    };
    const QList<Case> cases {
        { QStringLiteral("会诊群"), {}, { peers[0], peers[1] }, 0 },
        { QStringLiteral("   "), { 1 }, {}, 1 }, // spaces are a name; nobody chosen still creates
        { QStringLiteral("公开审批"), { 0 }, { peers[3] }, 2 },
        { QStringLiteral("公开"), { 0, 1 }, {}, 3 },
    };
    for (const Case& c : cases) {
        auto* form = push(new CreateGroupViewController);
        // Taken before anything is sent: the new group is later recognised as the one whose id is
        // not in this list.
        const QList<MessagingGroup> before = app->groupList();
        form->textField()->setText(c.name);
        for (int tap : c.taps)
            harness::tap(tap == 0 ? form->groupTypeSwitch() : form->groupMemberSwitch());
        if (c.style == 0)
            harness::screenshot(window, QStringLiteral("group_create_form"));
        harness::tap(form->rightItem());
        chooseAndFinish(c.invitees);
        // The count is compared with the snapshot and not with a fixed number, since groups from
        // earlier cases can still be in the list.
        ASSERT_TRUE(
            harness::waitUntil([&] { return top() != form && app->groupList().size() == before.size() + 1; }, 10000))
            << c.name.toStdString();
        EXPECT_TRUE(huds().contains(LocalizedStrings::text(QStringLiteral("group.create.success"))));
        MessagingGroup made;
        for (const MessagingGroup& g : app->groupList())
            if (std::none_of(
                    before.begin(), before.end(), [&](const MessagingGroup& b) { return b.groupId == g.groupId; }))
                made = g;
        const std::optional<MessagingGroup> onServer = fetched(*app, made.groupId);
        ASSERT_TRUE(onServer.has_value());
        EXPECT_EQ(onServer->subject, c.name);
        EXPECT_EQ(onServer->description, QString()) << "an untouched description is sent empty";
        EXPECT_EQ(onServer->style, c.style) << c.name.toStdString();
        EXPECT_EQ(onServer->owner, me);
        // The order of members is not under test, so both sides are sorted. The owner is not among
        // the members: the first case expects just peers[0] and peers[1].
        QStringList members = onServer->members;
        members.sort();
        QStringList invited = c.invitees;
        invited.sort();
        EXPECT_EQ(members, invited);
    }
    // The invitee hears of the group with the welcome that names the inviter and the group.
    GroupHeard heard;
    // Only the third case chose peers[3], so the expected welcome carries that group's name. This
    // client signs in after the group was made and has to wait for the invitation to reach it.
    auto invitee = signedIn(peers[3], heard);
    const QString welcome
        = LocalizedStrings::format(QStringLiteral("group.somebodyInvite"), me, QStringLiteral("公开审批"));
    ASSERT_TRUE(harness::waitUntil([&] { return !heard.invitations.isEmpty(); }, 10000));
    EXPECT_EQ(heard.invitations.first().value(1), me);
    EXPECT_EQ(heard.invitations.first().value(2), welcome);
}

// The name field is left untouched here. Only a truly empty name is refused, as the three spaces
// in the test above do create a group.
TEST_F(GroupCreationTest, AnEmptyNameIsRefusedWithAnAlertAndTheChooserStaysClosed)
{
    auto* form = push(new CreateGroupViewController);
    harness::tap(form->rightItem());
    harness::processEvents();
    EXPECT_EQ(top(), form);
    ASSERT_NE(harness::findByText(window, LocalizedStrings::text(QStringLiteral("group.create.inputName"))), nullptr);
    EXPECT_EQ(app->groupList().size(), 0);
}

} // namespace
} // namespace groupstest
