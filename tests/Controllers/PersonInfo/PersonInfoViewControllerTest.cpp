#include "Network/Endpoints.h"
#include "PersonInfoFixture.h"

#include "App/MainUI.h"
#include "Controllers/Audit/ReviewDetailsViC.h"
#include "Controllers/Map/QRVCustomAnnotationView.h"
#include "Controllers/Map/QRVMapViewController.h"
#include "Controllers/Orders/List/OrderNotifications.h"
#include "Controllers/PersonInfo/PersonInfoViewController.h"
#include "Controllers/PersonInfo/QRVQualificationsVc.h"
#include "Controllers/Profile/ChangeInfoViewController.h"
#include "Controllers/Profile/HeadPortraitController.h"
#include "Controllers/Profile/IntroduceVC.h"
#include "Controllers/Profile/ProfileViewController.h"
#include "Controllers/Profile/ProjectVC.h"
#include "Controllers/Utils/Cells/ClinicPreViewTableViewCell.h"
#include "Controllers/Utils/Dialogs/CustomActionSheet.h"
#include "Controllers/Utils/Dialogs/PageShare.h"
#include "Controllers/Utils/Screens/WebViewController.h"
#include "Models/Account/ManagerinfoModel.h"
#include "Models/Clinic/ClinicModel.h"
#include "Network/quordoctorApi.h"
#include "Platform/Keychain.h"
#include "Platform/NotificationCenter.h"
#include "Platform/kits/QQKit.h"
#include "Platform/ui/MainScreen.h"
#include "Session/AccountTool.h"

#include <QJsonDocument>

namespace personinfotest {
namespace {

using IP = platform::IndexPath;

class PersonInfoPageTest : public PersonInfoTest {
protected:
    // A doctor's page showing the record the server answers with.
    PersonInfoViewController* openDoctor(const QJsonObject& record, qint64 identify = 0)
    {
        // Registered before the push, since the page asks for its record as soon as it appears.
        server().on(endpoint::doctor::infoForId, Answer::envelope(record));
        auto* page = new PersonInfoViewController;
        page->setDocMaIdentify(identify);
        // The page starts with a model that holds only the id, so whatever else a row shows must
        // have come from the server's answer.
        auto doctor = std::make_shared<DoctorInfoModel>();
        doctor->id = record.value("id").toInt();
        page->setDocInfoModel(doctor);
        push(page);
        // Publish and name are compared together because one alone could already match the bare
        // model: in the case with an empty realname, only the publish value 10 tells that the
        // answer has arrived. A timeout is recorded as a failure, but the page is still returned.
        EXPECT_TRUE(harness::waitUntil([&] {
            settle(20);
            return page->docInfoModel() && page->docInfoModel()->publish == record.value("publish").toInteger()
                && page->docInfoModel()->realname == record.value("realname").toString();
        }));
        return page;
    }
    // Opens the page on a manager's own record, which comes entirely from the model built here. A
    // changeAvatar of 1 lets the avatar open the upload screen and 0 locks it.
    PersonInfoViewController* openManager(int changeAvatar)
    {
        setRole("manager");
        auto manager = std::make_shared<ManagerinfoModel>();
        manager->id = 200;
        manager->realname = QStringLiteral("赵双");
        manager->change_avatar = changeAvatar;
        auto* page = new PersonInfoViewController;
        page->setMangerInfoModel(manager);
        return push(page);
    }
    // Calls the selection handler directly, so the row need not be scrolled into view. Running the
    // events afterwards lets a pushed screen settle before the caller looks at top().
    void tapRow(PersonInfoViewController* page, int section, int row)
    {
        page->didSelectRowAtIndexPath(page->tableView(), IP { section, row });
        harness::processEvents();
    }
    static QString defaultText(const char* key) { return Services::defaults().stringForKey(QString::fromLatin1(key)); }
};

// Each case alters one or two fields of the same base record and reads the single row they feed.
// The word "null" sent as text must count as unset, just as an empty string does.
TEST_F(PersonInfoPageTest, RowsShowTheRecordAndTheAuditState)
{
    struct Case {
        const char* name;
        QJsonObject changes;
        int row;
        const char* value;
    };
    // Row 6 sums up three fields, and any one of them is enough. With superioritys emptied and
    // nothing else filled it reads "未设置", while adding only winning or only descriptions turns it
    // to "已设置".
    const Case cases[] = {
        { "title null", { { "title", "null" } }, 2, "未设置" },
        { "hospital empty", { { "hospital", "" } }, 3, "未设置" },
        { "subject null", { { "projectname", "null" } }, 4, "未设置" },
        { "address null", { { "address", "null" } }, 7, "未设置" },
        { "name empty", { { "realname", "" } }, 0, "未设置" },
        { "no documents", { { "verfy_status", 0 } }, 5, "未设置" },
        { "documents", { { "verfy_status", 2 } }, 5, "已设置" },
        { "no introduction", { { "superioritys", "" } }, 6, "未设置" },
        { "only winning", { { "superioritys", "" }, { "winning", "省科技进步奖" } }, 6, "已设置" },
        { "only work history", { { "superioritys", "" }, { "descriptions", "十年儿科" } }, 6, "已设置" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject record = doctorJson(10);
        // Inserting under an existing key replaces its value, so the changes override the base
        // record and leave its other fields alone.
        for (auto it = c.changes.begin(); it != c.changes.end(); ++it)
            record.insert(it.key(), it.value());
        PersonInfoViewController* page = openDoctor(record);
        EXPECT_EQ(page->rowValue(IP { 0, c.row }), QString::fromUtf8(c.value));
        // Takes the page off again so that the next case starts from the same stack.
        nav->popViewController(false);
        harness::processEvents();
    }
}

// Checks the mapping from publish to text, colour and handed-on state as a plain function first,
// then once through the page.
TEST_F(PersonInfoPageTest, AuditRowTextColourAndHandedOnState)
{
    struct Case {
        qint64 publish;
        const char* text;
        QColor colour;
        qint64 handedOn;
    };
    const QColor orange(255, 127, 0);
    // The last case covers a publish value without a look of its own. It is treated like 20 and is
    // also handed on as 20, whereas the other six values are handed on unchanged.
    const Case cases[] = {
        { 0, "尚未提交审核", QColor(255, 59, 48), 0 },
        { 5, "审核中", orange, 5 },
        { 10, "审核不通过", QColor(255, 59, 48), 10 },
        { 15, "审核通过", QColor(34, 173, 56), 15 },
        { 18, "申请修改资料", orange, 18 },
        { 20, "申请修改资料审核中", orange, 20 },
        { 7, "申请修改资料审核中", orange, 20 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.publish);
        const PersonInfoViewController::AuditLook look = PersonInfoViewController::auditLook(c.publish);
        EXPECT_EQ(look.text, QString::fromUtf8(c.text));
        EXPECT_EQ(look.color, c.colour);
        EXPECT_EQ(look.handedOn, c.handedOn);
    }
    // The submission screen gets the handed-on state and the record.
    PersonInfoViewController* page = openDoctor(doctorJson(7));
    // The record says 7, so the screen behind the audit row must receive 20. This proves that the
    // page passes on the mapped state and not the raw publish value.
    tapRow(page, 2, 0);
    auto* review = qobject_cast<ReviewDetailsViC*>(top());
    ASSERT_TRUE(review);
    EXPECT_EQ(review->flag(), 20);
    EXPECT_EQ(review->isFlags(), "changeDocInfo");
}

TEST_F(PersonInfoPageTest, DoctorViewAtUnderReviewLooksRight)
{
    PersonInfoViewController* page = openDoctor(doctorJson(10));
    EXPECT_TRUE(page->isDoctorView());
    // The table takes the screen height less 64, so a screen 667 high would give a table of 603.
    EXPECT_EQ(page->tableView()->height(), platform::MainScreen::main().height() - 64);
    // value(0) yields an empty request when none was sent, so a missing call shows up as wrong
    // fields instead of an out-of-range access.
    const standin::RecordedRequest request = server().requestsTo(endpoint::doctor::infoForId).value(0);
    EXPECT_EQ(request.field("access_token"), "tok-1");
    EXPECT_EQ(request.field("id"), "100");
    auto* name = qobject_cast<ClinicPreViewTableViewCell*>(page->tableView()->cellForRowAtIndexPath(IP { 0, 0 }));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->titleL()->text(), "姓名");
    EXPECT_EQ(name->stateLab()->text(), "赵双");
    EXPECT_EQ(name->accessoryType(), platform::TableViewCell::AccessoryType::DisclosureIndicator);
    // The phone row carries no arrow because tapping it opens nothing, unlike the name row above
    // it.
    EXPECT_EQ(page->tableView()->cellForRowAtIndexPath(IP { 0, 1 })->accessoryType(),
        platform::TableViewCell::AccessoryType::None);
    // Publish 10 is a rejected record, so the share row explains why sharing is off.
    EXPECT_EQ(page->rowValue(IP { 1, 1 }), "审核通过前无法分享");
    settle(1000);
    harness::screenshot(window, QStringLiteral("person_info_doctor_10"));
    // Each appearance reloads the record.
    push(new BaseViewController);
    // Popping the blank screen makes the page appear a second time. The expected count of 2
    // includes the load made when it was first opened.
    nav->popViewController(false);
    ASSERT_TRUE(requested(endpoint::doctor::infoForId, 2));
}

// With publish 15 the rows that lead to an editor and the avatar stay on the page and show the
// approved notice. The documents row, the preview, the share sheet and the audit row keep working.
TEST_F(PersonInfoPageTest, ApprovedRecordRefusesEditorsButNotTheRest)
{
    PersonInfoViewController* page = openDoctor(doctorJson(15));
    settle(1000);
    // Scrolled to the audit row and the note under it.
    page->tableView()->setContentOffset(QPoint(0, 200));
    harness::processEvents();
    harness::screenshot(window, QStringLiteral("person_info_doctor_15"));
    page->tableView()->setContentOffset(QPoint(0, 0));
    // Rows 1 and 5 are left out: the phone row has no editor to refuse, and the documents row is
    // expected to open, as checked further down.
    for (const int row : { 0, 2, 3, 4, 6, 7 }) {
        SCOPED_TRACE(row);
        tapRow(page, 0, row);
        EXPECT_EQ(top(), page);
        EXPECT_TRUE(harness::findByText(window, QString::fromUtf8(PersonInfoViewController::kApprovedText)));
        // Gives the notice time to go. One left over from this row would let the next search
        // succeed even if that tap showed nothing.
        settle(4000);
    }
    page->avatarTapped();
    harness::processEvents();
    EXPECT_EQ(top(), page);
    EXPECT_TRUE(harness::findByText(window, QString::fromUtf8(PersonInfoViewController::kApprovedText)));
    settle(4000);

    tapRow(page, 0, 5);
    auto* overview = qobject_cast<QRVQualificationsVc*>(top());
    ASSERT_TRUE(overview);
    // Comparing the shared pointers compares addresses, so an equal copy would fail. Changes made
    // on the overview therefore reach the page's record directly.
    EXPECT_EQ(overview->docInfoModel(), page->docInfoModel()) << "the overview works on the page's own record";
    nav->popViewController(false);
    tapRow(page, 1, 0);
    EXPECT_TRUE(qobject_cast<WebViewController*>(top()));
    nav->popViewController(false);
    tapRow(page, 1, 1);
    EXPECT_TRUE(page->shareSheet() && page->shareSheet()->isOpen());
    // The sheet is closed and given time to leave before the audit row is tapped, so that the last
    // step starts from the bare page.
    page->shareSheet()->dissmiss();
    settle(500);
    tapRow(page, 2, 0);
    auto* review = qobject_cast<ReviewDetailsViC*>(top());
    ASSERT_TRUE(review);
    EXPECT_EQ(review->flag(), 15);
}

// Publish 20 leaves the editors usable, here for a page opened with the manager's identify value.
// Each row must lead to its own kind of screen.
TEST_F(PersonInfoPageTest, EditorsOpenWithTheirInputsWhileChangesAreReviewed)
{
    PersonInfoViewController* page = openDoctor(doctorJson(20), PersonInfoViewController::kManagerIdentify);
    struct Case {
        int row;
        // A predicate per row lets one table hold checks for different screen classes, since the
        // type in a qobject_cast has to be fixed at compile time.
        std::function<bool(platform::ViewController*)> opened;
    };
    const Case cases[] = {
        { 0, [](platform::ViewController* s) { return qobject_cast<ChangeInfoViewController*>(s) != nullptr; } },
        { 2, [](platform::ViewController* s) { return qobject_cast<ChangeInfoViewController*>(s) != nullptr; } },
        { 3, [](platform::ViewController* s) { return qobject_cast<ChangeInfoViewController*>(s) != nullptr; } },
        { 4, [](platform::ViewController* s) { return qobject_cast<ProjectVC*>(s) != nullptr; } },
        { 6, [](platform::ViewController* s) { return qobject_cast<IntroduceVC*>(s) != nullptr; } },
        { 7, [](platform::ViewController* s) { return qobject_cast<QRVMapViewController*>(s) != nullptr; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        tapRow(page, 0, c.row);
        EXPECT_TRUE(c.opened(top()));
        nav->popViewController(false);
        harness::processEvents();
    }
    tapRow(page, 0, 1);
    EXPECT_EQ(top(), page) << "the phone number has no editor";
    // The title editor is told what it edits.
    tapRow(page, 0, 2);
    // Rows 0, 2 and 3 open the same class, so the class check in the table cannot tell them apart.
    // The title and the prefilled text show that this one edits the job title.
    EXPECT_EQ(top()->title(), "修改职称");
    EXPECT_TRUE(harness::findByText(window, QStringLiteral("副主任医师")));
}

// Sharing is refused for 0, 5, 10 and 18 and allowed for 20, where an approved record has changes
// under review.
TEST_F(PersonInfoPageTest, SharingNeedsAnApprovedRecordAndOneSheet)
{
    for (const qint64 publish : { 0, 5, 10, 18 }) {
        SCOPED_TRACE(publish);
        PersonInfoViewController* page = openDoctor(doctorJson(publish));
        page->share();
        EXPECT_FALSE(page->shareSheet());
        EXPECT_TRUE(huds().contains(QString::fromUtf8(PersonInfoViewController::kShareRefusedText)));
        // The refusal text is the same in every round, so it has to fade before the next round
        // looks for it.
        settle(2000);
        nav->popViewController(false);
        harness::processEvents();
    }
    PersonInfoViewController* page = openDoctor(doctorJson(20));
    page->share();
    CustomActionSheet* first = page->shareSheet();
    // Asserted because the following lines use the pointer and would crash on null.
    ASSERT_TRUE(first && first->isOpen());
    EXPECT_EQ(first->titleLab()->text(), "分享至");
    EXPECT_EQ(first->buttons().size(), 5);
    settle(400);
    harness::screenshot(window, QStringLiteral("person_info_share"));
    // A second call while the sheet is open must keep the existing one. The pointer comparison
    // would catch a replacement that merely looks the same.
    page->share();
    EXPECT_EQ(page->shareSheet(), first);
}

// Follows one link through the preview, the share text and the messages handed to the WeChat and
// QQ kits, first without and then with a clinic chosen.
TEST_F(PersonInfoPageTest, ShareLinkAndTextFollowTheChosenClinic)
{
    PersonInfoViewController* page = openDoctor(doctorJson(15));
    // The link ends in the doctor's id, here 100, and carries no query as long as no clinic is
    // stored.
    const QString bare = quordoctorApi::apiHost() + QStringLiteral("/preview/doctor/100");
    EXPECT_EQ(page->previewUrl(), bare);
    EXPECT_EQ(page->shareText(),
        QStringLiteral("这是我的医生主页,欢迎大家关注并推荐给其他好友! 查看详情:%1【ziz】").arg(bare));
    // The clinic is stored while the page is already open. The link must change on the next call,
    // so previewUrl() has to read the setting each time and not keep an earlier result.
    Services::defaults().setObject(QString::fromLatin1(K_PreView_ClincID), QStringLiteral("301"));
    const QString withClinic = bare + QStringLiteral("?clinic_id=301");
    EXPECT_EQ(page->previewUrl(), withClinic);

    page->preview();
    auto* web = qobject_cast<WebViewController*>(top());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->webUrlString(), withClinic);
    nav->popViewController(false);

    // WeChat missing, then the texts to each target.
    kits().wechat->installed = false;
    // Without the app installed the choice ends in a hint and nothing reaches the kit. The same
    // kit is then switched to installed for the next send.
    page->choseAtIndex(PageShare::WeChatSession);
    EXPECT_TRUE(huds().contains("您尚未安装微信"));
    EXPECT_TRUE(kits().wechat->sent.isEmpty());
    kits().wechat->installed = true;
    page->choseAtIndex(PageShare::WeChatTimeline);
    ASSERT_EQ(kits().wechat->sent.size(), 1);
    EXPECT_EQ(kits().wechat->sent[0].text, page->shareText());
    EXPECT_EQ(kits().wechat->sent[0].scene, platform::WeChatScene::Timeline);
    settle(2000);

    // A result of 4 from the QQ kit has to surface as the parameter error text, while 0 counts as
    // success and shows no HUD.
    kits().qq->sendResult = 4;
    page->choseAtIndex(PageShare::QQ);
    EXPECT_TRUE(huds().contains("发送参数错误"));
    // The error HUD must be gone first, because the next send is checked by the HUD list being
    // empty.
    settle(2000);
    kits().qq->sendResult = 0;
    page->choseAtIndex(PageShare::QZone);
    EXPECT_TRUE(huds().isEmpty());
    // The single entry is the QZone send. The earlier one, answered with 4, is not in the list.
    ASSERT_EQ(kits().qq->sentNews.size(), 1);
    const platform::QQApiNewsObject news = kits().qq->sentNews[0];
    EXPECT_EQ(news.url, QUrl(withClinic));
    EXPECT_EQ(news.title, "ziz");
    EXPECT_EQ(news.description, page->shareText());
    EXPECT_EQ(news.previewImageURL, QUrl(withClinic));
}

// The same upload screen serves three openers and is told which by its type: "doctor" for one's
// own record, "manager-doctor" for a manager on a doctor's page, and "manager" for a manager's own
// page.
TEST_F(PersonInfoPageTest, AvatarOpensTheUploadOfTheOpenersKind)
{
    PersonInfoViewController* own = openDoctor(doctorJson(10));
    own->avatarTapped();
    auto* portrait = qobject_cast<HeadPortraitController*>(top());
    ASSERT_TRUE(portrait);
    EXPECT_EQ(portrait->type(), "doctor");
    // Two pops are needed, first for the upload screen and then for the page under it.
    nav->popViewController(false);
    nav->popViewController(false);

    setRole("manager");
    PersonInfoViewController* member = openDoctor(doctorJson(10), PersonInfoViewController::kManagerIdentify);
    // What counts is the record shown and not the role: a manager who opens a doctor's page still
    // gets the doctor layout.
    EXPECT_TRUE(member->isDoctorView());
    member->avatarTapped();
    portrait = qobject_cast<HeadPortraitController*>(top());
    ASSERT_TRUE(portrait);
    EXPECT_EQ(portrait->type(), "manager-doctor");
    nav->popViewController(false);
    nav->popViewController(false);

    PersonInfoViewController* manager = openManager(1);
    manager->avatarTapped();
    portrait = qobject_cast<HeadPortraitController*>(top());
    ASSERT_TRUE(portrait);
    EXPECT_EQ(portrait->type(), "manager");
}

// A manager's own page has one section, loads no doctor record and, with changeAvatar 0, answers
// an avatar tap with a notice.
TEST_F(PersonInfoPageTest, ManagersOwnPageAndItsLockedAvatar)
{
    PersonInfoViewController* page = openManager(0);
    EXPECT_FALSE(page->isDoctorView());
    EXPECT_TRUE(harness::findByText(window, QStringLiteral("个人中心")));
    EXPECT_EQ(page->tableView()->numberOfSections(), 1);
    EXPECT_EQ(page->rowValue(IP { 0, 0 }), "赵双");
    EXPECT_EQ(page->rowValue(IP { 0, 1 }), "未设置");
    EXPECT_TRUE(server().requestsTo(endpoint::doctor::infoForId).isEmpty());
    harness::screenshot(window, QStringLiteral("person_info_manager"));

    page->avatarTapped();
    harness::processEvents();
    EXPECT_EQ(top(), page);
    // The HUD itself is needed for its offset and background, so it is searched among all widgets
    // by its text instead of through huds().
    platform::ProgressHud* lower = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* hud = qobject_cast<platform::ProgressHud*>(w);
            hud && hud->labelText() == QString::fromUtf8(PersonInfoViewController::kAvatarLockedText))
            lower = hud;
    ASSERT_TRUE(lower);
    // The offset is half the screen height less 55, so a screen 600 high gives 245.
    EXPECT_EQ(lower->yOffset(), platform::MainScreen::main().height() / 2 - 55);
    EXPECT_FALSE(lower->dimBackground());
    // The notice must still be there after 1400 and gone after 600 more, which puts its end
    // between 1400 and 2000.
    settle(1400);
    EXPECT_TRUE(huds().contains(QString::fromUtf8(PersonInfoViewController::kAvatarLockedText)));
    settle(600);
    EXPECT_FALSE(huds().contains(QString::fromUtf8(PersonInfoViewController::kAvatarLockedText)));
}

// Three notification names can change the shown record. For each, the test checks what is taken
// over, what is ignored and what is written to the session.
TEST_F(PersonInfoPageTest, NotificationsChangeTheShownRecord)
{
    PersonInfoViewController* page = openDoctor(doctorJson(10));
    platform::NotificationCenter& center = Services::notifications();

    // A clinic record under the same name is not a doctor's.
    const auto before = page->docInfoModel();
    center.post(QStringLiteral("changedClinicInfo"), QVariant::fromValue(BaseInfoPtr(std::make_shared<ClinicModel>())));
    EXPECT_EQ(page->docInfoModel(), before);
    // A copy with only the name changed, so the row can show the new name only if the page took
    // over the posted object.
    auto saved = std::make_shared<DoctorInfoModel>(*before);
    saved->realname = QStringLiteral("赵新");
    center.post(QStringLiteral("changedClinicInfo"), QVariant::fromValue(BaseInfoPtr(saved)));
    EXPECT_EQ(page->rowValue(IP { 0, 0 }), "赵新");

    // This notification carries a whole server answer. The new publish value 5 is taken from its
    // data part, and the audit row follows without a reload.
    center.post(QStringLiteral("changeDocInfo"),
        QVariant::fromValue(QJsonObject { { "status", 200 }, { "data", QJsonObject { { "publish", 5 } } } }));
    EXPECT_EQ(page->docInfoModel()->publish, 5);
    EXPECT_EQ(page->rowValue(IP { 2, 0 }), "审核中");

    auto avatar = [&](const char* type, const char* url) {
        center.post(QStringLiteral("changeAvatar"), QVariant(),
            QVariantMap { { "imageUrl", QString::fromLatin1(url) }, { "type", QString::fromLatin1(type) } });
    };
    // A manager changing a doctor's picture updates the page but must not write a doctor session,
    // so both stored keys stay empty.
    avatar("manager-doctor", "http://127.0.0.1/a1.jpg");
    EXPECT_EQ(page->docInfoModel()->avatar, "http://127.0.0.1/a1.jpg");
    EXPECT_TRUE(defaultText(SessionKeys::doctorId).isEmpty());
    EXPECT_TRUE(defaultText(SessionKeys::doctorInfo).isEmpty());
    // Pictures of these kinds belong to other screens, so neither the shown record nor the session
    // may react.
    for (const char* other : { "doctor_KDW", "clinic" }) {
        avatar(other, "http://127.0.0.1/other.jpg");
        EXPECT_EQ(page->docInfoModel()->avatar, "http://127.0.0.1/a1.jpg") << other;
    }
    EXPECT_TRUE(defaultText(SessionKeys::doctorInfo).isEmpty());

    // Set just before the doctor's own avatar change, which stores the record. The stored text
    // must not contain the password, yet reading the record through AccountTool must bring it
    // back.
    page->docInfoModel()->easemobpassword = QStringLiteral("hx-secret");
    avatar("doctor", "http://127.0.0.1/a2.jpg");
    EXPECT_EQ(defaultText(SessionKeys::doctorId), "100");
    const std::shared_ptr<DoctorInfoModel> stored = AccountTool::doctorInfo();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->avatar, "http://127.0.0.1/a2.jpg");
    EXPECT_FALSE(defaultText(SessionKeys::doctorInfo).contains("hx-secret"));
    EXPECT_EQ(stored->easemobpassword, "hx-secret");

    // A record answered without the messaging password keeps the one kept for the session.
    page->docInfoModel()->easemobpassword.clear();
    avatar("doctor", "http://127.0.0.1/a3.jpg");
    EXPECT_EQ(AccountTool::doctorInfo()->easemobpassword, "hx-secret");
    EXPECT_TRUE(defaultText(SessionKeys::managerInfo).isEmpty());
}

// The manager's counterpart of the doctor's avatar change: the new picture goes into the model and
// the manager session, and the doctor's slot stays empty.
TEST_F(PersonInfoPageTest, ManagerAvatarChangeIsStored)
{
    PersonInfoViewController* page = openManager(1);
    Services::notifications().post(QStringLiteral("changeAvatar"), QVariant(),
        QVariantMap {
            { "imageUrl", QStringLiteral("http://127.0.0.1/m.jpg") }, { "type", QStringLiteral("manager") } });
    EXPECT_EQ(page->mangerInfoModel()->avatar, "http://127.0.0.1/m.jpg");
    EXPECT_EQ(defaultText(SessionKeys::managerId), "200");
    ASSERT_TRUE(AccountTool::managerInfo());
    EXPECT_EQ(AccountTool::managerInfo()->avatar, "http://127.0.0.1/m.jpg");
    EXPECT_TRUE(defaultText(SessionKeys::doctorInfo).isEmpty());
}

TEST_F(PersonInfoPageTest, RefusedReloadKeepsTheRecord)
{
    PersonInfoViewController* page = openDoctor(doctorJson(10));
    // Takes the place of the good answer for the next load only, since the page already holds its
    // record.
    server().on(endpoint::doctor::infoForId, Answer::envelope(QJsonValue::Undefined, 500, "no"));
    push(new BaseViewController);
    nav->popViewController(false);
    // The three waits cover the request being sent, the server finishing and the page handling the
    // refusal. Without them the name could be checked before the refusal had any chance to clear
    // it.
    ASSERT_TRUE(requested(endpoint::doctor::infoForId, 2));
    ASSERT_TRUE(waitForServerIdle());
    settle(100);
    EXPECT_EQ(page->rowValue(IP { 0, 0 }), "赵双");
}

} // namespace
} // namespace personinfotest

namespace personinfotest {
namespace {

// Reaches the page the way a user does, by tapping the profile header, instead of building it. It
// checks that the opened page already has the account's record and shows the doctor layout.
TEST_F(PersonInfoTest, TheProfileHeaderOpensTheAccountsPage)
{
    // Connects the header to the page and must run before the tap, or nothing would be pushed.
    MainUI::connectPersonInfo();
    server().on("/api/user/judge", Answer::envelope(QJsonObject { { "doctor", 1 }, { "manager", 0 } }));
    server().on("/api/doctor/info", Answer::envelope(doctorJson(10)));
    server().on("/api/cooperative/list", Answer::envelope(QJsonArray {}));
    server().on(endpoint::doctor::infoForId, Answer::envelope(doctorJson(10)));
    auto* tab = push(new ProfileViewController);
    // The tap needs both the loaded doctor and the header view, and these depend on the answers
    // registered above.
    ASSERT_TRUE(harness::waitUntil([&] {
        settle(20);
        return tab->docModel().has_value() && tab->myHeaderView();
    }));
    settle(600);
    harness::tap(tab->myHeaderView());
    harness::processEvents();
    auto* page = qobject_cast<PersonInfoViewController*>(top());
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->docInfoModel());
    EXPECT_EQ(page->docInfoModel()->id, 100);
    EXPECT_TRUE(page->isDoctorView());
}

} // namespace
} // namespace personinfotest
