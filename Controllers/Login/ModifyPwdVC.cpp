/*
 * Shows the three password fields and sends the change once they pass the local checks.
 * comitAction reads the fields, stops at the first refusal with an alert, and otherwise posts
 * under kTagModifyPwd; the answer comes back through onRequestFinished, which matches that tag. A
 * success shows a message and, after a delay, replaces the app's root with the log-in screen.
 */
#include "Controllers/Login/ModifyPwdVC.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Login/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Text/NSString+regular.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "Controllers/Utils/Widgets/LoginTextField.h"
#include "Network/Endpoints.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/ui/MainScreen.h"
#include "Session/AccountTool.h"
#include "Session/AppRoots.h"

using platform::Services;

namespace {

// The request tag of the change.
constexpr auto kTagModifyPwd = "modifyPwd";

bool hasPasswordLength(const QString& text)
{
    // Both ends are included: 6 and 20 pass, 5 and 21 do not. The characters themselves are not
    // looked at.
    return text.size() >= 6 && text.size() <= 20;
}

} // namespace

ModifyPwdVC::ModifyPwdVC(QWidget* parent)
    : BaseViewController(parent)
{
}

void ModifyPwdVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("修改密码"));
    setSubViewExternNone();
    m_saveBtn = setNaviBarButtonItemImage(
        QString(), 0, 0, 40, 40, QStringLiteral("保存"), [this] { comitAction(); }, QStringLiteral("right"),
        Palette::kWhite);
    backBtn();
    fillBackground(this, AppStyle::kBackground);
    hideKeyboardByTapGesture();
    initUI();
}

void ModifyPwdVC::initUI()
{
    const int W = platform::MainScreen::main().width();
    // Builds one full-width strip with its field inside, so the field's coordinates are relative
    // to the strip and only y places the pair on the screen.
    const auto field = [this, W](const char* placeholder, int y) {
        auto* row = new QWidget(this);
        row->setGeometry(0, y, W, LoginStyle::kFormRowHeight);
        fillBackground(row, LoginStyle::kFormRow);
        auto* f = textField<LoginTextField>(
            row, QString::fromUtf8(placeholder), QString::fromUtf8(placeholder), QRect(15, 0, W - 30, 44));
        f->setEchoMode(QLineEdit::Password);
        f->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
        // Return only ends the editing; the change is sent by the save button alone.
        connect(f, &QLineEdit::returnPressed, f, &QWidget::clearFocus);
        return f;
    };
    const auto separator = [this](int x, int y, int width) {
        auto* line = new QWidget(this);
        line->setGeometry(x, y, width, 1);
        LayerBorder::apply(line, 0.3, LoginStyle::kSeparator);
    };

    // The fields are 44 high, and the lines sit on their edges: the first covers 20 to 63, the
    // second 84 to 127 with its line at 128, the third 129 to 172.
    m_oripwdF = field("当前密码", 20);
    separator(0, 20, W);
    separator(0, 63, W);
    m_newpwdF = field("新密码", 84);
    separator(0, 84, W);
    separator(15, 128, W - 15);
    m_verifypwdF = field("确认新密码", 129);
    separator(0, 172, W);
}

void ModifyPwdVC::comitAction()
{
    endEditing();
    const QString current = m_oripwdF->text();
    const QString password = m_newpwdF->text();
    const QString repeated = m_verifypwdF->text();
    const char* refusal = nullptr;
    // The order decides which text is shown when several rules are broken: an empty field comes
    // before a bad length or character, and two differing new passwords are reported only when
    // each is acceptable by itself.
    if (current.isEmpty() || repeated.isEmpty() || password.isEmpty())
        refusal = kPasswordEmptyText;
    // The current password is whatever the account has; a new one must be one the log-in takes (6 to
    // 20 letters and digits), or the user would be locked out.
    else if (!hasPasswordLength(current) || !NSStringRegular::validatePassword(repeated)
        || !NSStringRegular::validatePassword(password))
        refusal = kPasswordRuleText;
    else if (password != repeated)
        refusal = kPasswordsDifferText;
    if (refusal) {
        showAlertView(QString::fromUtf8(refusal));
        return;
    }
    // The arguments alternate value and key. Sending the repeated entry is the same as sending the
    // new password, since the two were found equal above.
    post(kTagModifyPwd, endpoint::user::changePwd, nullptr,
        valueKeys(AccountTool::token(), "access_token", current, "oldpwd", repeated, "newpwd"));
}

void ModifyPwdVC::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>& msg, const std::optional<QJsonObject>&, const std::optional<RecordList>&)
{
    if (tag != QLatin1String(kTagModifyPwd))
        return;
    // A 400 is the one refusal that shows the service's message, and only when it has text; other
    // statuses besides 200 leave the form as it is.
    if (status == 400) {
        if (msg && !msg->isEmpty())
            showMbHudWithInfo(*msg);
        return;
    }
    if (status != 200)
        return;
    Services::statusHud().showSuccess(QString::fromUtf8(kChangedText));
    // The delay leaves the success message readable before the root changes. The roots are looked
    // up when the timer fires, and nothing happens if there are none.
    platform::after(kLoginRootDelayMs, this, [] {
        if (AppRoots* roots = AppRoots::current())
            roots->setLoginRootView();
    });
}
