/*
 * Tests the doctor's account screens: the service state, the push switch, the weekly online times
 * and the profile rows that lead to them. A test installs an answer on the fake server, pushes a
 * screen, taps a row and then compares the request that was sent with what the screen shows. The
 * common rule is that a choice counts once the server has accepted it, so refused and delayed
 * answers are tried as well. A derived fixture adds helpers for the times screen, which need that
 * screen to be open and loaded. The last test replaces the fixed answers with a demo service that
 * remembers what it was sent.
 */
#include "Controllers/Base/BaseNaviViewController.h"
#include "Controllers/Profile/KDWOnLineCell.h"
#include "Controllers/Profile/KDWOnLineVC.h"
#include "Controllers/Profile/KDWSwitchToPushVC.h"
#include "Controllers/Profile/OnlineTimeCell.h"
#include "Controllers/Profile/ProfileViewController.h"
#include "Controllers/Profile/QRVOnlineStateTimeVC.h"
#include "Controllers/Profile/QRVSelectTimeTableVC.h"
#include "Controllers/Profile/QRVTipView.h"
#include "Models/Base/SessionKeys.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/ProgressHud.h"
#include "standin/DemoService.h"
#include "support/Harness.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QTemporaryFile>

namespace onlinestatetest {
namespace {

using platform::IndexPath;
using platform::Services;
using standin::Answer;
using standin::RecordedRequest;

constexpr auto kOnlineStatus = "/api/doctor/online-status";
constexpr auto kPushOn = "/api/fast/push-on";
constexpr auto kImTime = "/api/imtime/imtime";
constexpr auto kEditImTime = "/api/imtime/editimtime";

// Refusals are looked for among these hint texts, whereas the success message of a save is read
// from Services::statusHud().
QStringList textHuds()
{
    return harness::hintHudTexts();
}

// The doctor's account screens on a signed-in doctor's stack, against the fake server.
class OnlineStateTest : public harness::WindowTest {
protected:
    // Token and doctor id are stored before a screen exists, because the screens take them from
    // the defaults for their requests: the tests expect "tok-1" and "101" back. The plain
    // controller at the bottom gives a closing screen something to return to.
    void SetUp() override
    {
        WindowTest::SetUp();
        Services::defaults().setObject(QString::fromLatin1(SessionKeys::userToken), QStringLiteral("tok-1"));
        Services::defaults().setObject(QString::fromLatin1(SessionKeys::doctorId), QStringLiteral("101"));
        nav = showInNavigation(new BaseViewController);
        harness::processEvents();
    }

    // Gives back the pointer it was passed with its own type, so a test can create, push and keep
    // a screen in one line. The wait lets the screen build its rows before they are read.
    template <class Screen> Screen* push(Screen* screen)
    {
        nav->pushViewController(screen, false);
        settle(400);
        return screen;
    }
    // Null when the table has no such row or the cell is of another class. Note the order of the
    // arguments: row first, then section.
    static KDWOnLineCell* row(platform::TableView* table, int r)
    {
        return qobject_cast<KDWOnLineCell*>(table->cellForRowAtIndexPath(IndexPath::indexPathForRow(r, 0)));
    }
    // The rows that show the check.
    static QList<int> marked(platform::TableView* table)
    {
        // A row counts when its cell is chosen and its check image is really visible. isVisible()
        // is false as long as a parent is hidden, so the screen must be on the stack before this
        // is called.
        QList<int> rows;
        for (int r = 0; r < 2; ++r)
            if (KDWOnLineCell* cell = row(table, r); cell && cell->isChosen() && cell->checkImage()->isVisible())
                rows << r;
        return rows;
    }
    // Counts the requests to this path in the whole log, including those from earlier steps. The
    // count is thus a total, not the number of new requests.
    bool waitForRequests(const char* path, int count)
    {
        return harness::waitUntil([&] { return server().requestsTo(QString::fromLatin1(path)).size() >= count; });
    }
    // QList::last() needs at least one entry, so wait for a request, or for something that follows
    // its answer, before calling this.
    RecordedRequest last(const char* path) { return server().requestsTo(QString::fromLatin1(path)).last(); }

    BaseNaviViewController* nav = nullptr;
};

// Checks the mark at three moments: after the request but before its answer, after an accepted
// change, and after a refused one.
TEST_F(OnlineStateTest, TheStateMovesOnlyWhenTheServerTookIt)
{
    server().on(kOnlineStatus, Answer::envelope(QJsonValue::Undefined));
    auto* screen = new KDWOnLineVC;
    // The screen counts from 0 and the server from 1: server value 2 is row 1, and row 0 is sent
    // as "1".
    screen->setOnLineState(2 - 1);
    push(screen);
    platform::TableView* table = screen->tableView();
    EXPECT_EQ(row(table, 0)->titLab()->text(), QStringLiteral("正在服务"));
    EXPECT_EQ(row(table, 1)->titLab()->text(), QStringLiteral("忙碌"));
    EXPECT_EQ(marked(table), QList<int> { 1 });
    EXPECT_TRUE(harness::findByText(screen, QString::fromUtf8(KDWOnLineVC::kFooterTitle)));
    EXPECT_TRUE(harness::findByText(screen, QString::fromUtf8(KDWOnLineVC::kTip)));
    harness::screenshot(window, "online-state");

    Answer late = Answer::envelope(QJsonValue::Undefined);
    // The delay leaves a gap between sending and answering, in which the old row must still carry
    // the mark.
    late.delayMs = 300;
    server().on(kOnlineStatus, late);
    harness::tap(row(table, 0));
    ASSERT_TRUE(waitForRequests(kOnlineStatus, 1));
    EXPECT_EQ(last(kOnlineStatus).field("im_online"), QStringLiteral("1"));
    EXPECT_EQ(last(kOnlineStatus).field("access_token"), QStringLiteral("tok-1"));
    EXPECT_EQ(marked(table), QList<int> { 1 }) << "not before the answer";
    // Waits for the screen's own state, because the arrival of the request says nothing about its
    // answer.
    ASSERT_TRUE(harness::waitUntil([&] { return screen->onLineState() == 0; }));
    settle(100);
    EXPECT_EQ(marked(table), QList<int> { 0 });

    // Refused: the old mark stays, also after a redraw; the marked row sends its value again.
    server().on(kOnlineStatus, Answer::envelope(QJsonValue::Undefined, 500, QStringLiteral("no")));
    harness::tap(row(table, 1));
    ASSERT_TRUE(harness::waitUntil([&] { return textHuds().contains(QString::fromUtf8(KDWOnLineVC::kFailedText)); }));
    EXPECT_EQ(last(kOnlineStatus).field("im_online"), QStringLiteral("2"));
    // Rebuilding the rows draws the mark from the stored state again. If the refused value had
    // been kept, the mark would jump to row 1 here.
    table->reloadData();
    settle(100);
    EXPECT_EQ(marked(table), QList<int> { 0 });
}

// Here the row number itself is sent, without the shift by one of the service state: row 0 sends
// "0". The screen is given no doctor, so the id in the request must come from the defaults.
TEST_F(OnlineStateTest, ThePushSwitchSendsTheStoredDoctorAndKeepsARefusedChangeOff)
{
    server().on(kPushOn, Answer::envelope(QJsonValue::Undefined));
    auto* screen = new KDWSwitchToPushVC;
    screen->setSwitchState(1);
    push(screen);
    platform::TableView* table = screen->tableView();
    EXPECT_EQ(row(table, 0)->titLab()->text(), QStringLiteral("开启"));
    EXPECT_EQ(marked(table), QList<int> { 1 });
    harness::screenshot(window, "push-switch");

    harness::tap(row(table, 0));
    ASSERT_TRUE(waitForRequests(kPushOn, 1));
    const RecordedRequest sent = last(kPushOn);
    EXPECT_EQ(sent.field("push_on"), QStringLiteral("0"));
    EXPECT_EQ(sent.field("doctor_id"), QStringLiteral("101"));
    EXPECT_EQ(sent.field("access_token"), QStringLiteral("tok-1"));
    // The switch follows the accepted answer; this state is the one that the refused change below
    // must leave alone.
    ASSERT_TRUE(harness::waitUntil([&] { return screen->switchState() == 0; }));
    settle(100);
    EXPECT_EQ(marked(table), QList<int> { 0 });

    server().on(kPushOn, Answer::envelope(QJsonValue::Undefined, 500, QStringLiteral("no")));
    harness::tap(row(table, 1));
    ASSERT_TRUE(
        harness::waitUntil([&] { return textHuds().contains(QString::fromUtf8(KDWSwitchToPushVC::kFailedText)); }));
    // As with the service state, a redraw shows whether the refused value was stored in spite of
    // the failure text.
    table->reloadData();
    settle(100);
    EXPECT_EQ(screen->switchState(), 0u);
    EXPECT_EQ(marked(table), QList<int> { 0 });
}

// The rows stand for 0 and 1. Any other value must leave both without a mark, whether it is set on
// a screen already shown, as 2 is, or before the push, as 3 is.
TEST_F(OnlineStateTest, AValueOutsideTheRowsMarksNothing)
{
    auto* state = push(new KDWOnLineVC);
    state->setOnLineState(2);
    // The value was changed after the rows had been built, so they have to be made again to show
    // it.
    state->tableView()->reloadData();
    settle(100);
    EXPECT_TRUE(marked(state->tableView()).isEmpty());
    auto* pushSwitch = new KDWSwitchToPushVC;
    pushSwitch->setSwitchState(3);
    push(pushSwitch);
    EXPECT_TRUE(marked(pushSwitch->tableView()).isEmpty());
}

// ---- Weekly online times.

std::shared_ptr<OnlineStateModel> slot(qint64 id, qint64 weeks, qint64 type, bool chosen = false)
{
    // Builds a slot by hand, so the layout test does not depend on the slot file. The type is the
    // part of the day; the id also goes into the description, for example "slot 3".
    auto s = std::make_shared<OnlineStateModel>();
    s->id = id;
    s->weeks = weeks;
    s->type = type;
    s->descriptions = QStringLiteral("slot %1").arg(id);
    s->is_select = chosen;
    return s;
}

// Fixture for the weekly times. The helpers work on the screen kept in times, so a test must fill
// it first, through openTimes() or by a push of its own.
class OnlineTimesTest : public OnlineStateTest {
protected:
    // Opens the screen with the given answer to its loading request and returns once loading has
    // ended, well or badly. Saving is answered with success; a test that wants a refusal must
    // replace that answer after this call.
    QRVOnlineStateTimeVC* openTimes(const Answer& load)
    {
        server().on(kImTime, load);
        server().on(kEditImTime, Answer::envelope(QJsonValue::Undefined));
        times = push(new QRVOnlineStateTimeVC);
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and so do not
        // compile in a function that returns a pointer.
        EXPECT_TRUE(waitForRequests(kImTime, 1));
        harness::waitUntil([&] { return Services::statusHud().form() != platform::StatusHud::Form::Loading; });
        settle(400);
        return times;
    }
    // Belongs to the tab selected at this moment, so ask again after tapTab(). It needs a loaded
    // screen: after a refused load there is no sliderView().
    QRVSelectTimeTableVC* page() const
    {
        return qobject_cast<QRVSelectTimeTableVC*>(times->sliderView()->selectedViewController());
    }
    OnlineTimeCell* timeRow(int r) const
    {
        return qobject_cast<OnlineTimeCell*>(page()->tbView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(r, 0)));
    }
    // The index counts the covered first tab, so Monday is 1 and Wednesday is 3.
    void tapTab(int index)
    {
        harness::tap(times->sliderView()->items()[index]);
        settle(400);
    }

    // A QPointer turns null when the screen is deleted, which can happen after a save has closed
    // it.
    QPointer<QRVOnlineStateTimeVC> times;
};

// The server may send an id as text or as a number, and both must mark their slot. The ids tested
// here join weekday and place in the day: 103 is the third slot of Monday, so row 2 on tab 1.
TEST_F(OnlineTimesTest, IdsAsNumbersOrTextsMarkTheirSlotsUnderTheTabs)
{
    openTimes(Answer::envelope(QJsonObject { { "time_id", QJsonArray { "103", 105 } } }));
    EXPECT_EQ(server().requestsTo(kImTime).last().method, QStringLiteral("GET"));
    EXPECT_EQ(server().requestsTo(kImTime).last().field("access_token"), QStringLiteral("tok-1"));
    ASSERT_TRUE(times->sliderView());
    ASSERT_TRUE(times->saveButton());
    platform::SlideTabView* tabs = times->sliderView();
    // Seven weekdays and one extra tab in front, which keeps the place under the fixed label. That
    // is why the screen opens on index 1.
    ASSERT_EQ(tabs->items().size(), 8);
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_EQ(tabs->items()[1]->title(), QStringLiteral("周一"));
    EXPECT_EQ(tabs->items()[7]->geometry(), QRect(7 * 60, 0, 60, 40));
    EXPECT_EQ(times->constTimeLab()->text(), QStringLiteral("时段"));
    // The label sits right below the tip and has the size of one tab, so it covers the first one
    // exactly.
    EXPECT_EQ(times->constTimeLab()->geometry(), QRect(0, times->tipView()->height(), 60, 40));
    ASSERT_TRUE(page());
    EXPECT_EQ(timeRow(2)->onlineModel()->id, 103);
    EXPECT_EQ(timeRow(2)->markBtn()->accessibleDescription(), QStringLiteral("checked"));
    EXPECT_EQ(timeRow(4)->markBtn()->accessibleDescription(), QStringLiteral("checked"));
    EXPECT_EQ(timeRow(0)->markBtn()->accessibleDescription(), QStringLiteral("check"));
    harness::screenshot(window, "online-times");

    // The first tab lies under "时段" and cannot be chosen.
    const QPoint overFirstTab = times->constTimeLab()->mapTo(window, times->constTimeLab()->rect().center());
    // childAt() gives the topmost child at the point, which shows that the label and not the tab
    // receives the press.
    EXPECT_EQ(window->childAt(overFirstTab), times->constTimeLab());
    press(overFirstTab);
    release(overFirstTab);
    settle(400);
    EXPECT_EQ(tabs->selectedIndex(), 1);
    // The bar is wider than the screen and scrolls to its last tab.
    tabs->setBarOffset(1000);
    // The offset stops where the last tab meets the right edge: 8 tabs of 60 are 480, less the
    // screen width of 375 leaves 105, although 1000 was asked for.
    EXPECT_EQ(tabs->barOffset(), 8 * 60 - 375);
}

// Choices made under several tabs must outlast the switching and go out together in one list.
TEST_F(OnlineTimesTest, ChoicesStayAcrossTabsAndAreSavedWeekdayByWeekday)
{
    openTimes(Answer::envelope(QJsonObject { { "time_id", QJsonArray {} } }));
    tapTab(3); // 周三
    // Row 5 is tapped before row 1 on purpose: the saved list has to follow the order of the
    // slots, not that of the taps.
    harness::tap(timeRow(5));
    settle(300);
    harness::tap(timeRow(1));
    settle(300);
    EXPECT_EQ(timeRow(5)->markBtn()->accessibleDescription(), QStringLiteral("checked"));
    tapTab(1); // 周一
    harness::tap(timeRow(0));
    settle(300);
    // Goes to another tab and back, so the mark read next comes from the kept choice and not from
    // a page that was simply left standing.
    tapTab(2);
    tapTab(1);
    EXPECT_EQ(timeRow(0)->markBtn()->accessibleDescription(), QStringLiteral("checked"));
    harness::tap(times->saveButton());
    ASSERT_TRUE(waitForRequests(kEditImTime, 1));
    // Monday's row 0 gives 101, Wednesday's rows 1 and 5 give 302 and 306. Monday comes first
    // although it was chosen last.
    EXPECT_EQ(server().requestsTo(kEditImTime).last().field("time_id"), QStringLiteral("101,302,306"));
    ASSERT_TRUE(harness::waitUntil([&] { return Services::statusHud().text() == QStringLiteral("操作成功"); }));
    // The screen closes some time after the success message, so the stack is looked at after a
    // wait.
    settle(1200);
    EXPECT_NE(nav->topViewController(), times.data());
}

TEST_F(OnlineTimesTest, ARefusedSaveShowsTheServersMessageAndStays)
{
    openTimes(Answer::envelope(QJsonObject { { "time_id", QJsonArray { 101 } } }));
    // Set after openTimes(), which installs a successful answer for the same path and would
    // replace this one.
    server().on(kEditImTime, Answer::envelope(QJsonValue::Undefined, 400, QStringLiteral("时段不存在")));
    harness::tap(times->saveButton());
    ASSERT_TRUE(waitForRequests(kEditImTime, 1));
    // Nothing was tapped: the slot marked by the load is sent back, so saving without a change
    // does not drop it.
    EXPECT_EQ(server().requestsTo(kEditImTime).last().field("time_id"), QStringLiteral("101"));
    ASSERT_TRUE(harness::waitUntil([&] { return textHuds().contains(QStringLiteral("时段不存在")); }));
    // Longer than the wait after a successful save, so a screen that closed by mistake would be
    // gone by now.
    settle(1500);
    EXPECT_EQ(nav->topViewController(), times.data());
}

// Without the loaded choices a save would overwrite the doctor's times with an empty list, so
// after a failed load there must be neither tabs nor a save button.
TEST_F(OnlineTimesTest, AFailedLoadShowsNoTabsAndNoSave)
{
    openTimes(Answer::envelope(QJsonValue::Undefined, 500, QStringLiteral("no")));
    EXPECT_NE(Services::statusHud().form(), platform::StatusHud::Form::Loading);
    EXPECT_FALSE(times->sliderView());
    EXPECT_FALSE(times->saveButton());
    EXPECT_FALSE(harness::findByText(window, QStringLiteral("保存")));
}

// First two inputs that must give no result, a path without a file and a file of the wrong shape,
// then the checks on the real slot file.
TEST_F(OnlineTimesTest, AMissingOrBrokenSlotFileGivesNothingToChoose)
{
    QTemporaryFile broken;
    ASSERT_TRUE(broken.open());
    // Valid JSON, but an object where a list is expected, so it is the check of the shape that has
    // to reject it and not the parser.
    broken.write("{\"not\": \"a list\"}");
    // The file is read again by name, so the buffered bytes have to be written out first.
    broken.flush();
    for (const QString& path : { QStringLiteral("/nonexistent/time.json"), broken.fileName() })
        EXPECT_FALSE(QRVOnlineStateTimeVC::readSlots(path, {})) << path.toStdString();

    const auto days = QRVOnlineStateTimeVC::readSlots(QString::fromLatin1(QRVOnlineStateTimeVC::kSlotFile), {});
    ASSERT_TRUE(days);
    ASSERT_EQ(days->size(), 7);
    QSet<qint64> ids;
    int slotCount = 0;
    for (const auto& day : *days) {
        // Starts again for each day, because the order of the parts holds within one day and not
        // across the week.
        qint64 lastType = 0;
        for (const auto& s : day) {
            // The part labels are stacked by the number of slots per type. They stand beside the
            // right rows only if a day's slots are sorted by type.
            EXPECT_GE(s->type, lastType) << "ascending parts of the day";
            lastType = s->type;
            ids.insert(s->id);
            ++slotCount;
        }
    }
    // A save sends nothing but ids, so one id used twice could not be told apart. A duplicate
    // makes the set smaller than the count.
    EXPECT_EQ(ids.size(), slotCount) << "ids unique across the week";
}

TEST_F(OnlineTimesTest, PartLabelsStandOverTheirRowsByCount)
{
    // 2 of type 1, 3 of type 2, none of type 3, 1 of type 4.
    const QList<std::shared_ptr<OnlineStateModel>> day { slot(1, 1, 1), slot(2, 1, 1), slot(3, 1, 2), slot(4, 1, 2),
        slot(5, 1, 2), slot(6, 1, 4) };
    // Each pair is top and height, with 44 for a slot. Two slots give 0 and 88, three more start
    // at 88 with 132, the empty part stays at 220 with height 0, and the last one takes 44 from
    // there.
    const QList<QPair<int, int>> frames = QRVSelectTimeTableVC::partFrames(day);
    const QList<QPair<int, int>> expected { { 0, 88 }, { 88, 132 }, { 220, 0 }, { 220, 44 } };
    EXPECT_EQ(frames, expected);
    auto* page = new QRVSelectTimeTableVC(600);
    page->setDataList(day);
    push(page);
    // The labels are counted from 1 like the types, while the list of frames starts at 0: label 1
    // has the first frame.
    EXPECT_EQ(page->partLabel(1)->geometry(), QRect(0, 0, 60, 88));
    EXPECT_EQ(page->partLabel(2)->text(), QStringLiteral("上午"));
    EXPECT_EQ(page->partLabel(4)->geometry(), QRect(0, 220, 60, 44));
    // A part without slots has a frame of height 0, and its label is hidden.
    EXPECT_FALSE(page->partLabel(3)->isVisible());
}

// Opens the account screens from the profile table: row 0 the service state, row 1 the online
// times, row 2 the push switch. It also checks that the values from the doctor's record arrive
// there.
TEST_F(OnlineStateTest, TheProfileRowsOpenTheAccountScreens)
{
    Services::defaults().setObject(QString::fromLatin1(SessionKeys::personType), QStringLiteral("doctor"));
    server().on("/api/user/judge", Answer::envelope(QJsonObject { { "doctor", 1 }, { "manager", 0 } }));
    server().on("/api/cooperative/list", Answer::envelope(QJsonArray {}));
    server().on(kImTime, Answer::envelope(QJsonObject { { "time_id", QJsonArray {} } }));
    // Builds the doctor's answer with a chosen im_online, so the second half of the test can
    // change that one value and keep the rest.
    const auto doctor = [](int imOnline) {
        return Answer::envelope(QJsonObject { { "id", 101 }, { "realname", "李明" }, { "publish", 15 },
            { "im_online", imOnline }, { "push_on", 1 }, { "isset_imtime", 1 } });
    };
    server().on("/api/doctor/info", doctor(2));
    auto* tab = new ProfileViewController;
    nav->setViewControllers({ tab }, false);
    // The rows act on the loaded record, so nothing is tapped before the first answers are in.
    ASSERT_TRUE(harness::waitUntil([&] { return tab->isRequestBack(); }));
    settle(600);
    const auto tapRow = [&](int r) {
        harness::tap(tab->tableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(r, 0)));
        settle(600);
    };
    tapRow(0);
    auto* state = qobject_cast<KDWOnLineVC*>(nav->topViewController());
    ASSERT_TRUE(state);
    // The server's 2 arrives as row 1, the same shift by one that the state screen undoes when it
    // sends.
    EXPECT_EQ(state->onLineState(), 1);
    nav->popViewController(false);
    settle(400);
    tapRow(2);
    auto* pushSwitch = qobject_cast<KDWSwitchToPushVC*>(nav->topViewController());
    ASSERT_TRUE(pushSwitch);
    EXPECT_EQ(pushSwitch->switchState(), 1u);
    nav->popViewController(false);
    settle(400);
    tapRow(1);
    ASSERT_TRUE(qobject_cast<QRVOnlineStateTimeVC*>(nav->topViewController()));
    EXPECT_TRUE(nav->topViewController()->hidesBottomBarWhenPushed());
    nav->popViewController(false);
    settle(400);

    // Out of hours: "前往" leads to the online times.
    server().on("/api/doctor/info", doctor(0));
    tab->headerRereshing();
    // Waits until the new record is in place; a tap before that would still act on the old value 2
    // and open the state screen. The null check comes first because the model may be absent.
    ASSERT_TRUE(harness::waitUntil([&] { return tab->docModel() && tab->docModel()->im_online == 0; }));
    settle(600);
    tapRow(0);
    const QList<platform::AlertView*> alerts = platform::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1);
    harness::tap(alerts[0]->buttonAtIndex(1));
    settle(600);
    EXPECT_TRUE(qobject_cast<QRVOnlineStateTimeVC*>(nav->topViewController()));
}

// The local stand-in service keeps what these screens send.
TEST_F(OnlineTimesTest, TheDemoServiceKeepsTheStateThePushAndTheTimes)
{
    standin::DemoService demo;
    demo.install(server());
    // The client secret is read from the demo's own fixture, so the sign-in keeps working when
    // that fixture changes.
    const QJsonObject oauth = standin::DemoService::fixture("app_config").value("oauth").toObject();
    const harness::RequestOutcome grant = harness::sendRequest("/oauth/auth",
        RequestParams { { "grant_type", QVariant("password") }, { "client_id", QVariant("qrv_doctor") },
            { "client_secret", QVariant(oauth.value("doctor_client_secret").toString()) },
            { "username", QVariant("13800000001") }, { "password", QVariant("demo1234") } });
    ASSERT_TRUE(grant.answer);
    const QString token = grant.answer->value("access_token").toString();
    // Replaces the fixture's "tok-1", which the demo service did not issue, so the screens'
    // requests now carry the token from this sign-in.
    Services::defaults().setObject(QString::fromLatin1(SessionKeys::userToken), token);
    // Asks the server again at each call, so the checks see what the service has stored and not
    // what a screen believes. A field that is missing or no number gives -1.
    const auto doctorField = [&](const char* key) {
        const harness::RequestOutcome info
            = harness::sendRequest("/api/doctor/info", RequestParams { { "access_token", QVariant(token) } });
        return info.answer->value("data").toObject().value(QLatin1String(key)).toInteger(-1);
    };

    // Pushed directly and not through openTimes(), which would put fixed answers in place of the
    // demo's handlers for these two paths.
    times = push(new QRVOnlineStateTimeVC);
    // The save button exists only after a successful load, so its appearance marks the end of
    // loading.
    ASSERT_TRUE(harness::waitUntil([&] { return bool(times->saveButton()); }));
    settle(400);
    EXPECT_EQ(QRVOnlineStateTimeVC::chosenIds(times->dataList()), QStringLiteral("101,102,305,306,511"));
    // Row 0 of Monday is slot 101, which is already chosen, so the tap takes it away. The list
    // read back below is the old one without it.
    harness::tap(timeRow(0));
    settle(300);
    harness::tap(times->saveButton());
    ASSERT_TRUE(harness::waitUntil([&] { return Services::statusHud().text() == QStringLiteral("操作成功"); }));
    const harness::RequestOutcome again = harness::sendRequest(
        "api/imtime/imtime", RequestParams { { "access_token", QVariant(token) } }, nullptr, true);
    EXPECT_EQ(again.answer->value("data").toObject().value("time_id").toArray(), (QJsonArray { 102, 305, 306, 511 }));
    // Lets the saved screen close before the next one is pushed, so the two changes of the stack
    // do not mix.
    settle(1200);

    auto* state = new KDWOnLineVC;
    state->setOnLineState(0);
    push(state);
    harness::tap(row(state->tableView(), 1));
    ASSERT_TRUE(harness::waitUntil([&] { return state->onLineState() == 1; }));
    // Row 1 is stored as 2 by the service state, whereas the push switch below stores row 1 as 1.
    EXPECT_EQ(doctorField("im_online"), 2);
    nav->popViewController(false);

    auto* pushSwitch = new KDWSwitchToPushVC;
    pushSwitch->setSwitchState(0);
    push(pushSwitch);
    harness::tap(row(pushSwitch->tableView(), 1));
    ASSERT_TRUE(harness::waitUntil([&] { return pushSwitch->switchState() == 1; }));
    EXPECT_EQ(doctorField("push_on"), 1);
}

} // namespace
} // namespace onlinestatetest
