/*
 * Walks a doctor through registration: phone number and password, basic details, identity
 * documents and the closing page that leads to the main UI. Step 1 creates the account and logs it
 * in, and the later steps read and edit the doctor's record held by the demo service, which is why
 * tests change that record or its answers and then make a screen appear again to reload it. The
 * step number the service reports decides where a later log-in resumes. Many waits advance virtual
 * time inside their condition, since delayed closings and messages depend on it.
 */
#include "Network/Endpoints.h"
#include "SmsFixture.h"

#include "Controllers/Clinic/ClinicIntroViewController.h"
#include "Controllers/Login/CCProfileVcCell.h"
#include "Controllers/Login/KDWRegisteredFourVC.h"
#include "Controllers/Login/KDWRegisteredOneVC.h"
#include "Controllers/Login/KDWRegisteredThreeVC.h"
#include "Controllers/Login/KDWRegisteredTwoVC.h"
#include "Controllers/Profile/ChangeInfoViewController.h"
#include "Controllers/Profile/HeadPortraitController.h"
#include "Controllers/Profile/ProjectVC.h"
#include "Controllers/Profile/QRVDoctorWorkCardVc.h"
#include "Controllers/Profile/QRVHonorVC.h"
#include "Controllers/Profile/QRVIdentityCardVc.h"
#include "Controllers/Profile/QRVImageUpLoadVc.h"
#include "Controllers/Utils/Dialogs/QRVCustomIOSAlertView.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Network/DoctorEditRequest.h"
#include "Platform/ui/ActionSheet.h"
#include "support/fakes/ImageSourceFake.h"

namespace logintest {
namespace {

// The doctor's own registration against the demo service: the four steps, the resume at log-in.
class DoctorRegistrationTest : public SmsTest {
protected:
    void SetUp() override
    {
        SmsTest::SetUp();
        useDemoSms();
        // Must be in place before launch(), so that the app picks its pictures from the fake
        // album; the avatar and work card tests rely on it.
        platform::Services::install<platform::ImageSource>(album);
        launch();
        // Past the countdown of an earlier test's code, which every instance of step 1 shares.
        settle(KDWRegisteredOneVC::kCountdownSeconds * 1000);
    }

    // Null when the log-in screen is missing or the tap led to some other screen, so callers
    // assert on the result.
    KDWRegisteredOneVC* openStepOne()
    {
        KDWLoginVC* login = doctorLogin();
        if (!login)
            return nullptr;
        harness::tap(harness::findByText(login, QStringLiteral("注册")));
        settle(400);
        return qobject_cast<KDWRegisteredOneVC*>(top());
    }

    // Returns once this instance has had its answer to the code request, which Next requires. A
    // failed ASSERT here leaves only this helper, not the calling test.
    void askCode(KDWRegisteredOneVC* one, const QString& phone)
    {
        typeInto(one->mobileTextField(), phone);
        harness::tap(one->getCodeBtn());
        ASSERT_TRUE(harness::waitUntil([&] { return one->isCheck(); }));
    }

    // Leaves the number as askCode() typed it, and does not wait: the outcome of Next is for the
    // caller to check.
    void fillAndNext(KDWRegisteredOneVC* one, const QString& code, const QString& password)
    {
        typeInto(one->validationTextField(), code);
        typeInto(one->pswTextField(), password);
        harness::tap(one->nextBtn());
    }

    // From "注册" to step 2 with a new account on the number.
    KDWRegisteredTwoVC* registerNumber(const QString& phone)
    {
        KDWRegisteredOneVC* one = openStepOne();
        if (!one)
            return nullptr;
        askCode(one, phone);
        fillAndNext(one, sms.value(phone), QStringLiteral("abc123"));
        if (!harness::waitUntil([&] { return qobject_cast<KDWRegisteredTwoVC*>(top()) != nullptr; }))
            return nullptr;
        settle(400);
        return qobject_cast<KDWRegisteredTwoVC*>(top());
    }

    // What the editors save, sent as they send it.
    static void saveDoctor(const std::function<void(DoctorInfoModel&)>& change)
    {
        // Reads the record, changes it and sends it back whole, so that fields saved earlier go
        // along with their present values instead of blank ones.
        const harness::RequestOutcome info = harness::sendRequest(QStringLiteral("/api/doctor/info"),
            RequestParams { { QStringLiteral("access_token"), AccountTool::token() } },
            RecordClass::of<DoctorInfoModel>());
        auto doctor = record_cast<DoctorInfoModel>(info.result);
        ASSERT_TRUE(doctor);
        change(*doctor);
        EXPECT_EQ(harness::sendRequest(endpoint::doctor::edit, DoctorEditRequest::params(*doctor, AccountTool::token()))
                      .status,
            200);
    }

    // Seven texts in row order: name, avatar, hospital, title, department, speciality and address.
    static QStringList rowValues(KDWRegisteredTwoVC* two) { return two->dataArray(); }

    std::shared_ptr<fakes::ImageSourceFake> album = std::make_shared<fakes::ImageSourceFake>();
};

// Covers the checks behind Next in their order: number, code, whether a code was asked for,
// consent, then password. Each call puts right what the previous one was refused for, so the next
// message shows which check follows.
TEST_F(DoctorRegistrationTest, StepOneRefusesInOrderAndFiltersTheNumber)
{
    KDWRegisteredOneVC* one = openStepOne();
    ASSERT_TRUE(one);
    EXPECT_EQ(unnamedControls(window()), QStringList());
    harness::screenshot(window(), QStringLiteral("registration_step1"));

    // The number field: eleven digits at most, digits only.
    typeChars(one->mobileTextField(), QStringLiteral("1380000000a"));
    // Ten digits and a letter: the letter is dropped with a message and the digits stay. Of the
    // "12" typed next, 1 becomes the eleventh digit and 2 is turned away.
    EXPECT_EQ(one->mobileTextField()->text(), QStringLiteral("1380000000"));
    EXPECT_TRUE(textHuds().contains(QStringLiteral("请输入0~9数字")));
    typeChars(one->mobileTextField(), QStringLiteral("12"));
    EXPECT_EQ(one->mobileTextField()->text(), QStringLiteral("13800000001"));
    EXPECT_TRUE(textHuds().contains(QStringLiteral("不能输入更多")));

    // Reads the message straight after the tap, which suits refusals made on the screen itself.
    // The wrong code further down needs the service's answer, so that call ignores the result and
    // waits.
    const auto nextSays = [&](const QString& phone, const QString& code, const QString& password) {
        typeInto(one->mobileTextField(), phone);
        typeInto(one->validationTextField(), code);
        typeInto(one->pswTextField(), password);
        harness::tap(one->nextBtn());
        return statusHudText();
    };
    EXPECT_EQ(nextSays({}, QStringLiteral("1"), QStringLiteral("abc123")), QStringLiteral("手机号不能为空"));
    EXPECT_EQ(nextSays(QStringLiteral("13700000211"), {}, QStringLiteral("abc123")), QStringLiteral("验证码不能为空"));
    // A code the service sent earlier counts only once this screen has had its own answer.
    EXPECT_EQ(nextSays(QStringLiteral("13700000211"), QStringLiteral("123456"), QStringLiteral("abc123")),
        QStringLiteral("尚未获取验证码"));
    askCode(one, QStringLiteral("13700000211"));
    EXPECT_EQ(one->showDtLab()->text(), QStringLiteral("(60秒)后重发"));
    // Takes consent away. The password "x" would be refused as well, so the message about the
    // agreement shows that consent is checked before the password.
    harness::tap(one->checkBtn());
    EXPECT_EQ(nextSays(QStringLiteral("13700000211"), QStringLiteral("123456"), QStringLiteral("x")),
        QStringLiteral("请先同意医师协议"));
    // The same button gives consent back for the password cases.
    harness::tap(one->checkBtn());
    EXPECT_EQ(nextSays(QStringLiteral("13700000211"), QStringLiteral("123456"), {}), QStringLiteral("密码不能为空"));
    EXPECT_TRUE(one->placeholder()->isVisible());
    // One password for each rule: five characters is one too few, 21 is one too many, and "abc12!"
    // is long enough but has a character that is neither letter nor digit.
    for (const char* password : { "abc12", "abcdefghij0123456789x", "abc12!" }) {
        EXPECT_EQ(nextSays(QStringLiteral("13700000211"), QStringLiteral("123456"), QString::fromLatin1(password)),
            QStringLiteral("请设置6到20位的密码"))
            << password;
        EXPECT_FALSE(one->placeholder()->isVisible());
    }
    // None of the refusals so far reached the service.
    EXPECT_TRUE(server().requestsTo("/api/doctor/verfity-code").isEmpty());

    // A wrong code: the service's message, nothing created.
    const QString wrong = sms.value("13700000211") == "000000" ? QStringLiteral("000001") : QStringLiteral("000000");
    nextSays(QStringLiteral("13700000211"), wrong, QStringLiteral("abc123"));
    ASSERT_TRUE(harness::waitUntil([] { return statusHudText() == QStringLiteral("验证码错误"); }));
    // The code is verified before the account is made, so a wrong one must never lead to this
    // request.
    EXPECT_TRUE(server().requestsTo("/api/user/set-name-pwd").isEmpty());
    EXPECT_EQ(qobject_cast<KDWRegisteredOneVC*>(top()), one);
}

TEST_F(DoctorRegistrationTest, CountdownIsSharedAndResumesFromTheSavedTime)
{
    KDWRegisteredOneVC* one = openStepOne();
    ASSERT_TRUE(one);
    askCode(one, QStringLiteral("13700000212"));
    EXPECT_EQ(one->showDtLab()->text(), QStringLiteral("(60秒)后重发"));
    settle(10'000);
    // Away on the agreement page for 20 seconds.
    harness::tap(harness::findByText(one, QStringLiteral("医师协议")));
    settle(400);
    ASSERT_NE(top(), one);
    advance(20'000);
    loginStack()->popViewController(false);
    settle(100);
    // Whole seconds since the saved start, as the label counts them. The waits above come to
    // 30,500 ms, which gives 30 elapsed and 30 left; working it out from the clock spares the test
    // from relying on that sum.
    const qint64 elapsed = (Services::clock().nowMs()
                               - defaults()
                                     .objectForKey(QString::fromLatin1(KDWRegisteredOneVC::kRegDateKey))
                                     .toDateTime()
                                     .toMSecsSinceEpoch())
        / 1000;
    EXPECT_GT(elapsed, 20);
    EXPECT_EQ(one->showDtLab()->text(), QStringLiteral("(%1秒)后重发").arg(60 - elapsed));
    EXPECT_TRUE(one->getCodeBtn()->isHidden());

    // A second instance shows the same countdown but needs its own code answer.
    loginStack()->popViewController(false);
    settle(100);
    // The countdown is shared between instances, but isCheck() belongs to each, so the new screen
    // shows the running count and still has to ask for a code.
    KDWRegisteredOneVC* again = openStepOne();
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->showDtLab()->isHidden());
    EXPECT_FALSE(again->isCheck());

    // About 31 seconds have gone by, so 35 more take the count past 60 and the button comes back
    // with its first title.
    settle(35'000);
    EXPECT_TRUE(again->showDtLab()->isHidden());
    EXPECT_FALSE(again->getCodeBtn()->isHidden());
    EXPECT_EQ(again->getCodeBtn()->title(), QStringLiteral("获取验证码"));
}

// Follows one new account from step 1 to its arrival at step 3;
// StepThreeOpensItsEditorsAndSubmitsForAudit goes on from there.
TEST_F(DoctorRegistrationTest, ANewDoctorRegistersInFourSteps)
{
    const QString phone = QStringLiteral("13700000213");
    KDWRegisteredTwoVC* two = registerNumber(phone);
    ASSERT_TRUE(two);
    EXPECT_EQ(defaults().objectForKey(QString::fromLatin1(SessionKeys::name)).toString(), phone);
    EXPECT_FALSE(defaults().objectForKey(QString::fromLatin1(SessionKeys::userToken)).toString().isEmpty());
    // The account is logged in but has no role yet: personType appears only when registration ends
    // in the main UI.
    EXPECT_FALSE(defaults().objectForKey(QString::fromLatin1(SessionKeys::personType)).isValid());

    QStringList paths;
    for (const standin::RecordedRequest& r : server().log())
        paths << r.path;
    // Just the first five are compared, in order: code sent, code verified, account created,
    // log-in, doctor looked up. What step 2 asks for afterwards is left out.
    EXPECT_EQ(paths.mid(0, 5),
        (QStringList { "/api/sms/code", "/api/doctor/verfity-code", "/api/user/set-name-pwd", "/oauth/auth",
            "/api/doctor/info-for-id" }));
    const standin::RecordedRequest create = server().requestsTo("/api/user/set-name-pwd").value(0);
    // The full key list is compared, so an added or missing parameter fails as well.
    EXPECT_EQ(create.keys(), (QStringList { "mobile", "pwd", "type", "device_id", "code", "id", "ver" }));
    EXPECT_EQ(create.field("type"), "2");
    EXPECT_EQ(create.field("code"), sms.value(phone));
    EXPECT_EQ(server().requestsTo("/oauth/auth").value(0).field("client_id"), "qrv_doctor");

    // Nothing set yet: Next is refused.
    ASSERT_TRUE(harness::waitUntil([&] { return two->tabView()->cellForRowAtIndexPath({ 0, 0 }) != nullptr; }));
    // Seven copies of "not set", one for each row.
    EXPECT_EQ(rowValues(two), QStringList(7, QStringLiteral("未设置")));
    harness::screenshot(window(), QStringLiteral("registration_step2"));
    harness::tap(two->nextBtn());
    EXPECT_EQ(statusHudText(), QStringLiteral("请将您的基本信息填写完整"));

    // Each row's editor, as the doctor uses it.
    const auto openRow = [&](int row) {
        // Hands back whatever is on top after the transition; the caller casts it to the editor it
        // expects, and a wrong screen turns into null.
        harness::tap(two->tabView()->cellForRowAtIndexPath({ 0, row }));
        settle(600);
        return top();
    };
    const auto saveAndReturn = [&] {
        harness::tap(harness::findByText(window(), QStringLiteral("保存")));
        // The editor closes a second after the answer, in the test's virtual time.
        EXPECT_TRUE(harness::waitUntil(
            [&] {
                // Virtual time moves only when told to, so the condition itself pushes it on by
                // 100 ms at each try until the editor closes.
                settle(100);
                return top() == two;
            },
            8000));
        // The record read again on return, before the next editor takes it.
        settle(600);
        EXPECT_TRUE(waitForServerIdle());
        harness::processEvents();
    };
    auto* name = qobject_cast<ChangeInfoViewController*>(openRow(0));
    ASSERT_TRUE(name);
    typeChars(name->textField(), QStringLiteral("周明"));
    saveAndReturn();

    auto* avatar = qobject_cast<HeadPortraitController*>(openRow(1));
    ASSERT_TRUE(avatar);
    harness::screenshot(window(), QStringLiteral("registration_avatar"));
    harness::tap(findByAccessibleName(avatar, QStringLiteral("添加头像")));
    settle(400);
    ASSERT_EQ(platform::ActionSheet::visibleSheets().size(), 1);
    EXPECT_EQ(
        platform::ActionSheet::visibleSheets().value(0)->buttonTitles(), (QStringList { "从相册选择头像", "取消" }));
    // Button 0 is the album, as the titles just checked confirm.
    platform::ActionSheet::visibleSheets().value(0)->tapButton(0);
    ASSERT_TRUE(harness::waitUntil(
        [&] {
            settle(50);
            return textHuds().contains(QStringLiteral("修改头像成功"));
        },
        8000));
    // The avatar screen saves on picking and stays open, so it is closed by hand here and
    // saveAndReturn() is not used.
    loginStack()->popViewController(false);
    settle(600);
    EXPECT_TRUE(waitForServerIdle());
    harness::processEvents();

    auto* hospital = qobject_cast<ChangeInfoViewController*>(openRow(2));
    ASSERT_TRUE(hospital);
    typeChars(hospital->textField(), QStringLiteral("协和"));
    // Typing starts a search. Waiting for its single hit guarantees that row 0 exists, and tapping
    // it replaces the typed part with the hospital's full name.
    ASSERT_TRUE(harness::waitUntil([&] { return hospital->dataList().size() == 1; }));
    harness::tap(hospital->resultTable()->cellForRowAtIndexPath({ 0, 0 }));
    EXPECT_EQ(hospital->textField()->text(), QStringLiteral("北京协和医院"));
    saveAndReturn();

    auto* title = qobject_cast<ChangeInfoViewController*>(openRow(3));
    ASSERT_TRUE(title);
    // The picker is worked through its own methods. Rows count from zero, so row 2 is the third
    // title, 主治医师.
    title->titleTapped();
    title->pickerView()->selectRow(2, false);
    title->pickerDone();
    EXPECT_EQ(title->textField()->text(), QStringLiteral("主治医师"));
    saveAndReturn();

    auto* project = qobject_cast<ProjectVC*>(openRow(4));
    ASSERT_TRUE(project);
    // The list comes from the service; the tap on row 2 needs it to be filled. That row is 儿科,
    // which step 2 shows at the end.
    ASSERT_TRUE(harness::waitUntil([&] { return project->subjects().size() > 3; }));
    harness::tap(project->tableView()->cellForRowAtIndexPath({ 0, 2 }));
    EXPECT_EQ(project->selectedIndex(), 2);
    saveAndReturn();

    auto* intro = qobject_cast<ClinicIntroViewController*>(openRow(5));
    ASSERT_TRUE(intro);
    EXPECT_TRUE(intro->placeholder()->isVisible());
    intro->textView()->setPlainText(QStringLiteral("小儿心血管病的诊治"));
    EXPECT_FALSE(intro->placeholder()->isVisible());
    harness::screenshot(window(), QStringLiteral("registration_superiority"));
    saveAndReturn();

    // The address through the map picker's save.
    saveDoctor([](DoctorInfoModel& d) { d.address = QStringLiteral("东单北大街53号"); });
    // The address was saved without step 2 taking part. Covering it with another screen and
    // uncovering it makes it read the record again; which screen covers it does not matter.
    loginStack()->pushViewController(new KDWRegisteredFourVC, false);
    loginStack()->popViewController(false);
    ASSERT_TRUE(harness::waitUntil([&] { return rowValues(two).value(6) == QStringLiteral("东单北大街53号"); }));
    // The avatar and the speciality only read as set, while the other rows show their values.
    EXPECT_EQ(rowValues(two),
        (QStringList { "周明", "已设置", "北京协和医院", "主治医师", "儿科", "已设置", "东单北大街53号" }));
    harness::screenshot(window(), QStringLiteral("registration_step2_done"));

    server().clearLog();
    harness::tap(two->nextBtn());
    ASSERT_TRUE(harness::waitUntil([&] { return qobject_cast<KDWRegisteredThreeVC*>(top()) != nullptr; }));
    // Finishing the basic details is reported as step 1, the value with which a later log-in
    // resumes at step 3. value(0) gives an empty request if none was sent, so the checks fail
    // cleanly.
    const standin::RecordedRequest stepOne = server().requestsTo("/api/doctor/steplus").value(0);
    EXPECT_EQ(stepOne.keys(), (QStringList { "access_token", "user_type", "step", "member_id", "ver" }));
    EXPECT_EQ(stepOne.field("step"), "1");
    ASSERT_TRUE(waitForRequest("/api/user/qualification"));
}

TEST_F(DoctorRegistrationTest, StepTwoBackAsksAndReturnsToTheLogIn)
{
    KDWRegisteredTwoVC* two = registerNumber(QStringLiteral("13700000214"));
    ASSERT_TRUE(two);
    two->leftAc();
    // The dialog has to finish its animation before its buttons are looked up and tapped; the same
    // holds for closing it.
    settle(QRVCustomIOSAlertView::kAnimationMs + 50);
    QWidget* cancel = harness::findByText(window(), QStringLiteral("取消"));
    ASSERT_TRUE(cancel);
    harness::screenshot(window(), QStringLiteral("registration_step2_back"));
    // Cancelling must keep the same screen object on top; only the second round, which confirms,
    // leaves registration.
    harness::tap(cancel);
    settle(QRVCustomIOSAlertView::kAnimationMs + 400);
    EXPECT_EQ(top(), two);
    two->leftAc();
    settle(QRVCustomIOSAlertView::kAnimationMs + 50);
    harness::tap(harness::findByText(window(), QStringLiteral("确定")));
    settle(QRVCustomIOSAlertView::kAnimationMs + 600);
    EXPECT_TRUE(doctorLogin());
}

// The reported step counts what is finished: 0 opens step 2, 1 opens step 3 with step 2 beneath
// it, and 2 goes straight to the main UI.
TEST_F(DoctorRegistrationTest, LogInResumesAnUnfinishedRegistration)
{
    const struct {
        int step;
        QStringList stack; // above the log-in screen
    } cases[] = {
        { 0, { "KDWRegisteredTwoVC" } },
        { 1, { "KDWRegisteredTwoVC", "KDWRegisteredThreeVC" } },
        { 2, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        AppDelegate::shared().setLoginRootView();
        // Overrides the demo service's own answer, so one account can stand for all three states.
        server().on("/api/doctor/step", Answer::envelope(QJsonObject { { "step", c.step } }, 200));
        logIn(doctorLogin(), QStringLiteral("13800000006"));
        if (c.step == 2) {
            ASSERT_TRUE(harness::waitUntil([&] { return mainUI() == QStringLiteral("doctor-main"); }));
            continue;
        }
        ASSERT_TRUE(harness::waitUntil(
            [&] { return loginStack() && loginStack()->viewControllers().size() == c.stack.size() + 1; }));
        settle(600);
        QStringList names;
        for (platform::ViewController* vc : loginStack()->viewControllers().mid(1))
            names << QString::fromLatin1(vc->metaObject()->className());
        EXPECT_EQ(names, c.stack);
        // Resuming is no error, so no message may be left on the screen.
        EXPECT_EQ(statusHudText(), QString());
        if (c.step == 1) {
            auto* three = qobject_cast<KDWRegisteredThreeVC*>(top());
            ASSERT_TRUE(three);
            // Step 3 was opened without a visit to step 2, so it must have been given the doctor's
            // record; 106 is this account's id.
            EXPECT_EQ(three->docInfoModel()->id, 106);
            loginStack()->popViewController(false);
            EXPECT_TRUE(qobject_cast<KDWRegisteredTwoVC*>(top()));
        }
    }
}

TEST_F(DoctorRegistrationTest, StepThreeNeedsTheNumberAndOneWholeDocument)
{
    // Reporting step 1 makes the log-in open step 3 directly.
    server().on("/api/doctor/step", Answer::envelope(QJsonObject { { "step", 1 } }, 200));
    logIn(doctorLogin(), QStringLiteral("13800000006"));
    ASSERT_TRUE(harness::waitUntil([&] { return qobject_cast<KDWRegisteredThreeVC*>(top()) != nullptr; }));
    auto* three = qobject_cast<KDWRegisteredThreeVC*>(top());
    settle(600);
    harness::screenshot(window(), QStringLiteral("registration_step3"));
    harness::tap(three->nextBtn());
    EXPECT_EQ(statusHudText(), QStringLiteral("请填写您身份证号"));
    // Written straight into the record the screen holds, without the editor, so that the cases
    // below depend on the documents alone.
    three->docInfoModel()->id_number = QStringLiteral("11010519491231002X");

    const auto document = [](int type) {
        return QJsonObject { { "id", type }, { "type", type }, { "state", 0 },
            { "file_url", QStringLiteral("https://x/%1.png").arg(type) } };
    };
    // Types 3 and 6 count only as a pair: 3 alone is refused, both together pass and mark the
    // licence row as set. Either 9 or 11 is enough by itself but leaves that row unset, as { 3, 11
    // } shows.
    const struct {
        QList<int> types;
        bool enough;
        QString licence;
    } cases[] = {
        { {}, false, "未设置" },
        { { 3 }, false, "未设置" },
        { { 3, 6 }, true, "已设置" },
        { { 9 }, true, "未设置" },
        { { 11 }, true, "未设置" },
        { { 3, 11 }, true, "未设置" },
    };
    for (const auto& c : cases) {
        QJsonArray list;
        for (int type : c.types)
            list.push_back(document(type));
        server().on("/api/user/qualification", Answer::envelope(list, 200));
        server().clearLog();
        // Covers and uncovers step 3 so that it asks for the documents again and gets this case's
        // list.
        loginStack()->pushViewController(new KDWRegisteredFourVC, false);
        loginStack()->popViewController(false);
        ASSERT_TRUE(waitForRequest("/api/user/qualification"));
        ASSERT_TRUE(harness::waitUntil([&] { return three->identityImageList().size() == c.types.size(); }));
        EXPECT_EQ(three->rightText({ 1, 1 }), c.licence);
        EXPECT_EQ(three->rightText({ 0, 1 }), QStringLiteral("已设置"));
        // A refused edit: nothing pushed.
        server().on("/api/doctor/edit", Answer::envelope(QJsonValue::Undefined, 400, "no"));
        // Too few documents are refused on the screen at once. Enough of them lead to the edit
        // request, whose refusal keeps step 3 on top for the next case.
        harness::tap(three->nextBtn());
        if (!c.enough) {
            EXPECT_EQ(statusHudText(),
                QStringLiteral("请选择以下任意一个方式认证：医生身份证正面认证、医生执业证、医生工作证认证。"));
            continue;
        }
        ASSERT_TRUE(waitForRequest("/api/doctor/edit"));
        ASSERT_TRUE(harness::waitUntil([] { return statusHudText() == QStringLiteral("提交失败，请重试！"); }));
        EXPECT_EQ(top(), three);
    }
}

TEST_F(DoctorRegistrationTest, StepThreeOpensItsEditorsAndSubmitsForAudit)
{
    // No answer is overridden here: the demo service itself reports this account as waiting at
    // step 3.
    logIn(doctorLogin(), QStringLiteral("13800000006"));
    ASSERT_TRUE(harness::waitUntil([&] { return qobject_cast<KDWRegisteredThreeVC*>(top()) != nullptr; }));
    auto* three = qobject_cast<KDWRegisteredThreeVC*>(top());
    ASSERT_TRUE(waitForRequest("/api/user/qualification"));
    settle(600);
    const auto open = [&](int section, int row) {
        harness::tap(three->tableView()->cellForRowAtIndexPath({ section, row }));
        settle(600);
        return top();
    };
    // Waits for the reload that follows the return, so the next editor does not open on a record
    // about to change.
    const auto back = [&] {
        loginStack()->popViewController(false);
        settle(600);
        EXPECT_TRUE(waitForServerIdle());
        harness::processEvents();
    };

    // The number goes into the shared record: the row reads set on return.
    auto* identity = qobject_cast<QRVIdentityCardVc*>(open(0, 0));
    ASSERT_TRUE(identity);
    identity->textField()->setText(QStringLiteral("11010519491231002X"));
    harness::tap(harness::findByText(window(), QStringLiteral("保存")));
    // Each try moves virtual time on, because the editor closes by itself some time after saving.
    ASSERT_TRUE(harness::waitUntil([&] {
        settle(100);
        return top() == three;
    }));
    EXPECT_EQ(three->docInfoModel()->id_number, QStringLiteral("11010519491231002X"));
    EXPECT_EQ(three->rightText({ 0, 0 }), QStringLiteral("已设置"));

    auto* honour = qobject_cast<QRVHonorVC*>(open(0, 1));
    ASSERT_TRUE(honour);
    // The screen starts from the shared record and takes the service's fresh copy when it comes.
    ASSERT_TRUE(honour->docInfoModel());
    // Ids are compared and not pointers, since the service's copy may already have replaced the
    // shared record.
    EXPECT_EQ(honour->docInfoModel()->id, three->docInfoModel()->id);
    back();
    auto* licence = qobject_cast<QRVDoctorWorkCardVc*>(open(1, 1));
    ASSERT_TRUE(licence);
    back();
    auto* card = qobject_cast<QRVImageUpLoadVc*>(open(1, 0));
    ASSERT_TRUE(card);
    // One screen class serves several documents, told apart by type: the first row opens it with
    // 9, the third with 11.
    EXPECT_EQ(card->type(), 9u);
    back();

    // A work card through its page: uploaded, registered, read back.
    auto* work = qobject_cast<QRVImageUpLoadVc*>(open(1, 2));
    ASSERT_TRUE(work);
    EXPECT_EQ(work->type(), 11u);
    work->imageTapped();
    ASSERT_EQ(platform::ActionSheet::visibleSheets().size(), 1);
    platform::ActionSheet::visibleSheets().value(0)->tapButton(0);
    ASSERT_TRUE(harness::waitUntil(
        [&] {
            settle(50);
            return statusHudText() == QStringLiteral("上传成功");
        },
        8000));
    back();
    // The row turns to set only after step 3 has read the documents again and found the uploaded
    // card.
    ASSERT_TRUE(harness::waitUntil([&] { return three->rightText({ 1, 2 }) == QStringLiteral("已设置"); }));
    harness::screenshot(window(), QStringLiteral("registration_step3_done"));

    server().clearLog();
    harness::tap(three->nextBtn());
    ASSERT_TRUE(harness::waitUntil([&] { return qobject_cast<KDWRegisteredFourVC*>(top()) != nullptr; }));
    // Submitting sends the edit with publish 5 and then reports step 2, after which a log-in no
    // longer resumes registration.
    const standin::RecordedRequest edit = server().requestsTo("/api/doctor/edit").value(0);
    EXPECT_EQ(edit.field("publish"), "5");
    EXPECT_EQ(edit.field("doctor_id"), "106");
    EXPECT_EQ(edit.field("enabled"), "1");
    EXPECT_EQ(server().requestsTo("/api/doctor/steplus").value(0).field("step"), "2");
    auto* four = qobject_cast<KDWRegisteredFourVC*>(top());
    // The record as the service holds it after the submission.
    EXPECT_EQ(four->docModel()->publish, 5);
    settle(600);
    harness::screenshot(window(), QStringLiteral("registration_step4"));
    harness::tap(four->nextBtn());
    // Leaving step 4 completes the log-in: the role, the doctor's id and his record are now in the
    // defaults, where personType was still missing after step 1.
    ASSERT_TRUE(harness::waitUntil([&] { return mainUI() == QStringLiteral("doctor-main"); }));
    EXPECT_EQ(defaults().objectForKey(QString::fromLatin1(SessionKeys::personType)).toString(), "doctor");
    EXPECT_EQ(defaults().objectForKey(QString::fromLatin1(SessionKeys::doctorId)).toString(), "106");
    EXPECT_TRUE(defaults().objectForKey(QString::fromLatin1(SessionKeys::doctorInfo)).isValid());
}

} // namespace
} // namespace logintest
