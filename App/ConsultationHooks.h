#pragma once

#include "Controllers/Base/ConsultationHooks.h"

// The consultations as the application delegate reaches them: the invitation screen `ZoomVc`, its
// ringing (`AudioTool`) and the order pushes (`QRVOrderReceivedHelper`). Installed at start.
class AppConsultationHooks final : public ConsultationHooks {
public:
    static void install();

    platform::ViewController* makeInvitationScreen(const QString& requestToken) override;
    void playRinging() override;
    void handleOrderReceivingMessage(const QJsonObject& payload) override;
};
