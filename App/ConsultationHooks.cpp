#include "App/ConsultationHooks.h"

#include "Controllers/Consultation/AudioTool.h"
#include "Controllers/Consultation/QRVOrderReceivedHelper.h"
#include "Controllers/Consultation/ZoomVc.h"

void AppConsultationHooks::install()
{
    ConsultationHooks::install(std::make_shared<AppConsultationHooks>());
}

platform::ViewController* AppConsultationHooks::makeInvitationScreen(const QString& requestToken)
{
    auto* screen = new ZoomVc;
    screen->setRequsetToken(requestToken);
    m_invitation = screen;
    return screen;
}

void AppConsultationHooks::playRinging()
{
    if (m_invitation && !m_invitation->isClosed())
        AudioTool::play();
}

void AppConsultationHooks::handleOrderReceivingMessage(const QJsonObject& payload)
{
    QRVOrderReceivedHelper::handleOrderReceivingMessage(payload);
}
