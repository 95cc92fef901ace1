/*
 * Runs the subject, black list and detail screens over a messaging fake and checks how they deal
 * with errors. SetUp puts one group both into the fixture and into the fake, and a test sets
 * nextError just before the step that has to fail. What counts afterwards is the text in the HUDs
 * and the state the screen has kept.
 */
#include "GroupsFixture.h"

#include "Controllers/Groups/ContactView.h"
#include "Controllers/Groups/GroupBansViewController.h"
#include "Controllers/Groups/GroupSubjectChangingViewController.h"
#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Platform/ui/Button.h"

namespace groupstest {
namespace {

// Answers the server cannot be made to give: refusals, and the user on his own black list.
class GroupFailuresTest : public GroupsScreenTest {
protected:
    void SetUp() override
    {
        GroupsScreenTest::SetUp();
        // The kits keep ownership of the fake, and this pointer is only borrowed for the length of
        // the test.
        fake = kits().messaging.get();
        fake->loggedIn = true;
        fake->username = QStringLiteral("me");
        group.groupId = QStringLiteral("g1");
        group.subject = QStringLiteral("会诊");
        group.owner = QStringLiteral("me");
        group.occupants = { QStringLiteral("me") };
        // The user stands between two others, so the first tile is someone who can be unblocked.
        group.bans = { QStringLiteral("u1"), QStringLiteral("me"), QStringLiteral("u2") };
        fake->groups = { group };
    }
    fakes::MessagingKitFake* fake = nullptr;
    MessagingGroup group;
};

TEST_F(GroupFailuresTest, AFailedSubjectChangeIsToldAfterTheScreenHasClosed)
{
    auto* subject = push(new GroupSubjectChangingViewController(group));
    subject->subjectField()->setText(QString());
    // Set after the push, so that the error meets the subject change and not a request made while
    // the screen opens.
    fake->nextError = platform::MessagingError { 1, QStringLiteral("refused") };
    harness::tap(subject->saveButton());
    EXPECT_NE(top(), subject);
    ASSERT_TRUE(harness::waitUntil(
        [&] { return huds().contains(LocalizedStrings::text(QStringLiteral("group.setting.fail"))); }));
    EXPECT_TRUE(fake->calls.contains(QStringLiteral("changeGroupSubject"))) << "an empty subject is sent unchanged";
}

TEST_F(GroupFailuresTest, TheUsersOwnTileOnTheBlackListNeverShowsABadge)
{
    auto* bans = push(new GroupBansViewController(group));
    ASSERT_TRUE(harness::waitUntil([&] { return bans->tiles().size() == 3; }));
    EXPECT_EQ(bans->scrollView()->geometry(), QRect(10, 20, 355, 60));
    bans->setScrollViewEditing(true);
    // isVisibleTo(tile) asks whether the badge would show along with its tile, so the result does
    // not depend on the tile being on screen.
    for (ContactView* tile : bans->tiles())
        EXPECT_EQ(tile->deleteButton()->isVisibleTo(tile), tile->remark() != QStringLiteral("me"))
            << tile->remark().toStdString();

    // A failed unblock keeps the tile, and leaving still tells the detail.
    fake->nextError = platform::MessagingError { 2, QStringLiteral("不允许") };
    bans->tiles().first()->deleteAction();
    ASSERT_TRUE(harness::waitUntil([&] { return huds().contains(QStringLiteral("不允许")); }));
    EXPECT_EQ(bans->tiles().size(), 3);
    EXPECT_TRUE(bans->isUpdate());
}

TEST_F(GroupFailuresTest, AFailedFetchKeepsTheGroupTheDetailWasGiven)
{
    // Set before the push, because the detail fetches its group on opening.
    fake->nextError = platform::MessagingError { 3, QStringLiteral("gone") };
    auto* detail = push(ChatGroupDetailViewController::initWithGroupId(QStringLiteral("unknown")));
    ASSERT_TRUE(harness::waitUntil(
        [&] { return huds().contains(LocalizedStrings::text(QStringLiteral("group.fetchInfoFail"))); }));
    EXPECT_EQ(detail->chatGroup().groupId, QStringLiteral("unknown"));
    // With only an id to go by, the user is treated as a member: type 1 and five rows. Neither way
    // out of the group is offered.
    EXPECT_EQ(detail->occupantType(), 1);
    EXPECT_EQ(detail->tableView()->numberOfRowsInSection(0), 5);
    EXPECT_EQ(detail->scrollView()->geometry(), QRect(10, 10, 355, 60));
    EXPECT_FALSE(detail->exitButton()->isVisible());
    EXPECT_FALSE(detail->dissolveButton()->isVisible());
}

} // namespace
} // namespace groupstest
