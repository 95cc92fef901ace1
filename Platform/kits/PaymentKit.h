#pragma once

#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace platform {

// The payment service's kit: hands a signed order to the payment service and reports its result.
class PaymentKit {
public:
    // The result's keys and the statuses the service answers with.
    static constexpr auto kResultStatus = "resultStatus";
    static constexpr auto kMemo = "memo";
    static constexpr auto kResult = "result";
    static constexpr auto kPaid = "9000";
    static constexpr auto kRefused = "4000";
    static constexpr auto kNetworkError = "6002";

    using ResultBlock = std::function<void(const QVariantMap& resultDic)>;

    virtual ~PaymentKit() = default;
    // The kit on this machine: LocalPaymentKit.
    static std::shared_ptr<PaymentKit> createDefault();

    // Pays the signed order text; the scheme is the address the service would open the application
    // with afterwards. The result block runs once, later, on the GUI thread.
    virtual void payOrder(const QString& orderString, const QString& fromScheme, ResultBlock callback) = 0;
};

} // namespace platform
