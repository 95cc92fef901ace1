/*
 * Carries a doctor from the granted token to the main UI, or to the registration step still open.
 * tokenReceived asks for the doctor's record, doctorInfoAnswered goes on to KDWlogin or asks for
 * the step, and stepAnswered finishes or pushes the step's screen. The chain is driven by answers:
 * onRequestFinished takes the two tags of this screen and leaves the others to LoginScreen.
 * m_unfinishedDoctor carries the record from the second answer to the third.
 */
#include "Controllers/Login/KDWLoginVC.h"

#include "Controllers/Login/AgreementVC.h"
#include "Controllers/Login/KDWMangerLoginVC.h"
#include "Controllers/Login/KDWRegisteredOneVC.h"
#include "Controllers/Login/KDWRegisteredThreeVC.h"
#include "Controllers/Login/KDWRegisteredTwoVC.h"
#include "Controllers/Utils/Widgets/LoginTextField.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Base/JsonNumber.h"
#include "Models/Base/SessionKeys.h"
#include "Network/Endpoints.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/NavigationController.h"
#include "Session/AccountTool.h"

using platform::Services;

namespace {

// The settings in which this screen differs from the manager's; LoginScreen receives them in its
// constructor.
LoginScreen::Look doctorLook()
{
    LoginScreen::Look look;
    look.logo = QStringLiteral("icon_kdw");
    look.logoSize = QSize(186, 139);
    look.phoneRowGap = 30;
    look.fieldGap = 10;
    look.loginTitle = QStringLiteral("登录");
    look.hasRegister = true;
    look.enterTitle = QStringLiteral("进入云诊所");
    look.keyboardShift = 100;
    return look;
}

// The registration step the server keeps for a doctor account.
enum RegistrationStep : qint64 { ProfileMissing = 0, CertificationMissing = 1, Complete = 2 };

} // namespace

KDWLoginVC::KDWLoginVC(QWidget* parent)
    : LoginScreen(kSenderEnter, doctorLook(), parent)
{
}

void KDWLoginVC::setUpNavigationBar()
{
    setSubViewExternNone();
    hideBackBtn();
    setCustomLabP(QStringLiteral("ziz"));
}

// The base class's handling runs first, before another screen is pushed over this one.
void KDWLoginVC::registerClick()
{
    LoginScreen::registerClick();
    if (auto* nav = navigationController())
        nav->pushViewController(new KDWRegisteredOneVC, true);
}

void KDWLoginVC::EnterBtnClick()
{
    endEditing();
    if (auto* nav = navigationController())
        nav->pushViewController(new KDWMangerLoginVC, true);
}

namespace {
// Request tags: the doctor's record right after the token and the registration step.
constexpr auto kTagDoctorInfoAfterToken = "doctorInfoAfterToken";
// Tags must differ from those LoginScreen handles, because the ones here are caught before the
// base class sees them.
constexpr auto kTagStep = "doctorStep";
} // namespace

void KDWLoginVC::tokenReceived()
{
    storeAccount();
    // Under the loading HUD of the grant, which stays up until a later step ends it.
    postWithNoHud(kTagDoctorInfoAfterToken, endpoint::doctor::info, RecordClass::of<DoctorInfoModel>(),
        valueKeys(AccountTool::token(), "access_token"));
}

// Three ways lead on from here: a failure stops with a message, a missing record or one with a
// publish other than 0 goes to KDWlogin, and a record with publish 0 asks the server for its step.
void KDWLoginVC::doctorInfoAnswered(const BaseInfoPtr& result, qint64 status, const std::optional<QString>& msg)
{
    // Dropped before anything else, so that the record of an earlier log-in cannot be handed to a
    // registration screen after this one fails.
    m_unfinishedDoctor.reset();
    if (status != 200) {
        alertErrorMessage(LoginSession::failureText(msg));
        return;
    }
    // An account without the doctor role has no doctor record and no registration to resume: the
    // role judgement of the finish sends it to the agreement.
    const auto doctor = record_cast<DoctorInfoModel>(result);
    if (!doctor || doctor->publish != 0) {
        KDWlogin();
        return;
    }
    // Kept before the request goes out, because the answer to the step brings only a number and
    // the registration screens need the record.
    m_unfinishedDoctor = doctor;
    postWithNoHud(kTagStep, endpoint::doctor::step, nullptr,
        valueKeys(
            AccountTool::token(), "access_token", QStringLiteral("2"), "user_type", qint64(doctor->id), "member_id"));
}

void KDWLoginVC::stepAnswered(
    qint64 status, const std::optional<QString>& msg, const std::optional<QJsonObject>& answer)
{
    if (status != 200) {
        alertErrorMessage(LoginSession::failureText(msg));
        return;
    }
    // An absent answer or one without "data" becomes an empty object, so the lookup of the step
    // needs no checks of its own.
    const QJsonObject data = answer.value_or(QJsonObject()).value(QStringLiteral("data")).toObject();
    const qint64 step = JsonNumber::integerOf<qint64>(data.value(QStringLiteral("step")));
    // Taken down before the branches, so no outcome below leaves the loading HUD over the screen,
    // not even an unknown step.
    LoginSession::dismissLoadingHud();
    if (step == Complete) {
        KDWlogin();
        return;
    }
    auto* nav = navigationController();
    if (!nav || !m_unfinishedDoctor)
        return;
    // Step 3 goes over step 2, so that back from the certification leads to the profile.
    if (step == CertificationMissing) {
        // Pushed without animation, so that only the certification is seen sliding in. For step 1
        // the stack ends as log-in, profile, certification; for step 0 it ends at the profile.
        auto* two = new KDWRegisteredTwoVC;
        two->setDocInfoModel(m_unfinishedDoctor);
        nav->pushViewController(two, false);
        auto* three = new KDWRegisteredThreeVC;
        three->setDocInfoModel(m_unfinishedDoctor);
        nav->pushViewController(three, true);
    } else if (step == ProfileMissing) {
        auto* two = new KDWRegisteredTwoVC;
        two->setDocInfoModel(m_unfinishedDoctor);
        nav->pushViewController(two, true);
    }
    // Any other step is none the service gives: the doctor stays here, the HUD gone.
}

// The judgement follows as soon as the upload call returns; it is not started from a result of the
// upload, so a failed one does not hold up the log-in.
void KDWLoginVC::KDWlogin()
{
    AccountTool::upLoadDeviceIDSuccess({}, {});
    userJudge();
}

void KDWLoginVC::grantAnsweredWithoutToken()
{
    alertErrorMessage(QString::fromUtf8(LoginSession::kWrongAccountText));
}

void KDWLoginVC::judgementRefused()
{
    alertErrorMessage(QString::fromUtf8(LoginSession::kSlowNetworkText));
}

// The doctor's reading of the roles; the manager's screen answers the same question with
// managerAgreementStatus.
std::optional<int> KDWLoginVC::agreementStatusFor(const LoginSession::Judgement& judgement) const
{
    return doctorAgreementStatus(judgement);
}

void KDWLoginVC::user_login()
{
    doctorUserLogin();
}

// Each own tag returns at once, so the base class never handles these two answers a second time.
void KDWLoginVC::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
    const std::optional<RecordList>& dataList)
{
    if (tag == QLatin1String(kTagDoctorInfoAfterToken)) {
        doctorInfoAnswered(response, status, msg);
        return;
    }
    if (tag == QLatin1String(kTagStep)) {
        stepAnswered(status, msg, result);
        return;
    }
    LoginScreen::onRequestFinished(tag, response, status, msg, result, dataList);
}
