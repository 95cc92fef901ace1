/*
 * Links the delegate's side to the consultation screens, which are created here and handed back as
 * plain view controllers. install() also gives two of those screens what they need from elsewhere:
 * the medicine shop page, and the voice-call registration that follows a login.
 */
#include "App/ConsultationHooks.h"

#include "App/AppDelegate+VoiceCall.h"
#include "App/AppDelegate.h"
#include "Controllers/Consultation/AudioTool.h"
#include "Controllers/Consultation/QRVCallVc.h"
#include "Controllers/Consultation/QRVInstructionsVc.h"
#include "Controllers/Consultation/QRVMedicineShopVc.h"
#include "Controllers/Consultation/ZoomVc.h"
#include "Controllers/Utils/QRVOrderReceivedHelper.h"

void AppConsultationHooks::install()
{
    ConsultationHooks::install(std::make_shared<AppConsultationHooks>());
    QRVInstructionsVc::setMedicineShopMaker(
        [](const QString& adviceStr, const std::shared_ptr<ZoomMod>& zoomModel) -> platform::ViewController* {
            auto* shop = new QRVMedicineShopVc;
            shop->setZoomModel(zoomModel);
            shop->setAdviceStr(adviceStr);
            return shop;
        });
    QRVCallVc::setLoginSucceededHook(
        [] { AppDelegateVoiceCall::of(AppDelegate::shared()).voiceCallRegisterForRemoteNotifications(); });
}

platform::ViewController* AppConsultationHooks::makeInvitationScreen(const QString& requestToken)
{
    auto* screen = new ZoomVc;
    screen->setRequsetToken(requestToken);
    // Kept for playRinging(), which is called separately and has no screen passed to it; a later
    // invitation replaces this one.
    m_invitation = screen;
    return screen;
}

void AppConsultationHooks::playRinging()
{
    // The QPointer is null before the first invitation and once the screen is deleted.
    if (m_invitation && !m_invitation->isClosed())
        AudioTool::play();
}

void AppConsultationHooks::handleOrderReceivingMessage(const QJsonObject& payload)
{
    QRVOrderReceivedHelper::handleOrderReceivingMessage(payload);
}
