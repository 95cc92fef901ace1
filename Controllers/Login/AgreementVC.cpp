#include "Controllers/Login/AgreementVC.h"

#include "Controllers/Login/LoginSession.h"
#include "Controllers/Login/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Screens/WebViewController.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Account/ManagerinfoModel.h"
#include "Models/Base/SessionKeys.h"
#include "Models/Clinic/ClinicModel.h"
#include "Network/Endpoints.h"
#include "Network/quordoctorApi.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/Time.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Session/AccountTool.h"
#include "Session/AppRoots.h"

#include <QLabel>

using platform::Button;
using platform::Services;

struct AgreementTexts {
    const char* description;
    const char* linkTitle;
    const char* submitTitle;
    // The agreement's page.
    const char* pageTitle;
    QLatin1StringView pagePath;
};

namespace {

const AgreementTexts kDoctorTexts {
    "您已注册ziz账号，但尚未成为ziz认证医生。您可以使用相同手机号和密码登录医生账户，上传认证材料，通过ziz审核后，"
    "成为ziz的认证医生。点击“立即成为ziz医生”。",
    "医师协议", "立即成为ziz医生", "医师协议", endpoint::help::doctorAgreement
};
const AgreementTexts kClinicTexts {
    "您已注册ziz账号，但尚未创建ziz云诊所。您可以使用相同手机号和密码登录管理员账户，创建云诊所，组建属于自己的医疗"
    "团队。点击“立即创建云诊所”。",
    "云诊所协议", "立即创建云诊所", "云诊所协议", endpoint::help::brokerAgreement
};
// A status that creates no role says nothing and offers nothing to create; its link still leads to
// the clinic agreement.
const AgreementTexts kNoRoleTexts { "", "", "", "云诊所协议", endpoint::help::brokerAgreement };

void storePersonType(const char* type)
{
    platform::UserDefaults& defaults = Services::defaults();
    defaults.setObject(SessionKeys::personType, QString::fromLatin1(type));
}

} // namespace

void AgreementVC::pushForCreatingClinic(platform::ViewController* opener, const std::optional<QString>& realName)
{
    auto* agreement = new AgreementVC;
    agreement->setStatus(AgreementStatusDoctorCreatesClinic);
    agreement->setIsFrombanding(true);
    agreement->setRealName(realName);
    if (auto* nav = opener->navigationController())
        nav->pushViewController(agreement, true);
    else
        agreement->deleteLater();
}

AgreementVC::AgreementVC(QWidget* parent)
    : BaseViewController(parent)
{
}

bool AgreementVC::createsDoctor() const
{
    return m_status == AgreementStatusNewDoctor || m_status == AgreementStatusManagerBecomesDoctor;
}

bool AgreementVC::createsClinic() const
{
    return m_status == AgreementStatusNewClinic || m_status == AgreementStatusDoctorCreatesClinic;
}

void AgreementVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    hideKeyboardByTapGesture();
    setSubViewExternNone();
    backBtn();
    setTitle(QStringLiteral("同意协议"));

    m_texts = createsDoctor() ? &kDoctorTexts : createsClinic() ? &kClinicTexts : &kNoRoleTexts;
    const int W = platform::MainScreen::main().width();

    QLabel* des = plainLabel(
        this, QString::fromUtf8(m_texts->description), LoginStyle::kAgreementDescription, QRect(10, 10, W - 20, 0));
    des->resize(W - 20, sizeWithString(des).height());
    m_desLabel = des;
    const int desBottom = des->geometry().bottom() + 1;

    Button* mark = imageButton(
        this, QStringLiteral("checked"), QStringLiteral("同意协议"), QRect(10, desBottom + 20, 30, 30), 15);
    connect(mark, &QAbstractButton::clicked, this, [this] { agreeAction(); });
    m_markBtn = mark;

    QLabel* read = plainLabel(this, QStringLiteral("我已阅读并同意"), LoginStyle::kAgreementRead,
        QRect(mark->geometry().right() + 1, mark->y(), 125, 30));

    Button* link = textButton(this, QString::fromUtf8(m_texts->linkTitle), LoginStyle::kAgreementLink,
        QRect(read->geometry().right() + 1, read->y(), 100, 30));
    connect(link, &QAbstractButton::clicked, this, [this] { protocolAction(); });
    m_protocolBtn = link;

    Button* submit = textButton(this, QString::fromUtf8(m_texts->submitTitle), LoginStyle::kAgreementSubmit,
        QRect(10, desBottom + 70, W - 20, 44));
    connect(submit, &QAbstractButton::clicked, this, [this] { btnClick(); });
    m_submitBtn = submit;
}

void AgreementVC::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    hideTabbar();
}

void AgreementVC::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    // The tab bar comes back when the screen leaves its stack, not while the agreement's own page
    // lies over it.
    auto* nav = navigationController();
    const bool covered = nav && nav->topViewController() != this && nav->viewControllers().contains(this);
    if (!covered)
        showTabbar();
}

void AgreementVC::agreeAction()
{
    m_agreed = !m_agreed;
    m_markBtn->setBackgroundImage(platform::imageNamed(m_agreed ? QStringLiteral("checked") : QStringLiteral("check")));
    m_submitBtn->setEnabled(m_agreed);
}

void AgreementVC::protocolAction()
{
    auto* web = new WebViewController;
    web->setTitle(QString::fromUtf8(m_texts->pageTitle));
    web->setWebUrlString(quordoctorApi::getServerApi(m_texts->pagePath));
    if (auto* nav = navigationController())
        nav->pushViewController(web, true);
    else
        web->deleteLater();
}

void AgreementVC::leftAc()
{
    endEditing();
    if (!m_isFrombanding) {
        // Whichever log-in opened the agreement, back leads to the manager's log-in over the doctor's.
        if (AppRoots* roots = AppRoots::current())
            roots->setMangerLoginRootView();
        return;
    }
    platform::after(kBindingBackDelayMs, this, [this] {
        if (auto* nav = navigationController())
            nav->popViewController(true);
    });
}

namespace {
// Request tags: the role's creation, then the new role's record and, for a manager, the clinics and
// the log-in record.
constexpr auto kTagCreateDoc = "createDoc";
constexpr auto kTagCreateClinic = "createClinic";
constexpr auto kTagNewDoctorInfo = "doctorInfo";
constexpr auto kTagNewManagerInfo = "managerInfo";
constexpr auto kTagNewClinicMangerList = "clinicMangerList";
constexpr auto kTagNewLoginLog = "loginLog";
} // namespace

void AgreementVC::btnClick()
{
    if (!m_agreed)
        return;
    const RequestParams params = valueKeys(AccountTool::token(), "access_token", m_realName, "realname");
    if (createsDoctor())
        post(kTagCreateDoc, endpoint::doctor::create, nullptr, params);
    else if (createsClinic())
        post(kTagCreateClinic, endpoint::clinic::create, nullptr, params);
}

void AgreementVC::roleCreated()
{
    if (!m_isFrombanding)
        LoginSession::storeCredentials(m_telNumber, m_userPwd);
    if (createsDoctor() || m_isFrombanding) {
        storePersonType(SessionKeys::doctor);
        post(kTagNewDoctorInfo, endpoint::doctor::info, RecordClass::of<DoctorInfoModel>(),
            valueKeys(AccountTool::token(), "access_token"));
    } else {
        storePersonType(SessionKeys::manager);
        post(kTagNewManagerInfo, endpoint::manager::info, RecordClass::of<ManagerinfoModel>(),
            valueKeys(AccountTool::token(), "access_token"));
    }
    Services::defaults().synchronize();
}

void AgreementVC::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>& msg, const std::optional<QJsonObject>&, const std::optional<RecordList>& dataList)
{
    if (tag == QLatin1String(kTagCreateDoc) || tag == QLatin1String(kTagCreateClinic)) {
        if (status != 200) {
            showMbHudWithInfo(LoginSession::failureText(msg));
            return;
        }
        roleCreated();
        return;
    }
    // The main UI waits for the user's record of the new role: without it there is no messaging
    // account and nobody to show, so the user stays here and is told.
    if (tag == QLatin1String(kTagNewDoctorInfo)) {
        const auto doctor = record_cast<DoctorInfoModel>(response);
        if (status != 200 || !doctor) {
            showMbHudWithInfo(LoginSession::failureText(msg));
            return;
        }
        AccountTool::storeDoctorInfo(*doctor);
        AccountTool::loginHX();
        AccountTool::showMainView(false, AccountTool::isDoctor());
        if (m_isFrombanding && m_status == AgreementStatusDoctorCreatesClinic) {
            // Not bound to this screen: it leaves with the old main UI before the welcome is due.
            platform::after(
                kBandingSuccessDelayMs, nullptr, [] { Services::notifications().post(k_Notyfication_bandingSuccess); });
        }
        return;
    }
    if (tag == QLatin1String(kTagNewManagerInfo)) {
        const auto manager = record_cast<ManagerinfoModel>(response);
        if (status != 200 || !manager) {
            showMbHudWithInfo(LoginSession::failureText(msg));
            return;
        }
        AccountTool::storeManagerInfo(*manager);
        AccountTool::loginHX();
        AccountTool::showMainView(false, AccountTool::isDoctor());
        postWithNoHud(kTagNewClinicMangerList, endpoint::manager::clinicList, RecordClass::of<ClinicModel>(),
            valueKeys(AccountTool::token(), "access_token"));
        return;
    }
    if (tag == QLatin1String(kTagNewClinicMangerList)) {
        if (status != 200) {
            showMbHudWithInfo(LoginSession::failureText(msg));
            return;
        }
        LoginSession::storeNewestClinic(dataList);
        postWithNoHud(kTagNewLoginLog, endpoint::manager::loginLog, nullptr, LoginSession::loginLogParams());
    }
}
