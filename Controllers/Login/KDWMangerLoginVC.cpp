/*
 * Fits the shared LoginScreen to clinic managers: its own look, the manager's judgement and
 * log-in, and an enter button that leads to registering a clinic. The steps in between are
 * inherited unchanged.
 */
#include "Controllers/Login/KDWMangerLoginVC.h"

#include "Controllers/Login/RegisterVC.h"

namespace {

LoginScreen::Look managerLook()
{
    LoginScreen::Look look;
    look.logo = QStringLiteral("kdw_yunzhzensuo");
    look.logoSize = QSize(236, 100);
    look.phoneRowGap = 40;
    look.fieldGap = 5;
    look.loginTitle = QStringLiteral("云诊所管理员登录");
    look.hasRegister = false;
    look.enterTitle = QStringLiteral("注册云诊所");
    look.keyboardShift = 120;
    return look;
}

} // namespace

KDWMangerLoginVC::KDWMangerLoginVC(QWidget* parent)
    : LoginScreen(kSenderEnter, managerLook(), parent)
{
}

void KDWMangerLoginVC::setUpNavigationBar()
{
    setCustomLabP(QStringLiteral("云诊所"));
    backBtn();
}

// Editing ends before the SMS page opens; kRegistration tells that page it serves a new clinic.
void KDWMangerLoginVC::EnterBtnClick()
{
    endEditingOnAction();
    openSmsPage(RegisterVC::kRegistration);
}

std::optional<int> KDWMangerLoginVC::agreementStatusFor(const LoginSession::Judgement& judgement) const
{
    return managerAgreementStatus(judgement);
}

void KDWMangerLoginVC::user_login()
{
    managerUserLogin();
}
