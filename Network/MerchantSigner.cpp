/*
 * Has an order's text signed by the service whose address is in the configuration, and hands the
 * signature, or nullopt on failure, to the caller's block. An address that is empty, invalid or
 * not allowed ends the call before anything is sent. Otherwise the text is posted as a form, and
 * the answer must pass the transport check, carry status 200 and hold a plausible signature.
 */
#include "Network/MerchantSigner.h"

#include "Models/Base/JsonNumber.h"
#include "Network/BaseRequest.h"
#include "Network/RequestParams.h"
#include "Platform/Config.h"
#include "Platform/Services.h"
#include "Platform/net/JsonAnswer.h"
#include "Platform/net/UrlPolicy.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

namespace merchant_signer_detail {

// A signature is Base64 of at least one RSA block; anything else is not one.
bool looksLikeSignature(const QString& text)
{
    static const QRegularExpression base64(QStringLiteral("^[A-Za-z0-9+/]+={0,2}$"));
    // Padded Base64 comes in groups of four characters: a 128-byte RSA block gives 172, which
    // passes, while a text cut to 171 fails. This checks the shape only, not the signature itself.
    return text.size() >= 16 && text.size() % 4 == 0 && base64.match(text).hasMatch();
}

} // namespace merchant_signer_detail

void MerchantSigner::sign(const QString& orderText, const std::optional<QVariant>& accessToken, SignBlock done)
{
    namespace d = merchant_signer_detail;
    QNetworkAccessManager& nam = BaseRequest::shared().networkAccessManager();
    const QUrl signer(platform::Services::config().value(kSignerKey));
    if (signer.isEmpty() || !signer.isValid() || !platform::isAllowedServiceUrl(signer)) {
        // Queued so that `done` never runs before sign returns, the same as on the network path.
        QMetaObject::invokeMethod(
            &nam, [done] { done(std::nullopt); }, Qt::QueuedConnection);
        return;
    }
    RequestParams params;
    params.add(QStringLiteral("access_token"), accessToken);
    params.add(QStringLiteral("content"), QVariant(orderText));
    QNetworkRequest request(signer);
    request.setHeader(
        QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded; charset=UTF-8"));
    // When the time runs out the reply is aborted and still emits finished, so `done` is called
    // then too.
    request.setTransferTimeout(BaseRequest::kTimeoutMs);
    QNetworkReply* reply = nam.post(request, params.formEncoded());
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done] {
        // Deletion is deferred because this runs inside the reply's own signal and the reply is
        // still read below.
        reply->deleteLater();
        // The request road's checks and its integer rule: a status sent as the text "200" counts.
        const platform::JsonAnswer checked = platform::JsonAnswer::read(*reply);
        const QJsonObject answer = checked.object.value_or(QJsonObject());
        const QString signature
            = answer.value(QStringLiteral("data")).toObject().value(QStringLiteral("sign")).toString();
        const bool ok = checked.object && JsonNumber::integerOf<int>(answer.value(QStringLiteral("status"))) == 200
            && d::looksLikeSignature(signature);
        done(ok ? std::optional<QString>(signature) : std::nullopt);
    });
}

QString MerchantSigner::urlEncoded(const QString& signature)
{
    // A bare plus sign would be read as a space in form data; "a+b/c=" becomes "a%2Bb%2Fc%3D".
    return QString::fromLatin1(QUrl::toPercentEncoding(signature));
}
