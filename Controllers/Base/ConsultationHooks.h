#pragma once

#include "Platform/Hook.h"

#include <QJsonObject>
#include <QString>

namespace platform {
class ViewController;
}

inline constexpr auto k_Notyfication_disMissZoomVc = "k_Notyfication_disMissZoomVc";

// What the application delegate needs of the consultations: the incoming video-consultation
// invitation screen, its ringing, and the handling of order pushes. The consultations install their
// implementation at start; until one is installed, invitations are not shown and order pushes are
// only handed to the push kit.
class ConsultationHooks : public platform::Hook<ConsultationHooks> {
public:
    virtual ~ConsultationHooks() = default;
    // A new `ZoomVc` that was given the request token (`setRequsetToken:`).
    virtual platform::ViewController* makeInvitationScreen(const QString& requestToken) = 0;
    // `AudioTool play`.
    virtual void playRinging() = 0;
    // `QRVOrderReceivedHelper handleOrderReceivingMessage:` with the whole payload.
    virtual void handleOrderReceivingMessage(const QJsonObject& payload) = 0;
};
