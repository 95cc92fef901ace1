/*
 * Ties a mobile number to an SMS code in two requests, then opens the page that uses the result.
 * codeAction asks for a code; codeAnswered keeps the role's record from the answer, starts the
 * countdown and saves its date. nextAction sends the typed code with that record's id, so it
 * depends on a code request having been answered first. On status 200 verificationAnswered
 * schedules openNextScreen, which hands over the number and the proof as they were sent. Both
 * kinds of answer come in through onRequestFinished and are told apart by tag, while appearing and
 * disappearing resume and stop the countdown.
 */
#include "Controllers/Login/RegisterVC.h"

#include "Controllers/Login/ForgetDetaiVC.h"
#include "Controllers/Login/LoginSession.h"
#include "Controllers/Login/RegisterDetailVC.h"
#include "Controllers/Login/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Text/NSString+regular.h"
#include "Controllers/Utils/Widgets/LoginTextField.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Account/ManagerinfoModel.h"
#include "Network/Endpoints.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"

#include <QPainter>
#include <QPainterPath>

using platform::Services;

namespace {

// Request tags: the code, and its verification on the doctor's or the clinic's endpoint.
constexpr auto kTagRegisterGetCode = "getCode";
constexpr auto kTagDoctorNext = "doctorRegisterNextStep";
constexpr auto kTagManagerNext = "managerRegisterNextStep";

// Shared by all instances, so a code asked for on an earlier page still counts on a newly opened
// one. Lives only as long as the process.
bool s_codeRequested = false;

QWidget* formRow(QWidget* parent, int y)
{
    auto* row = new QWidget(parent);
    row->setGeometry(0, y, platform::MainScreen::main().width(), LoginStyle::kFormRowHeight);
    fillBackground(row, LoginStyle::kFormRow);
    return row;
}

} // namespace

RegisterVC::RegisterVC(QWidget* parent)
    : BaseViewController(parent)
{
}

RegisterVC::~RegisterVC()
{
    m_countdown.stopTimer();
}

bool RegisterVC::codeRequested()
{
    return s_codeRequested;
}

void RegisterVC::resetCodeRequestedMark()
{
    s_codeRequested = false;
}

// Each mode has its own saved date, so a wait begun for a forgotten password does not hide the
// code button of a registration.
QString RegisterVC::dateKey() const
{
    return QString::fromLatin1(isForgottenPassword() ? kForgetDateKey : kRegDateKey);
}

void RegisterVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    setTitle(isForgottenPassword() ? QStringLiteral("忘记密码") : QStringLiteral("注册"));
    backBtn();
    fillBackground(this, AppStyle::kBackground);
    hideKeyboardByTapGesture();

    const int W = platform::MainScreen::main().width();
    const auto filter = [this](LoginTextField* field, int location, int length, const QString& text) {
        return shouldChangeCharactersInRange(field, location, length, text);
    };

    QWidget* telView = formRow(this, 20);
    auto* tel = textField<LoginTextField>(
        telView, QStringLiteral("手机号"), QStringLiteral("请输入手机号码"), QRect(15, 0, W - 30, 44));
    tel->setInputMethodHints(Qt::ImhDigitsOnly);
    tel->setShouldChangeCharacters(filter);
    connect(tel, &QLineEdit::returnPressed, tel, &QWidget::clearFocus);
    m_telText = tel;

    QWidget* codeView = formRow(this, 74);
    // On a width of 375 the button spans 250 to 360, a margin of 15. The code field starts at 15
    // and is 250 - 25 = 225 wide, so it ends at 240 and leaves 10 before the button.
    const QRect codeButtonFrame(W - 125, 7, 110, 30);
    auto* code = textField<LoginTextField>(
        codeView, QStringLiteral("验证码"), QStringLiteral("请输入验证码"), QRect(15, 0, codeButtonFrame.x() - 25, 44));
    code->setInputMethodHints(Qt::ImhDigitsOnly);
    code->setShouldChangeCharacters(filter);
    connect(code, &QLineEdit::returnPressed, code, &QWidget::clearFocus);
    m_codeText = code;

    platform::Button* getCode
        = textButton(codeView, QString::fromUtf8(kGetCodeTitle), LoginStyle::kCodeButton, codeButtonFrame);
    connect(getCode, &QAbstractButton::clicked, this, [this] { codeAction(); });
    m_getCodeBtn = getCode;

    auto* countdown = new CountdownLabel(codeView);
    styleLabel(countdown, LoginStyle::kCountdown);
    countdown->setGeometry(codeButtonFrame);
    // Shares the button's frame and starts hidden; from here on SmsCountdown shows one of the two
    // and hides the other.
    countdown->hide();
    m_showDtLab = countdown;
    m_countdown.setViews(getCode, countdown);

    platform::Button* next
        = textButton(this, QStringLiteral("下一步"), LoginStyle::kFormBoldAction, QRect(10, 148, W - 20, 44));
    connect(next, &QAbstractButton::clicked, this, [this] { nextAction(); });
    m_nextBtn = next;
}

// Runs on the first showing and on each return. A missing or unreadable date turns into nullopt,
// which the countdown treats as a minute long over.
void RegisterVC::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    const QDateTime saved = Services::defaults().objectForKey(dateKey()).toDateTime();
    m_countdown.countDownWithOldDate(
        saved.isValid() ? std::optional<QDateTime>(saved) : std::nullopt, Services::clock().now());
}

// Only the ticking ends here; the saved date stays, and viewWillAppear works out the remaining
// seconds from it.
void RegisterVC::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    m_countdown.stopTimer();
}

bool RegisterVC::shouldChangeCharactersInRange(
    LoginTextField* textField, int, int length, const QString& replacementString)
{
    // The rule sees the text before the edit, hence the count of characters being replaced. A
    // returned text blocks the edit and is shown; an empty optional lets it through.
    if (const auto refusal = LoginSession::typingRefusal(
            textField->text(), length, replacementString, kFieldMaxLength, textField == m_telText)) {
        showMbHudWithInfo(*refusal);
        return false;
    }
    return true;
}

// The button rests before any check, so a refused tap pauses it too. The guarded pointer covers a
// button destroyed within the half second. Needs the widgets viewDidLoad builds; with a role other
// than doctor or manager no request goes out.
void RegisterVC::codeAction()
{
    QPointer<platform::Button> button = m_getCodeBtn;
    button->setEnabled(false);
    platform::after(kCodeButtonPauseMs, this, [button] {
        if (button)
            button->setEnabled(true);
    });

    const QString phone = m_telText->text();
    if (phone.isEmpty()) {
        showMbHudWithInfo(kCodePhoneEmptyText);
        return;
    }
    // A number of the wrong form is refused here, before an SMS can go anywhere.
    if (!NSStringRegular::isMobileNumber(phone)) {
        showMbHudWithInfo(kPhoneFormatText);
        return;
    }
    const RecordClass* cls = nullptr;
    if (m_docOrManager == kDoctor)
        cls = RecordClass::of<DoctorInfoModel>();
    else if (m_docOrManager == kManager)
        cls = RecordClass::of<ManagerinfoModel>();
    else
        return;
    // Arguments run value first, then key. Type "2" asks for a password reset code, "1" for a
    // registration code.
    post(kTagRegisterGetCode, endpoint::sms::code, cls,
        valueKeys(phone, "mobile", isForgottenPassword() ? "2" : "1", "type"));
}

// The mark is set before the status is looked at, so a refused request also counts as answered. A
// response that is not the role's record leaves the earlier record in place. Status 400 shows the
// service's own text, if it has one; other failures pass silently.
void RegisterVC::codeAnswered(const BaseInfoPtr& response, qint64 status, const std::optional<QString>& msg)
{
    s_codeRequested = true;
    if (m_docOrManager == kDoctor) {
        if (auto record = record_cast<DoctorInfoModel>(response))
            m_doctorInfo = record;
    } else if (m_docOrManager == kManager) {
        if (auto record = record_cast<ManagerinfoModel>(response))
            m_managerInfo = record;
    }
    if (status == 400) {
        if (msg && !msg->isEmpty())
            showMbHudWithInfo(*msg);
        return;
    }
    if (status != 200)
        return;
    m_countdown.restart();
    platform::UserDefaults& defaults = Services::defaults();
    // One second ahead because restart has already shown 60 and the timer first fires a second
    // later. Coming back 10 seconds after the answer gives 9 elapsed seconds, and the countdown
    // resumes at 51.
    defaults.setObject(dateKey(), QDateTime::fromMSecsSinceEpoch(Services::clock().nowMs() + 1000));
    defaults.synchronize();
    showMbHudWithInfo(kCodeSentText);
}

// Reports the first failing check only: number, then code, then whether a code was ever requested.
// Nothing is sent until all three pass.
void RegisterVC::nextAction()
{
    const QString phone = m_telText->text();
    const QString code = m_codeText->text();
    const char* refusal = nullptr;
    if (phone.isEmpty())
        refusal = kPhoneEmptyText;
    else if (code.isEmpty())
        refusal = kCodeEmptyText;
    else if (!s_codeRequested)
        refusal = kNoCodeYetText;
    if (refusal) {
        showMbHudWithInfo(refusal);
        return;
    }
    // While the verified code's next page is on its way, another tap would open a second one.
    if (m_nextScreenDue)
        return;

    int codeId = 0;
    QString tag;
    QString path;
    const RecordClass* cls = nullptr;
    // The role picks the record, endpoint, tag and answer class together. The mark alone is not
    // enough to get here: it may stem from another page, while the record must have reached this
    // one.
    if (m_docOrManager == kDoctor && m_doctorInfo) {
        codeId = m_doctorInfo->id;
        tag = QString::fromLatin1(kTagDoctorNext);
        path = endpoint::doctor::verfityCode;
        cls = RecordClass::of<DoctorInfoModel>();
    } else if (m_docOrManager == kManager && m_managerInfo) {
        codeId = m_managerInfo->id;
        tag = QString::fromLatin1(kTagManagerNext);
        path = endpoint::clinic::verfityCode;
        cls = RecordClass::of<ManagerinfoModel>();
    } else {
        // The code answer carried no record to verify against.
        if (m_docOrManager == kDoctor || m_docOrManager == kManager)
            showMbHudWithInfo(LoginSession::kSlowNetworkText);
        return;
    }
    // Kept before posting, since the fields stay editable while the request runs and during the
    // delay after it.
    m_sentMobile = phone;
    m_sentProof = SmsProof { code, codeId };
    post(tag, path, cls, valueKeys(QString::number(codeId), "id", phone, "mobile", code, "code"));
}

void RegisterVC::verificationAnswered(qint64 status, const std::optional<QString>& msg)
{
    if (!NSStringRegular::isMobileNumber(m_telText->text())) {
        showMbHudWithInfo(kPhoneFormatText);
        return;
    }
    if (status == 400) {
        if (msg && !msg->isEmpty())
            showMbHudWithInfo(*msg);
        return;
    }
    if (status != 200)
        return;
    showMbHudWithInfo(kVerifiedText);
    // Set for the second in which the success text shows; openNextScreen clears it.
    m_nextScreenDue = true;
    platform::after(kNextScreenDelayMs, this, [this] { openNextScreen(); });
}

// The flag is cleared before the navigation check, so that a page without a controller can still
// take another tap. Both targets get number, role and proof before the push, because they rely on
// them once loaded.
void RegisterVC::openNextScreen()
{
    m_nextScreenDue = false;
    auto* nav = navigationController();
    if (!nav)
        return;
    // The number and code that were verified, not what the fields hold by now.
    if (isForgottenPassword()) {
        auto* reset = new ForgetDetaiVC;
        reset->setMobileNum(m_sentMobile);
        reset->setDocOrManager(m_docOrManager);
        reset->setSmsProof(m_sentProof);
        nav->pushViewController(reset, true);
    } else {
        auto* detail = new RegisterDetailVC;
        detail->setMobileNum(m_sentMobile);
        detail->setDocOrManager(m_docOrManager);
        detail->setSmsProof(m_sentProof);
        nav->pushViewController(detail, true);
    }
}

// Both verification tags share a handler, as the role matters only for sending. Answers with
// another tag are ignored.
void RegisterVC::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>& msg, const std::optional<QJsonObject>&, const std::optional<RecordList>&)
{
    if (tag == QLatin1String(kTagRegisterGetCode))
        codeAnswered(response, status, msg);
    else if (tag == QLatin1String(kTagDoctorNext) || tag == QLatin1String(kTagManagerNext))
        verificationAnswered(status, msg);
}
