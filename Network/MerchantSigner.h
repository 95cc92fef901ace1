#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

// The client of the merchant's signing service. The merchant's private key never leaves that service:
// the app sends the order text and receives the signature (Base64 of RSA with SHA-1), so holding the
// app is not enough to sign orders as the merchant.
class MerchantSigner final {
public:
    // The service's address in the configuration: https, or loopback for the local stand-in.
    static constexpr auto kSignerKey = "payment/signer";

    using SignBlock = std::function<void(const std::optional<QString>& signature)>;

    // Asks for the signature of the order text for the signed-in user of the token; `done` runs once on
    // the GUI thread, with nothing when no service is configured or the signing failed. Nothing is
    // shown either way.
    static void sign(const QString& orderText, const std::optional<QVariant>& accessToken, SignBlock done);
    // The Base64 signature as the order text carries it: every character but letters, digits and
    // "-._~" percent-encoded, so "+", "/" and "=" become %2B, %2F and %3D.
    static QString urlEncoded(const QString& signature);
};
