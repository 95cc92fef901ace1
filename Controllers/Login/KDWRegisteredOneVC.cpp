/*
 * Takes a doctor's number, SMS code and password and turns them into an account with a token. The
 * code button requests the code and starts the countdown; the next button then runs a chain in
 * which each request waits for the one before: verify the code, create the account, fetch the
 * token, open step two. onRequestFinished links the first two by their tags, while the token comes
 * back through callbacks. The countdown's seconds are shared by all instances, and its start is
 * saved in the user defaults.
 */
#include "Controllers/Login/KDWRegisteredOneVC.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Login/KDWRegisteredTwoVC.h"
#include "Controllers/Login/LoginSession.h"
#include "Controllers/Login/RegistrationStepHeader.h"
#include "Controllers/Login/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Global.h"
#include "Controllers/Utils/Screens/WebViewController.h"
#include "Controllers/Utils/Text/NSString+regular.h"
#include "Controllers/Utils/Widgets/LoginTextField.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Base/SessionKeys.h"
#include "Network/Endpoints.h"
#include "Network/quordoctorApi.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/kits/PushKit.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Session/AccountTool.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

using platform::Services;

namespace {

// Request tags: the code, its verification and the account's creation.
constexpr auto kTagGetCode = "getCode";
// The tags of the chain behind the next button: a good answer to this one sends the request of the
// next.
constexpr auto kTagVerify = "registerVerify";
constexpr auto kTagCreate = "registerAccount";

// One countdown for every instance of the screen: a new instance shows the one already running.
int s_secondsLeft = KDWRegisteredOneVC::kCountdownSeconds;

const LabelStyle kCountdownStyle {
    .fontSize = 16, .color = Palette::kWhite, .alignment = Qt::AlignCenter, .wordWrap = true
};
const ButtonStyle kAgreementLink {
    .titleColor = AppStyle::kGreen,
    .pressedTitleColor = Palette::withAlpha(Palette::kGreen, 110),
    .alignment = platform::Button::Alignment::Left,
};

} // namespace

// The countdown is given the shared counter, not one of its own.
KDWRegisteredOneVC::KDWRegisteredOneVC(QWidget* parent)
    : BaseViewController(parent)
    , m_countdown(this, s_secondsLeft)
{
}

// The timer works on views of this screen, so it is stopped before they go; the shared seconds
// outlive the screen.
KDWRegisteredOneVC::~KDWRegisteredOneVC()
{
    m_countdown.stopTimer();
}

int KDWRegisteredOneVC::secondsLeft()
{
    return s_secondsLeft;
}

void KDWRegisteredOneVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    setTitle(QStringLiteral("注册"));
    backBtn();
    fillBackground(this, Palette::kWhite);
    hideKeyboardByTapGesture();
    keyBoardHideAndShow();
    initUI();
}

void KDWRegisteredOneVC::initUI()
{
    const int W = platform::MainScreen::main().width();
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setGeometry(rect());
    // Created without a parent, because the scroll area takes ownership in setWidget once the form
    // is complete.
    auto* content = new QWidget;
    fillBackground(content, Palette::kWhite);

    auto* header = new RegistrationStepHeader(1, true, content);
    header->move(0, 0);
    const int top = header->height() + 20;

    const QFont placeholderFont = AppStyle::systemFont(17);
    auto* mobile = textField<LoginTextField>(
        content, QStringLiteral("手机号"), QStringLiteral("请输入手机号码"), QRect(15, top, W - 30, 30));
    mobile->setInputMethodHints(Qt::ImhDigitsOnly);
    mobile->setClearButtonEnabled(true);
    // Consulted before an edit takes effect; a false answer leaves the number as it was.
    mobile->setShouldChangeCharacters([this](LoginTextField* field, int location, int length, const QString& text) {
        return shouldChangeCharactersInRange(field, location, length, text);
    });
    connect(mobile, &QLineEdit::returnPressed, mobile, &QWidget::clearFocus);
    m_mobileTextField = mobile;
    imageView(content, QStringLiteral("login_line"), QRect(10, top + 31, W - 20, 2));

    // The first 33 cover the field, a pixel of space and the line of 2; the second 33 are the gap.
    // With top at 100 the line fills 131 and 132 and the code field starts at 166.
    const int codeTop = top + 33 + 33;
    auto* code = textField<LoginTextField>(
        content, QStringLiteral("验证码"), QStringLiteral("请输入验证码"), QRect(15, codeTop, W - 140, 30));
    code->setInputMethodHints(Qt::ImhDigitsOnly);
    code->setClearButtonEnabled(true);
    connect(code, &QLineEdit::returnPressed, code, &QWidget::clearFocus);
    m_validationTextField = code;
    imageView(content, QStringLiteral("login_line"), QRect(10, codeTop + 31, W - 130, 2));

    // The button is 14 pixels taller than the field beside it, so starting 7 higher centres the
    // two on each other.
    const QRect codeButtonFrame(W - 110, codeTop - 7, 100, 44);
    platform::Button* getCode
        = textButton(content, QString::fromUtf8(kGetCodeTitle), LoginStyle::kCodeButton, codeButtonFrame);
    connect(getCode, &QAbstractButton::clicked, this, [this] { getCodeBtnClick(); });
    m_getCodeBtn = getCode;
    // The label lies exactly over the button and starts hidden. Both must exist before setViews,
    // and setViews must come before viewWillAppear resumes a countdown.
    auto* countdown = new CountdownLabel(content);
    styleLabel(countdown, kCountdownStyle);
    countdown->setGeometry(codeButtonFrame);
    countdown->hide();
    m_showDtLab = countdown;
    m_countdown.setViews(getCode, countdown);

    // Measured from the button, which reaches lower than the code field: with codeTop at 166 it
    // ends at row 202, so the password starts at 223.
    const int pswTop = codeButtonFrame.bottom() + 1 + 20;
    auto* psw
        = textField<LoginTextField>(content, QStringLiteral("设置密码"), QString(), QRect(15, pswTop, W - 30, 30));
    psw->setEchoMode(QLineEdit::Password);
    psw->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    psw->setClearButtonEnabled(true);
    connect(psw, &QLineEdit::returnPressed, psw, &QWidget::clearFocus);
    // The placeholder is a separate label, so it has to be shown and hidden by hand as the text
    // changes.
    connect(psw, &QLineEdit::textChanged, this, [this] { pswTextFieldChanged(); });
    m_pswTextField = psw;
    // The two sizes of the placeholder need a rich text of their own: the field's is one font.
    auto* placeholder = new QLabel(psw);
    placeholder->setTextFormat(Qt::RichText);
    placeholder->setText(LoginStyle::passwordPlaceholderText());
    placeholder->setFont(placeholderFont);
    placeholder->setGeometry(2, 0, W - 60, 30);
    // Without this the label would swallow clicks meant for the field under it.
    placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_placeholder = placeholder;
    imageView(content, QStringLiteral("login_line"), QRect(10, pswTop + 31, W - 20, 2));

    const int agreeTop = pswTop + 33 + 15;
    platform::Button* check
        = imageButton(content, QStringLiteral("checked"), QStringLiteral("同意医师协议"), QRect(15, agreeTop, 30, 30));
    check->setSelected(true);
    connect(check, &QAbstractButton::clicked, this, [this] { checkBtnClick(); });
    m_checkBtn = check;
    QLabel* read = plainLabel(
        content, QStringLiteral("我已阅读并同意"), LoginStyle::kAgreementIntro, QRect(50, agreeTop, 120, 30));
    platform::Button* link = textButton(
        content, QStringLiteral("医师协议"), kAgreementLink, QRect(read->geometry().right() + 1, agreeTop, 80, 30));
    connect(link, &QAbstractButton::clicked, this, [this] { agreementBtnClick(); });

    platform::Button* next = Global::buttonWithLightGreenAndHeilightDarkGreenButtonTitle(QStringLiteral("下一步"));
    next->setParent(content);
    next->setGeometry(10, agreeTop + 30 + 20, W - 20, 44);
    connect(next, &QAbstractButton::clicked, this, [this] { nextBtnClick(); });
    m_nextBtn = next;

    // The content has no layout, so its size is set by hand from the last button plus a margin of
    // 20; the scroll range depends on it.
    content->resize(W, next->geometry().bottom() + 1 + 20);
    scroll->setWidget(content);
}

// Picks the countdown up from the saved moment rather than from the last number shown, so time
// spent elsewhere counts. A missing or unreadable date becomes nullopt. A code confirmed at
// 10:00:00 is saved as 10:00:01, so a return at 10:00:21 is 20 seconds after it.
void KDWRegisteredOneVC::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    const QDateTime saved = Services::defaults().objectForKey(kRegDateKey).toDateTime();
    m_countdown.countDownWithOldDate(
        saved.isValid() ? std::optional<QDateTime>(saved) : std::nullopt, Services::clock().now());
}

// Only the ticking ends here; the saved date lets the next appearance work out where the countdown
// stands.
void KDWRegisteredOneVC::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    m_countdown.stopTimer();
}

// Guards the mobile number alone and lets other fields pass. The refusal is judged from the text
// before the edit, the count of characters being replaced and the new text, so pasting over a
// selection is judged by both parts. A refused edit shows its reason and is dropped.
bool KDWRegisteredOneVC::shouldChangeCharactersInRange(
    LoginTextField* textField, int, int length, const QString& replacementString)
{
    if (textField != m_mobileTextField)
        return true;
    if (const auto refusal
        = LoginSession::typingRefusal(textField->text(), length, replacementString, kPhoneLength, true)) {
        showMbHudWithInfo(*refusal);
        return false;
    }
    return true;
}

void KDWRegisteredOneVC::pswTextFieldChanged()
{
    m_placeholder->setVisible(m_pswTextField->text().isEmpty());
}

// m_agreed is what nextBtnClick asks; the selected state and the picture are both set from it, so
// the box cannot show something else.
void KDWRegisteredOneVC::checkBtnClick()
{
    m_agreed = !m_agreed;
    m_checkBtn->setSelected(m_agreed);
    m_checkBtn->setBackgroundImage(
        platform::imageNamed(m_agreed ? QStringLiteral("checked") : QStringLiteral("check")));
}

// Without a navigation controller nobody would take over the page, so it is deleted instead.
void KDWRegisteredOneVC::agreementBtnClick()
{
    endEditing();
    auto* web = new WebViewController;
    web->setTitle(QStringLiteral("医师协议"));
    web->setWebUrlString(quordoctorApi::getServerApi(endpoint::help::doctorAgreement));
    if (auto* nav = navigationController())
        nav->pushViewController(web, true);
    else
        web->deleteLater();
}

// Just an empty number is caught here; a refusal of any other number comes from the server. The
// answer is read as a DoctorInfoModel, whose id later identifies the code.
void KDWRegisteredOneVC::getCodeBtnClick()
{
    const QString phone = m_mobileTextField->text();
    if (phone.isEmpty()) {
        LoginSession::showInfo(QString::fromUtf8(kCodePhoneEmptyText));
        return;
    }
    post(kTagGetCode, endpoint::sms::code, RecordClass::of<DoctorInfoModel>(), valueKeys(phone, "mobile", "1", "type"));
}

// The common exit of the chain behind the next button: local refusals, failed answers, an empty
// token and a transport error all end here, and the form stays open for another try.
void KDWRegisteredOneVC::stopWith(const QString& text)
{
    LoginSession::showInfo(text);
}

// The first failing check wins, in the order the form is filled in. Someone who types a number and
// a code without having requested one gets kNoCodeYetText, whatever the password looks like.
void KDWRegisteredOneVC::nextBtnClick()
{
    endEditing();
    LoginSession::showLoadingHud();
    const char* refusal = nullptr;
    if (m_mobileTextField->text().isEmpty())
        refusal = kPhoneEmptyText;
    else if (m_validationTextField->text().isEmpty())
        refusal = kCodeEmptyText;
    else if (!m_isCheck)
        refusal = kNoCodeYetText;
    else if (!m_agreed)
        refusal = kAgreementText;
    else if (m_pswTextField->text().isEmpty())
        refusal = kPasswordEmptyText;
    else if (!NSStringRegular::validatePassword(m_pswTextField->text()))
        refusal = kPasswordRuleText;
    if (refusal) {
        stopWith(QString::fromUtf8(refusal));
        return;
    }
    // The chain works on these copies, not on the fields. An edit while a request is under way
    // therefore cannot pair a verified number with another code or password.
    m_mobile = m_mobileTextField->text();
    m_code = m_validationTextField->text();
    m_password = m_pswTextField->text();
    validationCode();
}

// The code is checked together with its number and the id that came with it; without a record from
// the code request the id goes out as 0.
void KDWRegisteredOneVC::validationCode()
{
    const int codeId = m_doctorInfo ? m_doctorInfo->id : 0;
    postWithNoHud(kTagVerify, endpoint::doctor::verfityCode, nullptr,
        valueKeys(m_code, "code", m_mobile, "mobile", QString::number(codeId), "id"));
}

void KDWRegisteredOneVC::getRegistNumber()
{
    // The verified code and its id go along, so that only the owner of the number creates its account.
    const int codeId = m_doctorInfo ? m_doctorInfo->id : 0;
    postWithNoHud(kTagCreate, endpoint::user::setNamePwd, RecordClass::of<DoctorInfoModel>(),
        valueKeys(m_mobile, "mobile", m_password, "pwd", "2", "type",
            Services::get<platform::PushKit>().registrationID(), "device_id", m_code, "code", QString::number(codeId),
            "id"));
}

// Logs in with the number and password just registered, because the later steps need a token. The
// answer may come after the screen is gone, so both callbacks reach it through the handle and
// check for null first.
void KDWRegisteredOneVC::getAccessToken()
{
    const platform::Retained<KDWRegisteredOneVC> screen(this);
    AccountTool::accountWithUserName(
        m_mobile, m_password, true,
        [screen](const accessToken& token) {
            KDWRegisteredOneVC* self = screen.get();
            if (!self)
                return;
            // Without a token every request of the later steps would fail: the doctor stays here.
            if (token.access_token.isEmpty()) {
                self->stopWith(QString::fromUtf8(LoginSession::kWrongAccountText));
                return;
            }
            // The HUD shown by nextBtnClick has stayed up through all the requests and ends here,
            // before the next screen slides in.
            LoginSession::dismissLoadingHud();
            platform::UserDefaults& defaults = Services::defaults();
            // The name and token are written before step two is created, so that its requests can
            // find them.
            defaults.setObject(SessionKeys::name, self->m_mobile);
            defaults.setObject(SessionKeys::userToken, token.access_token);
            defaults.synchronize();
            auto* two = new KDWRegisteredTwoVC;
            two->setDocInfoModel(self->m_createdDoctor);
            if (auto* nav = self->navigationController())
                nav->pushViewController(two, true);
            else
                two->deleteLater();
        },
        [screen](const TransportError&) {
            if (KDWRegisteredOneVC* self = screen.get())
                self->stopWith(QString::fromUtf8(LoginSession::kSlowNetworkText));
        });
}

// Sorts the answers by tag. The code request stands alone, while verification and creation are
// links of one chain: a status other than 200 stops it, and 200 starts the next request. An
// unknown tag falls through without effect.
void KDWRegisteredOneVC::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>& msg, const std::optional<QJsonObject>&, const std::optional<RecordList>&)
{
    if (tag == QLatin1String(kTagGetCode)) {
        m_doctorInfo = record_cast<DoctorInfoModel>(response);
        if (status == 400) {
            LoginSession::showInfo(msg.value_or(QString()));
            return;
        }
        if (status != 200)
            return;
        // From here on nextBtnClick accepts a typed code; until a code request has succeeded it
        // refuses.
        m_isCheck = true;
        m_countdown.restart();
        platform::UserDefaults& defaults = Services::defaults();
        // Saved next to the running countdown, so that viewWillAppear can resume it in a new
        // instance of the screen or after a restart of the app.
        defaults.setObject(kRegDateKey, QDateTime::fromMSecsSinceEpoch(Services::clock().nowMs() + 1000));
        defaults.synchronize();
        LoginSession::showInfo(QString::fromUtf8(kCodeSentText));
        return;
    }
    if (tag == QLatin1String(kTagVerify)) {
        if (status != 200) {
            stopWith(LoginSession::failureText(msg));
            return;
        }
        // The account is requested only now, after the server has accepted the code.
        getRegistNumber();
        return;
    }
    if (tag == QLatin1String(kTagCreate)) {
        if (status != 200) {
            stopWith(LoginSession::failureText(msg));
            return;
        }
        // Kept for step two, which is opened only after the token has arrived.
        m_createdDoctor = record_cast<DoctorInfoModel>(response);
        getAccessToken();
    }
}

// The whole screen moves up by kKeyboardShift while the keyboard shows and returns to 0 when it
// hides. The connection has this screen as its context, so Qt drops it when the screen is
// destroyed.
void KDWRegisteredOneVC::keyBoardHideAndShow()
{
    QInputMethod* keyboard = QGuiApplication::inputMethod();
    connect(keyboard, &QInputMethod::visibleChanged, this,
        [this, keyboard] { moveForKeyboard(keyboard->isVisible() ? kKeyboardShift : 0); });
}

// Slides from wherever the screen is now, so a keyboard that hides halfway through causes no jump.
// Stopped at an offset of 40 and sent back to 0, the screen is at 20 when t is 0.5.
void KDWRegisteredOneVC::moveForKeyboard(int shift)
{
    platform::Animation::stop(m_keyboardAnimation);
    const int from = m_keyboardOffset;
    // The resting position comes from the navigation controller, because the screen's own y
    // already contains the current offset and would add it twice.
    const int baseY = navigationController() ? navigationController()->frameFor(this).y() : 0;
    m_keyboardAnimation = platform::Animation::run(this, kKeyboardAnimationMs, [this, from, shift, baseY](double t) {
        // Stored at every step, not just at the end, because an interrupting call takes its start
        // from this value.
        m_keyboardOffset = int(std::lround(from + (shift - from) * t));
        move(x(), baseY - m_keyboardOffset);
    });
}
