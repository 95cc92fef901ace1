#pragma once

#include "Controllers/Base/ConsultationHooks.h"
#include "Platform/ui/ViewController.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>

// The consultations' side of an invitation and of order pushes, as the app delegate sees it.
class ConsultationHooksFake final : public ConsultationHooks {
public:
    platform::ViewController* makeInvitationScreen(const QString& token) override
    {
        invitations << token;
        auto* screen = new platform::ViewController;
        screen->setTitle("ZoomVc");
        return screen;
    }
    void playRinging() override { ++rings; }
    void handleOrderReceivingMessage(const QJsonObject& payload) override { orders << payload; }

    QStringList invitations;
    int rings = 0;
    QList<QJsonObject> orders;
};
