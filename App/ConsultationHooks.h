#pragma once

#include "Controllers/Base/ConsultationHooks.h"

#include <QPointer>

class ZoomVc;

// The consultations as the application delegate reaches them: the invitation screen `ZoomVc`, its
// ringing (`AudioTool`) and the order pushes (`QRVOrderReceivedHelper`). Installed at start.
class AppConsultationHooks final : public ConsultationHooks {
public:
    static void install();

    platform::ViewController* makeInvitationScreen(const QString& requestToken) override;
    void playRinging() override;
    void handleOrderReceivingMessage(const QJsonObject& payload) override;

private:
    // The ringing follows the presentation's end; an invitation closed before then (rejected,
    // withdrawn, cancelled) does not ring.
    QPointer<ZoomVc> m_invitation;
};
