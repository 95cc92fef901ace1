/*
 * Checks the list of a clinic's managers: deleting one, refusing to delete oneself, and reloading.
 * The open helper serves the rows and pushes the screen for clinic 301; the tests then call
 * deleteRow and answer the confirmation, where button 0 cancels and button 1 confirms. Rows are
 * compared by name, so both membership and order are checked. Between steps the tests change the
 * fake server's answers, which take effect for later requests.
 */
#include "MembershipFixture.h"

#include "Controllers/Clinic/ClinicManagerVC.h"
#include "Platform/ui/RefreshHeader.h"

namespace membershiptest {
namespace {

constexpr auto kList = "/api/clinic/admin-list";
constexpr auto kDelete = "/api/manager/delete";

QJsonObject manager(int id, const char* name, const char* mobile)
{
    return QJsonObject { { "id", id }, { "realname", QString::fromUtf8(name) }, { "mobile", mobile }, { "avatar", "" },
        { "last_login", "2016-03-01 09:30:00" } };
}

// The signed-in manager's own entry: deleting it is refused without a confirmation.
const QJsonObject kSelf = manager(201, "王芳", "13800000002");
const QJsonObject kZhao = manager(203, "赵强", "13800000007");
const QJsonObject kSun = manager(206, "孙悦", "13800000006");

class ClinicManagersTest : public MembershipTest {
protected:
    // The answer is registered before the push, because the screen requests its list when it is
    // shown.
    ClinicManagerVC* open(const QJsonArray& rows)
    {
        server().on(kList, Answer::envelope(rows));
        auto clinic = std::make_shared<ClinicModel>();
        clinic->id = 301;
        screen = push(new ClinicManagerVC(clinic));
        idle();
        return screen;
    }
    QStringList names() const
    {
        QStringList out;
        for (const ManagerinfoModel& m : screen->dataList())
            out << m.realname;
        return out;
    }

    QPointer<ClinicManagerVC> screen;
};

TEST_F(ClinicManagersTest, OneselfIsRefusedCancelKeepsTheRowAndTheAnswerRemovesTheManagerById)
{
    open({ kSelf, kZhao, kSun });
    ASSERT_EQ(names(), (QStringList { "王芳", "赵强", "孙悦" }));
    EXPECT_EQ(fieldsOf(requests(kList).last()), (QStringList { "access_token=tok-7", "clinic_id=301" }));
    screen->baseTable()->showDeleteButtonForRowAtIndexPath({ 0, 1 });
    ASSERT_TRUE(screen->baseTable()->deleteButton());
    EXPECT_EQ(screen->baseTable()->deleteButton()->text(), "删除");
    shot(QStringLiteral("clinic_managers_swipe"));

    screen->deleteRow(0);
    EXPECT_TRUE(huds().contains("您不能删除您自己"));
    EXPECT_TRUE(platform::AlertView::visibleAlerts().isEmpty());

    screen->deleteRow(1);
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->title(), "确定删除吗？");
    answerAlert(0);
    idle();
    // An empty request log proves that cancelling stops before the server is asked, not merely
    // that the row survived.
    EXPECT_TRUE(requests(kDelete).isEmpty());
    EXPECT_EQ(names().size(), 3);

    // The list comes back in another order before the delete is answered.
    Answer slow = Answer::envelope(QJsonValue::Undefined);
    // The 400 ms delay keeps the delete pending while the list is reloaded in a new order, so the
    // answer meets other rows than those the user saw.
    slow.delayMs = 400;
    server().on(kDelete, slow);
    screen->deleteRow(1);
    answerAlert(1);
    server().on(kList, Answer::envelope(QJsonArray { kSun, kZhao, kSelf }));
    screen->loadList();
    // The reordered list must be seen with all three names first; only then does the drop to two
    // prove that the late delete answer was applied to it.
    ASSERT_TRUE(harness::waitUntil([&] {
        settle(20);
        return names() == QStringList { "孙悦", "赵强", "王芳" };
    }));
    ASSERT_TRUE(harness::waitUntil([&] {
        settle(20);
        return names().size() == 2;
    }));
    EXPECT_EQ(names(), (QStringList { "孙悦", "王芳" }));
    EXPECT_EQ(
        fieldsOf(requests(kDelete).last()), (QStringList { "access_token=tok-7", "clinic_id=301", "manager_id=203" }));
    // One notification for the whole test: neither the refused nor the cancelled attempt posts
    // anything.
    EXPECT_EQ(posted, QStringList { "K_Notyfication_delete_Manager" });
}

TEST_F(ClinicManagersTest, FailuresKeepTheRowsAndAnAddedManagerShowsWithoutAPull)
{
    open({ kSelf, kZhao });
    // The row goes only after a successful answer, so a 500 leaves both names in place and nothing
    // is posted.
    server().on(kDelete, Answer::envelope(QJsonValue::Undefined, 500, "busy"));
    screen->deleteRow(1);
    answerAlert(1);
    idle();
    EXPECT_TRUE(huds().contains("网络过慢，请稍候重试"));
    EXPECT_EQ(names(), (QStringList { "王芳", "赵强" }));
    EXPECT_TRUE(posted.isEmpty());
    settle(2000);

    // A failed pull ends and keeps what was shown.
    server().on(kList, Answer::envelope(QJsonValue::Undefined, 500, "busy"));
    screen->refreshHeader()->beginRefreshing();
    idle();
    // The header must stop refreshing on failure too, or it would keep spinning over the retained
    // rows.
    EXPECT_FALSE(screen->refreshHeader()->isRefreshing());
    EXPECT_EQ(names(), (QStringList { "王芳", "赵强" }));

    server().on(kList, Answer::envelope(QJsonArray { kSelf, kZhao, kSun }));
    // Nobody pulls here: the notification by itself makes the screen fetch the list, which now
    // holds a third manager.
    Services::notifications().post(QStringLiteral("k_Notyfication_Invite_Manager"));
    idle();
    EXPECT_EQ(names(), (QStringList { "王芳", "赵强", "孙悦" }));
}

} // namespace
} // namespace membershiptest
