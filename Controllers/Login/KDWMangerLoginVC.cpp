#include "Controllers/Login/KDWMangerLoginVC.h"

#include "Controllers/Login/AgreementVC.h"
#include "Controllers/Login/RegisterVC.h"
#include "Models/ClinicModel.h"
#include "Models/ManagerinfoModel.h"
#include "Models/SessionKeys.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/NavigationController.h"
#include "Session/AccountTool.h"

using platform::Services;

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

void KDWMangerLoginVC::EnterBtnClick()
{
    endEditing();
    auto* sms = new RegisterVC;
    sms->setRegOrPwd(RegisterVC::kRegistration);
    sms->setDocOrManager(kSenderEnter);
    if (auto* nav = navigationController())
        nav->pushViewController(sms, true);
    else
        sms->deleteLater();
}

void KDWMangerLoginVC::tokenReceived()
{
    AccountTool::upLoadDeviceIDSuccess({}, {});
    storeAccount();
    userJudge();
}

void KDWMangerLoginVC::grantAnsweredWithoutToken()
{
    LoginSession::dismissLoadingHud();
    showMbHudWithInfo(QString::fromUtf8(LoginSession::kWrongAccountText));
}

void KDWMangerLoginVC::judgementRefused()
{
    LoginSession::dismissLoadingHud();
    showMbHudWithInfo(QString::fromUtf8(LoginSession::kSlowNetworkText));
}

std::optional<int> KDWMangerLoginVC::agreementStatusFor(const LoginSession::Judgement& judgement) const
{
    if (judgement.doctor == 0 && judgement.manager == 0)
        return AgreementStatusNewClinic;
    if (judgement.doctor == 1 && judgement.manager == 0)
        return AgreementStatusDoctorCreatesClinic;
    return std::nullopt;
}

namespace {
// Request tags, in the order the log-in sends them after the judgement.
constexpr auto kTagManagerInfo = "managerInfo";
constexpr auto kTagClinicMangerList = "clinicMangerList";
constexpr auto kTagLoginLog = "loginLog";
} // namespace

void KDWMangerLoginVC::user_login()
{
    platform::UserDefaults& defaults = Services::defaults();
    defaults.setObject(QString::fromLatin1(SessionKeys::personType), QString::fromLatin1(SessionKeys::manager));
    post(QString::fromLatin1(kTagManagerInfo), QStringLiteral("/api/manager/info"), RecordClass::of<ManagerinfoModel>(),
        valueKeys(AccountTool::token(), "access_token"));
    defaults.synchronize();
}

void KDWMangerLoginVC::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
    const std::optional<RecordList>& dataList)
{
    if (tag == QLatin1String(kTagManagerInfo)) {
        // Without the manager's record there is no messaging account and no manager to show: the
        // manager stays here and is told.
        const auto manager = record_cast<ManagerinfoModel>(response);
        if (status != 200 || !manager) {
            showMbHudWithInfo(LoginSession::failureText(msg));
            return;
        }
        postWithNoHud(QString::fromLatin1(kTagClinicMangerList), QStringLiteral("api/manager/clinic-list"),
            RecordClass::of<ClinicModel>(), valueKeys(AccountTool::token(), "access_token"));
        AccountTool::storeManagerInfo(*manager);
        return;
    }
    if (tag == QLatin1String(kTagClinicMangerList)) {
        if (status != 200) {
            showMbHudWithInfo(LoginSession::failureText(msg));
            return;
        }
        LoginSession::storeNewestClinic(dataList);
        postWithNoHud(QString::fromLatin1(kTagLoginLog), QStringLiteral("api/manager/login-log"), nullptr,
            LoginSession::loginLogParams());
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
    LoginScreen::onRequestFinished(tag, response, status, msg, result, dataList);
}
