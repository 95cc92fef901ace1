/*
 * Collects a new password twice, checks it and sends it to the endpoint of the account's role. The
 * submit button runs comitAction, which either shows one refusal or calls requestServer_ModyfyPwd;
 * the answer comes back through onRequestFinished, where it is recognised by its tag. The number,
 * the role and the SMS proof are read only when the request is built, so they must have been set
 * by then.
 */
#include "Controllers/Login/ForgetDetaiVC.h"

#include "Controllers/Login/RegisterVC.h"
#include "Controllers/Login/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Text/NSString+regular.h"
#include "Controllers/Utils/Widgets/LoginTextField.h"
#include "Network/Endpoints.h"
#include "Platform/ui/MainScreen.h"
#include "Session/AppRoots.h"

namespace {

// Request tags of the reset, by whose endpoint sets the password.
constexpr auto kTagDoctorReset = "doc_forgetPwd";
constexpr auto kTagManagerReset = "manager_forgetPwd";

LoginTextField* passwordField(QWidget* parent, const QString& name, const QString& placeholder, const QRect& frame)
{
    // One builder serves both fields, so that their masking and keyboard hints cannot drift apart.
    // The hints keep the input method from predicting or remembering the password.
    auto* field = textField<LoginTextField>(parent, name, placeholder, frame);
    field->setFont(AppStyle::systemFont(17));
    field->setEchoMode(QLineEdit::Password);
    field->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    field->setClearButtonEnabled(false);
    return field;
}

} // namespace

ForgetDetaiVC::ForgetDetaiVC(QWidget* parent)
    : BaseViewController(parent)
{
}

void ForgetDetaiVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    setTitle(QStringLiteral("重置密码"));
    backBtn();
    fillBackground(this, AppStyle::kBackground);
    hideKeyboardByTapGesture();

    const int W = platform::MainScreen::main().width();
    auto* rows = new QWidget(this);
    // The extra pixel is for the separator: the first field fills rows 0 to 43, the line lies at
    // 44 and the second field starts at 45.
    rows->setGeometry(0, 20, W, 2 * LoginStyle::kFormRowHeight + 1);
    fillBackground(rows, LoginStyle::kFormRow);
    m_oripwdF = passwordField(
        rows, QStringLiteral("新密码"), QStringLiteral("新密码(请输入6-20位数字或字母)"), QRect(15, 0, W - 30, 44));
    auto* line = new QWidget(rows);
    line->setGeometry(15, 44, W - 15, 1);
    fillBackground(line, LoginStyle::kSeparator);
    m_verifypwdF = passwordField(rows, QStringLiteral("确认新密码"),
        QStringLiteral("确认新密码(请输入6-20位数字或字母)"), QRect(15, 45, W - 30, 44));

    // QRect::bottom() is the last row inside the rectangle, so adding 31 leaves a gap of 30
    // pixels.
    platform::Button* submit = textButton(
        this, QStringLiteral("提交"), LoginStyle::kFormAction, QRect(10, rows->geometry().bottom() + 31, W - 20, 44));
    connect(submit, &QAbstractButton::clicked, this, [this] { comitAction(); });
    m_comitBtn = submit;
}

// The first failing check decides the text: emptiness, then the password rule, then equality. Two
// different passwords that both break the rule are thus refused for the rule, not for the
// difference.
void ForgetDetaiVC::comitAction()
{
    const QString password = m_oripwdF->text();
    const QString repeated = m_verifypwdF->text();
    const char* refusal = nullptr;
    if (password.isEmpty() || repeated.isEmpty())
        refusal = kPasswordEmptyText;
    // The log-in takes only 6 to 20 letters and digits: any other password would lock the user out.
    else if (!NSStringRegular::validatePassword(password) || !NSStringRegular::validatePassword(repeated))
        refusal = kPasswordRuleText;
    else if (password != repeated)
        refusal = kPasswordsDifferText;
    if (refusal) {
        showAlertView(QString::fromUtf8(refusal));
        return;
    }
    requestServer_ModyfyPwd();
}

void ForgetDetaiVC::requestServer_ModyfyPwd()
{
    // The repeated password is sent; comitAction has already proved it equal to the first one.
    const RequestParams params = valueKeys(
        m_mobileNum, "mobile", m_verifypwdF->text(), "pwd", m_proof.code, "code", QString::number(m_proof.id), "id");
    // The tag follows the endpoint, and a role that is neither of the two sends nothing.
    if (m_docOrManager == RegisterVC::kManager)
        post(kTagManagerReset, endpoint::clinic::setPwd, nullptr, params);
    else if (m_docOrManager == RegisterVC::kDoctor)
        post(kTagDoctorReset, endpoint::doctor::setPwd, nullptr, params);
}

void ForgetDetaiVC::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>& msg, const std::optional<QJsonObject>&, const std::optional<RecordList>&)
{
    if (tag != QLatin1String(kTagDoctorReset) && tag != QLatin1String(kTagManagerReset))
        return;
    // A 400 shows the server's own text when it has one; other failures are passed over here
    // without a message.
    if (status == 400) {
        if (msg && !msg->isEmpty())
            showMbHudWithInfo(*msg);
        return;
    }
    if (status != 200)
        return;
    // The log-in root is set kLoginRootDelayMs, one second, later, which leaves time to read this
    // text.
    showMbHudWithInfo(kPasswordSetText);
    // Doctors and managers alike start again from the doctor's log-in screen.
    platform::after(kLoginRootDelayMs, this, [] {
        if (AppRoots* roots = AppRoots::current())
            roots->setLoginRootView();
    });
}
