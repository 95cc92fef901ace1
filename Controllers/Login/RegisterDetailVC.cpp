/*
 * Takes the name and password that finish a registration and carries the new account on to the
 * agreement screen. The steps form a chain, each started by the success of the one before:
 * btnClick checks the form, requestServer_setPwd creates the account, getAccessToken logs in with
 * the same number and password, and judgementAnswered reads the account's roles. Posted answers
 * return through onRequestFinished, which tells them apart by tag. The role, the number and the
 * proof must be set beforehand, as all these steps read them.
 */
#include "Controllers/Login/RegisterDetailVC.h"

#include "Controllers/Login/AgreementVC.h"
#include "Controllers/Login/LoginSession.h"
#include "Controllers/Login/RegisterVC.h"
#include "Controllers/Login/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Screens/WebViewController.h"
#include "Controllers/Utils/Text/NSString+regular.h"
#include "Controllers/Utils/Widgets/LoginTextField.h"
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
#include "Session/AppRoots.h"

using platform::Services;

namespace {

// Request tags: the account's creation by role, and the judgement of its roles.
constexpr auto kTagManagerRegister = "manager_registerDetail";
constexpr auto kTagDoctorRegister = "doc_registerDetail";
constexpr auto kTagDetailUserType = "userType";

// Empty, or nothing but spaces.
bool isEmptyString(const QString& text)
{
    // An empty text skips the loop and counts as empty. Only the plain space is ignored, so a tab
    // makes the text non-empty.
    for (const QChar c : text)
        if (c != u' ')
            return false;
    return true;
}

} // namespace

RegisterDetailVC::RegisterDetailVC(QWidget* parent)
    : BaseViewController(parent)
{
}

bool RegisterDetailVC::registersDoctor() const
{
    // Any value but kDoctor reads as a manager here, whereas requestServer_setPwd wants an exact
    // match for either role and sends nothing for another value.
    return m_docOrManager == RegisterVC::kDoctor;
}

void RegisterDetailVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    setTitle(QStringLiteral("注册"));
    backBtn();
    fillBackground(this, AppStyle::kBackground);
    hideKeyboardByTapGesture();
    initUI();
}

void RegisterDetailVC::initUI()
{
    const int W = platform::MainScreen::main().width();
    const struct {
        int tag;
        const char* name;
        const char* placeholder;
        int y;
    } rows[] = {
        { kNameFieldTag, "真实姓名", "真实姓名", 30 },
        { kPasswordFieldTag, "设置密码", "设置密码(请输入6-20位数字或字母)", 90 },
    };
    for (const auto& r : rows) {
        auto* strip = new QWidget(this);
        strip->setGeometry(0, r.y, W, LoginStyle::kFormRowHeight);
        fillBackground(strip, LoginStyle::kFormRow);
        // The field is a child of the screen, not of the strip, which is why it repeats r.y. Being
        // created after the strip, it lies above it.
        auto* field = textField<LoginTextField>(
            this, QString::fromUtf8(r.name), QString::fromUtf8(r.placeholder), QRect(20, r.y, 280, 44));
        field->setProperty("tag", r.tag);
        // Runs before a change is taken, and returning false refuses it; inputText below then
        // checks the text that resulted.
        field->setShouldChangeCharacters([this](LoginTextField* f, int location, int length, const QString& text) {
            return shouldChangeCharactersInRange(f, location, length, text);
        });
        // Queued, so that it sees the field once a refused change has been taken back.
        connect(
            field, &QLineEdit::textEdited, this, [this, field] { inputText(field); }, Qt::QueuedConnection);
        if (r.tag == kNameFieldTag) {
            field->setAsksAboutInputMethod(false);
            m_nameField = field;
        } else {
            field->setEchoMode(QLineEdit::Password);
            field->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
            m_inputFld = field;
        }
    }
    imageView(this, QStringLiteral("login_line"), QRect(10, 60, W - 20, 10))->setProperty("tag", 1991);
    imageView(this, QStringLiteral("login_line"), QRect(10, 120, W - 20, 10))->setProperty("tag", 1992);

    platform::Button* submit
        = textButton(this, QStringLiteral("注册"), LoginStyle::kFormAction, QRect(10, 150, W - 20, 44));
    connect(submit, &QAbstractButton::clicked, this, [this] { btnClick(); });
    m_submitBtn = submit;

    platform::Button* mark
        = imageButton(this, QStringLiteral("checked"), QStringLiteral("同意协议"), QRect(10, 210, 30, 30), 15);
    connect(mark, &QAbstractButton::clicked, this, [this] { agreeAction(); });
    m_markBtn = mark;
    // The three parts of the agreement line follow one another, with 1 added because
    // QRect::right() is the last column inside. The mark covers 10 to 39, the label starts at 40
    // and is 125 wide, and the link starts at 165.
    m_titleLab = plainLabel(this, QStringLiteral("我已阅读并同意"), LoginStyle::kAgreementRead,
        QRect(mark->geometry().right() + 1, mark->y(), 125, 30));
    // The caption is fixed when the screen is built, so the role has to be known before
    // viewDidLoad runs.
    platform::Button* link
        = textButton(this, registersDoctor() ? QStringLiteral("医生服务协议") : QStringLiteral("管理员服务协议"),
            LoginStyle::kAgreementLink, QRect(m_titleLab->geometry().right() + 1, mark->y(), 140, 30));
    connect(link, &QAbstractButton::clicked, this, [this] { protocolAction(); });
    m_protocolBtn = link;
}

bool RegisterDetailVC::shouldChangeCharactersInRange(
    LoginTextField* textField, int, int length, const QString& replacementString)
{
    // The password has no limit while typing; btnClick checks it. Deleting is let through so that
    // a name that is too long can still be shortened.
    if (textField->property("tag").toInt() != kNameFieldTag || replacementString.isEmpty())
        return true;
    // The length the text would have afterwards: what is there, plus what comes in, minus what is
    // replaced. In a full field, swapping one character for another gives max + 1 - 1 and is
    // taken, while adding one gives max + 1 and is refused.
    if (textField->text().size() + replacementString.size() - length > kNameMaxLength) {
        showMbHudWithInfo(LoginSession::kTooLongText);
        return false;
    }
    return true;
}

void RegisterDetailVC::inputText(LoginTextField* textField)
{
    // Catches a name that became too long without being refused beforehand, and cuts it back to
    // the limit.
    if (textField->property("tag").toInt() != kNameFieldTag || textField->text().size() <= kNameMaxLength)
        return;
    // QLineEdit::setText does not emit textEdited, so the cut does not bring this method back in a
    // loop.
    textField->setText(textField->text().left(kNameMaxLength));
    showMbHudWithInfo(LoginSession::kTooLongText);
}

void RegisterDetailVC::agreeAction()
{
    m_agreed = !m_agreed;
    m_markBtn->setBackgroundImage(platform::imageNamed(m_agreed ? QStringLiteral("checked") : QStringLiteral("check")));
    // The submit button follows the mark, so an account cannot be requested from it while the
    // agreement is unticked. btnClick tests the flag again for callers that do not go through the
    // button.
    m_submitBtn->setEnabled(m_agreed);
}

void RegisterDetailVC::protocolAction()
{
    // The page and its title must both match the role, so they are set together in each branch
    // before the push. Without a navigation controller nothing would own the page, and it is
    // released.
    auto* web = new WebViewController;
    if (registersDoctor()) {
        web->setTitle(QStringLiteral("医生服务协议"));
        web->setWebUrlString(quordoctorApi::getServerApi(endpoint::help::doctorAgreement));
    } else {
        web->setTitle(QStringLiteral("管理员服务协议"));
        web->setWebUrlString(quordoctorApi::getServerApi(endpoint::help::brokerAgreement));
    }
    if (auto* nav = navigationController())
        nav->pushViewController(web, true);
    else
        web->deleteLater();
}

void RegisterDetailVC::btnClick()
{
    if (!m_agreed)
        return;
    // The first broken rule wins: a blank name is reported before the password is looked at, and
    // an empty password gets its own text instead of the one about length and characters.
    const char* refusal = nullptr;
    if (isEmptyString(m_nameField->text()))
        refusal = kNameEmptyText;
    else if (m_inputFld->text().isEmpty())
        refusal = kPasswordEmptyText;
    // The log-in takes only 6 to 20 letters and digits: any other password would lock the user out.
    else if (!NSStringRegular::validatePassword(m_inputFld->text()))
        refusal = kPasswordRuleText;
    if (refusal) {
        showAlertView(QString::fromUtf8(refusal));
        return;
    }
    requestServer_setPwd();
}

void RegisterDetailVC::requestServer_setPwd()
{
    QString tag;
    // The tag records the role the account is created for; onRequestFinished treats both tags
    // alike.
    if (m_docOrManager == RegisterVC::kManager)
        tag = QString::fromLatin1(kTagManagerRegister);
    else if (m_docOrManager == RegisterVC::kDoctor)
        tag = QString::fromLatin1(kTagDoctorRegister);
    else
        return;
    // The arguments alternate value and key. The type is "2" for a doctor and "1" for a manager,
    // and the proof's code and id go along with the number they belong to, the id as text.
    post(tag, endpoint::user::setNamePwd, nullptr,
        valueKeys(m_mobileNum, "mobile", m_nameField->text(), "name", m_inputFld->text(), "pwd",
            registersDoctor() ? "2" : "1", "type", Services::get<platform::PushKit>().registrationID(), "device_id",
            m_proof.code, "code", QString::number(m_proof.id), "id"));
}

void RegisterDetailVC::getAccessToken()
{
    // Both callbacks can run after the user has left, so each asks the wrapper for the screen and
    // gives up when there is none.
    const platform::Retained<RegisterDetailVC> screen(this);
    AccountTool::accountWithUserName(
        m_mobileNum, m_inputFld->text(), registersDoctor(),
        [screen](const accessToken& token) {
            RegisterDetailVC* self = screen.get();
            if (!self)
                return;
            // An answer without a token is handled like a failed connection: the same text,
            // nothing stored, and the chain ends here.
            if (token.access_token.isEmpty()) {
                self->showMbHudWithInfo(LoginSession::kSlowNetworkText);
                return;
            }
            // A registration keeps no expiry: the token counts as expired at the next check, and an
            // earlier account's expiry must not lend it one.
            platform::UserDefaults& defaults = Services::defaults();
            // The token is stored before the judgement is requested, because that request takes
            // its token from AccountTool::token().
            defaults.setObject(SessionKeys::userToken, token.access_token);
            defaults.removeObjectForKey(SessionKeys::userTokenTime);
            defaults.synchronize();
            // The answer comes back to onRequestFinished under this tag and goes on to
            // judgementAnswered.
            self->post(kTagDetailUserType, endpoint::user::judge, RecordClass::of<RoleJudgement>(),
                valueKeys(AccountTool::token(), "access_token"));
        },
        [screen](const TransportError&) {
            if (RegisterDetailVC* self = screen.get())
                self->showMbHudWithInfo(LoginSession::kSlowNetworkText);
        });
}

void RegisterDetailVC::judgementAnswered(
    const BaseInfoPtr& response, qint64 status, const std::optional<QJsonObject>& answer)
{
    if (status != 200) {
        showMbHudWithInfo(LoginSession::kSlowNetworkText);
        return;
    }
    // A missing or malformed data object reads as an account without roles, so it leads to one of
    // the two new-account agreements below.
    const LoginSession::Judgement judgement = LoginSession::judgementOf(response);
    LoginSession::storeManagerRole(judgement);

    // The number's account already holds the role: there is nothing to create, and the agreement
    // would offer the other role instead.
    const bool holdsRole = registersDoctor() ? judgement.doctor == 1 : judgement.manager == 1;
    if (holdsRole) {
        LoginSession::showInfo(QString::fromUtf8(kRoleHeldText));
        const bool doctor = registersDoctor();
        // The role is copied into the callback, which therefore needs nothing from the screen. The
        // delay leaves the information text readable before the root changes to the log-in of the
        // same role.
        platform::after(kLoginRootDelayMs, this, [doctor] {
            AppRoots* roots = AppRoots::current();
            if (!roots)
                return;
            if (doctor)
                roots->setLoginRootView();
            else
                roots->setMangerLoginRootView();
        });
        return;
    }

    // The role being registered is known not to be held at this point, so only the other one
    // matters. A doctor's registration with manager == 1 gives ManagerBecomesDoctor, otherwise
    // NewDoctor; a manager's with doctor == 1 gives DoctorCreatesClinic, otherwise NewClinic.
    int agreementStatus = 0;
    if (registersDoctor())
        agreementStatus = judgement.manager == 1 ? AgreementStatusManagerBecomesDoctor : AgreementStatusNewDoctor;
    else
        agreementStatus = judgement.doctor == 1 ? AgreementStatusDoctorCreatesClinic : AgreementStatusNewClinic;

    // The service's name for the holder; a null one (the service knows none) is the typed name, a
    // missing one none at all.
    std::optional<QString> realName;
    // Each missing level turns into an empty object, so no step fails. {"data":{"realname":null}}
    // gives the typed name, {"data":{}} gives an undefined value, which is not null, and so no
    // name; an empty string gives none either.
    const QJsonValue data = answer.value_or(QJsonObject()).value(QStringLiteral("data"));
    const QJsonValue given = data.toObject().value(QStringLiteral("realname"));
    if (given.isNull())
        realName = m_nameField->text();
    else if (given.isString() && !given.toString().isEmpty())
        realName = given.toString();

    auto* agreement = new AgreementVC;
    // The agreement screen gets all it needs before it is pushed, including the number and
    // password typed here.
    agreement->setStatus(agreementStatus);
    agreement->setRealName(realName);
    agreement->setTelNumber(m_mobileNum);
    agreement->setUserPwd(m_inputFld->text());
    if (auto* nav = navigationController())
        nav->pushViewController(agreement, true);
    else
        agreement->deleteLater();
}

void RegisterDetailVC::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>& msg, const std::optional<QJsonObject>& result, const std::optional<RecordList>&)
{
    if (tag == QLatin1String(kTagManagerRegister) || tag == QLatin1String(kTagDoctorRegister)) {
        if (status != 200) {
            showMbHudWithInfo(LoginSession::failureText(msg));
            return;
        }
        // The account exists from here on, so a later failure in the chain shows its own text
        // without undoing the registration.
        showMbHudWithInfo(kRegisteredText);
        getAccessToken();
        return;
    }
    if (tag == QLatin1String(kTagDetailUserType))
        judgementAnswered(response, status, result);
}
