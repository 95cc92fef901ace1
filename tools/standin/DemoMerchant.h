#pragma once

#include "standin/StandInServer.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

struct evp_pkey_st;

namespace standin {

// The merchant's side of payments: its RSA key pair, the signing service the app asks for an order's
// signature, and the payment service's address, which takes a signed order only when the merchant's
// public key verifies it. Signatures are RSA PKCS #1 v1.5 over SHA-1, in Base64, as the payment
// service's orders carry them.
class DemoMerchant final {
public:
    static constexpr auto kSignPath = "/merchant/sign";
    static constexpr auto kPayPath = "/gateway/pay";
    static constexpr auto kPaid = "9000";
    static constexpr auto kRefused = "4000";

    // The key pair kept at the path, made there (readable by its owner only) when there is none yet.
    // Nothing when the file cannot be read or written.
    static std::unique_ptr<DemoMerchant> open(const QString& keyPath);
    // Where the local run keeps its key: the service's own data folder, never the repository.
    static QString defaultKeyPath();
    ~DemoMerchant();

    QByteArray publicKeyPem() const;
    // The Base64 signature of the text's UTF-8 bytes; nothing if the key fails.
    std::optional<QString> sign(const QString& text) const;
    // True when the Base64 signature is the merchant's over the text.
    bool verify(const QString& text, const QString& signature) const;

    // The signing service: form field `content` → data.sign.
    Answer signAnswer(const RecordedRequest& request) const;
    // The payment service: form field `order`, a signed order → resultStatus, memo, result.
    Answer payAnswer(const RecordedRequest& request) const;
    // Both paths on a server, without a session check (the tests' server).
    void install(StandInServer& server) const;

    // Splits a signed order into the order text and its Base64 signature (percent-decoded); nothing
    // when it does not end in sign="…"&sign_type="RSA".
    static std::optional<std::pair<QString, QString>> splitSignedOrder(const QString& signedOrder);

private:
    explicit DemoMerchant(evp_pkey_st* key);

    evp_pkey_st* m_key;
};

} // namespace standin
