/*
 * Runs the main UI with its left drawer open against a fake server, and checks how choosing a
 * clinic there reaches the rest of the app. signIn writes the session and starts listening, then
 * openDrawer builds the UI; answers the drawer needs on opening must be set before that second
 * call. A choice is followed from the tapped counter or row through the notification, the stored
 * clinic id and the archive to the drawer and the orders tab. The lists `choices` and `packups`
 * only grow during a test, so entries are checked by index and a size that stays the same proves
 * that nothing was posted.
 */
#include "App/MainUI.h"
#include "Controllers/Base/BaseTabBarViewController.h"
#include "Controllers/Clinic/ChangeClinicListCell.h"
#include "Controllers/Clinic/ClinicAORCell.h"
#include "Controllers/Clinic/ClinicCell.h"
#include "Controllers/Clinic/LeftViewController.h"
#include "Controllers/Clinic/ManagerLeftVC.h"
#include "Controllers/Login/AgreementVC.h"
#include "Controllers/Orders/Detail/OrderDetail.h"
#include "Controllers/Orders/List/OrderViewController.h"
#include "Controllers/Utils/Screens/WebViewController.h"
#include "Models/Base/SessionKeys.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/DrawerController.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/ProgressHud.h"
#include "Session/ClinicChoice.h"
#include "Session/KeyAchiveIDTool.h"
#include "support/Harness.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>

namespace clinicdrawerstest {
namespace {

using platform::Services;
using standin::Answer;

constexpr auto kClinicList = "/api/manager/clinic-list";
constexpr auto kLoginLog = "/api/manager/login-log";
constexpr auto kInvites = "/api/doctor/invites";
constexpr auto kJoin = "/api/doctor/join";
constexpr auto kReject = "/api/doctor/reject";
constexpr auto kJudge = "/api/user/judge";

// A manager's row, where `id` is the clinic itself. The order id is derived from it, so 302 gives
// "order-302", which the messages counter is later expected to open.
QJsonObject managerClinic(qint64 id, const QString& name, int messages = 0, int orders = 0, int toServe = 0)
{
    return QJsonObject { { "id", id }, { "name", name }, { "last_login", "2016-03-01 09:30:00" },
        { "messagecount", messages }, { "ordercount", orders }, { "waitservicecount", toServe },
        { "message_order_id", QStringLiteral("order-%1").arg(id) } };
}

// A doctor's row carries two ids: the invitation's own and, nested, the clinic's. For 9002 and
// 302, accepting must send 9002 while the clinic's page must end in 302. State 20 is a bound
// clinic, 0 an open invitation and 10 a refused one.
QJsonObject inviteRow(qint64 id, qint64 clinicId, const QString& name, int state, int messages = 0, int orders = 0,
    int toServe = 0, const QString& manager = QStringLiteral("王经理"))
{
    return QJsonObject { { "id", id }, { "state", state }, { "manager_name", manager }, { "messagecount", messages },
        { "ordercount", orders }, { "waitservicecount", toServe },
        { "message_order_id", QStringLiteral("order-%1").arg(id) },
        { "clinic", QJsonObject { { "id", clinicId }, { "name", name }, { "phone", "010-64001234" } } } };
}

// A notification seen by an observer, with what the defaults held at that moment.
struct Heard {
    std::shared_ptr<ClinicModel> clinic;
    QVariantMap userInfo;
    QString clinicIdThen;
};

// The main UI of a signed-in account with the drawer open, against the fake server.
class ClinicDrawersTest : public harness::WindowTest {
protected:
    // The observer's callback holds `this` and appends to the fixture's lists, so it has to be
    // removed before the fixture goes away.
    void TearDown() override
    {
        Services::notifications().removeObserver(&observer);
        WindowTest::TearDown();
    }

    static void set(const char* key, const QVariant& value)
    {
        Services::defaults().setObject(QString::fromLatin1(key), value);
    }

    // Fills the defaults for one kind of user and registers the observer. It runs before
    // openDrawer, so the UI is built with a session in place and no notification is missed.
    void signIn(bool doctor)
    {
        set(SessionKeys::personType, doctor ? "doctor" : "manager");
        set(SessionKeys::userToken, "token-1");
        set(doctor ? SessionKeys::doctorId : SessionKeys::managerId, doctor ? "34" : "201");
        // The account is a doctor and not yet a manager; the empty-state test replaces this answer
        // to hide the create button.
        server().on(kJudge, Answer::envelope(QJsonObject { { "doctor", 1 }, { "manager", 0 } }));
        // One observer serves both names and sorts them into two lists. The clinic id is read from
        // the defaults at the moment of delivery, so a choice posted before the id was written
        // would be recorded with the old one.
        for (const char* name : { k_Notyfication_Back_To_OrderList, k_Notyfication_packup })
            Services::notifications().addObserver(
                QString::fromLatin1(name), &observer, [this, name](const platform::Notification& n) {
                    (QLatin1String(name) == QLatin1String(k_Notyfication_packup) ? packups : choices)
                        .push_back({ ClinicChoice::clinicOf(n.object, n.userInfo), n.userInfo,
                            Services::defaults().stringForKey(QString::fromLatin1(SessionKeys::clinic_ID)) });
                });
    }

    // Builds the UI the way the app does, keeps its three main parts for the test and opens the
    // drawer without animation. It returns the first screen on the drawer's stack, or null if that
    // is not a `Drawer`, which is why callers assert the result.
    template <class Drawer> Drawer* openDrawer(bool doctor)
    {
        drawer = MainUI::build(doctor);
        show(drawer);
        tabs = qobject_cast<BaseTabBarViewController*>(drawer->centerViewController());
        drawerStack = qobject_cast<platform::NavigationController*>(drawer->leftDrawerViewController());
        drawer->openLeftDrawer(false);
        settle(600);
        auto* screen = qobject_cast<Drawer*>(drawerStack->viewControllers().first());
        // An ASSERT cannot be used in a function that returns a value, so this is an EXPECT. The
        // idle server means the list's answer has been sent; the wait after it leaves time for the
        // rows to be laid out.
        EXPECT_TRUE(harness::waitForServerIdle(server()));
        settle(600);
        return screen;
    }

    // Each clinic is a section of its own with a single row 0, so `section` is the index in
    // dataList(). The row is scrolled into view first so that its cell exists and can be tapped.
    // Reloads may replace cells, so tests call this again instead of holding on to a pointer.
    // Another cell type gives null.
    template <class Cell> Cell* cellAt(platform::TableView* table, int section)
    {
        table->scrollToRowAtIndexPath(
            platform::IndexPath::indexPathForRow(0, section), platform::TableView::ScrollPosition::Top, false);
        settle(50);
        return qobject_cast<Cell*>(table->cellForRowAtIndexPath(platform::IndexPath::indexPathForRow(0, section)));
    }

    // Searches all widgets of the application, so it does not matter which window or parent a HUD
    // was attached to; hidden ones are passed over.
    static QStringList textHuds()
    {
        QStringList texts;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* hud = qobject_cast<platform::ProgressHud*>(w); hud && hud->isShowing())
                texts << hud->detailsLabelText();
        return texts;
    }

    // Gives an empty string if the path was never requested, so a comparison fails cleanly instead
    // of reading the last entry of an empty list.
    QString lastField(const char* path, const char* key)
    {
        const auto requests = server().requestsTo(QString::fromLatin1(path));
        return requests.isEmpty() ? QString() : requests.last().field(QString::fromLatin1(key));
    }

    // Has no content of its own: it is the identity under which both notifications are registered
    // and later removed.
    QObject observer;
    QList<Heard> choices;
    QList<Heard> packups;
    // These three stay null until openDrawer has run.
    platform::DrawerController* drawer = nullptr;
    BaseTabBarViewController* tabs = nullptr;
    platform::NavigationController* drawerStack = nullptr;
};

// Taps the counters and then a row, where each choice adds one entry: new orders is entry 0,
// messages 1, waiting 2 and the plain tap 3. A counter at 0 adds none.
TEST_F(ClinicDrawersTest, TheManagersCountersCapTheirTextAndLeadToTheOrders)
{
    signIn(false);
    // Archiving clinic 301 beforehand makes it the current one: index() is then 0 and its row
    // carries the mark.
    KeyAchiveIDTool::storeClinicModel(*record_cast<ClinicModel>(BaseInfo::getIdentyInfoByJSONModel(
                                          managerClinic(301, "朝阳社区诊所"), RecordClass::of<ClinicModel>())),
        false);
    server().on(kClinicList,
        Answer::envelope(QJsonArray {
            managerClinic(301, "朝阳社区诊所", 0, 3), managerClinic(302, "望京医院互联网门诊", 2, 150, 1) }));
    server().on(kLoginLog, Answer::envelope({}));
    auto* left = openDrawer<ManagerLeftVC>(false);
    ASSERT_TRUE(left);
    ASSERT_EQ(left->dataList().size(), 2);
    EXPECT_EQ(left->index(), 0);
    auto* second = cellAt<ChangeClinicListCell>(left->baseTable(), 1);
    ASSERT_TRUE(second);
    // Only the text is capped: 150 orders read as 99 here, while the model in the choice and in
    // the archive must still hold 150.
    EXPECT_EQ(second->counters().neOrderLab()->title(), QStringLiteral("99个新订单"));
    EXPECT_EQ(second->lastTimeLab()->text(), QStringLiteral("上次登录时间：2016-03-01 09:30:00"));
    EXPECT_FALSE(second->markImgView()->isVisible());
    auto* first = cellAt<ChangeClinicListCell>(left->baseTable(), 0);
    EXPECT_TRUE(first->markImgView()->isVisible());
    harness::screenshot(window, QStringLiteral("clinic_drawer_manager"));

    // A 0 counter does nothing.
    harness::tap(first->counters().orderMsgLab());
    EXPECT_TRUE(choices.isEmpty());

    // The new-orders counter: the log-in record, the new "clinic_ID" already written when the choice
    // is heard, then the archive, a closed drawer and the orders tab.
    tabs->selectBtnIndex(0);
    // Asked for again, since reading the first row has scrolled the table in the meantime.
    second = cellAt<ChangeClinicListCell>(left->baseTable(), 1);
    harness::tap(second->counters().neOrderLab());
    ASSERT_EQ(choices.size(), 1);
    EXPECT_EQ(choices[0].clinic->id, 302);
    // The new-orders counter sends no extra information; the messages and waiting counters add an
    // "identify" of 100 and 102.
    EXPECT_TRUE(choices[0].userInfo.isEmpty());
    EXPECT_EQ(choices[0].clinicIdThen, QStringLiteral("302"));
    EXPECT_EQ(choices[0].clinic->ordercount, 150);
    EXPECT_EQ(KeyAchiveIDTool::getClinicModelIsDoctor(false)->ordercount, 150);
    settle(1000);
    // The new-orders counter closes the drawer and shows tab 1, and the chosen row becomes the
    // current one.
    EXPECT_FALSE(drawer->isLeftDrawerOpen());
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_EQ(left->index(), 1);
    // The record is sent separately from the notification, so it may reach the server later than
    // the local effects.
    ASSERT_TRUE(harness::waitUntil([&] { return !server().requestsTo(kLoginLog).isEmpty(); }));
    EXPECT_EQ(lastField(kLoginLog, "clinic_id"), QStringLiteral("302"));

    // The messages counter keeps the drawer open with the order on top, the orders tab behind it.
    drawer->openLeftDrawer(false);
    // Back to tab 0, so that finding tab 1 afterwards shows that this tap moved it.
    tabs->selectBtnIndex(0);
    settle(600);
    harness::tap(cellAt<ChangeClinicListCell>(left->baseTable(), 1)->counters().orderMsgLab());
    ASSERT_EQ(choices.size(), 2);
    EXPECT_EQ(choices[1].userInfo.value("identify").toInt(), 100);
    EXPECT_EQ(choices[1].clinic->id, 302);
    settle(1000);
    EXPECT_TRUE(drawer->isLeftDrawerOpen());
    EXPECT_EQ(tabs->selectedIndex(), 1);
    // The order opens on the drawer's own stack, not in the orders tab, which is why the drawer
    // has to stay open.
    auto* detail = qobject_cast<OrderDetail*>(drawerStack->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->fromLeft(), QStringLiteral("fromLeft"));
    // Comes from the row's message_order_id, built by managerClinic from 302.
    EXPECT_EQ(detail->orderModel().id, QStringLiteral("order-302"));
    // Removes the order so that the clinic list is on top again for the next tap.
    drawerStack->popViewController(false);
    settle(600);

    // The waiting counter announces 102; a plain tap closes the drawer and keeps the tab.
    harness::tap(cellAt<ChangeClinicListCell>(left->baseTable(), 1)->counters().mySevLab());
    ASSERT_EQ(choices.size(), 3);
    EXPECT_EQ(choices[2].userInfo.value("identify").toInt(), 102);
    settle(1000);
    drawer->openLeftDrawer(false);
    // Tab 3 is neither the first tab nor the orders tab, so finding it unchanged shows that a
    // plain tap leaves the tab alone.
    tabs->selectBtnIndex(3);
    settle(600);
    left->didSelectRowAtIndexPath(left->baseTable(), platform::IndexPath::indexPathForRow(0, 0));
    ASSERT_EQ(choices.size(), 4);
    // The log-in record of a choice goes out without the loading HUD: its answer is not used.
    ASSERT_TRUE(harness::waitUntil([&] { return server().requestsTo(kLoginLog).size() == 4; }));
    EXPECT_NE(platform::Services::statusHud().form(), platform::StatusHud::Form::Loading);
    EXPECT_EQ(choices[3].clinic->id, 301);
    EXPECT_EQ(choices[3].clinicIdThen, QStringLiteral("301"));
    settle(1000);
    EXPECT_FALSE(drawer->isLeftDrawerOpen());
    EXPECT_EQ(tabs->selectedIndex(), 3);
    EXPECT_EQ(KeyAchiveIDTool::getClinicModelIsDoctor(false)->id, 301);
}

// An empty answer and a list lacking the archived clinic are treated differently. Clinic 309 stays
// archived after [], and is dropped once the list holds 301 alone. A failed request changes
// nothing.
TEST_F(ClinicDrawersTest, TheManagersListKeepsItsRowsAndArchiveAsTheAnswersSay)
{
    signIn(false);
    // Builds the model from JSON with the same record conversion as the other archives here; the
    // final `false` selects the manager's archive and not the doctor's.
    const auto archive = [](qint64 id) {
        KeyAchiveIDTool::storeClinicModel(*record_cast<ClinicModel>(BaseInfo::getIdentyInfoByJSONModel(
                                              managerClinic(id, "旧诊所"), RecordClass::of<ClinicModel>())),
            false);
    };
    archive(309);
    server().on(kClinicList, Answer::envelope(QJsonArray {}));
    auto* left = openDrawer<ManagerLeftVC>(false);
    ASSERT_TRUE(left);
    EXPECT_TRUE(left->dataList().isEmpty());
    ASSERT_TRUE(KeyAchiveIDTool::getClinicModelIsDoctor(false)) << "an empty answer keeps the archive";
    // With no rows there is no current clinic, so nothing can be posted.
    left->packup();
    EXPECT_TRUE(packups.isEmpty());

    server().on(kClinicList, Answer::envelope(QJsonArray { managerClinic(301, "朝阳社区诊所") }));
    // Asks for the list again without rebuilding the UI, so the same screen goes from no rows to
    // one.
    left->headerRereshing();
    ASSERT_TRUE(harness::waitUntil([&] { return left->dataList().size() == 1; }));
    EXPECT_FALSE(KeyAchiveIDTool::getClinicModelIsDoctor(false)) << "a list without it removes it";

    server().on(kClinicList, Answer::envelope({}, 500, "error"));
    left->headerRereshing();
    // A failure leaves no change to poll for, so the test waits for the server to go idle before
    // checking that the row is still there.
    harness::waitForServerIdle(server());
    settle(600);
    EXPECT_EQ(left->dataList().size(), 1) << "a failed answer keeps the rows";

    // "收起" posts the current clinic.
    left->packup();
    ASSERT_EQ(packups.size(), 1);
    EXPECT_EQ(packups[0].clinic->id, 301);

    // The settings sheet offers the clinic's page alone, which opens on the drawer's stack.
    drawer->openLeftDrawer(false);
    // The list path still answers with 500 at this point, so the row used below is the one kept
    // from the last good answer.
    harness::waitForServerIdle(server());
    settle(600);
    auto* cell = cellAt<ChangeClinicListCell>(left->baseTable(), 0);
    harness::tap(cell->counters().setBtn());
    settle(600);
    // The sheet lies on a mask window of its own, so its entries are searched for there and not in
    // the main window.
    QWidget* mask = SSActionSheet::maskWindow();
    ASSERT_TRUE(mask);
    harness::screenshot(mask->window(), QStringLiteral("clinic_drawer_manager_sheet"));
    EXPECT_TRUE(harness::findByText(mask, "查看诊所详情"));
    EXPECT_FALSE(harness::findByText(mask, "解除绑定"));
    harness::tap(harness::findByText(mask, "查看诊所详情"));
    settle(600);
    auto* web = qobject_cast<WebViewController*>(drawerStack->topViewController());
    ASSERT_TRUE(web);
    // Only the end of the address is compared, since it holds the clinic's id; the part before it
    // is left open.
    EXPECT_TRUE(web->webUrlString().endsWith("/preview/clinic/301")) << qPrintable(web->webUrlString());
}

// Four rows in four states show the sorting. State 10 is left out of dataList(), so 9001, 9002 and
// 9009 take indexes 0, 1 and 2. State 20 gets the bound cell and 0 the invitation cell, while the
// unknown state 5 stays in the list with a height of 0.
TEST_F(ClinicDrawersTest, TheDoctorsDrawerShowsBoundClinicsAndInvitations)
{
    signIn(true);
    server().on(kInvites,
        Answer::envelope(QJsonArray { inviteRow(9001, 12, "朝阳社区诊所", 20, 250, 0, 1),
            inviteRow(9002, 302, "望京医院互联网门诊", 0, 0, 0, 0,
                QStringLiteral("一位名字很长很长很长很长很长很长很长的管理员")),
            inviteRow(9005, 303, "被拒绝的诊所", 10), inviteRow(9009, 304, "状态未知", 5) }));
    server().on(kJoin, Answer::envelope({}));
    // Refusing first meets an error, so the server's own words can be told apart from the fixed
    // success text checked later.
    server().on(kReject, Answer::envelope({}, 400, "该邀请已处理"));
    auto* left = openDrawer<LeftViewController>(true);
    ASSERT_TRUE(left);
    ASSERT_EQ(left->dataList().size(), 3) << "refused rows are hidden";
    EXPECT_FALSE(left->faceImgView()->isVisible());
    auto* bound = cellAt<ClinicAORCell>(left->baseTable(), 0);
    ASSERT_TRUE(bound);
    // 250 messages are capped in the text at 99, as in the manager's drawer.
    EXPECT_EQ(bound->counters().orderMsgLab()->title(), QStringLiteral("99条新留言"));
    EXPECT_EQ(bound->addressLab()->text(), QStringLiteral("管理员：王经理"));
    EXPECT_EQ(bound->telLab()->text(), QStringLiteral("管理员电话：010-64001234"));
    EXPECT_TRUE(bound->markImgView()->isVisible());
    auto* invite = cellAt<ClinicCell>(left->baseTable(), 1);
    ASSERT_TRUE(invite);
    EXPECT_EQ(invite->bindLab()->text(), QStringLiteral("望京医院互联网门诊向您发送了绑定邀请"));
    EXPECT_GT(invite->fittedHeight(), 200) << "the long manager name wraps and the row grows";
    EXPECT_EQ(left->heightForRowAtIndexPath(left->baseTable(), platform::IndexPath::indexPathForRow(0, 2)), 0);
    // cellAt has scrolled the table, so it goes back to the top for the screenshot.
    left->baseTable()->scrollToRowAtIndexPath({ 0, 0 }, platform::TableView::ScrollPosition::Top, false);
    settle(100);
    harness::screenshot(window, QStringLiteral("clinic_drawer_doctor"));

    // A row of another state and an invitation ignore taps; "收起" on an invitation posts nothing.
    left->didSelectRowAtIndexPath(left->baseTable(), platform::IndexPath::indexPathForRow(0, 2));
    left->didSelectRowAtIndexPath(left->baseTable(), platform::IndexPath::indexPathForRow(0, 1));
    EXPECT_TRUE(choices.isEmpty());

    // Accepting sends the invitation id, shows the HUD and asks for the list again.
    server().clearLog();
    harness::tap(cellAt<ClinicCell>(left->baseTable(), 1)->acceptBtn());
    // The log was emptied just before the tap, so a request for the list can only be the reload
    // that follows the answer.
    ASSERT_TRUE(harness::waitUntil([&] { return !server().requestsTo(kInvites).isEmpty(); }));
    // The invitation's own id, not the 302 of the clinic nested in it.
    EXPECT_EQ(lastField(kJoin, "invite_id"), QStringLiteral("9002"));
    EXPECT_TRUE(textHuds().contains(QStringLiteral("您同意了邀请")));
    // A refusal answered 400 shows the server's words and asks again too.
    server().clearLog();
    // Leaves the previous HUD time to go, so that the next text is not looked for among old ones.
    settle(2000);
    // The answer for the list stays the same throughout, so after each reload the same invitation
    // is back in row 1 and can be used again.
    harness::tap(cellAt<ClinicCell>(left->baseTable(), 1)->refusedBtn());
    ASSERT_TRUE(harness::waitUntil([&] { return !server().requestsTo(kInvites).isEmpty(); }));
    EXPECT_EQ(lastField(kReject, "invite_id"), QStringLiteral("9002"));
    EXPECT_TRUE(textHuds().contains(QStringLiteral("该邀请已处理")));
    settle(2000);
    // Same tap, now answered with success: the HUD must show the drawer's own text.
    server().on(kReject, Answer::envelope({}));
    server().clearLog();
    harness::tap(cellAt<ClinicCell>(left->baseTable(), 1)->refusedBtn());
    ASSERT_TRUE(harness::waitUntil([&] { return !server().requestsTo(kInvites).isEmpty(); }));
    EXPECT_TRUE(textHuds().contains(QStringLiteral("您拒绝了邀请")));
    settle(2000);

    // The bound row's sheet has both entries; the unbind page is built from the two ids.
    harness::tap(cellAt<ClinicAORCell>(left->baseTable(), 0)->counters().setBtn());
    settle(600);
    QWidget* mask = SSActionSheet::maskWindow();
    ASSERT_TRUE(mask);
    harness::screenshot(mask->window(), QStringLiteral("clinic_drawer_doctor_sheet"));
    ASSERT_TRUE(harness::findByText(mask, "查看诊所详情"));
    harness::tap(harness::findByText(mask, "解除绑定"));
    settle(600);
    auto* web = qobject_cast<WebViewController*>(drawerStack->topViewController());
    ASSERT_TRUE(web);
    // 12 is the clinic's id from the row, not the row's 9001, and 34 is the doctor's id written by
    // signIn.
    EXPECT_TRUE(web->webUrlString().endsWith("/preview/show/doctor-cancel/12/34/")) << qPrintable(web->webUrlString());
    drawerStack->popViewController(false);
    settle(600);

    // The invitation's sheet has the clinic's page alone.
    harness::tap(cellAt<ClinicCell>(left->baseTable(), 1)->setBtn());
    settle(600);
    // Each sheet has a mask of its own, so the pointer from the previous one must not be used
    // here.
    mask = SSActionSheet::maskWindow();
    ASSERT_TRUE(mask);
    EXPECT_FALSE(harness::findByText(mask, "解除绑定"));
    harness::screenshot(mask->window(), QStringLiteral("clinic_drawer_invitation_sheet"));
    harness::tap(harness::findByText(mask, "查看诊所详情"));
    settle(600);
    web = qobject_cast<WebViewController*>(drawerStack->topViewController());
    ASSERT_TRUE(web);
    // The page is addressed by the clinic's id 302, not by the invitation's 9002.
    EXPECT_TRUE(web->webUrlString().endsWith("/preview/clinic/302")) << qPrintable(web->webUrlString());
    drawerStack->popViewController(false);
    settle(600);

    // With the invitation as the current row, "收起" only closes the drawer.
    KeyAchiveIDTool::storeClinicModel(left->dataList().at(1), true);
    // Storing the model changes the archive alone; the reload lets the list find its current row
    // again, which the index check below confirms.
    left->headerRereshing();
    harness::waitForServerIdle(server());
    settle(300);
    ASSERT_EQ(left->index(), 1);
    left->packup();
    EXPECT_TRUE(packups.isEmpty());
    drawer->openLeftDrawer(false);
    settle(600);

    // The waiting counter chooses the bound clinic: the archive follows after the post.
    tabs->selectBtnIndex(0);
    harness::tap(cellAt<ClinicAORCell>(left->baseTable(), 0)->counters().mySevLab());
    // The first entry of the whole test, which confirms that the ignored taps and "收起" on the
    // invitation chose nothing.
    ASSERT_EQ(choices.size(), 1);
    EXPECT_EQ(choices[0].userInfo.value("identify").toInt(), 102);
    // The clinic's id is in the nested record, while the archive is checked by the outer id 9001
    // of the row.
    EXPECT_EQ(choices[0].clinic->clinic.id, 12);
    EXPECT_EQ(KeyAchiveIDTool::getClinicModelIsDoctor(true)->id, 9001);
    settle(1000);
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_FALSE(drawer->isLeftDrawerOpen());
    // Now that a bound clinic is the current row, the same call that posted nothing for the
    // invitation posts this one.
    left->packup();
    ASSERT_EQ(packups.size(), 1);
    EXPECT_EQ(packups[0].clinic->id, 9001);
}

// The archive is compared with the whole answer, including refused rows that are not shown.
// Archived 9100 is dropped when the answer holds only 9001, but 9005 is kept when it comes back as
// refused. An empty answer keeps the archive too.
TEST_F(ClinicDrawersTest, TheDoctorsArchiveAndEmptyStateFollowTheAnswer)
{
    signIn(true);
    const auto archive = [](qint64 id) {
        KeyAchiveIDTool::storeClinicModel(*record_cast<ClinicModel>(BaseInfo::getIdentyInfoByJSONModel(
                                              inviteRow(id, 12, "旧诊所", 20), RecordClass::of<ClinicModel>())),
            true);
    };
    // The picture appears when no row is left to show. The create button needs that as well, and
    // also an account that is not already a manager: the two refused cases differ in this alone.
    struct Case {
        const char* name;
        QJsonArray rows;
        bool managerAlready;
        bool archiveKept;
        bool pictureShown;
        bool createShown;
    };
    const QList<Case> cases {
        { "archive missing", { inviteRow(9001, 12, "朝阳社区诊所", 20) }, false, false, false, false },
        { "refused only, manager", { inviteRow(9005, 303, "被拒绝的诊所", 10) }, true, true, true, false },
        { "empty", {}, false, true, true, true },
        { "refused only, kept archive", { inviteRow(9005, 303, "被拒绝的诊所", 10) }, false, true, true, true },
    };
    // One drawer serves all cases. It opens before any invitation answer is set, and each round
    // then reloads it with its own.
    auto* left = openDrawer<LeftViewController>(true);
    ASSERT_TRUE(left);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The refused row of the kept-archive cases carries the archived id.
        archive(QLatin1String(c.name).startsWith(QLatin1String("refused")) ? 9005 : 9100);
        // Both answers must be replaced before the reload, since rows and account state together
        // decide what is shown.
        server().on(kJudge, Answer::envelope(QJsonObject { { "doctor", 1 }, { "manager", c.managerAlready ? 1 : 0 } }));
        server().on(kInvites, Answer::envelope(c.rows));
        left->headerRereshing();
        // The last two cases expect the same result, so polling for it could succeed on the state
        // left by the round before; waiting for an idle server avoids that.
        harness::waitForServerIdle(server());
        settle(300);
        EXPECT_EQ(bool(KeyAchiveIDTool::getClinicModelIsDoctor(true)), c.archiveKept);
        EXPECT_EQ(left->faceImgView()->isVisible(), c.pictureShown);
        EXPECT_EQ(left->createClincBtn()->isVisible(), c.createShown);
    }
    // The screenshot and the tap below rely on the last case leaving the create button visible, so
    // a case added after it has to do the same.
    settle(2000);
    harness::screenshot(window, QStringLiteral("clinic_drawer_doctor_empty"));

    // Creating a clinic starts with the agreement, on the drawer's own stack.
    harness::tap(left->createClincBtn());
    settle(600);
    EXPECT_TRUE(qobject_cast<AgreementVC*>(drawerStack->topViewController()));
}

} // namespace
} // namespace clinicdrawerstest

namespace clinicdrawerstest {
namespace {

// The orders tab hears every choice, also before it was ever shown: it keeps the clinic and loads its
// lists when it first appears.
TEST_F(ClinicDrawersTest, AChoiceBeforeTheOrdersTabWasShownWaitsForIt)
{
    signIn(false);
    // Clinic 302 has 4 waiting services, which makes its waiting counter one that reacts; a
    // counter at 0 would ignore the tap.
    server().on(kClinicList,
        Answer::envelope(
            QJsonArray { managerClinic(301, "朝阳社区诊所"), managerClinic(302, "望京医院互联网门诊", 0, 0, 4) }));
    server().on(kLoginLog, Answer::envelope({}));
    auto* left = openDrawer<ManagerLeftVC>(false);
    ASSERT_TRUE(left);
    // Tab 2 is chosen so that the orders tab, index 1, has still not been shown when the choice is
    // made.
    tabs->selectBtnIndex(2);
    settle(600);
    // The waiting counter: the orders tab appears for the first time on its "待服务" page.
    harness::tap(cellAt<ChangeClinicListCell>(left->baseTable(), 1)->counters().mySevLab());
    ASSERT_EQ(choices.size(), 1);
    harness::waitForServerIdle(server());
    settle(1000);
    EXPECT_EQ(tabs->selectedIndex(), 1);
    // The orders side has taken over the chosen clinic, although its screen did not exist on
    // display when the tap came.
    EXPECT_EQ(Services::defaults().stringForKey("K_PreView_ClincID"), QStringLiteral("302"));
    auto* stack = qobject_cast<platform::NavigationController*>(tabs->selectedViewController());
    ASSERT_TRUE(stack);
    auto* home = qobject_cast<OrderViewController*>(stack->topViewController());
    ASSERT_TRUE(home);
    // The pages appear only after loading, so slideView() is read once hasTabs() is true. Index 2
    // is the waiting page, which shows that the choice kept its target page as well as its clinic.
    ASSERT_TRUE(harness::waitUntil([&] { return home->hasTabs(); }));
    EXPECT_EQ(home->slideView()->selectedIndex(), 2);
}

} // namespace
} // namespace clinicdrawerstest
