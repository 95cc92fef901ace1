/*
 * Checks the clinic management page: what its rows show, what they open, which changes the audit
 * state blocks, and how the record is saved, reloaded and submitted. Most tests use open, which
 * gives a fresh page its own copy of the fixture's record, and then select rows or post the
 * notifications that other screens would send. Results are read from the page's record, the screen
 * on top, the messages shown and the fake server's log. The last test reaches the page through the
 * clinic tab instead.
 */
#include "ClinicFixture.h"
#include "ClinicTabFixture.h"

#include "App/MainUI.h"
#include "Controllers/Audit/ReviewDetailsViC.h"
#include "Controllers/Clinic/ChangeName_telViewController.h"
#include "Controllers/Clinic/ClinicIdentityViewController.h"
#include "Controllers/Clinic/ClinicIntroViewController.h"
#include "Controllers/Clinic/ClinicPreviewViewController.h"
#include "Controllers/Clinic/ClinicTypeVC.h"
#include "Controllers/Clinic/TreatItemViewController.h"
#include "Controllers/Map/QRVCustomAnnotationView.h"
#include "Controllers/Map/QRVMapViewController.h"
#include "Controllers/Profile/HeadPortraitController.h"
#include "Controllers/Utils/Cells/ClinicPreViewTableViewCell.h"
#include "Controllers/Utils/Dialogs/CustomActionSheet.h"
#include "Controllers/Utils/Dialogs/PageShare.h"
#include "Controllers/Utils/Screens/WebViewController.h"
#include "Network/quordoctorApi.h"
#include "Platform/ui/AlertView.h"
#include "support/fakes/WeChatKitFake.h"

namespace clinictest {
namespace {

using IP = platform::IndexPath;
using Page = ClinicPreviewViewController;

constexpr auto kEdit = "/api/clinic/edit";
constexpr auto kInfo = "/api/clinic/info";

class ClinicPreviewTest : public ClinicEditorsTest {
protected:
    // The change is applied to a copy, so one case cannot leak into the next. It runs after
    // admin_count is set to 2 and can override that. Record and doctors are handed over before the
    // push, so the page has them when it first appears.
    Page* open(const std::function<void(ClinicModel&)>& change = {}, const QList<DoctorInfoModel>& doctors = {})
    {
        ClinicModel record = clinic;
        record.admin_count = 2;
        if (change)
            change(record);
        auto* page = new Page;
        page->setClinicModel(std::make_shared<ClinicModel>(record));
        page->setDocArray(doctors);
        return push(page);
    }
    platform::ViewController* top() const { return nav->topViewController(); }
    // Calls the table's selection handler directly, so the row doesn't need to be scrolled into
    // view.
    void tap(Page* page, int section, int row)
    {
        page->didSelectRowAtIndexPath(page->tableView(), IP { section, row });
        harness::processEvents();
    }
    void back()
    {
        nav->popViewController(false);
        harness::processEvents();
    }
    // Shown again after a screen pushed over it was closed.
    void reappear()
    {
        push(new BaseViewController);
        back();
    }
    static void post(const char* name, const QVariant& object = {}, const QVariantMap& userInfo = {})
    {
        Services::notifications().post(QString::fromLatin1(name), object, userInfo);
        harness::processEvents();
    }
    QString uploaded() { return server().baseUrl() + QStringLiteral("/uploads/avatar/9.jpg"); }
    // The type says whose picture was uploaded. Several screens use the same notification, and
    // this page acts only on "clinic".
    QVariantMap avatarInfo(const char* type) { return { { "imageUrl", uploaded() }, { "type", type } }; }
    qsizetype requestsTo(const char* path) { return server().requestsTo(QString::fromLatin1(path)).size(); }
    // State 20 counts as bound in the share text; 0 and 10 do not.
    static DoctorInfoModel doctor(const char* name, qint64 state)
    {
        DoctorInfoModel d;
        d.realname = QString::fromUtf8(name);
        d.state = state;
        return d;
    }
    bool bottomMessageShows(const char* text) { return harness::findByText(window, QString::fromUtf8(text)); }
};

TEST_F(ClinicPreviewTest, RowsShowTheRecord)
{
    // A case without a change shows the fixture's own value. Numeric fields with a value outside
    // the known ones give an empty text and no fallback: type 0 or 3, and certification 2.
    struct Case {
        const char* name;
        std::function<void(ClinicModel&)> change;
        int row;
        const char* value;
    };
    const Case cases[] = {
        { "clinic", [](ClinicModel& c) { c.type = 1; }, 0, "诊所" },
        { "hospital", [](ClinicModel& c) { c.type = 2; }, 0, "医院" },
        { "type 0", [](ClinicModel& c) { c.type = 0; }, 0, "" },
        { "type 3", [](ClinicModel& c) { c.type = 3; }, 0, "" },
        { "name", {}, 1, "朝阳社区诊所" },
        { "items", [](ClinicModel& c) { c.project = QStringLiteral("全科"); }, 2, "已设置" },
        { "no items", [](ClinicModel& c) { c.project = QString(); }, 2, "未设置" },
        { "certified", [](ClinicModel& c) { c.idcardverified = 1; }, 3, "已设置" },
        { "not certified", [](ClinicModel& c) { c.idcardverified = 0; }, 3, "未设置" },
        { "certification 2", [](ClinicModel& c) { c.idcardverified = 2; }, 3, "" },
        { "managers", [](ClinicModel& c) { c.admin_count = 3; }, 4, "3" },
        { "phone", {}, 5, "010-65001234" },
        { "no phone", [](ClinicModel& c) { c.phone.clear(); }, 5, "未设置" },
        { "introduction", [](ClinicModel& c) { c.descriptions = QStringLiteral("全科"); }, 6, "已设置" },
        { "no introduction", [](ClinicModel& c) { c.descriptions.clear(); }, 6, "未设置" },
        { "address", [](ClinicModel& c) { c.address = QStringLiteral("朝阳北路101号"); }, 7, "朝阳北路101号" },
        { "no address", [](ClinicModel& c) { c.address.clear(); }, 7, "未设置" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Page* page = open(c.change);
        auto* cell
            = qobject_cast<ClinicPreViewTableViewCell*>(page->tableView()->cellForRowAtIndexPath(IP { 0, c.row }));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->stateLab()->text(), QString::fromUtf8(c.value));
        // Closes the page so that the next case opens over the root again.
        back();
    }

    Page* page = open();
    EXPECT_TRUE(harness::findByText(window, QStringLiteral("诊所管理")));
    EXPECT_EQ(page->rowTitle(IP { 0, 4 }), "云诊所管理员");
    // The name row has no arrow and opens nothing.
    EXPECT_EQ(page->tableView()->cellForRowAtIndexPath(IP { 0, 1 })->accessoryType(),
        platform::TableViewCell::AccessoryType::None);
    EXPECT_EQ(page->tableView()->cellForRowAtIndexPath(IP { 0, 0 })->accessoryType(),
        platform::TableViewCell::AccessoryType::DisclosureIndicator);
    tap(page, 0, 1);
    // The page still being on top, with no HUD, shows that the tap was ignored rather than refused
    // with a message.
    EXPECT_EQ(top(), page);
    EXPECT_TRUE(huds().isEmpty());
}

TEST_F(ClinicPreviewTest, AuditRowAndTheStateHandedToTheSubmission)
{
    const QColor orange(255, 127, 0);
    const QColor red(255, 59, 48);
    // Text and colour belong to the audit row, flag is what the submission screen receives, and
    // shareRow is the hint on the share row, empty where sharing is allowed, at 15 and 20. The
    // flag repeats publish for the known states; the unlisted 7 gives an empty text and the flag
    // 20.
    const struct {
        qint64 publish;
        const char* text;
        QColor colour;
        qint64 flag;
        const char* shareRow;
    } cases[] = {
        { 0, "尚未提交审核", red, 0, "审核通过前无法分享" },
        { 5, "审核中", orange, 5, "审核通过前无法分享" },
        { 10, "审核不通过", red, 10, "审核通过前无法分享" },
        { 15, "审核通过", QColor(34, 173, 56), 15, "" },
        { 18, "申请修改资料", orange, 18, "审核通过前无法分享" },
        { 20, "申请修改资料审核中", orange, 20, "" },
        { 7, "", QColor(), 20, "审核通过前无法分享" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.publish);
        Page* page = open([&](ClinicModel& r) { r.publish = c.publish; });
        auto* audit = qobject_cast<ClinicPreViewTableViewCell*>(page->tableView()->cellForRowAtIndexPath(IP { 2, 0 }));
        ASSERT_TRUE(audit);
        EXPECT_EQ(audit->titleL()->text(), "提交审核");
        EXPECT_EQ(audit->stateLab()->text(), QString::fromUtf8(c.text));
        // The default QColor is invalid and marks a case whose colour isn't checked.
        if (c.colour.isValid()) {
            EXPECT_EQ(audit->stateLab()->palette().color(QPalette::WindowText), c.colour);
        }
        EXPECT_EQ(page->rowValue(IP { 1, 1 }), QString::fromUtf8(c.shareRow));
        if (c.publish == 0 || c.publish == 15) {
            settle(1000);
            harness::screenshot(window, QStringLiteral("clinic_page_%1").arg(c.publish));
        }
        tap(page, 2, 0);
        auto* review = qobject_cast<ReviewDetailsViC*>(top());
        ASSERT_TRUE(review);
        EXPECT_EQ(review->isFlags(), "changeClinic");
        EXPECT_EQ(review->flag(), c.flag);
        // The first call closes the submission screen, the second the page itself.
        back();
        back();
    }
}

// The phone row and the avatar are refused while the record is under review or approved; sharing
// only once it was approved.
TEST_F(ClinicPreviewTest, AuditLocks)
{
    // Opens means that a new screen is pushed; the other two leave the page on top and differ in
    // where the message appears: as text in the window, or in a HUD.
    enum Outcome { Opens, BottomMessage, PageHud };
    // Phone and avatar are locked separately: at 20 the phone is refused but the avatar still
    // opens. Sharing follows its own rule: 18 allows both edits but no sharing, while 15 blocks
    // both edits and allows it.
    const struct {
        qint64 publish;
        Outcome phone;
        Outcome avatar;
        const char* text;
        bool shares;
    } cases[] = {
        { 15, BottomMessage, BottomMessage, Page::kApprovedText, true },
        { 5, PageHud, PageHud, "您的资料正在审核中，当前无法修改", false },
        { 20, PageHud, Opens, "申请修改资料审核中，当前无法修改", true },
        { 18, Opens, Opens, "", false },
        { 0, Opens, Opens, "", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.publish);
        Page* page = open([&](ClinicModel& r) { r.publish = c.publish; });
        // On Opens this also closes the pushed screen, so the page is on top for the next step.
        // Anything that inspects the pushed screen must therefore run before it.
        const auto check = [&](Outcome outcome, const char* what) {
            SCOPED_TRACE(what);
            if (outcome == Opens) {
                EXPECT_NE(top(), page);
                back();
                return;
            }
            EXPECT_EQ(top(), page);
            if (outcome == BottomMessage) {
                EXPECT_TRUE(bottomMessageShows(c.text));
            } else {
                EXPECT_TRUE(hudShows(QString::fromUtf8(c.text)));
                if (c.publish == 5) {
                    settle(300);
                    harness::screenshot(window, QStringLiteral("clinic_page_lock_message"));
                }
            }
            // Phone and avatar can be refused with the same text. The pause lets the first message
            // disappear, so that it can't pass for the second.
            settle(4000);
        };
        tap(page, 0, 5);
        if (c.phone == Opens) {
            EXPECT_TRUE(qobject_cast<ChangeName_telViewController*>(top()));
        }
        check(c.phone, "phone");
        // The avatar is tapped as a person would.
        QWidget* avatar = nullptr;
        // The avatar has no accessor here, so it is found among the page's children by its
        // accessible name.
        for (QWidget* w : page->findChildren<QWidget*>())
            if (w->accessibleName() == QStringLiteral("诊所头像"))
                avatar = w;
        ASSERT_TRUE(avatar);
        harness::tap(avatar);
        harness::processEvents();
        if (c.avatar == Opens) {
            auto* portrait = qobject_cast<HeadPortraitController*>(top());
            ASSERT_TRUE(portrait);
            EXPECT_EQ(portrait->type(), "clinic");
        }
        check(c.avatar, "avatar");

        page->shareClick();
        harness::processEvents();
        if (c.shares) {
            // The sheet is closed again before the page is popped, so it doesn't lie over the next
            // case.
            ASSERT_TRUE(page->shareSheet() && page->shareSheet()->isOpen());
            page->shareSheet()->dissmiss();
        } else {
            // The refusal comes before a sheet is created, so the pointer is still null.
            EXPECT_FALSE(page->shareSheet());
            EXPECT_TRUE(hudShows("当前诊所未审核通过，无法分享"));
        }
        settle(2000);
        back();
    }
}

TEST_F(ClinicPreviewTest, RowsOpenTheirEditors)
{
    Page* page = open([](ClinicModel& c) { c.adminverified = 15; });
    tap(page, 0, 0);
    EXPECT_TRUE(qobject_cast<ClinicTypeVC*>(top()));
    back();
    tap(page, 0, 2);
    ASSERT_TRUE(qobject_cast<TreatItemViewController*>(top()));
    EXPECT_TRUE(top()->hidesBottomBarWhenPushed());
    back();
    tap(page, 0, 3);
    EXPECT_TRUE(qobject_cast<ClinicIdentityViewController*>(top()));
    back();
    tap(page, 0, 5);
    auto* phone = qobject_cast<ChangeName_telViewController*>(top());
    ASSERT_TRUE(phone);
    EXPECT_EQ(phone->title(), "修改客服电话");
    EXPECT_EQ(phone->textField()->text(), "010-65001234");
    // The editor gets the record's id as well as the phone number, since saving needs to name the
    // clinic.
    EXPECT_EQ(phone->clinicModel().id, 301);
    back();
    tap(page, 0, 6);
    EXPECT_TRUE(qobject_cast<ClinicIntroViewController*>(top()));
    back();
    tap(page, 0, 7);
    EXPECT_TRUE(qobject_cast<QRVMapViewController*>(top()));
    back();

    // The managers row opens what its maker makes, with the page's record; without one, nothing.
    tap(page, 0, 4);
    // Relies on no maker being installed at this point; the row then does nothing.
    EXPECT_EQ(top(), page);
    std::shared_ptr<ClinicModel> handed;
    Page::setManagersPageMaker([&](std::shared_ptr<ClinicModel> record) {
        handed = record;
        return new BaseViewController;
    });
    tap(page, 0, 4);
    // The maker is static and outlives this test, and its lambda refers to the local handed. It is
    // cleared right after use, before any check, so a later test can't call it.
    Page::setManagersPageMaker({});
    EXPECT_NE(top(), page);
    // Compares the pointers: the managers page shares the page's record and doesn't get a copy.
    EXPECT_EQ(handed, page->clinicModel());
}

TEST_F(ClinicPreviewTest, TheUploadedAvatarIsSavedWithTheWholeRecordOnce)
{
    server().on(kEdit, Answer::envelope(QJsonObject { { "id", 301 } }));
    Page* page = open([](ClinicModel& c) { c.project = QString(); });
    // If the page registered its observer again at each appearance, the single notification below
    // would cause several saves.
    for (int i = 0; i < 3; ++i)
        reappear();
    for (const char* other : { "doctor", "manager", "manager-doctor" })
        post("changeAvatar", {}, avatarInfo(other));
    // Waiting for an idle server gives a wrongly sent save time to be logged before the zero is
    // checked.
    ASSERT_TRUE(waitForServerIdle());
    EXPECT_EQ(requestsTo(kEdit), 0);
    EXPECT_TRUE(page->clinicModel()->avatar.isEmpty());

    post("changeAvatar", {}, avatarInfo("clinic"));
    ASSERT_TRUE(waitForRequestTo(kEdit));
    ASSERT_TRUE(waitForServerIdle());
    // The second wait matters: waitForRequestTo is content with one request or more, and a
    // duplicate might arrive just after it.
    ASSERT_EQ(requestsTo(kEdit), 1);
    const standin::RecordedRequest saved = lastRequestTo(kEdit);
    // The save carries the whole record, not just the new picture, and the order of the fields is
    // checked too. A null project is still sent, as an empty field.
    EXPECT_EQ(saved.keys(),
        (QStringList { "access_token", "avatar", "name", "phone", "descriptions", "physical", "country", "province",
            "city", "latitude", "longitude", "district", "address", "enabled", "project", "publish", "clinic_id",
            "ver" }));
    EXPECT_EQ(saved.field("access_token"), "tok-9");
    EXPECT_EQ(saved.field("avatar"), uploaded());
    EXPECT_EQ(saved.field("project"), "");
    // Still the fixture's 10: saving a picture doesn't move the record to another audit state.
    EXPECT_EQ(saved.field("publish"), "10");
    EXPECT_EQ(saved.field("clinic_id"), "301");
    EXPECT_EQ(page->clinicModel()->avatar, uploaded());
    EXPECT_EQ(requestsTo(kInfo), 0) << "a kept avatar needs no reload";
    EXPECT_TRUE(huds().filter(QStringLiteral("网络过慢")).isEmpty());
}

TEST_F(ClinicPreviewTest, ARefusedAvatarSaveSaysSoAndShowsWhatTheServerHolds)
{
    server().on(kEdit, Answer::envelope(QJsonValue(), 400, QStringLiteral("参数错误")));
    // The server's record has an empty avatar, which is what the page must show after the refusal.
    QJsonObject held = clinic.toJson();
    held.insert("avatar", "");
    server().on(kInfo, Answer::envelope(held));
    Page* page = open();
    post("changeAvatar", {}, avatarInfo("clinic"));
    EXPECT_TRUE(hudShows("网络过慢，请稍候重试"));
    ASSERT_TRUE(waitForRequestTo(kInfo));
    EXPECT_EQ(lastRequestTo(kInfo).field("clinic_id"), "301");
    // The request is logged before its answer has been applied, so the record is polled rather
    // than read once.
    EXPECT_TRUE(harness::waitUntil([&] {
        settle(20);
        return page->clinicModel()->avatar.isEmpty();
    }));
}

TEST_F(ClinicPreviewTest, NotificationsReloadOrChangeTheRecord)
{
    QJsonObject reloaded = clinic.toJson();
    // The page opens with 2 managers, so a 4 in the managers row can only come from the reloaded
    // record.
    reloaded.insert("admin_count", 4);
    server().on(kInfo, Answer::envelope(reloaded));
    Page* page = open();
    reappear();
    // The log is never cleared in this loop, so the expected total grows by one per name, from 1
    // to 4.
    int expected = 0;
    for (const char* name :
        { "identity", "k_Notyfication_Invite_Manager", "K_Notyfication_delete_Manager", "changeClinicType" }) {
        SCOPED_TRACE(name);
        post(name);
        ++expected;
        ASSERT_TRUE(waitForRequestTo(kInfo, expected));
        ASSERT_TRUE(waitForServerIdle());
        EXPECT_EQ(requestsTo(kInfo), expected) << "one reload per notification";
        const standin::RecordedRequest r = lastRequestTo(kInfo);
        EXPECT_EQ(r.field("access_token"), "tok-9");
        EXPECT_EQ(r.field("clinic_id"), "301");
    }
    EXPECT_TRUE(harness::waitUntil([&] { return page->rowValue(IP { 0, 4 }) == "4"; }));

    // The audit submission's answer gives the new state.
    post("changeClinic", QJsonObject { { "status", 200 }, { "data", QJsonObject { { "publish", "5" } } } });
    EXPECT_EQ(page->clinicModel()->publish, 5);
    EXPECT_EQ(page->rowValue(IP { 2, 0 }), "审核中");

    // A doctor's record under the same name is not the clinic's; a clinic record replaces the page's.
    auto doctorRecord = std::make_shared<DoctorInfoModel>();
    // Both kinds of record travel as BaseInfoPtr under one name, so the page has to look at the
    // actual type. Taking this one would change the id from 301 to 9.
    doctorRecord->id = 9;
    post("changedClinicInfo", QVariant::fromValue(BaseInfoPtr(doctorRecord)));
    EXPECT_EQ(page->clinicModel()->id, 301);
    // A changed copy is posted, so the new phone number can reach the page only through the
    // notification and not through a shared object.
    auto saved = std::make_shared<ClinicModel>(*page->clinicModel());
    saved->phone = QStringLiteral("010-88886666");
    post("changedClinicInfo", QVariant::fromValue(BaseInfoPtr(saved)));
    EXPECT_EQ(page->rowValue(IP { 0, 5 }), "010-88886666");
}

TEST_F(ClinicPreviewTest, AnEditorsFailedSaveLeavesThePageUnchanged)
{
    server().on(kEdit, Answer::envelope(QJsonValue(), 500));
    Page* page = open([](ClinicModel& c) { c.descriptions = QStringLiteral("社区诊所"); });
    tap(page, 0, 6);
    auto* intro = qobject_cast<ClinicIntroViewController*>(top());
    ASSERT_TRUE(intro);
    intro->textView()->setPlainText(QStringLiteral("新的简介"));
    intro->save();
    ASSERT_TRUE(waitForRequestTo(kEdit));
    const standin::RecordedRequest sent = lastRequestTo(kEdit);
    EXPECT_EQ(sent.field("descriptions"), "新的简介");
    // The editor names the clinic itself, and the id must not be added a second time with the
    // record's fields. Here it comes second, whereas the avatar save sends it near the end.
    EXPECT_EQ(sent.keys().count("clinic_id"), 1);
    EXPECT_EQ(sent.keys().mid(0, 2), (QStringList { "access_token", "clinic_id" }));
    EXPECT_TRUE(hudShows("网络过慢，请稍候重试"));
    // The editor stays open with the typed text, so the user can try again.
    EXPECT_EQ(top(), intro);
    // The page's record must not take the new text before the server has accepted it; it still
    // holds the old introduction.
    EXPECT_EQ(page->clinicModel()->descriptions, "社区诊所");
}

TEST_F(ClinicPreviewTest, ShareTextsPreviewAndOneSheetAtATime)
{
    const QString link = quordoctorApi::apiHost() + QStringLiteral("/preview/clinic/301");
    const QString bare
        = QStringLiteral("我开设了一家云诊所，诚邀诸位医生朋友加盟我的医疗团队,欢迎大家关注! 查看详情:%1【ziz】")
              .arg(link);
    // Without a bound doctor the plain invitation is used. Otherwise the text names a bound
    // doctor, not simply the first: with 王强 at 0 and 李娜 at 20 it names 李娜. The 等 depends on the
    // length of the whole list, so it appears for two doctors even when one is bound.
    const struct {
        const char* name;
        QList<DoctorInfoModel> doctors;
        QString text;
    } cases[] = {
        { "none", {}, bare },
        { "one unbound", { doctor("王强", 0) }, bare },
        { "none bound", { doctor("王强", 0), doctor("李娜", 10) }, bare },
        { "one bound of one", { doctor("王强", 20) },
            QStringLiteral("我开设了一家云诊所,王强医生都加入了我的医疗团队,诚邀诸位医生朋友加盟，欢迎大家关注！ "
                           "查看详情:%1【ziz】")
                .arg(link) },
        { "one bound of two", { doctor("王强", 0), doctor("李娜", 20) },
            QStringLiteral("我开设了一家云诊所,李娜等医生都加入了我的医疗团队,诚邀诸位医生朋友加盟，欢迎大家关注！ "
                           "查看详情:%1【ziz】")
                .arg(link) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Page* page = open([](ClinicModel& r) { r.publish = 15; }, c.doctors);
        EXPECT_EQ(page->shareText(), c.text);
        back();
    }

    const QList<DoctorInfoModel> doctors { doctor("王强", 20), doctor("李娜", 0) };
    // State 20 still allows sharing, and the share row needs that for the sheet to open.
    Page* page = open([](ClinicModel& r) { r.publish = 20; }, doctors);
    tap(page, 1, 0);
    auto* web = qobject_cast<WebViewController*>(top());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->webUrlString(), link);
    EXPECT_EQ(web->flag(), "previewAddBtn");
    EXPECT_EQ(web->clinicModel(), page->clinicModel());
    // The preview gets the unbound doctor too; only the share text filters by state.
    EXPECT_EQ(web->docArray().size(), 2);
    back();

    tap(page, 1, 1);
    // A QPointer turns null if the sheet is deleted, so the later comparison also fails when the
    // second tap replaces the sheet.
    QPointer<CustomActionSheet> sheet = page->shareSheet();
    ASSERT_TRUE(sheet && sheet->isOpen());
    EXPECT_EQ(sheet->titleLab()->text(), "分享至");
    settle(500);
    harness::screenshot(window, QStringLiteral("clinic_page_share_sheet"));
    page->shareClick();
    harness::processEvents();
    EXPECT_EQ(page->shareSheet(), sheet.data()) << "a second tap while the sheet is open does nothing";

    // The fake WeChat is marked as installed before the choice, so that the share is sent and can
    // be read from its list.
    kits().wechat->installed = true;
    page->choseAtIndex(PageShare::WeChatSession);
    ASSERT_EQ(kits().wechat->sent.size(), 1);
    EXPECT_EQ(kits().wechat->sent[0].text, page->shareText());
}

TEST_F(ClinicPreviewTest, TheOfferedSubmissionChecksTheRecordInOrderThenAsks)
{
    server().on(kEdit, Answer::envelope(QJsonObject { { "id", 301 } }));
    // The order is name, certification, phone, introduction, position, and only the first gap is
    // reported. The first case lacks both name and phone and is told about the name. For
    // certification, 1 and 15 both pass and 5 does not.
    const struct {
        std::function<void(ClinicModel&)> change;
        const char* text;
    } cases[] = {
        { [](ClinicModel& c) {
             c.name.clear();
             c.phone.clear();
         },
            "请设置诊所名称" },
        { [](ClinicModel& c) {
             c.adminverified = 5;
             c.phone.clear();
         },
            "您的诊所还未认证" },
        { [](ClinicModel& c) {
             c.adminverified = 1;
             c.phone.clear();
         },
            "请设置客服电话" },
        { [](ClinicModel& c) { c.adminverified = 15; }, "请设置诊所简介" },
        { [](ClinicModel& c) {
             c.adminverified = 15;
             c.descriptions = QStringLiteral("诊所");
         },
            "请设置诊所位置" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Page* page = open(c.change);
        page->change();
        EXPECT_TRUE(hudShows(QString::fromUtf8(c.text)));
        settle(2000);
        back();
    }
    // This record passes every check: adminverified 1 is enough, and setting the country satisfies
    // the position check although no address is given.
    Page* page = open([](ClinicModel& c) {
        c.adminverified = 1;
        c.descriptions = QStringLiteral("诊所");
        c.country = QStringLiteral("中国");
        c.project = QString();
    });
    page->change();
    harness::processEvents();
    const QList<platform::AlertView*> alerts = platform::AlertView::visibleAlerts();
    ASSERT_FALSE(alerts.isEmpty());
    EXPECT_EQ(alerts.last()->message(), QString::fromUtf8(Page::kSubmitQuestion));
    // Button 1 confirms. Nothing is sent to the server until the question has been answered.
    harness::tap(alerts.last()->buttonAtIndex(1));
    ASSERT_TRUE(waitForRequestTo(kEdit));
    const standin::RecordedRequest sent = lastRequestTo(kEdit);
    // The submission itself moves the record from the fixture's 10 to 5, under review; the other
    // fields go along as in the avatar save.
    EXPECT_EQ(sent.field("publish"), "5");
    EXPECT_EQ(sent.field("project"), "");
    EXPECT_EQ(sent.keys().last(2), (QStringList { "clinic_id", "ver" }));
}

} // namespace
} // namespace clinictest

namespace clinictabtest {
namespace {

TEST_F(ClinicTabTest, TheHeaderRowOpensTheClinicPage)
{
    serveDoctors({ doctorJson(1, 15, 20), doctorJson(2, 15, 0) });
    // Installs the maker that lets the tab create the clinic page; it must be in place before the
    // row is tapped.
    MainUI::connectClinicPage();
    openTab();
    harness::screenshot(window, QStringLiteral("clinic_tab_header_row"));
    tapRow(0, 0);
    auto* page = qobject_cast<ClinicPreviewViewController*>(nav->topViewController());
    // The maker is static, so it is removed before the first assertion; a failing ASSERT would
    // leave the test early and keep it installed for the tests after it.
    QRVCloudClinicVc::setClinicPageMaker({});
    ASSERT_TRUE(page);
    // Tab and page share one record object, so a change made by the page is visible in the tab.
    EXPECT_EQ(page->clinicModel(), tab->clinicInfoModel());
    ASSERT_EQ(page->docArray().size(), 2);
    EXPECT_EQ(page->docArray()[0]->realname, "医生1");
    // Only the first doctor is bound, at 20, but the list holds two, so the text names 医生1
    // followed by 等.
    EXPECT_EQ(page->shareText(),
        QStringLiteral("我开设了一家云诊所,医生1等医生都加入了我的医疗团队,诚邀诸位医生朋友加盟，欢迎大家关注！ "
                       "查看详情:%1【ziz】")
            .arg(quordoctorApi::apiHost() + QStringLiteral("/preview/clinic/301")));
}

} // namespace
} // namespace clinictabtest
