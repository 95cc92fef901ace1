/*
 * Tests the profit-share screen against canned answers from the fake server: its proportions,
 * editing, saving, deleting, leaving and adding a partner. open() installs the member list and
 * pushes the screen over a recording screen, and the other helpers edit rows, save and read texts
 * back. The screen loads as soon as it is pushed, so answers have to be installed before that.
 * Notifications sent by the screen are collected in posted, which the tests compare with the rows
 * on show.
 */
#include "ServicesFixture.h"
#include "SettledShot.h"

#include "App/MainUI.h"
#include "Controllers/Services/VideoServerVC.h"
#include "Controllers/Services/VideoSevCell.h"

#include "Controllers/Services/AddPartnerViewController.h"
#include "Controllers/Services/DivideIntoViewController.h"
#include "Controllers/Utils/UIViewController+DismissKeyboard.h"
#include "Controllers/Utils/Widgets/LoginTextField.h"
#include "Models/Clinic/ClinicServeModel.h"
#include "Platform/StatusHud.h"
#include "Platform/ui/Keyboard.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/NavigationItem.h"

#include <QLabel>
#include <QScopeGuard>

#include <QTest>

namespace servicestest {
namespace {

// Each path is used both to install an answer and to count or look up the requests sent to it.
constexpr auto kPercentage = "/api/dividend/percentage";
constexpr auto kDivideList = "/api/dividend/list";
constexpr auto kDivideEdit = "/api/dividend/edit";
constexpr auto kDivideDelete = "/api/dividend/delete";

// One row as the list endpoint returns it, with the percent as text. The mobile number ends in the
// id padded to four digits, so id 61 gives 13800000061. The service id 7001 matches
// sharedService().
QJsonObject member(qint64 id, const QString& memberId, const QString& name, const QString& percent, int type = 3)
{
    return QJsonObject { { "id", id }, { "doctor_service_id", 7001 }, { "member_id", memberId }, { "realname", name },
        { "mobile", QStringLiteral("1380000%1").arg(id, 4, 10, QLatin1Char('0')) }, { "percent", percent },
        { "type", type } };
}

// The service whose shares are edited. Only dividends_open varies, and for a doctor it decides the
// rights: 0 is read-only, 1 allows everything, 2 leaves out the save and add buttons.
std::shared_ptr<DocSevListModel> sharedService(int dividendsOpen)
{
    auto s = std::make_shared<DocSevListModel>();
    s->id = 7001;
    s->doctor_id = 101;
    s->clinic_id = 301;
    s->service_id = 8;
    s->service_name = QStringLiteral("上门服务");
    s->dividends_open = dividendsOpen;
    return s;
}

// The profit-share screen pushed over a recording screen, against the fake server.
class DivideIntoTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        signIn();
        // The proportions come partly as numbers and partly as strings on purpose of coverage: 0.7
        // and "0.3" must both turn into percentages in the header.
        server().on(kPercentage,
            Answer::envelope(QJsonObject { { "doctor_percentage", 0.7 }, { "platform_percentage", "0.3" },
                { "doctor_percentage_kite", "0.6" }, { "platform_percentage_kite", 0.4 } }));
        // By default a save succeeds with no data; a test that needs a refusal installs its own
        // answer over this one.
        server().on(kDivideEdit, Answer::envelope(QJsonValue::Undefined));
        for (const char* name :
            { DivideIntoViewController::kModifyNotification, DivideIntoViewController::kDeleteNotification }) {
            // The observer object serves as the key under which TearDown removes both
            // registrations.
            Services::notifications().addObserver(
                QString::fromLatin1(name), &observer, [this, name](const platform::Notification& n) {
                    posted.push_back({ QString::fromLatin1(name), n.object.value<RecordList>() });
                });
        }
    }
    void TearDown() override
    {
        // The callbacks capture this fixture, so they are removed before it goes away; a later
        // post would otherwise reach a destroyed object.
        Services::notifications().removeObserver(&observer);
        ServicesTest::TearDown();
    }

    // Pushes a fresh screen and returns once its list has been requested and the server is idle.
    // It may be called several times in one test, each time with its own rows and role.
    DivideIntoViewController* open(const BaseInfoPtr& record, const QJsonArray& rows, const char* role = "doctor")
    {
        set(SessionKeys::personType, role);
        server().on(kDivideList, Answer::envelope(rows));
        // Counted before the push, so a second open in the same test waits for its own request:
        // with one already recorded, it waits for the second.
        const int before = requestCount(kDivideList);
        screen = new DivideIntoViewController;
        screen->setDocServiceModel(record);
        auto doctor = std::make_shared<DoctorInfoModel>();
        doctor->id = 101;
        // The same doctor as the doctor_id of sharedService(), handed over before the push.
        screen->setBeforeDoctorInfoModel(doctor);
        // The recording screen lies underneath, so there is a page to go back to and leaving shows
        // as a change of the top controller.
        nav = showInNavigation(new harness::RecordingScreen);
        nav->pushViewController(screen, false);
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(waitForRequests(kDivideList, before + 1));
        harness::waitForServerIdle(server());
        settle(600);
        return screen;
    }

    // Null when the table has no cell for that row or the cell is of another type, so tests assert
    // it before relying on it.
    DividePartnerCell* row(int index) const
    {
        return qobject_cast<DividePartnerCell*>(
            screen->tableView()->cellForRowAtIndexPath(platform::IndexPath::indexPathForRow(index, 0)));
    }
    // Replaces the text of a row's field as a person does: everything selected, then typed over.
    void retype(int index, const QString& text)
    {
        LoginTextField* field = row(index)->percentTextField();
        field->setFocus();
        field->selectAll();
        // The selection is deleted before typing, so an empty text leaves the field empty instead
        // of unchanged.
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    // Collects labels at any depth of the header, and nothing if there is no header. The tests
    // only look for texts or count them, so the order does not matter.
    QStringList headerTexts() const
    {
        QStringList texts;
        if (QWidget* header = screen->tableView()->headerViewForSection(0))
            for (QLabel* label : header->findChildren<QLabel*>())
                texts << label->text();
        return texts;
    }
    // Presses save, waits for one more edit request than before, and returns it. The closing wait
    // is only 50 ms, so a screen that closes a second after saving is still open when this
    // returns.
    RecordedRequest saveAndWait()
    {
        const int before = requestCount(kDivideEdit);
        screen->divideBtnClick();
        EXPECT_TRUE(waitForRequests(kDivideEdit, before + 1));
        harness::waitForServerIdle(server());
        settle(50);
        return lastRequest(kDivideEdit);
    }
    void shoot(const QString& name)
    {
        settledShot(window, name, [this](qint64 ms) { settle(ms); });
    }
    static QStringList names(const RecordList& list)
    {
        QStringList out;
        for (const auto& m : records_cast<DivideModel>(list))
            out << m->realname;
        return out;
    }

    // Turns null by itself when the screen is destroyed, so comparing it after a pop never uses a
    // dangling pointer.
    QPointer<DivideIntoViewController> screen;
    QObject observer;
    struct Posted {
        QString name;
        RecordList members;
    };
    // What was posted, in order of arrival; each entry keeps the members sent along with the
    // notification.
    QList<Posted> posted;
};

TEST_F(DivideIntoTest, TheGridShowsThePlatformProportions)
{
    open(sharedService(1), QJsonArray {});
    const QStringList shown = headerTexts();
    // The values ending in _kite give 60% and 40%, the other two 70% and 30%.
    for (const char* text : { "客户端", "医生方", "ziz平台方", "ziz智能终端", "60%", "40%", "移动端", "70%", "30%" })
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text;
    EXPECT_EQ(lastRequest(kPercentage).field("access_token"), "token-1");

    // Without an answer every value reads 0%.
    nav->popViewController(false);
    server().on(kPercentage, Answer::envelope(QJsonValue::Undefined, 400, "失败"));
    open(sharedService(1), QJsonArray {});
    // All four values fall back to 0%, not just some of them.
    EXPECT_EQ(headerTexts().count(QStringLiteral("0%")), 4);
    // Rounds to whole percents: 0.925 is 92.5, shown as 93%.
    EXPECT_EQ(DivideIntoViewController::proportionText(QStringLiteral("0.925")), "93%");
}

TEST_F(DivideIntoTest, AListThatFailsToLoadSaysSo)
{
    // open() would install a successful list over this refusal, so the screen is pushed by hand
    // here.
    server().on(kDivideList, Answer::envelope(QJsonValue::Undefined, 400, "服务不存在"));
    set(SessionKeys::personType, "doctor");
    screen = new DivideIntoViewController;
    screen->setDocServiceModel(sharedService(1));
    nav = showInNavigation(new harness::RecordingScreen);
    nav->pushViewController(screen, false);
    ASSERT_TRUE(waitForRequests(kDivideList, 1));
    EXPECT_EQ(lastRequest(kDivideList).field("doctor_service_id"), "7001");
    harness::waitForServerIdle(server());
    settle(50);
    // The general text appears here, although the server gave a reason of its own.
    EXPECT_TRUE(textHuds().contains(QStringLiteral("网络过慢，请稍候重试")));
    EXPECT_TRUE(screen->dataArray().isEmpty());
    EXPECT_FALSE(screen->sumLabel()->isVisible());
}

TEST_F(DivideIntoTest, EditingAPercentSumsAndSavesTheTexts)
{
    open(sharedService(1), QJsonArray { member(61, "201", "王芳", "60"), member(62, "103", "陈静", "30") });
    ASSERT_TRUE(row(0) && row(1));
    // The fields show one decimal, so "60" from the server reads "60.0". Filling them in this way
    // must not count as an edit, which isEtid() checks below.
    EXPECT_EQ(row(0)->percentTextField()->text(), "60.0");
    EXPECT_EQ(row(1)->percentTextField()->text(), "30.0");
    EXPECT_FALSE(screen->isEtid());

    retype(1, QStringLiteral("35"));
    // 60 from the untouched row plus the new 35.
    EXPECT_EQ(screen->sumLabel()->text(), "您当前的比例分成为95.0%");
    EXPECT_TRUE(screen->sumLabel()->isVisible());
    EXPECT_TRUE(screen->isEtid());
    shoot(QStringLiteral("divide_editable"));

    // A later HUD has a higher id, so comparing with this mark proves that the save showed a new
    // one.
    const quint64 mark = Services::statusHud().showingId();
    RecordedRequest sent = saveAndWait();
    // The member_id values go out, not the row ids 61 and 62. The two lists belong together by
    // position.
    EXPECT_EQ(sent.field("user_ids"), "201,103");
    // The untouched row sends the server's "60", not the "60.0" in its field, and the edited row
    // sends what was typed.
    EXPECT_EQ(sent.field("percents"), "60,35");
    EXPECT_EQ(sent.field("doctor_service_id"), "7001");
    EXPECT_EQ(sent.field("access_token"), "token-1");
    EXPECT_GT(Services::statusHud().showingId(), mark);
    EXPECT_EQ(Services::statusHud().text(), "操作成功");
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted[0].name, "k_Notyfication_Modify_Divide");
    EXPECT_EQ(names(posted[0].members), (QStringList { "王芳", "陈静" }));
    // The screen closes a second later, without asking, although it was edited.
    settle(900);
    // About 950 ms have passed since the answer, counting the 50 ms in saveAndWait, so the screen
    // is still there. The next 200 ms take it past the second.
    EXPECT_EQ(nav->topViewController(), screen.data());
    settle(200);
    EXPECT_NE(nav->topViewController(), screen.data());
    EXPECT_TRUE(platform::AlertView::visibleAlerts().isEmpty());
}

TEST_F(DivideIntoTest, APercentFieldTakesOnlyANumber)
{
    open(sharedService(1), QJsonArray { member(61, "201", "王芳", "60"), member(62, "103", "陈静", "30") });
    retype(0, QString());
    // An emptied field counts as 0 in the sum, leaving the 30 of the other row.
    EXPECT_EQ(screen->sumLabel()->text(), "您当前的比例分成为30.0%");
    struct Case {
        const char* before;
        const char* typed;
    };
    // The last case starts from "30.5", because a point is refused only when the number already
    // has one.
    const Case cases[] = { { "30", "," }, { "30", "，" }, { "30", "a" }, { "30", "-" }, { "30.5", "." } };
    for (const Case& c : cases) {
        retype(1, QString::fromUtf8(c.before));
        // Gives the message of the previous case time to leave, so the check below does not find
        // an old one.
        settle(2000);
        // Key by key with its text: Qt Test has no key code for a full-width comma.
        QTest::sendKeyEvent(
            QTest::Click, row(1)->percentTextField(), Qt::Key_unknown, QString::fromUtf8(c.typed), Qt::NoModifier);
        // The refused key must leave the text exactly as it was.
        EXPECT_EQ(row(1)->percentTextField()->text(), QString::fromUtf8(c.before)) << c.typed;
        EXPECT_TRUE(textHuds().contains(QStringLiteral("请输入数字"))) << c.typed;
    }
    // An empty row still sends its (empty) entry, so the others keep their places.
    EXPECT_EQ(saveAndWait().field("percents"), ",30.5");
}

TEST_F(DivideIntoTest, TheRightsFollowTheRoleAndTheService)
{
    struct Case {
        const char* role;
        BaseInfoPtr record;
        const char* title;
        bool fields;
        bool swipe;
        bool buttons;
    };
    // A record of another type with the same id, to show that a manager's rights do not need a
    // DocSevListModel.
    auto clinicService = std::make_shared<ClinicServeModel>();
    clinicService->id = 7001;
    // For a doctor the rights follow dividends_open. A manager gets everything, even with the 0
    // that makes the screen read-only for a doctor.
    const Case cases[] = {
        { "doctor", sharedService(0), "分成", false, false, false },
        { "doctor", sharedService(1), "分成设置", true, true, true },
        { "doctor", sharedService(2), "分成设置", true, true, false },
        { "manager", clinicService, "分成设置", true, true, true },
        { "manager", sharedService(0), "分成设置", true, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.role) + " " + c.title);
        open(c.record, QJsonArray { member(61, "201", "王芳", "40") }, c.role);
        EXPECT_EQ(qobject_cast<QLabel*>(screen->navigationItem()->titleView())->text(), QString::fromUtf8(c.title));
        ASSERT_TRUE(row(0));
        EXPECT_EQ(row(0)->percentTextField()->isVisible(), c.fields);
        // Exactly one of the two shows the percent: the field when it can be edited, the label
        // when not.
        EXPECT_EQ(row(0)->percentLabel()->isVisible(), !c.fields);
        if (!c.fields) {
            EXPECT_EQ(row(0)->percentLabel()->text(), "40.0%");
        }
        // A braced index path is section first, then row, the reverse of indexPathForRow(row,
        // section).
        screen->tableView()->showDeleteButtonForRowAtIndexPath({ 0, 0 });
        settle(400);
        // Where swiping is not allowed, the request to show the button has no effect and there is
        // none to find.
        EXPECT_EQ(screen->tableView()->deleteButton() != nullptr, c.swipe);
        screen->tableView()->hideDeleteButton();
        QWidget* footer = screen->tableView()->footerViewForSection(0);
        // The footer exists in every case, even when it holds neither button.
        ASSERT_TRUE(footer);
        EXPECT_EQ(harness::findByText(footer, QStringLiteral("保存")) != nullptr, c.buttons);
        EXPECT_EQ(harness::findByText(footer, QStringLiteral("添加合伙人")) != nullptr, c.buttons);
        if (!c.fields)
            shoot(QStringLiteral("divide_read_only"));
        nav->popViewController(false);
        settle(600);
    }
}

TEST_F(DivideIntoTest, AFailedDeletePutsTheRowBack)
{
    struct Case {
        int status;
        const char* msg;
        const char* shows;
    };
    // The server's message is shown when it has one; an empty message falls back to the general
    // text.
    const Case cases[] = {
        { 400, "不能删除", "不能删除" },
        { 500, "", "网络过慢，请稍候重试" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        server().on(kDivideDelete, Answer::envelope(QJsonValue::Undefined, c.status, QString::fromUtf8(c.msg)));
        open(sharedService(1),
            QJsonArray {
                member(61, "201", "王芳", "60"), member(62, "101", "李明", "30"), member(63, "9", "康宁", "10") });
        const int before = requestCount(kDivideDelete);
        screen->commitDeleteForRowAtIndexPath(screen->tableView(), { 0, 1 });
        // The row leaves the list at once, before the server has answered.
        EXPECT_EQ(screen->dataArray().size(), 2);
        ASSERT_TRUE(waitForRequests(kDivideDelete, before + 1));
        // The delete names the row's own id, 62, not the member_id 101.
        EXPECT_EQ(lastRequest(kDivideDelete).field("dividend_id"), "62");
        harness::waitForServerIdle(server());
        settle(50);
        ASSERT_EQ(screen->dataArray().size(), 3);
        // The row returns to its old place in the middle, not to the end of the list.
        EXPECT_EQ(screen->dataArray()[1]->realname, "李明");
        EXPECT_EQ(row(1)->nameL()->text(), "李明");
        EXPECT_TRUE(textHuds().contains(QString::fromUtf8(c.shows)));
        // The other pages hear nothing of a delete that failed.
        EXPECT_TRUE(posted.isEmpty());
        nav->popViewController(false);
        settle(600);
    }
}

TEST_F(DivideIntoTest, ADeleteTellsThePagesTheRemainingMembers)
{
    server().on(kDivideDelete, Answer::envelope(QJsonValue::Undefined));
    open(sharedService(1), QJsonArray { member(61, "201", "王芳", "60"), member(63, "9", "康宁", "10") });
    // A left swipe on the row, then its button.
    screen->tableView()->showDeleteButtonForRowAtIndexPath({ 0, 1 });
    settle(400);
    QAbstractButton* button = screen->tableView()->deleteButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), "删除");
    harness::tap(button);
    ASSERT_TRUE(harness::waitUntil([&] { return !posted.isEmpty(); }));
    EXPECT_EQ(lastRequest(kDivideDelete).field("dividend_id"), "63");
    EXPECT_EQ(posted[0].name, "k_Notyfication_Delete_Divide");
    // The notification carries the members left after the delete, not the one removed.
    EXPECT_EQ(names(posted[0].members), QStringList { "王芳" });
    EXPECT_EQ(screen->sumLabel()->text(), "您当前的比例分成为60.0%");

    screen->commitDeleteForRowAtIndexPath(screen->tableView(), { 0, 0 });
    ASSERT_TRUE(harness::waitUntil([&] { return posted.size() == 2; }));
    // Deleting the last member still posts, with an empty list, and the sum is hidden as there is
    // nothing to add up.
    EXPECT_TRUE(posted[1].members.isEmpty());
    EXPECT_FALSE(screen->sumLabel()->isVisible());
    // A delete counts as a change: leaving now asks first.
    screen->backToPopPage();
    ASSERT_EQ(platform::AlertView::visibleAlerts().size(), 1);
}

TEST_F(DivideIntoTest, ASaveWithoutMembersWaitsForItsAnswer)
{
    open(sharedService(1), QJsonArray {});
    RecordedRequest sent = saveAndWait();
    // The field must be present though empty, which comparing its text alone might not show.
    EXPECT_TRUE(sent.has("user_ids"));
    EXPECT_EQ(sent.field("user_ids"), "");
    EXPECT_EQ(sent.field("percents"), "");
    EXPECT_EQ(nav->topViewController(), screen.data());
    // Together with the 50 ms in saveAndWait this passes the second after which a saved screen
    // closes.
    settle(1100);
    EXPECT_NE(nav->topViewController(), screen.data());

    // A refused save stays, with the server's reason.
    server().on(kDivideEdit, Answer::envelope(QJsonValue::Undefined, 400, "比例之和须为100%"));
    open(sharedService(1), QJsonArray {});
    saveAndWait();
    // The same wait that closed the screen after a successful save, so a screen still on top was
    // kept by the refusal.
    settle(1100);
    EXPECT_EQ(nav->topViewController(), screen.data());
    EXPECT_TRUE(textHuds().contains(QStringLiteral("比例之和须为100%")));
}

TEST_F(DivideIntoTest, GoingBackAsksOnlyAfterAnEdit)
{
    open(sharedService(1), QJsonArray { member(61, "201", "王芳", "60") });
    screen->backToPopPage();
    settle(600);
    EXPECT_TRUE(platform::AlertView::visibleAlerts().isEmpty());
    EXPECT_NE(nav->topViewController(), screen.data());

    open(sharedService(1), QJsonArray { member(61, "201", "王芳", "60") });
    retype(0, QStringLiteral("50"));
    // Cancel comes first because the screen stays open after it; the second button leaves, and
    // nothing could be asked after that.
    for (const int button : { 0, 1 }) {
        screen->backToPopPage();
        // Exactly one alert, so the one cancelled in the first round must be gone by the second.
        ASSERT_EQ(platform::AlertView::visibleAlerts().size(), 1);
        platform::AlertView* alert = platform::AlertView::visibleAlerts()[0];
        EXPECT_EQ(alert->message(), "您已更改分成比例尚未保存，确定要返回？");
        EXPECT_EQ(alert->buttonTitleAtIndex(button), button == 0 ? "取消" : "确定");
        harness::tap(alert->buttonAtIndex(button));
        settle(600);
        // One check for both rounds: the screen stays on top after button 0 and is gone after
        // button 1.
        EXPECT_EQ(nav->topViewController() == screen.data(), button == 0);
    }
}

TEST_F(DivideIntoTest, TheKeyboardLiftsTheTable)
{
    open(sharedService(1), QJsonArray { member(61, "201", "王芳", "60") });
    const int top = screen->tableView()->y();
    // A keyboard 216 high at the bottom of a 375 by 667 screen, so its top edge is at 451.
    const QRectF keyboard(0, 667 - 216, 375, 216);
    Services::notifications().post(QString::fromLatin1(UIViewControllerDismissKeyboard::UIKeyboardWillShowNotification),
        {}, platform::KeyboardFrameChange { keyboard, keyboard, 0.25, 7 }.userInfo());
    settle(400);
    // The table rises by the keyboard's height less 100, so by 116 here.
    EXPECT_EQ(screen->tableView()->y(), top + 100 - 216);
    Services::notifications().post(
        QString::fromLatin1(UIViewControllerDismissKeyboard::UIKeyboardWillHideNotification));
    settle(400);
    EXPECT_EQ(screen->tableView()->y(), top);
}

TEST_F(DivideIntoTest, AnAddedPartnerJoinsTheListAndThePage)
{
    // Installs the makers through which a service page opens its editors, including the
    // profit-share screen that the row below leads to.
    MainUI::connectServiceEditors();
    // The makers stay installed for the rest of the executable unless put back, whatever happens here.
    const auto restore = qScopeGuard([] {
        // Runs on every way out of the test, including the early return of a failed ASSERT.
        for (const auto editor : { ServicePage::Editor::Price, ServicePage::Editor::PriceAndUnit,
                 ServicePage::Editor::Time, ServicePage::Editor::Description, ServicePage::Editor::Divide })
            ServicePage::setEditorMaker(editor, {});
    });
    server().on("/api/dividend/invite",
        Answer::envelope(QJsonObject { { "id", 70 }, { "doctor_service_id", 7001 }, { "member_id", "104" },
            { "realname", "张伟" }, { "mobile", "13800000004" }, { "percent", "0" }, { "type", 3 } }));
    // The list holds one member throughout, so a second row can only come from the invite's
    // answer, not from loading the list again.
    server().on(kDivideList, Answer::envelope(QJsonArray { member(61, "201", "王芳", "60") }));
    set(SessionKeys::personType, "doctor");
    auto* page = new VideoServerVC;
    auto record = sharedService(1);
    record->service_id = 4;
    page->setDocSevListModel(record);
    nav = showInNavigation(new harness::RecordingScreen);
    nav->pushViewController(page, false);
    settle(600);
    page->didSelectRowAtIndexPath(page->tableView(), page->indexOf(ServiceSettingsVC::Row::Divide));
    settle(600);
    // The page opened the screen itself, not open(), so the fixture's pointer is set here for the
    // checks that follow.
    screen = qobject_cast<DivideIntoViewController*>(nav->topViewController());
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitForRequests(kDivideList, 1));
    harness::waitForServerIdle(server());
    settle(50);

    screen->addPartner();
    settle(600);
    auto* partner = qobject_cast<AddPartnerViewController*>(nav->topViewController());
    ASSERT_TRUE(partner);
    partner->nameField()->setText(QStringLiteral("张伟"));
    harness::typeText(partner->mobileField(), QStringLiteral("13800000004"));
    partner->btnClick();
    // The partner is added from the invite's answer, while the partner screen may still be on top;
    // the wait below lets it close.
    ASSERT_TRUE(harness::waitUntil([&] { return screen->dataArray().size() == 2; }));
    EXPECT_EQ(screen->dataArray()[1]->realname, "张伟");
    settle(1100);
    EXPECT_EQ(nav->topViewController(), screen.data());
    screen->backToPopPage();
    settle(600);
    // Leaving goes straight through, without the question that follows an edit or a delete.
    EXPECT_EQ(nav->topViewController(), page);
    auto* divideCell = qobject_cast<VideoSevCell*>(
        page->tableView()->cellForRowAtIndexPath(page->indexOf(ServiceSettingsVC::Row::Divide)));
    ASSERT_TRUE(divideCell);
    // The page's row already reads as set, although no save was pressed on the profit-share
    // screen.
    EXPECT_EQ(divideCell->rightLabel()->text(), "已设置");
}

} // namespace
} // namespace servicestest
