/*
 * Builds the phone-and-password form for the role held in senderEnter and supplies the
 * role-dependent steps of LoginScreen. The role is not cached: the title, the log-in and the
 * agreement status each ask isDoctorLogin() when they run, so setSenderEnter has to come before
 * the screen loads. initUI lays the form out and hands the phone field, the password field and the
 * log-in button to the base class through setForm; the other buttons are wired here.
 */
#include "Controllers/Login/LoginTextViewController.h"

#include "Controllers/Login/RegisterVC.h"
#include "Controllers/Login/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Global.h"
#include "Controllers/Utils/Widgets/InsetsLabel.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "Controllers/Utils/Widgets/LoginTextField.h"
#include "Platform/Time.h"
#include "Platform/ui/MainScreen.h"

#include <QPointer>
#include <cmath>

namespace {

LoginScreen::Look textLook()
{
    LoginScreen::Look look;
    look.loginTitle = QStringLiteral("登录");
    look.keyboardShift = 0;
    look.endsEditingOnAction = false;
    return look;
}

} // namespace

LoginTextViewController::LoginTextViewController(QWidget* parent)
    : LoginScreen(kDoctorLogin, textLook(), parent)
{
}

void LoginTextViewController::setUpNavigationBar()
{
    // The opener's tag decides: 100 gives the doctor's title, while 101, like any other value,
    // gives the manager's.
    setCustomLabP(isDoctorLogin() ? QStringLiteral("医生登录") : QStringLiteral("管理员登录"));
    backBtn();
}

void LoginTextViewController::initUI()
{
    const qreal W = platform::MainScreen::main().width();
    const qreal H = platform::MainScreen::main().height();

    // The label's insets, top, left, bottom, right: −2, 5, −2, 5.
    m_welcome = new InsetsLabel(QRectF(10, 74, W - 20, 70).toRect(), QMarginsF(5, -2, 5, -2), this);
    styleLabel(m_welcome, LoginStyle::kWelcome);
    m_welcome->setText(QStringLiteral("欢迎您来到“ziz”大家庭！如果您已有账户，请输入手机号与密码进行登录。"
                                      "如果您是新用户，请点击注册进入注册界面。"));
    LayerBorder::apply(m_welcome, 1, LoginStyle::kWelcomeOrange);
    const qreal labelBottom = 74 + 70;
    // Each block starts from the bottom of the one above, so a changed height moves all that
    // follows down to the registration button. On a screen 375 wide the rule is 355 / 30, about
    // 11.8 high: user icon 164 to 192, first rule to 203.8, key icon 223.8 to 251.8, forget button
    // 261.8 to 281.8, log-in button at 312.
    const qreal ruleHeight = (W - 20) / 30;

    const QRectF userIcon(20, labelBottom + 20, 28, 28);
    imageView(this, QStringLiteral("login_user_light"), userIcon.toRect());
    const QRectF rule1(10, userIcon.bottom(), W - 20, ruleHeight);
    imageView(this, QStringLiteral("login_line"), rule1.toRect());
    auto* phone = textField<LoginTextField>(this, QStringLiteral("手机号"), QStringLiteral("请输入手机号码"),
        QRectF(55, userIcon.top(), W - 60, 30).toRect());

    const QRectF keyIcon(20, rule1.bottom() + 20, 28, 28);
    imageView(this, QStringLiteral("login_key_light"), keyIcon.toRect());
    const QRectF rule2(10, keyIcon.bottom(), W - 20, ruleHeight);
    imageView(this, QStringLiteral("login_line"), rule2.toRect());
    auto* password = textField<LoginTextField>(
        this, QStringLiteral("密码"), QStringLiteral("请输入密码"), QRectF(55, keyIcon.top(), W - 60, 30).toRect());

    const QRectF forgetFrame(W - 66, keyIcon.bottom() + 10, 56, 20);
    auto* forget = textButton(this, QStringLiteral("忘记密码"), LoginStyle::kForgetButton, forgetFrame.toRect());
    connect(forget, &QAbstractButton::clicked, this, [this] { forgetBtnClick(); });

    platform::Button* login = Global::buttonWithLightGreenAndHeilightDarkGreenButtonTitle(QStringLiteral("登录"));
    login->setParent(this);
    login->move(login->x(), int(std::lround(forgetFrame.bottom() + 30)));
    setForm(phone, password, login);

    platform::Button* reg = Global::buttonWithLightWhiteAndHeilightDarkWhiteButtonTitle(QStringLiteral("注册"));
    reg->setParent(this);
    // QRect::bottom() is top + height - 1, so the 1 reaches the true lower edge and the 10 is the
    // gap.
    reg->move(reg->x(), login->geometry().bottom() + 1 + 10);
    connect(reg, &QAbstractButton::clicked, this, [this] { registerClick(); });

    platform::Button* trial = textButton(this, QStringLiteral("暂不注册，体验一下"), LoginStyle::kGreenTextButton,
        QRectF(10, H - 70, W - 20, 40).toRect());
    connect(trial, &QAbstractButton::clicked, this, [this, trial] { userClick(trial); });
}

bool LoginTextViewController::isValidPassword(const QString& password) const
{
    // Counts code points, not UTF-16 units: six emoji of one code point each have a size() of 12
    // but count as 6 here.
    const qsizetype length = password.toUcs4().size();
    return length >= kMinPasswordLength && length <= kMaxPasswordLength;
}

void LoginTextViewController::userClick(QAbstractButton* button)
{
    // The pause keeps a second tap from starting another trial log-in. The button comes back after
    // the delay whatever has become of the log-in, and the guarded pointer is tested because the
    // button may be gone by then.
    button->setEnabled(false);
    QPointer<QAbstractButton> tapped = button;
    platform::after(kLoginButtonPauseMs, this, [tapped] {
        if (tapped)
            tapped->setEnabled(true);
    });
    startTrial();
}

void LoginTextViewController::registerClick()
{
    openSmsPage(RegisterVC::kRegistration);
}

std::optional<int> LoginTextViewController::agreementStatusFor(const LoginSession::Judgement& judgement) const
{
    return isDoctorLogin() ? doctorAgreementStatus(judgement) : managerAgreementStatus(judgement);
}

void LoginTextViewController::user_login()
{
    if (isDoctorLogin())
        doctorUserLogin();
    else
        managerUserLogin();
}
