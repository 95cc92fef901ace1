/*
 * Builds the phone and password form and drives a log-in from the tap to the main view. A tap on
 * log-in or on the trial entry fills m_userName and m_userPwd, then getAccessToken() asks for a
 * token, and tokenReceived() has the account's roles judged. From there onRequestFinished() sends
 * each answer on by its tag: to the agreement page, along the doctor's single request, or along
 * the manager's three. The later requests read the token from AccountTool, so it has to be saved
 * before they are posted. m_previousUser has to be read before an attempt changes the stored
 * account.
 */
#include "Controllers/Login/LoginScreen.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Login/AgreementVC.h"
#include "Controllers/Login/RegisterVC.h"
#include "Controllers/Login/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Global.h"
#include "Controllers/Utils/Text/NSString+regular.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "Controllers/Utils/Widgets/LoginTextField.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Account/ManagerinfoModel.h"
#include "Models/Base/SessionKeys.h"
#include "Models/Clinic/ClinicModel.h"
#include "Network/Endpoints.h"
#include "Platform/Config.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationBar.h"
#include "Platform/ui/NavigationController.h"
#include "Session/AccountTool.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QScrollArea>
#include <cmath>

using platform::Services;

namespace {

// The phone's scroll view under a translucent bar: it spans the whole screen, and its content starts
// below the bar.
class InsetScrollArea final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // Only the viewport shrinks; the scroll area itself keeps its full geometry behind the bar.
    void setTopInset(int top) { setViewportMargins(0, top, 0, 0); }
};

QString loginSetting(const char* key)
{
    return Services::config().value(key);
}

} // namespace

// senderEnter is the number experienceBtnClick() compares with the screen's role: 100 for a
// doctor's screen, 101 for a manager's.
LoginScreen::LoginScreen(qint64 senderEnter, Look look, QWidget* parent)
    : BaseViewController(parent)
    , m_look(std::move(look))
    , m_senderEnter(senderEnter)
{
}

// The animation's step captures this screen and writes its members, so it has to end before the
// screen does.
LoginScreen::~LoginScreen()
{
    platform::Animation::stop(m_keyboardAnimation);
}

bool LoginScreen::enablePanBack(BaseNaviViewController*)
{
    return false;
}

void LoginScreen::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    fillBackground(this, Palette::kWhite);
    endEditing();
    // The subclass sets its bar and edges here, before initUI() asks extendsUnderTopBar() where
    // the scroll view goes.
    setUpNavigationBar();
    hideTabbar();
    // With a shift of 0 the keyboard signal is not connected at all, so no animation starts from
    // it.
    if (m_look.keyboardShift != 0)
        keyBoardHideAndShow();
    hideKeyboardByTapGesture();
    initUI();
}

void LoginScreen::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // Repeated from viewDidLoad(), because the screen can appear again without being loaded again,
    // as after a pushed page closes.
    hideTabbar();
}

// Places the rows from top to bottom, each measured from the one above, so a change in logo height
// or gap moves everything below it. With W = 320, a logo 100 high and a phone gap of 30, the user
// icon spans 160 to 188, its rule 185 to 195, the key icon 215 to 243, the forgotten-password
// button 253 to 283, and the log-in button starts at 298.
void LoginScreen::initUI()
{
    const qreal W = platform::MainScreen::main().width();
    const qreal H = platform::MainScreen::main().height();
    const bool underBar = extendsUnderTopBar();

    auto* scroll = new InsetScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content keeps the size given at the end of this method, and that size alone decides how
    // far the form scrolls.
    scroll->setWidgetResizable(false);
    fillBackground(scroll, Palette::kWhite);
    scroll->viewport()->setAutoFillBackground(false);
    // Both branches leave a visible height of H less the bar: the first by insetting a full-height
    // area, the second by making the area shorter.
    if (underBar) {
        scroll->setGeometry(0, 0, int(W), int(H));
        scroll->setTopInset(platform::NavigationBar::kHeight);
    } else {
        scroll->setGeometry(0, 0, int(W), int(H - platform::NavigationBar::kHeight));
    }

    // Has no parent until setWidget() at the end hands it to the scroll area, which then owns it
    // and everything placed on it.
    auto* content = new QWidget;
    content->setAutoFillBackground(false);

    const QSizeF logo = m_look.logoSize;
    imageView(content, m_look.logo, QRectF((W - logo.width()) / 2, 30, logo.width(), logo.height()).toRect(),
        QStringLiteral("ziz"));
    const qreal logoBottom = 30 + logo.height();
    // The rules keep a 30 to 1 shape at any screen width: 300 by 10 when W is 320.
    const qreal ruleHeight = (W - 20) / 30;

    const QRectF userIcon(15, logoBottom + m_look.phoneRowGap, 28, 28);
    imageView(content, QStringLiteral("login_user_light"), userIcon.toRect());
    // Starts 3 above the icon's lower edge, so the rule overlaps the icon slightly instead of
    // leaving a gap.
    const QRectF rule1(10, userIcon.bottom() - 3, W - 20, ruleHeight);
    imageView(content, QStringLiteral("login_line"), rule1.toRect());

    auto* phone = textField<LoginTextField>(content, QStringLiteral("手机号"), QStringLiteral("请输入手机号码"),
        QRectF(userIcon.right() + m_look.fieldGap, userIcon.top(), W - 60, 30).toRect());

    const QRectF keyIcon(15, rule1.bottom() + 20, 28, 28);
    imageView(content, QStringLiteral("login_key_light"), keyIcon.toRect());
    const QRectF rule2(10, keyIcon.bottom() - 3, W - 20, ruleHeight);
    imageView(content, QStringLiteral("login_line"), rule2.toRect());

    auto* password = textField<LoginTextField>(content, QStringLiteral("密码"), QStringLiteral("请输入密码"),
        QRectF(keyIcon.right() + m_look.fieldGap, keyIcon.top(), W - 60, 30).toRect());

    const QRectF forgetFrame(W - 66, keyIcon.bottom() + 10, 56, 30);
    auto* forget = textButton(content, QStringLiteral("忘记密码"), LoginStyle::kSmallRightButton, forgetFrame.toRect());
    connect(forget, &QAbstractButton::clicked, this, [this] { forgetBtnClick(); });

    platform::Button* login = Global::buttonWithLightGreenAndHeilightDarkGreenButtonTitle(m_look.loginTitle);
    login->setParent(content);
    // The rule height is often fractional (355 / 30 when W is 375) and carries down to here, so
    // the position is rounded to a whole pixel.
    login->move(login->x(), int(std::lround(forgetFrame.bottom() + 15)));
    setForm(phone, password, login);
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the first free
    // row: a button at 298 with height 40 has bottom() 337, and lowest becomes 338.
    qreal lowest = login->geometry().bottom() + 1;

    // Without the register button, lowest stays at the log-in button and the row of small buttons
    // moves up to it.
    if (m_look.hasRegister) {
        platform::Button* reg = Global::buttonWithLightWhiteAndHeilightDarkWhiteButtonTitle(QStringLiteral("注册"));
        reg->setParent(content);
        reg->move(reg->x(), int(lowest + 10));
        LayerBorder::apply(reg, 1, AppStyle::kGreen, 3);
        connect(reg, &QAbstractButton::clicked, this, [this] { registerClick(); });
        lowest = reg->geometry().bottom() + 1;
    }

    const qreal smallTop = lowest + 5;
    auto* trial = textButton(content, QStringLiteral("暂不注册，体验一下"), LoginStyle::kSmallButton,
        QRectF(10, smallTop, 126, 30).toRect());
    connect(trial, &QAbstractButton::clicked, this, [this] { experienceBtnClick(); });
    // The left edge is fixed at W - 80, so the look's width sets the right margin: 70 leaves 10,
    // and 80 reaches the screen's edge.
    auto* enter = textButton(content, m_look.enterTitle, LoginStyle::kSmallRightButton,
        QRectF(W - 80, smallTop, m_look.enterWidth, 30).toRect());
    connect(enter, &QAbstractButton::clicked, this, [this] { EnterBtnClick(); });

    // Row top, its height of 30 and a margin of 20 below; rounding up keeps a fraction from
    // cutting the last pixel row.
    content->resize(int(W), int(std::ceil(smallTop + 30 + 20)));
    scroll->setWidget(content);
}

// A screen that builds its own form must still call this, since the log-in path reads the fields
// through the pointers set here.
void LoginScreen::setForm(LoginTextField* phone, LoginTextField* password, platform::Button* login)
{
    // A hint only suggests a keyboard and does not filter pasted text, so the typing rule
    // installed below checks the characters as well.
    phone->setInputMethodHints(Qt::ImhDigitsOnly);
    // Offers the phone number of the last normal log-in. A trial's name is stored under another
    // key and does not turn up here.
    phone->setText(Services::defaults().stringForKey(SessionKeys::name));
    phone->setShouldChangeCharacters([this](LoginTextField* field, int location, int length, const QString& text) {
        return shouldChangeCharactersInRange(field, location, length, text);
    });
    m_usernameTextField = phone;
    password->setEchoMode(QLineEdit::Password);
    password->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    m_pwdTextField = password;
    login->setProperty("tag", kLoginButtonTag);
    connect(login, &QAbstractButton::clicked, this, [this] { loginAc(); });
    m_loginButton = login;
}

void LoginScreen::endEditingOnAction()
{
    if (m_look.endsEditingOnAction)
        endEditing();
}

// The position of the edit is ignored, because the rule depends only on the resulting length and
// on the characters coming in. A refused edit is explained in the text HUD.
bool LoginScreen::shouldChangeCharactersInRange(
    LoginTextField* textField, int, int length, const QString& replacementString)
{
    if (const auto refusal
        = LoginSession::typingRefusal(textField->text(), length, replacementString, kPhoneLength, true)) {
        showMbHudWithInfo(*refusal);
        return false;
    }
    return true;
}

// The pause is timed and not tied to the request, so after a refused form the button comes back
// just as it does after a sent one.
void LoginScreen::pauseLoginButton()
{
    if (!m_loginButton)
        return;
    m_loginButton->setEnabled(false);
    // The button may be destroyed before the time is up; the QPointer is then null and the
    // callback does nothing.
    QPointer<platform::Button> button = m_loginButton;
    platform::after(kLoginButtonPauseMs, this, [button] {
        if (button)
            button->setEnabled(true);
    });
}

void LoginScreen::loginAc()
{
    endEditingOnAction();
    pauseLoginButton();
    // Must come before the trial mark is removed: signedInUser() uses that mark to choose between
    // the trial name and the normal one. Read afterwards, the name of a trial that was in use
    // would be missed.
    m_previousUser = LoginSession::signedInUser();
    LoginSession::removeTrialMark();

    // Needs setForm() to have run, as both fields are used directly.
    const QString phone = m_usernameTextField->text();
    const QString password = m_pwdTextField->text();
    // The checks form one chain, so only the first problem is reported: an empty phone gets its
    // own text and not the format text, and the password is looked at only once the phone passes.
    const char* refusal = nullptr;
    if (phone.isEmpty())
        refusal = kPhoneEmptyText;
    else if (!NSStringRegular::isMobileNumber(phone))
        refusal = kPhoneFormatText;
    else if (password.isEmpty())
        refusal = kPasswordEmptyText;
    else if (!isValidPassword(password))
        refusal = kPasswordFormatText;
    if (refusal) {
        showMbHudWithInfo(refusal);
        return;
    }
    // Set only once the form has passed; a refused form leaves the credentials of the attempt
    // before it in place and sends nothing.
    m_userName = phone;
    m_userPwd = password;
    getAccessToken(isDoctorLogin());
}

bool LoginScreen::isValidPassword(const QString& password) const
{
    return NSStringRegular::validatePassword(password);
}

void LoginScreen::experienceBtnClick()
{
    endEditingOnAction();
    // The trial starts only if the entry number agrees with the screen's role. On any other number
    // the tap does no more than end editing.
    const qint64 expected = isDoctorLogin() ? 100 : 101;
    if (m_senderEnter != expected)
        return;
    startTrial();
}

void LoginScreen::startTrial()
{
    // Read before storeTrialAccount() sets the trial mark and overwrites the trial name, both of
    // which signedInUser() depends on.
    m_previousUser = LoginSession::signedInUser();
    m_userName = loginSetting(isDoctorLogin() ? "trial/doctor_user" : "trial/manager_user");
    m_userPwd = loginSetting("trial/password");
    // Also sets the trial mark, which later makes storeAccount() leave the normal credentials
    // alone.
    LoginSession::storeTrialAccount(m_userName, m_userPwd);
    getAccessToken(isDoctorLogin());
}

void LoginScreen::forgetBtnClick()
{
    endEditingOnAction();
    openSmsPage(RegisterVC::kForgottenPassword);
}

// The page is created without a parent and configured before it is pushed. With no navigation
// controller nobody would take it over, so it is deleted.
void LoginScreen::openSmsPage(qint64 regOrPwd)
{
    auto* sms = new RegisterVC;
    sms->setRegOrPwd(regOrPwd);
    sms->setDocOrManager(m_senderEnter);
    if (auto* nav = navigationController())
        nav->pushViewController(sms, true);
    else
        sms->deleteLater();
}

void LoginScreen::registerClick()
{
    endEditing();
}

void LoginScreen::EnterBtnClick()
{
    endEditingOnAction();
}

// Requests the token and handles both outcomes. On success, records stored for another user are
// dropped first: a repeat log-in under the same name keeps them, while a first log-in, with no
// previous name, clears them. The answer reads m_userName from the screen again, as storeAccount()
// and openAgreement() do later.
void LoginScreen::getAccessToken(bool isDoc)
{
    LoginSession::showLoadingHud();
    const platform::Retained<LoginScreen> screen(this);
    AccountTool::accountWithUserName(
        m_userName, m_userPwd, isDoc,
        [screen](const accessToken& token) {
            // The answer comes later, so the screen is checked for null before it is touched.
            LoginScreen* self = screen.get();
            if (!self)
                return;
            // A request can succeed and still bring no token. Leaving here keeps the stored
            // identity and token as they were.
            if (token.access_token.isEmpty()) {
                self->grantAnsweredWithoutToken();
                return;
            }
            // The grant compares with the account stored now, which the trial entry and the log-in
            // button have already changed; the account stored when the attempt began is the one
            // whose records must not reach another account.
            if (self->m_previousUser != self->m_userName)
                AccountTool::removeStoredIdentity();
            // Has to precede tokenReceived(), whose requests take their token from
            // AccountTool::token().
            AccountTool::saveAccessToken(token);
            self->tokenReceived();
        },
        [screen](const TransportError& error) {
            if (LoginScreen* self = screen.get())
                self->tipWord(error);
        });
}

void LoginScreen::tokenReceived()
{
    // Nothing here waits for the device registration or looks at its outcome; the judgement is
    // posted straight after.
    AccountTool::upLoadDeviceIDSuccess({}, {});
    storeAccount();
    userJudge();
}

void LoginScreen::grantAnsweredWithoutToken()
{
    // The loading sign and the text belong to two different HUDs, so the first is taken down
    // before the second shows.
    LoginSession::dismissLoadingHud();
    showMbHudWithInfo(LoginSession::kWrongAccountText);
}

void LoginScreen::judgementRefused()
{
    LoginSession::dismissLoadingHud();
    showMbHudWithInfo(LoginSession::kSlowNetworkText);
}

// A trial must not replace the phone number and password of the last normal log-in, so with the
// trial mark set nothing is written.
void LoginScreen::storeAccount()
{
    if (!LoginSession::isTrial())
        LoginSession::storeCredentials(m_userName, m_userPwd);
}

// An error without a description only ends the loading sign. With one, a missing connection shows
// its own description and other codes show the wrong-account text, both in the status HUD that was
// showing the loading.
void LoginScreen::tipWord(const TransportError& error)
{
    if (error.description.isEmpty()) {
        LoginSession::dismissLoadingHud();
        return;
    }
    alertErrorMessage(error.code == TransportError::kNotConnectedCode
            ? error.description
            : QString::fromUtf8(LoginSession::kWrongAccountText));
}

void LoginScreen::alertErrorMessage(const QString& text)
{
    LoginSession::showInfo(text);
}

namespace {
// Request tags: the role judgement, then the doctor's record, or the manager's record, clinic list
// and log-in log.
constexpr auto kTagUserType = "userType";
constexpr auto kTagDoctorInfo = "doctorInfo";
constexpr auto kTagManagerInfo = "managerInfo";
constexpr auto kTagClinicMangerList = "clinicMangerList";
constexpr auto kTagLoginLog = "loginLog";
} // namespace

// Chooses by the pair of role flags: doctor 0 with manager 0 is a new doctor, doctor 0 with
// manager 1 is a manager adding the doctor's role. Doctor 1, or a value other than 0 and 1, gives
// no status, and the caller goes on to user_login().
std::optional<int> LoginScreen::doctorAgreementStatus(const LoginSession::Judgement& judgement)
{
    if (judgement.doctor == 1)
        return std::nullopt;
    if (judgement.doctor == 0 && judgement.manager == 0)
        return AgreementStatusNewDoctor;
    if (judgement.doctor == 0 && judgement.manager == 1)
        return AgreementStatusManagerBecomesDoctor;
    return std::nullopt;
}

// The doctor's table with the roles exchanged: manager 0 needs an agreement, whose kind depends on
// the doctor flag. An account with manager 1 matches neither test and logs in.
std::optional<int> LoginScreen::managerAgreementStatus(const LoginSession::Judgement& judgement)
{
    if (judgement.doctor == 0 && judgement.manager == 0)
        return AgreementStatusNewClinic;
    if (judgement.doctor == 1 && judgement.manager == 0)
        return AgreementStatusDoctorCreatesClinic;
    return std::nullopt;
}

// Writes the role before posting, so it is already in the defaults when the record is answered.
// The road has this one request; its answer opens the main view.
void LoginScreen::doctorUserLogin()
{
    platform::UserDefaults& defaults = Services::defaults();
    defaults.setObject(SessionKeys::personType, QString::fromLatin1(SessionKeys::doctor));
    post(kTagDoctorInfo, endpoint::doctor::info, RecordClass::of<DoctorInfoModel>(),
        valueKeys(AccountTool::token(), "access_token"));
    defaults.synchronize();
}

// Starts a chain of three requests, each posted from the answer to the one before: the record, the
// clinic list, the log-in log. Only the last answer opens the main view.
void LoginScreen::managerUserLogin()
{
    platform::UserDefaults& defaults = Services::defaults();
    defaults.setObject(SessionKeys::personType, QString::fromLatin1(SessionKeys::manager));
    post(kTagManagerInfo, endpoint::manager::info, RecordClass::of<ManagerinfoModel>(),
        valueKeys(AccountTool::token(), "access_token"));
    defaults.synchronize();
}

void LoginScreen::userJudge()
{
    post(kTagUserType, endpoint::user::judge, RecordClass::of<RoleJudgement>(),
        valueKeys(AccountTool::token(), "access_token"));
}

// Each branch handles one tag and returns, so exactly one step runs per answer. A step that fails
// shows a text and posts nothing further, which ends the attempt on this screen.
void LoginScreen::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>& msg, const std::optional<QJsonObject>&, const std::optional<RecordList>& dataList)
{
    if (tag == QLatin1String(kTagDoctorInfo)) {
        // Without the doctor's record there is no messaging account and no doctor to show: the doctor
        // stays here and is told, rather than entering a main UI that knows nobody.
        const auto doctor = record_cast<DoctorInfoModel>(response);
        if (status != 200 || !doctor) {
            alertErrorMessage(LoginSession::failureText(msg));
            return;
        }
        // Stored before the messaging log-in and the main view, which both rest on this record.
        AccountTool::storeDoctorInfo(*doctor);
        AccountTool::loginHX();
        // The second argument is what separates the roads here: true for the doctor, false for the
        // manager.
        AccountTool::showMainView(false, true);
        return;
    }
    if (tag == QLatin1String(kTagManagerInfo)) {
        // Without the manager's record there is no messaging account and no manager to show: the
        // manager stays here and is told.
        const auto manager = record_cast<ManagerinfoModel>(response);
        if (status != 200 || !manager) {
            showMbHudWithInfo(LoginSession::failureText(msg));
            return;
        }
        // The list request needs only the token, so it can go out before the record is stored. The
        // record is in place by the time the last step logs into messaging.
        postWithNoHud(kTagClinicMangerList, endpoint::manager::clinicList, RecordClass::of<ClinicModel>(),
            valueKeys(AccountTool::token(), "access_token"));
        AccountTool::storeManagerInfo(*manager);
        return;
    }
    if (tag == QLatin1String(kTagClinicMangerList)) {
        if (status != 200) {
            showMbHudWithInfo(LoginSession::failureText(msg));
            return;
        }
        // Must come before the next post: loginLogParams() reads the clinic number that this call
        // stores.
        LoginSession::storeNewestClinic(dataList);
        postWithNoHud(kTagLoginLog, endpoint::manager::loginLog, nullptr, LoginSession::loginLogParams());
        return;
    }
    if (tag == QLatin1String(kTagLoginLog)) {
        // The log-in record is the last word of the service on this log-in: refused, the manager is
        // told and stays here, and nobody is logged into messaging.
        if (status != 200) {
            showMbHudWithInfo(LoginSession::failureText(msg));
            return;
        }
        AccountTool::loginHX();
        AccountTool::showMainView(false, false);
        return;
    }
    // An answer under a tag not handled above is ignored; what follows deals with the role
    // judgement alone.
    if (tag != QLatin1String(kTagUserType))
        return;
    if (status != 200) {
        judgementRefused();
        return;
    }
    const LoginSession::Judgement judgement = LoginSession::judgementOf(response);
    // Stored before the agreement is chosen, so the manager flag is saved whether the agreement
    // page opens or the log-in goes on.
    LoginSession::storeManagerRole(judgement);
    // A name the service does not know (null or missing) is no name: the role is created without one.
    const std::optional<QString> realName
        = judgement.realname.isEmpty() ? std::nullopt : std::optional<QString>(judgement.realname);
    if (const std::optional<int> agreement = agreementStatusFor(judgement))
        openAgreement(*agreement, realName);
    else
        user_login();
}

// Carries the attempt's phone number and password over to the agreement page. As with the SMS
// page, it has no parent and is deleted if there is no navigation controller to push it.
void LoginScreen::openAgreement(int status, const std::optional<QString>& realName)
{
    auto* agreement = new AgreementVC;
    agreement->setStatus(status);
    agreement->setRealName(realName);
    // The account that was just granted, which is the one the role is created for.
    agreement->setTelNumber(m_userName);
    agreement->setUserPwd(m_userPwd);
    if (auto* nav = navigationController())
        nav->pushViewController(agreement, true);
    else
        agreement->deleteLater();
}

// The input method belongs to the application and outlives the screen; naming this screen as the
// context ends the connection with it. Each call adds another connection, so one call per screen
// is enough.
void LoginScreen::keyBoardHideAndShow()
{
    QInputMethod* keyboard = QGuiApplication::inputMethod();
    connect(keyboard, &QInputMethod::visibleChanged, this, [this, keyboard] {
        if (keyboard->isVisible())
            keyBoardShow();
        else
            keyBoardHide();
    });
}

void LoginScreen::keyBoardShow()
{
    moveForKeyboard(m_look.keyboardShift);
}

void LoginScreen::keyBoardHide()
{
    moveForKeyboard(0);
}

// Starts from the offset reached so far, so a keyboard that hides halfway through does not make
// the screen jump. If a rise to 100 is stopped at 60, the way back runs from 60 to 0 and stands at
// 30 when t is 0.5.
void LoginScreen::moveForKeyboard(int shift)
{
    platform::Animation::stop(m_keyboardAnimation);
    const int from = m_keyboardOffset;
    // The resting position comes from the navigation controller, because y() may already include a
    // shift and would add it twice.
    const int baseY = navigationController() ? navigationController()->frameFor(this).y() : 0;
    m_keyboardAnimation = platform::Animation::run(this, kKeyboardAnimationMs, [this, from, shift, baseY](double t) {
        m_keyboardOffset = int(std::lround(from + (shift - from) * t));
        move(x(), baseY - m_keyboardOffset);
    });
}
