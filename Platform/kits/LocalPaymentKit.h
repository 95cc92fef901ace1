#pragma once

#include "Platform/kits/PaymentKit.h"

#include <QObject>

class QNetworkAccessManager;

namespace platform {

// The payment service on this machine: the signed order is posted to the payment address of the
// configuration ([payment] gateway, loopback or https), where the stand-in service checks the
// merchant's signature and answers as the payment service does.
class LocalPaymentKit final : public QObject, public PaymentKit {
public:
    static constexpr auto kGatewayKey = "payment/gateway";

    LocalPaymentKit();
    ~LocalPaymentKit() override;

    void payOrder(const QString& orderString, const QString& fromScheme, ResultBlock callback) override;

private:
    QNetworkAccessManager* m_nam;
};

} // namespace platform
