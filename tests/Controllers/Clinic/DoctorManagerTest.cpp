/*
 * Opens the doctor page against the fake server, then taps its buttons or calls its methods and
 * checks the requests sent, the hints shown, the notifications posted and the screens opened.
 * Answers have to be registered before the action that needs them, and idle() has to follow it,
 * because the replies arrive through the event loop. SetUp gives the three lists a bound page
 * loads harmless defaults, and a test overrides just the ones it is about. The editors are
 * replaced by recording screens, so `opened` shows which editor was chosen and with what input.
 */
#include "MembershipFixture.h"

#include "Controllers/Clinic/DoctorManagerVC.h"
#include "Controllers/Services/ServiceViewController.h"
#include "Controllers/Utils/Screens/WebViewController.h"
#include "Network/quordoctorApi.h"

namespace membershiptest {
namespace {

// Each path serves both to register an answer and to look up the requests. SetUp answers the first
// three; a test that creates a service, repeats an invitation or withdraws one registers that
// answer itself.
constexpr auto kServiceList = "/api/doctor/service/list";
constexpr auto kInfo = "/api/doctor/info-for-id";
constexpr auto kDividends = "/api/doctor/service/dividends";
constexpr auto kCreate = "/api/doctor/service/create";
constexpr auto kRepeat = "/api/clinic/doctor/repeat-invite";
constexpr auto kWithdraw = "/api/clinic/doctor/delete-invite";

// Builds one entry of the service list. `online` decides whether the page files it under online()
// or offline(), `kind` decides which editor opens, and an `id` of 0 stands for a service that has
// to be created before it can be edited.
QJsonObject service(qint64 id, qint64 kind, int online, int offPublic = 0, const char* name = "服务")
{
    return QJsonObject { { "id", id }, { "service_id", kind }, { "service_name", QString::fromUtf8(name) },
        { "online", online }, { "off_public", offPublic }, { "publish", 15 }, { "price", 30 }, { "unit", "次" } };
}

// The id 101 and invite_id 9005 equal those of the model built in open(), so the info answer does
// not turn the page into one about another doctor.
QJsonObject doctorJson(qint64 publish)
{
    return QJsonObject { { "id", 101 }, { "realname", "李明" }, { "publish", publish }, { "invite_id", 9005 },
        { "title", "主治医师" }, { "hospital", "协和医院" } };
}

class DoctorManagerTest : public MembershipTest {
protected:
    // The base SetUp goes first: it stores the token and clinic id that the expected requests
    // carry and creates the navigation stack that open() pushes onto.
    void SetUp() override
    {
        MembershipTest::SetUp();
        // The makers are static and capture `this`, so they outlast a single test unless TearDown
        // takes them out again. Each call notes the input and returns a fresh recording screen in
        // place of the real editor.
        for (const ServiceKind::Page page : kPages)
            ServiceViewController::setScreenMaker(
                page, [this, page](const ServiceViewController::PageInput& input) -> platform::ViewController* {
                    opened.push_back({ page, input });
                    return new harness::RecordingScreen;
                });
        server().on(kInfo, Answer::envelope(doctorJson(15)));
        server().on(kDividends, Answer::envelope(QJsonObject { { "dividends", 0 } }));
        server().on(kServiceList, Answer::envelope(QJsonArray {}));
    }
    void TearDown() override
    {
        // An empty maker replaces the lambda for every page set in SetUp; otherwise a later launch
        // would write into the `opened` list of a destroyed fixture.
        for (const ServiceKind::Page page : kPages)
            ServiceViewController::setScreenMaker(page, {});
        MembershipTest::TearDown();
    }
    static constexpr ServiceKind::Page kPages[] = { ServiceKind::Page::Custom, ServiceKind::Page::Video,
        ServiceKind::Page::Referral, ServiceKind::Page::OrderDiagnose };

    // `state` is the membership state and goes to the constructor, while `publish` is the doctor's
    // audit state and goes into the model. The default of 15 agrees with the info answer from
    // SetUp. On return the page is on the stack and its first answers have been handled, so cells
    // can be read at once.
    DoctorManagerVC* open(qint64 state, qint64 publish = 15)
    {
        auto doctor = std::make_shared<DoctorInfoModel>();
        doctor->id = 101;
        doctor->realname = QStringLiteral("李明");
        doctor->invite_id = 9005;
        doctor->publish = publish;
        auto clinic = std::make_shared<ClinicModel>();
        clinic->id = 301;
        page = push(new DoctorManagerVC(state, doctor, clinic));
        idle();
        return page;
    }
    platform::TableViewCell* cell(int section, int row)
    {
        return page->baseTable()->cellForRowAtIndexPath({ section, row });
    }
    QString rowText(int section, int row) { return cell(section, row)->textLabel()->text(); }
    QString detailText(int section, int row) { return cell(section, row)->detailTextLabel()->text(); }
    QString shareState()
    {
        auto* label = cell(3, 1)->findChild<QLabel*>(QStringLiteral("shareState"));
        return label ? label->text() : QStringLiteral("<none>");
    }

    struct Opened {
        ServiceKind::Page page;
        ServiceViewController::PageInput input;
    };
    // Launches in the order they happened; the list grows through the whole test, so later
    // launches are checked by index.
    QList<Opened> opened;
    // The navigation stack owns the page. QPointer turns null if the page is destroyed after being
    // popped, where a raw pointer would dangle.
    QPointer<DoctorManagerVC> page;
};

TEST_F(DoctorManagerTest, TheMembershipStateDecidesWhatThePageShows)
{
    struct Case {
        qint64 state;
        const char* message; // null: the table
        bool reinvite;
        const char* shot;
    };
    // States 0 and 10 replace the table with a message and the withdraw band, and 10 alone adds
    // the button to invite again. State 5 is treated like the bound state 20.
    const Case cases[] = {
        { 0, "正在邀请中...", false, "doctor_page_invited" },
        { 10, "对方已拒绝您的邀请", true, "doctor_page_refused" },
        { 20, nullptr, false, nullptr },
        { 5, nullptr, false, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // The log is emptied before the page opens, so `paths` holds the requests of this case
        // alone.
        server().clearLog();
        open(c.state);
        EXPECT_EQ(page->stateLab()->isVisible(), c.message != nullptr);
        EXPECT_EQ(page->cancelBand()->isVisible(), c.message != nullptr);
        EXPECT_EQ(page->previewBtn()->isVisible(), c.reinvite);
        EXPECT_EQ(page->baseTable()->isVisible(), c.message == nullptr);
        QStringList paths;
        for (const RecordedRequest& r : server().log())
            paths << r.path;
        if (c.message) {
            EXPECT_EQ(page->stateLab()->text(), QString::fromUtf8(c.message));
            EXPECT_EQ(page->cancelBand()->title(), "取消邀请");
            EXPECT_TRUE(paths.isEmpty());
            shot(QString::fromLatin1(c.shot));
        } else {
            // Sent in this order; the connections may deliver them in another.
            paths.sort();
            // Sorting puts "info-for-id" before "service/dividends" and that before
            // "service/list". Comparing the whole list also shows that each is requested exactly
            // once.
            EXPECT_EQ(paths, (QStringList { kInfo, kDividends, kServiceList }));
            EXPECT_EQ(fieldsOf(requests(kServiceList).last()),
                (QStringList { "access_token=tok-7", "doctor_id=101", "clinic_id=301" }));
            EXPECT_EQ(fieldsOf(requests(kInfo).last()), (QStringList { "access_token=tok-7", "id=101" }));
            // Reading the dividend flag sends action=1; switching it uses the same path with a
            // `dividends` field instead.
            EXPECT_EQ(fieldsOf(requests(kDividends).last()),
                (QStringList { "access_token=tok-7", "clinic_id=301", "doctor_id=101", "action=1" }));
        }
        // Back to the root screen, so that the next case does not stack its page on this one.
        nav->popToRootViewController(false);
        settle(400);
    }
}

TEST_F(DoctorManagerTest, ARefusedDoctorIsInvitedAgainOrTheInvitationWithdrawn)
{
    server().on(kRepeat, Answer::envelope(QJsonValue::Undefined));
    open(10);
    harness::tap(page->previewBtn());
    idle();
    EXPECT_EQ(fieldsOf(requests(kRepeat).last()), (QStringList { "access_token=tok-7", "invite_id=9005" }));
    EXPECT_TRUE(huds().contains("邀请成功"));
    EXPECT_EQ(posted, QStringList { "k_Notyfication_Repeate_Invite_Doctor" });
    // Brackets the delayed close: the page is still on top after 900 ms and has gone 200 ms later.
    settle(900);
    EXPECT_EQ(nav->topViewController(), page.data());
    settle(200);
    EXPECT_NE(nav->topViewController(), page.data());
    settle(2000);

    // `posted` collects over the whole test, and the exact comparison at the end would otherwise
    // still see the repeat-invite notification.
    posted.clear();
    server().on(kWithdraw, Answer::envelope(QJsonValue::Undefined, 400, "邀请不存在或已处理"));
    open(0);
    harness::tap(page->cancelBand());
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->message(), "确认取消邀请吗");
    EXPECT_EQ(alert()->tag(), 10);
    // Button 0 backs out of the question and must send nothing; button 1 confirms it.
    answerAlert(0);
    idle();
    EXPECT_TRUE(requests(kWithdraw).isEmpty());
    harness::tap(page->cancelBand());
    answerAlert(1);
    idle();
    // A refused withdrawal shows the server's own message and posts nothing. The page stays
    // usable, and the same band is tapped again below.
    EXPECT_TRUE(huds().contains("邀请不存在或已处理"));
    EXPECT_TRUE(posted.isEmpty());
    settle(2000);
    server().on(kWithdraw, Answer::envelope(QJsonValue::Undefined));
    harness::tap(page->cancelBand());
    answerAlert(1);
    idle();
    EXPECT_EQ(fieldsOf(requests(kWithdraw).last()), (QStringList { "access_token=tok-7", "invite_id=9005" }));
    EXPECT_TRUE(huds().contains("已取消邀请"));
    EXPECT_EQ(posted, QStringList { "k_Notyfication_Delete_Invite_Doctor" });
}

TEST_F(DoctorManagerTest, ABoundDoctorsSectionsShareRowAndDividendSwitch)
{
    // Both entries are offline, which leaves the online section empty.
    server().on(kServiceList,
        Answer::envelope(QJsonArray { service(7002, 3, 0, 0, "视频问诊"), service(0, 0, 0, 0, "添加新的自定义服务") }));
    open(20);
    EXPECT_TRUE(page->online().isEmpty());
    ASSERT_EQ(page->offline().size(), 2);
    // An empty section gives up its header completely, with height 0 and no view, while the filled
    // offline section keeps its 40.
    EXPECT_EQ(page->heightForHeaderInSection(page->baseTable(), 1), 0);
    EXPECT_EQ(page->viewForHeaderInSection(page->baseTable(), 1), nullptr);
    EXPECT_EQ(page->heightForHeaderInSection(page->baseTable(), 2), 40);
    // rowText() and detailText() dereference the cell without a check, so the rows are required to
    // exist first.
    ASSERT_TRUE(cell(3, 0) && cell(4, 1));
    EXPECT_EQ(rowText(3, 0), "预览医生详情");
    EXPECT_EQ(rowText(4, 1), "取消绑定");
    EXPECT_EQ(detailText(4, 0), "否");
    shot(QStringLiteral("doctor_page_bound"));

    // The flag read false: a tap turns it on, and the next turns it off.
    server().on(kDividends, Answer::envelope(QJsonObject { { "dividends", 1 } }));
    page->didSelectRowAtIndexPath(page->baseTable(), { 4, 0 });
    idle();
    EXPECT_EQ(requests(kDividends).last().field("dividends"), "1");
    // Without this check a switch could pass for a read, since both go to the same path.
    EXPECT_FALSE(requests(kDividends).last().has("action"));
    EXPECT_EQ(detailText(4, 0), "是");
    server().on(kDividends, Answer::envelope(QJsonValue::Undefined, 500, "busy"));
    page->didSelectRowAtIndexPath(page->baseTable(), { 4, 0 });
    idle();
    // The request asks for 0 because the row stands at yes. The server fails, so the row has to
    // keep the last confirmed value and not the one asked for.
    EXPECT_EQ(requests(kDividends).last().field("dividends"), "0");
    EXPECT_EQ(detailText(4, 0), "是");

    // The share row follows the doctor's audit state.
    for (const qint64 publish : { 0, 5, 10, 18, 15, 20 }) {
        SCOPED_TRACE(publish);
        // The model is changed behind the page's back, and the table has to be reloaded before the
        // share row reads the new value.
        page->docInfoModel()->publish = publish;
        page->baseTable()->reloadData();
        const bool shareable = publish == 15 || publish == 20;
        EXPECT_EQ(shareState(), shareable ? "" : "审核通过前无法分享");
        page->shareClick();
        settle(50);
        // A sheet that was never created and one that is closed both count as not open.
        EXPECT_EQ(bool(page->sheet() && page->sheet()->isOpen()), shareable);
        if (!shareable) {
            EXPECT_TRUE(huds().contains("医生信息未审核通过，无法分享"));
        }
        // A sheet left open from 15 would make the check for 20 pass by itself.
        if (page->sheet())
            page->sheet()->dissmiss();
        settle(2000);
    }
}

TEST_F(DoctorManagerTest, ServicesOpenInTheirEditorsAfterCreatingWhatIsNotOpenYet)
{
    // Gives one online entry and two offline ones in list order: offline()[0] is the referral
    // without an id, offline()[1] is 7003.
    server().on(kServiceList,
        Answer::envelope(QJsonArray {
            service(7001, 4, 1, 0, "图文咨询"), service(0, 5, 0, 1, "转诊"), service(7003, 0, 0, 0, "家庭医生签约") }));
    server().on(kCreate, Answer::envelope(QJsonValue::Undefined, 400, "服务不存在"));
    open(20);
    ASSERT_EQ(page->online().size(), 1);
    ASSERT_EQ(page->offline().size(), 2);

    // With id 0 the tap first asks the server to create service kind 5. The refusal has to stop
    // there: its message is shown and no editor opens.
    page->pushServerEditor(page->offline()[0]);
    idle();
    EXPECT_EQ(fieldsOf(requests(kCreate).last()),
        (QStringList { "access_token=tok-7", "doctor_id=101", "clinic_id=301", "service_id=5" }));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(huds().contains("服务不存在"));

    server().on(kCreate, Answer::envelope(service(7010, 5, 0, 0, "转诊")));
    // Counted before the tap, because a successful creation also reloads the list. The served list
    // does not change, so the indexes into offline() still hold afterwards.
    const qsizetype lists = requests(kServiceList).size();
    page->pushServerEditor(page->offline()[0]);
    idle();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].page, ServiceKind::Page::Referral);
    // The editor gets the id from the create answer, 7010, and not the 0 of the list entry.
    EXPECT_EQ(opened[0].input.service->id, 7010);
    EXPECT_FALSE(opened[0].input.onOffBlock);
    EXPECT_GT(requests(kServiceList).size(), lists);
    nav->popViewController(false);
    settle(400);

    // These two already have ids. Kind 4 opens the video page and kind 0 the custom page, and the
    // custom page is the one given an onOffBlock, unlike the referral above.
    page->pushServerEditor(page->online()[0]);
    page->pushServerEditor(page->offline()[1]);
    settle(400);
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[1].page, ServiceKind::Page::Video);
    EXPECT_EQ(opened[1].input.docInfo->id, 101);
    EXPECT_EQ(opened[1].input.clinicModel->id, 301);
    EXPECT_EQ(opened[2].page, ServiceKind::Page::Custom);
    EXPECT_TRUE(opened[2].input.onOffBlock);
}

TEST_F(DoctorManagerTest, PreviewShareAndUnbindingAddresses)
{
    open(20);
    const QString page101 = quordoctorApi::getServerApi(QStringLiteral("/preview/doctor/101"));
    // At first the preview address names clinic 301 and the share address names no clinic. Once
    // K_PreView_ClincID holds 302, both end in "?clinic_id=302".
    EXPECT_EQ(page->previewUrl(), page101 + "?clinic_id=301");
    EXPECT_EQ(page->shareUrl(), page101);
    set("K_PreView_ClincID", "302");
    EXPECT_EQ(page->previewUrl(), page101 + "?clinic_id=302");
    EXPECT_EQ(page->shareUrl(), page101 + "?clinic_id=302");

    page->previewAction();
    settle(600);
    auto* web = qobject_cast<WebViewController*>(nav->topViewController());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->webTitle(), "预览");
    EXPECT_EQ(web->webUrlString(), page101 + "?clinic_id=302");
    nav->popViewController(false);
    settle(400);

    // Unbinding goes through a web view laid over the page below the top 64 pixels, and no alert
    // is raised.
    page->cancelBtnAction();
    ASSERT_TRUE(page->unbindingView());
    EXPECT_EQ(page->unbindingView()->geometry(), QRect(0, 64, window->width(), window->height() - 64));
    // The path has the clinic id before the doctor id. It still uses the page's own clinic 301,
    // although 302 is stored for previews.
    EXPECT_EQ(
        page->unbindingUrl(), quordoctorApi::getServerApi(QStringLiteral("/preview/show/doctor-cancel/301/101/")));
    EXPECT_TRUE(platform::AlertView::visibleAlerts().isEmpty());
}

TEST_F(DoctorManagerTest, OnlyThisDoctorsSavedRecordChangesThePage)
{
    open(20);
    // The parameter type converts each record to BaseInfoPtr, so the QVariant always holds the
    // base pointer and never a pointer to the derived model.
    const auto post = [](const BaseInfoPtr& record) {
        Services::notifications().post(QStringLiteral("changedClinicInfo"), QVariant::fromValue(record));
    };
    auto clinic = std::make_shared<ClinicModel>();
    // The clinic shares the number 101 with the doctor, so comparing ids alone is not enough: the
    // kind of record has to match too.
    clinic->id = 101;
    post(clinic);
    auto other = std::make_shared<DoctorInfoModel>();
    other->id = 102;
    other->realname = QStringLiteral("别人");
    post(other);
    EXPECT_EQ(page->docInfoModel()->realname, "李明");
    // A copy of the record that was ignored, now with id 101, shows that the id made the
    // difference.
    auto same = std::make_shared<DoctorInfoModel>(*other);
    same->id = 101;
    same->realname = QStringLiteral("李明明");
    post(same);
    EXPECT_EQ(page->docInfoModel()->realname, "李明明");

    // An audit submission reloads the three lists.
    const qsizetype before = requests(kInfo).size();
    Services::notifications().post(QStringLiteral("changeDocInfo"));
    idle();
    EXPECT_GT(requests(kInfo).size(), before);
}

} // namespace
} // namespace membershiptest
