/*
 * Tests the screen that adds a doctor or a manager to a clinic, from the form to the invitation of
 * somebody without an account. The fixture logs in a named inviter and opens the screen for clinic
 * 301; a test sets the server's answers, fills the form, calls verifyAction() and reads the
 * requests, messages and alerts that follow. For an unknown person the path goes on: alert, second
 * request for an invitation id, then a sheet to choose how to send the text. The other tests cover
 * typing rules, the help button and the address book.
 */
#include "MembershipFixture.h"

#include "Controllers/Clinic/AddDoctorVC.h"
#include "Controllers/Utils/Screens/WebViewController.h"
#include "Network/quordoctorApi.h"
#include "Platform/kits/ContactPicker.h"
#include "Platform/ui/Button.h"
#include "Session/AccountTool.h"
#include "support/fakes/AddressBookFake.h"
#include "support/fakes/QQKitFake.h"
#include "support/fakes/SmsComposerFake.h"
#include "support/fakes/WeChatKitFake.h"

#include <QKeyEvent>
#include <QLabel>

namespace membershiptest {
namespace {

// Inviting a doctor uses the first path and, for an unknown person, the link path; a manager uses
// the second and the invite-admin path.
constexpr auto kAddDoctor = "/api/clinic/doctor/invite";
constexpr auto kAddManager = "/api/manager/add";
constexpr auto kLink = "/api/invite/link";
constexpr auto kInviteAdmin = "/api/manager/invite-admin";

// SetUp stores the inviter's name, which opens the invitation text, and installs the address book
// fake. The fake is shared with Services so that a test can answer through it.
class AddDoctorTest : public MembershipTest {
protected:
    void SetUp() override
    {
        MembershipTest::SetUp();
        ManagerinfoModel me;
        me.realname = QStringLiteral("王芳");
        AccountTool::storeManagerInfo(me);
        Services::install<platform::AddressBook>(std::static_pointer_cast<platform::AddressBook>(addressBook));
    }

    // Type and clinic are set before the push, so the screen has them when it is shown; the type
    // decides, for one, whether there is a help button. The id 301 comes back as clinic_id in the
    // requests.
    AddDoctorVC* open(unsigned type)
    {
        screen = new AddDoctorVC;
        screen->setType(type);
        auto clinic = std::make_shared<ClinicModel>();
        clinic->id = 301;
        screen->setClinicModel(clinic);
        return push(screen.data());
    }
    void fill(const QString& name, const QString& mobile)
    {
        screen->docNameF()->setText(name);
        screen->docTelF()->setText(mobile);
    }
    // Up to the send sheet for a person without an account.
    void inviteUnregistered(unsigned type, const QJsonValue& invitationId = 9107)
    {
        // The first request is refused with a "does not exist" message, which brings up the alert;
        // the second is answered with the invitation id. Both answers have to be in place before
        // verifyAction() runs.
        server().on(type == AddDoctorVC::Doctor ? kAddDoctor : kAddManager,
            Answer::envelope(QJsonValue::Undefined, 400, type == AddDoctorVC::Doctor ? "医生不存在" : "用户不存在"));
        server().on(type == AddDoctorVC::Doctor ? kLink : kInviteAdmin,
            Answer::envelope(QJsonObject { { "id", invitationId } }));
        open(type);
        fill(QStringLiteral("何平"), QStringLiteral("13900000000"));
        screen->verifyAction();
        idle();
        ASSERT_TRUE(alert());
        // Button 1 of the alert asks for the invitation; button 0, used in other tests, closes it
        // without a request.
        answerAlert(1);
        idle();
        ASSERT_TRUE(harness::waitUntil([&] { return screen->sheet() && screen->sheet()->isOpen(); }));
    }
    // Types one character as a keyboard does.
    static void typeChar(QWidget* field, const QString& text)
    {
        field->setFocus();
        // Sent straight to the field as one key event. The text may hold several characters, which
        // then arrive together as in a paste and are taken or refused as a whole.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(field, &press);
    }

    std::shared_ptr<fakes::AddressBookFake> addressBook = std::make_shared<fakes::AddressBookFake>();
    // Turns null when the screen is deleted, for example after it has been popped.
    QPointer<AddDoctorVC> screen;
};

TEST_F(AddDoctorTest, TheFormIsCheckedInOrderBeforeAnythingIsSent)
{
    // In the first two rows both fields are wrong and the name's message is expected, so the name
    // is checked first. The mobile rows fail in different ways: 02345678901 has eleven digits but
    // starts with 0, 1380000000 has just ten.
    struct Case {
        unsigned type;
        const char* name;
        const char* mobile;
        const char* shows; // null: sent
    };
    const Case cases[] = {
        { AddDoctorVC::Doctor, "张", "abc", "请填写正确的医生姓名" },
        { AddDoctorVC::Manager, "张", "abc", "请填写正确的管理员姓名" },
        { AddDoctorVC::Doctor, "张三", "02345678901", "您输入的手机号码格式不正确" },
        { AddDoctorVC::Manager, "张三", "1380000000", "您输入的手机号码格式不正确" },
        { AddDoctorVC::Doctor, "张三", "13800000009", nullptr },
        { AddDoctorVC::Manager, "张三", "13800000009", nullptr },
    };
    // Both paths refuse, so a row that is sent doesn't go down the success path, which closes the
    // screen by itself.
    server().on(kAddDoctor, Answer::envelope(QJsonValue::Undefined, 500, "busy"));
    server().on(kAddManager, Answer::envelope(QJsonValue::Undefined, 500, "TA已是公司的管理员。"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::string(" ") + c.mobile);
        open(c.type);
        const char* path = c.type == AddDoctorVC::Doctor ? kAddDoctor : kAddManager;
        // Requests pile up over the rows, so a row compares the count with the one before it.
        const qsizetype before = requests(path).size();
        fill(QString::fromUtf8(c.name), QString::fromUtf8(c.mobile));
        screen->verifyAction();
        idle();
        EXPECT_EQ(requests(path).size() > before, c.shows == nullptr);
        if (c.shows) {
            EXPECT_TRUE(huds().contains(QString::fromUtf8(c.shows)));
        } else {
            EXPECT_EQ(fieldsOf(requests(path).last()),
                (QStringList { "access_token=tok-7", "name=张三", "mobile=13800000009", "clinic_id=301" }));
        }
        settle(2000);
        nav->popToRootViewController(false);
        settle(400);
    }
}

TEST_F(AddDoctorTest, TheFieldsTakeElevenCharactersAndTheMobileDigitsOnly)
{
    open(AddDoctorVC::Doctor);
    // Exactly eleven characters, so the next one typed is the twelfth and is refused.
    screen->docNameF()->setText(QStringLiteral("欧阳一二三四五六七八九"));
    typeChar(screen->docNameF(), QStringLiteral("十"));
    EXPECT_EQ(screen->docNameF()->text().size(), 11);
    EXPECT_TRUE(huds().contains("不能输入更多"));
    settle(2000);
    // The length rule is looked at first: a pasted number written with dashes is too long already.
    typeChar(screen->docTelF(), QStringLiteral("138-0000-0005"));
    EXPECT_EQ(screen->docTelF()->text(), "");
    EXPECT_TRUE(huds().contains("不能输入更多"));
    settle(2000);
    // Eight characters pass the length rule, and then the dash fails the digit rule. The whole
    // insert is dropped; the digits around the dash are not kept.
    typeChar(screen->docTelF(), QStringLiteral("138-0000"));
    EXPECT_EQ(screen->docTelF()->text(), "");
    EXPECT_TRUE(huds().contains("请输入0~9数字"));
    // Eleven digits at once into an empty field just reach the limit and are taken.
    typeChar(screen->docTelF(), QStringLiteral("13800000005"));
    EXPECT_EQ(screen->docTelF()->text(), "13800000005");
}

TEST_F(AddDoctorTest, EachAnswerLeadsWhereItShould)
{
    // The form is the same in each row, and just the answer changes. The status alone doesn't
    // decide: both refusals for a doctor carry 400, and the message tells whether the alert offers
    // an invitation or the server's own words are shown.
    struct Case {
        unsigned type;
        int status;
        const char* msg; // null: no answer at all
        const char* hud; // null: none expected
        const char* alert; // null: none
    };
    const Case cases[] = {
        { AddDoctorVC::Doctor, 200, "", "邀请成功", nullptr },
        { AddDoctorVC::Doctor, 400, "医生不存在", nullptr,
            "您输入的医生尚未注册，无法被邀请到您的云诊所，赶快向TA发送您的邀请信息吧!" },
        { AddDoctorVC::Doctor, 400, "该医生已在您的云诊所中", "该医生已在您的云诊所中", nullptr },
        { AddDoctorVC::Manager, 200, "", "邀请成功", nullptr },
        { AddDoctorVC::Manager, 400, "TA已是公司的管理员。", "TA已是公司的管理员。", nullptr },
        { AddDoctorVC::Manager, 400, "管理员不存在", nullptr,
            "您输入的管理员尚未注册，无法被邀请到您的云诊所，赶快向TA发送您的邀请信息吧!" },
        { AddDoctorVC::Manager, 0, nullptr, nullptr, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + (c.msg ? c.msg : "no answer"));
        const char* path = c.type == AddDoctorVC::Doctor ? kAddDoctor : kAddManager;
        if (c.msg)
            server().on(path, Answer::envelope(QJsonValue::Undefined, c.status, QString::fromUtf8(c.msg)));
        else
            server().on(path, Answer::raw("down", "text/plain", 502));
        // Leaves in the list just the notifications of this row.
        posted.clear();
        open(c.type);
        fill(QStringLiteral("张三"), QStringLiteral("13800000009"));
        screen->verifyAction();
        idle();
        if (c.hud) {
            EXPECT_TRUE(huds().contains(QString::fromUtf8(c.hud)));
        }
        if (c.alert) {
            ASSERT_TRUE(alert());
            EXPECT_EQ(alert()->message(), QString::fromUtf8(c.alert));
            EXPECT_EQ(alert()->buttonAtIndex(1)->text(), "邀请TA加入");
            // Declines the offer, which is why no row may reach the two invitation paths checked
            // below.
            answerAlert(0);
        } else {
            EXPECT_TRUE(platform::AlertView::visibleAlerts().isEmpty());
        }
        if (c.status == 200) {
            EXPECT_EQ(posted,
                QStringList {
                    c.type == AddDoctorVC::Doctor ? "k_Notyfication_Invite_Doctor" : "k_Notyfication_Invite_Manager" });
            // On success the notification is posted while the screen is still on top; the screen
            // goes a moment later, within 1100 ms.
            EXPECT_EQ(nav->topViewController(), screen.data());
            settle(1100);
            // Holds as well when the screen has been deleted, since data() is then null.
            EXPECT_NE(nav->topViewController(), screen.data());
        } else {
            EXPECT_TRUE(posted.isEmpty());
        }
        EXPECT_TRUE(requests(kLink).isEmpty() && requests(kInviteAdmin).isEmpty());
        settle(2000);
        nav->popToRootViewController(false);
        settle(400);
    }
}

TEST_F(AddDoctorTest, AnUnregisteredDoctorIsInvitedAndTheTextGoesOut)
{
    kits().sms->canSend = true;
    inviteUnregistered(AddDoctorVC::Doctor);
    // A doctor's link is asked for by clinic and type, without the name or mobile that a manager's
    // invitation carries.
    EXPECT_EQ(fieldsOf(requests(kLink).last()),
        (QStringList { "access_token=tok-7", "clinic_id=301", "type=1", "other_id=0" }));
    // A doctor's invitation id goes to the stored defaults, from where it outlives the screen; a
    // manager's stays in the screen.
    EXPECT_EQ(Services::defaults().stringForKey("inviteID"), "9107");
    EXPECT_EQ(screen->sheet()->titleLab()->text(), "请选择您的发送方式");
    ASSERT_EQ(screen->sheet()->buttons().size(), 4);
    EXPECT_EQ(screen->sheet()->buttons()[3]->titleLabel()->text(), "");
    shot(QStringLiteral("add_doctor_sheet"));
    const QString text
        = QStringLiteral("王芳在“ziz”开设了一家云诊所，正在邀请您的加盟。零成本拥抱“互联网+医疗”。查看详情：\n")
        + quordoctorApi::apiHost() + QStringLiteral("/preview/invite/invite-doctor/9107【ziz】");
    EXPECT_EQ(screen->invitationText(), text);

    // The fourth button has an empty title, and choosing it sends nothing through any of the three
    // services.
    screen->choseAtIndex(3);
    EXPECT_TRUE(kits().sms->composed.isEmpty() && kits().wechat->sent.isEmpty() && kits().qq->sentTexts.isEmpty());
    screen->choseAtIndex(0);
    EXPECT_TRUE(huds().contains("您尚未安装微信"));
    // The same choice works once WeChat counts as installed. The size of 1 below also shows that
    // the earlier attempt sent nothing.
    kits().wechat->installed = true;
    screen->choseAtIndex(0);
    ASSERT_EQ(kits().wechat->sent.size(), 1);
    EXPECT_EQ(kits().wechat->sent[0].text, text);
    EXPECT_EQ(kits().wechat->sent[0].scene, platform::WeChatScene::Session);
    // The text message is addressed to the mobile typed into the form.
    screen->choseAtIndex(1);
    ASSERT_EQ(kits().sms->composed.size(), 1);
    EXPECT_EQ(kits().sms->composed[0].body, text);
    EXPECT_EQ(kits().sms->composed[0].recipients, QStringList { "13900000000" });
    // The fake records the text and then answers with this result, which the screen turns into the
    // message checked below.
    kits().qq->sendResult = 6;
    screen->choseAtIndex(2);
    ASSERT_EQ(kits().qq->sentTexts.size(), 1);
    EXPECT_EQ(kits().qq->sentTexts[0].text, text);
    EXPECT_TRUE(huds().contains("App未注册"));
}

TEST_F(AddDoctorTest, TheInvitationIdIsReadByTheIntegerRule)
{
    // Numbers beyond a double's exact range, or beyond any integer, must not turn into garbage.
    const std::pair<QJsonValue, const char*> cases[] = {
        { QJsonValue(qint64(9223372036854775807)), "9223372036854775807" },
        { QJsonValue(1e300), "0" },
        { QJsonValue(12.9), "12" },
        { QJsonValue("9107"), "9107" },
    };
    // The first value is 2^63 - 1, which a double would round to 2^63, so it has to be read as an
    // integer. 1e300 fits no integer and becomes 0, 12.9 loses its fraction, and digits in a
    // string are accepted.
    for (const auto& [id, stored] : cases) {
        SCOPED_TRACE(stored);
        // Opens a new screen with its own answer for the id, so screen points to this row's screen
        // afterwards.
        inviteUnregistered(AddDoctorVC::Doctor, id);
        EXPECT_EQ(Services::defaults().stringForKey("inviteID"), stored);
    }
}

TEST_F(AddDoctorTest, AnUnregisteredManagerIsInvitedUnderTheScreensOwnId)
{
    inviteUnregistered(AddDoctorVC::Manager);
    // The person has no account to point to, so name and mobile are sent again together with the
    // clinic.
    EXPECT_EQ(fieldsOf(requests(kInviteAdmin).last()),
        (QStringList { "access_token=tok-7", "name=何平", "mobile=13900000000", "clinic_id=301" }));
    EXPECT_EQ(screen->managerId(), "9107");
    // The key belongs to the doctor's path; a manager's invitation must leave it unset.
    EXPECT_FALSE(Services::defaults().contains("inviteID"));
    EXPECT_EQ(screen->invitationText(),
        QStringLiteral("王芳在“ziz”开设了一家云诊所，正在邀请您成为云诊所管理员。查看详情：\n")
            + quordoctorApi::apiHost() + QStringLiteral("/preview/invite/invite-admin/9107【ziz】"));
    shot(QStringLiteral("add_manager_sheet"));

    // A failed invitation opens no sheet.
    screen->sheet()->dissmiss();
    settle(600);
    server().on(kInviteAdmin, Answer::envelope(QJsonValue::Undefined, 500, "oops"));
    // The first path still answers that the person does not exist, so the alert comes again and
    // button 1 leads to the request that now fails.
    screen->verifyAction();
    idle();
    answerAlert(1);
    idle();
    EXPECT_TRUE(huds().contains("服务异常"));
    EXPECT_TRUE(!screen->sheet() || !screen->sheet()->isOpen());
}

TEST_F(AddDoctorTest, HelpIsOfferedWhenInvitingADoctorOnly)
{
    open(AddDoctorVC::Manager);
    EXPECT_FALSE(screen->helpBtn());
    EXPECT_FALSE(harness::findByText(screen, QStringLiteral("帮助说明")));
    // A second wording of the refusal: the helper above uses "用户不存在" for a manager, and both bring
    // up the alert.
    server().on(kAddManager, Answer::envelope(QJsonValue::Undefined, 400, "管理员不存在"));
    fill(QStringLiteral("何平"), QStringLiteral("13900000000"));
    screen->verifyAction();
    idle();
    ASSERT_TRUE(alert());
    shot(QStringLiteral("add_manager_alert"));
    answerAlert(0);
    nav->popToRootViewController(false);
    settle(400);

    open(AddDoctorVC::Doctor);
    ASSERT_TRUE(screen->helpBtn());
    // bottom() is y + height - 1, so adding 11 leaves a gap of 10: a button at y 100 and 44 high
    // has its bottom at 143, and the help button starts at 154.
    EXPECT_EQ(screen->helpBtn()->geometry(),
        QRect(10, screen->verifyBtn()->geometry().bottom() + 11, window->width() - 20, 44));
    shot(QStringLiteral("add_doctor"));
    harness::tap(screen->helpBtn());
    settle(600);
    // The cast gives null if the tap led to another kind of screen, and the assertion then ends
    // the test before web is used.
    auto* web = qobject_cast<WebViewController*>(nav->topViewController());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->webTitle(), "帮助说明");
    EXPECT_EQ(web->webUrlString(), quordoctorApi::getServerApi(QStringLiteral("/help/add-doctor")));
}

TEST_F(AddDoctorTest, TheAddressBookFillsTheFieldsAndClosesOnlyOnAMobileNumber)
{
    open(AddDoctorVC::Doctor);
    screen->addressBook();
    settle(600);
    // Watched through a QPointer, because the picker may be deleted once it closes.
    QPointer<platform::ContactPickerViewController> picker = screen->picker();
    ASSERT_TRUE(picker);
    // The contacts come after the picker is open. A person lists the given name before the family
    // name, and the screen joins them the other way round: 洋 and 刘 become 刘洋.
    ASSERT_TRUE(addressBook->answer(QList<platform::AddressBookPerson> {
        { QStringLiteral("洋"), QStringLiteral("刘"), { QStringLiteral("138-0000-0005") } },
        { QStringLiteral("总机"), QStringLiteral("医院"), { QStringLiteral("6500-1234") } },
        { QStringLiteral("明"), QStringLiteral("周"), {} },
    }));
    settle(50);
    shot(QStringLiteral("add_doctor_picker"));

    struct Case {
        int person;
        const char* name;
        const char* mobile;
    };
    // Neither person has a usable mobile: one has a landline of eight digits, the other no number.
    // The fields are filled all the same, with the dashes taken out, but the alert comes and the
    // picker stays.
    for (const Case c : { Case { 1, "医院总机", "65001234" }, Case { 2, "周明", "" } }) {
        SCOPED_TRACE(c.name);
        picker->choosePerson(c.person);
        settle(600);
        // A person with numbers needs a second choice on the phone page; one without gets the
        // alert straight away.
        if (picker->shownPerson() && !picker->people()->at(c.person).phones.isEmpty())
            picker->choosePhone(0);
        settle(50);
        ASSERT_TRUE(alert());
        EXPECT_EQ(alert()->title(), "错误提示");
        EXPECT_EQ(alert()->message(), "请选择正确手机号");
        answerAlert(0);
        EXPECT_EQ(screen->docNameF()->text(), QString::fromUtf8(c.name));
        // In the second row the field still held 65001234 from the first, so the empty text shows
        // that the old number is cleared.
        EXPECT_EQ(screen->docTelF()->text(), QString::fromUtf8(c.mobile));
        ASSERT_TRUE(picker);
        EXPECT_TRUE(picker->presentingViewController());
        // Goes back from the phone page, if it was opened, so that the next person is chosen from
        // the list.
        if (picker->topViewController() != picker->viewControllers().first())
            picker->popViewController(false);
        settle(400);
    }

    // 138-0000-0005 without its dashes is a valid mobile number, so this choice closes the picker.
    picker->choosePerson(0);
    settle(600);
    picker->choosePhone(0);
    settle(600);
    EXPECT_EQ(screen->docNameF()->text(), "刘洋");
    EXPECT_EQ(screen->docTelF()->text(), "13800000005");
    // Closed means either deleted already or no longer presented.
    EXPECT_TRUE(!picker || !picker->presentingViewController());
}

} // namespace
} // namespace membershiptest
