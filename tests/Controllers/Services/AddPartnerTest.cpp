/*
 * Exercises the add-partner screen end to end: a test scripts the server's answers, opens the
 * screen, fills the form, presses its button and checks the requests, HUD texts, alerts and kit
 * calls that follow. The fixture installs a fake address book before a screen exists and collects
 * the records posted under changedDivide, so a test can see the partner handed back. Two endpoints
 * are used in turn: the invite call, and the link call that follows when the alert about an
 * unregistered number is accepted. Answers have to be scripted before the tap that needs them.
 */
#include "ServicesFixture.h"
#include "SettledShot.h"

#include "Controllers/Services/AddPartnerViewController.h"
#include "Controllers/Utils/Dialogs/CustomActionSheet.h"
#include "Controllers/Utils/Screens/WebViewController.h"
#include "Controllers/Utils/Widgets/LoginTextField.h"
#include "Platform/kits/ContactPicker.h"
#include "Platform/ui/NavigationController.h"
#include "Session/AccountTool.h"
#include "support/fakes/AddressBookFake.h"

#include <QTest>

namespace servicestest {
namespace {

// submit() compares request counts on this path to tell whether the form let anything out.
constexpr auto kInvite = "/api/dividend/invite";
constexpr auto kLink = "/api/invite/link";

// The add-partner screen pushed over a recording screen, against the fake server.
class AddPartnerTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        // The signed-in session supplies the access_token, token-1, that the form test expects in
        // the request.
        signIn();
        addressBook = std::make_shared<fakes::AddressBookFake>();
        // The test keeps its own typed pointer to the same fake, so it can answer the access
        // request that the screen makes through the service registry.
        Services::install<platform::AddressBook>(std::static_pointer_cast<platform::AddressBook>(addressBook));
        // The handler captures this and writes to a member, so it has to be removed before the
        // fixture goes away.
        Services::notifications().addObserver(
            QStringLiteral("changedDivide"), &observer, [this](const platform::Notification& n) {
                // The record travels as its base pointer and is cast back here. The result can be
                // null, so a test checks an entry before reading it.
                added << record_cast<DivideModel>(n.object.value<BaseInfoPtr>());
            });
    }
    void TearDown() override
    {
        // Goes before the base tear-down, so that no late notification runs the handler on a
        // fixture being taken apart.
        Services::notifications().removeObserver(&observer);
        ServicesTest::TearDown();
    }

    // Everything is set before the push. Service 7001 comes back as doctor_service_id in the
    // invite and as other_id in the link request, clinic 301 as clinic_id. The members are the
    // partners the duplicate check compares with; for an empty list setDataArray is not called at
    // all.
    AddPartnerViewController* open(const QList<DivideModel>& members = {})
    {
        screen = new AddPartnerViewController;
        auto service = std::make_shared<DocSevListModel>();
        service->id = 7001;
        screen->setDocServiceModel(service);
        auto clinic = std::make_shared<ClinicModel>();
        clinic->id = 301;
        screen->setClinicModel(clinic);
        if (!members.isEmpty())
            screen->setDataArray(members);
        // A recording screen lies underneath, so the add-partner screen can close and the change
        // of the top controller can be seen.
        nav = showInNavigation(new harness::RecordingScreen);
        nav->pushViewController(screen, false);
        settle(600);
        return screen;
    }
    // Sets the texts in one go instead of by key presses, so it is the button's check that
    // decides, not the mobile field's refusal of single keys.
    void fill(const QString& name, const QString& mobile)
    {
        screen->nameField()->setText(name);
        screen->mobileField()->setText(mobile);
    }
    // Taps "确定"; true when a request went out.
    bool submit()
    {
        // Compared with a count taken beforehand rather than with zero, as one test may submit
        // several times; the form test does so five times.
        const int before = requestCount(kInvite);
        screen->btnClick();
        // Waiting for the server first and settling after it lets the reply reach the screen, so
        // callers can check HUDs and alerts as soon as this returns.
        harness::waitForServerIdle(server());
        settle(50);
        return requestCount(kInvite) > before;
    }
    void answerAlert(int index)
    {
        // Exactly one alert must be up, since the first one is tapped. A failed ASSERT leaves this
        // helper but not the test that called it.
        ASSERT_TRUE(harness::waitUntil([] { return platform::AlertView::visibleAlerts().size() == 1; }));
        harness::tap(platform::AlertView::visibleAlerts()[0]->buttonAtIndex(index));
        settle(600);
    }
    // Up to the send sheet: a number nobody registered, and "邀请TA加入".
    void inviteUnregistered(const QJsonValue& invitationId = 9001)
    {
        // A 400 on the invite means an unregistered number and leads to the alert, whereas the
        // form test's 500 ends in a HUD.
        server().on(kInvite, Answer::envelope(QJsonValue::Undefined, 400, "未注册"));
        // The id is passed on as a raw JSON value, so a test can send a string, a fraction or a
        // huge number in its place.
        server().on(kLink, Answer::envelope(QJsonObject { { "id", invitationId } }));
        open();
        fill(QStringLiteral("何平"), QStringLiteral("13900000000"));
        ASSERT_TRUE(submit());
        ASSERT_EQ(platform::AlertView::visibleAlerts().size(), 1);
        EXPECT_EQ(platform::AlertView::visibleAlerts()[0]->message(),
            "您输入的合伙人尚未注册，无法被邀请到您的云诊所，赶快向TA发送您的邀请信息吧!");
        answerAlert(1);
        ASSERT_TRUE(waitForRequests(kLink, 1));
        // The sheet appears once the link's answer is in. Until then its pointer may be null, so
        // that is tested before isOpen().
        ASSERT_TRUE(harness::waitUntil([&] { return screen->sheet() && screen->sheet()->isOpen(); }));
        settle(300);
    }

    std::shared_ptr<fakes::AddressBookFake> addressBook;
    // A QPointer, because closing the screen can destroy it; the pointer then reads null instead
    // of dangling.
    QPointer<AddPartnerViewController> screen;
    // Serves just as the identity under which the handler is added and removed.
    QObject observer;
    // One entry for each changedDivide notification, in order of arrival.
    QList<std::shared_ptr<DivideModel>> added;
};

TEST_F(AddPartnerTest, TheFormIsCheckedBeforeAnythingIsSent)
{
    DivideModel existing;
    existing.realname = QStringLiteral("王芳");
    existing.mobile = QStringLiteral("13800000002");
    struct Case {
        const char* name;
        const char* mobile;
        const char* shows; // null: sent
    };
    // A duplicate needs both name and number to match: 王芳 with 13800000002 is turned away, but 王小芳
    // with the same number is sent. Before that come a one-character name, a number starting with
    // 2 and a number of ten digits.
    const Case cases[] = {
        { "张", "13800000001", "请填写正确的合伙人姓名" },
        { "张三", "23800000001", "您输入的手机号码格式不正确" },
        { "张三", "1380000000", "您输入的手机号码格式不正确" },
        { "王芳", "13800000002", "合伙人已存在" },
        { "王小芳", "13800000002", nullptr },
    };
    // The one valid case gets a 500, which the screen reports with its general network text; that
    // is what the loop looks for when shows is null.
    server().on(kInvite, Answer::envelope(QJsonValue::Undefined, 500, "busy"));
    open({ existing });
    settledShot(window, QStringLiteral("add_partner"), [this](qint64 ms) { settle(ms); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill(QString::fromUtf8(c.name), QString::fromUtf8(c.mobile));
        EXPECT_EQ(submit(), c.shows == nullptr);
        EXPECT_TRUE(textHuds().contains(QString::fromUtf8(c.shows ? c.shows : "网络过慢，请稍候重试")));
        // Lets the HUD go before the next round. The second and third cases expect the same text,
        // so a leftover HUD could pass for a new one.
        settle(2000);
    }
    // The refused cases sent nothing, so this is the request of the last case.
    const RecordedRequest sent = lastRequest(kInvite);
    EXPECT_EQ(sent.field("doctor_service_id"), "7001");
    EXPECT_EQ(sent.field("realname"), "王小芳");
    EXPECT_EQ(sent.field("mobile"), "13800000002");
    EXPECT_EQ(sent.field("access_token"), "token-1");
}

TEST_F(AddPartnerTest, TheMobileFieldTakesElevenDigits)
{
    open();
    LoginTextField* field = screen->mobileField();
    // Typed keys go through the field's own check: eleven digits are taken, and the twelfth is
    // dropped with a HUD.
    harness::typeText(field, QStringLiteral("13800000001"));
    EXPECT_EQ(field->text(), "13800000001");
    QTest::keyClicks(field, QStringLiteral("2"));
    EXPECT_EQ(field->text(), "13800000001");
    EXPECT_TRUE(textHuds().contains(QStringLiteral("不能输入更多")));
    settle(2000);
    field->clear();
    for (const char* refused : { "a", "-" }) {
        QTest::keyClicks(field, QString::fromUtf8(refused));
        EXPECT_EQ(field->text(), "") << refused;
        EXPECT_TRUE(textHuds().contains(QStringLiteral("请输入0~9数字"))) << refused;
        settle(2000);
    }
    // An over-long number can still be shortened.
    field->setText(QStringLiteral("+86 138 0000 0005"));
    // The text set above has 17 characters, well over eleven. Backspace has to work even though
    // the 16 that remain are still too many, or the user could not repair a pasted number.
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), "+86 138 0000 000");
}

TEST_F(AddPartnerTest, ARegisteredPartnerIsAddedAndTheScreenCloses)
{
    server().on(kInvite,
        Answer::envelope(QJsonObject { { "id", 70 }, { "member_id", "104" }, { "realname", "张伟" },
            { "mobile", "13800000004" }, { "percent", "0" }, { "type", 3 } }));
    open();
    fill(QStringLiteral("张伟"), QStringLiteral("13800000004"));
    ASSERT_TRUE(submit());
    // The new partner is announced while the screen is still on top; closing comes later.
    ASSERT_EQ(added.size(), 1);
    ASSERT_TRUE(added[0]);
    EXPECT_EQ(added[0]->member_id, "104");
    EXPECT_EQ(nav->topViewController(), screen.data());
    // The screen stays up for a moment after success, so it is checked once right after the answer
    // and again after this wait.
    settle(1100);
    EXPECT_NE(nav->topViewController(), screen.data());
}

TEST_F(AddPartnerTest, AnUnregisteredNumberIsInvitedBySms)
{
    kits().sms->canSend = true;
    // The stored manager's name, 王芳, comes back as the opening words of the SMS.
    ManagerinfoModel manager;
    manager.realname = QStringLiteral("王芳");
    AccountTool::storeManagerInfo(manager);
    inviteUnregistered();
    const RecordedRequest link = lastRequest(kLink);
    EXPECT_EQ(link.field("clinic_id"), "301");
    EXPECT_EQ(link.field("type"), "2");
    EXPECT_EQ(link.field("other_id"), "7001");
    // The id is stored as text, and the link in the message ends with the same digits.
    EXPECT_EQ(Services::defaults().stringForKey("inviteID"), "9001");
    EXPECT_EQ(screen->sheet()->titleLab()->text(), "请选择您的发送方式");
    ASSERT_EQ(screen->sheet()->buttons().size(), 4);
    EXPECT_EQ(screen->sheet()->buttons()[3]->titleLabel()->text(), "");
    settledShot(window, QStringLiteral("add_partner_send_sheet"), [this](qint64 ms) { settle(ms); });

    // The index picks the channel: 1 is SMS here, while the doctor's test uses 0 for WeChat and 2
    // for QQ.
    screen->choseAtIndex(1);
    ASSERT_EQ(kits().sms->composed.size(), 1);
    const auto& sms = kits().sms->composed[0];
    EXPECT_EQ(sms.recipients, QStringList { "13900000000" });
    EXPECT_TRUE(sms.body.startsWith(QStringLiteral("王芳在ziz开设一家云诊所，正在邀请您加盟。查看详情：\n")));
    EXPECT_TRUE(sms.body.endsWith(QStringLiteral("/preview/invite/invite-partner/9001"))) << sms.body.toStdString();
    // The HUD depends on the result the composer reports, so the fake has to finish before it is
    // checked.
    kits().sms->finish(platform::MessageComposeResult::Sent);
    EXPECT_TRUE(textHuds().contains(QStringLiteral("已发送")));
}

TEST_F(AddPartnerTest, TheInvitationIdIsReadByTheIntegerRule)
{
    // Numbers beyond a double's exact range, or beyond any integer, must not turn into garbage.
    const std::pair<QJsonValue, const char*> cases[] = {
        { QJsonValue(qint64(9223372036854775807)), "9223372036854775807" },
        { QJsonValue(1e300), "0" },
        { QJsonValue(12.9), "12" },
        { QJsonValue("9001"), "9001" },
    };
    // The first id is the largest qint64, which a double would round up to 9223372036854775808.
    // 1e300 fits no integer and becomes 0, 12.9 loses its fraction, and the string "9001" is read
    // as its number. Each round runs the whole invitation on a new screen.
    for (const auto& [id, stored] : cases) {
        SCOPED_TRACE(stored);
        inviteUnregistered(id);
        EXPECT_EQ(Services::defaults().stringForKey("inviteID"), stored);
    }
}

TEST_F(AddPartnerTest, ADoctorInvitesUnderHisOwnNameAndWeChatMayBeMissing)
{
    DoctorInfoModel doctor;
    doctor.realname = QStringLiteral("李明");
    AccountTool::storeDoctorInfo(doctor);
    inviteUnregistered();
    EXPECT_TRUE(screen->invitationText().startsWith(QStringLiteral("李明在ziz")));
    screen->choseAtIndex(0);
    EXPECT_TRUE(textHuds().contains(QStringLiteral("您尚未安装微信")));
    kits().wechat->installed = true;
    screen->choseAtIndex(0);
    // One message after two taps shows that the first, made while WeChat was missing, sent
    // nothing.
    ASSERT_EQ(kits().wechat->sent.size(), 1);
    EXPECT_EQ(kits().wechat->sent[0].text, screen->invitationText());
    EXPECT_EQ(kits().wechat->sent[0].scene, platform::WeChatScene::Session);

    // QQ takes the same text and tells what went wrong.
    kits().qq->sendResult = 1;
    // The fake records the text even though it returns an error, so both the text and the HUD for
    // result 1 can be checked.
    screen->choseAtIndex(2);
    ASSERT_EQ(kits().qq->sentTexts.size(), 1);
    EXPECT_EQ(kits().qq->sentTexts[0].text, screen->invitationText());
    EXPECT_TRUE(textHuds().contains(QStringLiteral("尚未安装QQ")));
}

TEST_F(AddPartnerTest, AFailedInvitationLinkIsShown)
{
    server().on(kInvite, Answer::envelope(QJsonValue::Undefined, 400, "未注册"));
    server().on(kLink, Answer::envelope(QJsonValue::Undefined, 500, "oops"));
    open();
    fill(QStringLiteral("何平"), QStringLiteral("13900000000"));
    ASSERT_TRUE(submit());
    answerAlert(1);
    ASSERT_TRUE(waitForRequests(kLink, 1));
    // The arrival of the request does not show that its answer was handled, so the test waits for
    // that as well.
    harness::waitForServerIdle(server());
    settle(50);
    EXPECT_TRUE(textHuds().contains(QStringLiteral("网络过慢，请稍候重试")));
    // Without a link there is nothing to send, so the sheet is not even created.
    EXPECT_FALSE(screen->sheet());
}

TEST_F(AddPartnerTest, ThePickerFillsTheFieldsAndClosesOnAMobileNumber)
{
    open();
    screen->add_address();
    settle(600);
    QPointer<platform::ContactPickerViewController> picker = screen->picker();
    ASSERT_TRUE(picker);
    // The fake holds the access request until this call, so the picker is already open when the
    // people arrive. In each record the given name comes first and the family name second.
    ASSERT_TRUE(addressBook->answer(QList<platform::AddressBookPerson> {
        { QStringLiteral("洋"), QStringLiteral("刘"), { QStringLiteral("+86 138 0000 0005") } },
        { QStringLiteral("伟"), QStringLiteral("张"), { QStringLiteral("010-8888"), QStringLiteral("138-0000-0005") } },
    }));
    settle(50);
    settledShot(window, QStringLiteral("add_partner_picker"), [this](qint64 ms) { settle(ms); });

    picker->choosePerson(0);
    settle(600);
    picker->choosePhone(0);
    settle(50);
    ASSERT_EQ(platform::AlertView::visibleAlerts().size(), 1);
    EXPECT_EQ(platform::AlertView::visibleAlerts()[0]->title(), "错误提示");
    EXPECT_EQ(platform::AlertView::visibleAlerts()[0]->message(), "请选择正确手机号");
    answerAlert(0);
    // The refused number is still copied to the field as it stands, and the picker stays open for
    // another choice.
    EXPECT_EQ(screen->mobileField()->text(), "+86 138 0000 0005");
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->presentingViewController());

    // Goes back from the phone numbers to the list of people, so that someone else can be chosen.
    picker->popViewController(false);
    picker->choosePerson(1);
    settle(600);
    // The second number of 张伟, 138-0000-0005, loses its dashes and becomes eleven digits, which is
    // accepted. The name field joins family and given name, 张 and 伟.
    picker->choosePhone(1);
    settle(600);
    EXPECT_EQ(screen->nameField()->text(), "张伟");
    EXPECT_EQ(screen->mobileField()->text(), "13800000005");
    // A closed picker may be destroyed already or just no longer presented; either will do.
    EXPECT_TRUE(!picker || !picker->presentingViewController());

    // Cancelling closes it; a refused book lists nobody.
    screen->add_address();
    settle(600);
    ASSERT_TRUE(screen->picker());
    // An empty optional means that access was refused, as distinct from a book with no people in
    // it.
    addressBook->answer(std::nullopt);
    EXPECT_EQ(screen->picker()->people(), QList<platform::AddressBookPerson>());
    picker = screen->picker();
    picker->cancel();
    settle(600);
    EXPECT_TRUE(!picker || !picker->presentingViewController());
}

TEST_F(AddPartnerTest, HelpOpensTheHelpPage)
{
    open();
    screen->openHelp();
    settle(600);
    // The cast gives null when some other screen is on top, so the assertion below also proves
    // that the page was pushed.
    auto* web = qobject_cast<WebViewController*>(nav->topViewController());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->webTitle(), "帮助说明");
    EXPECT_TRUE(web->webUrlString().endsWith("/help/add-friend"));
}

} // namespace
} // namespace servicestest
