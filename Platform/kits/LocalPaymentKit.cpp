/*
 * Posts an order as a web form to the configured payment address and hands the outcome to the
 * caller's callback as a status, memo and result map. payOrder has two ways out, a refused address
 * and a finished reply, and both answer after it has returned. Failures found here take the shape
 * that result builds.
 */
#include "Platform/kits/LocalPaymentKit.h"

#include "Platform/Config.h"
#include "Platform/Services.h"
#include "Platform/net/UrlPolicy.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace platform {

namespace local_payment_detail {

QVariantMap result(const char* status, const QString& memo)
{
    return { { QString::fromLatin1(PaymentKit::kResultStatus), QString::fromLatin1(status) },
        { QString::fromLatin1(PaymentKit::kMemo), memo }, { QString::fromLatin1(PaymentKit::kResult), QString() } };
}

} // namespace local_payment_detail

LocalPaymentKit::LocalPaymentKit()
    : m_nam(new QNetworkAccessManager(this))
{
}

LocalPaymentKit::~LocalPaymentKit() = default;

void LocalPaymentKit::payOrder(const QString& orderString, const QString& fromScheme, ResultBlock callback)
{
    namespace d = local_payment_detail;
    const QUrl gateway(Services::config().value(kGatewayKey));
    if (!gateway.isValid() || gateway.isEmpty() || !isAllowedServiceUrl(gateway)) {
        // Queued, so the callback runs after payOrder has returned, as it does on the network
        // path.
        QMetaObject::invokeMethod(
            this,
            [callback] {
                if (callback)
                    callback(d::result(kNetworkError, QStringLiteral("支付服务地址无效")));
            },
            Qt::QueuedConnection);
        return;
    }
    // Both values are percent-encoded, because an order may itself hold = and &: a=1&b=2 goes out
    // as a%3D1%26b%3D2 and stays one field.
    const QByteArray form
        = "order=" + QUrl::toPercentEncoding(orderString) + "&scheme=" + QUrl::toPercentEncoding(fromScheme);
    QNetworkRequest request(gateway);
    request.setHeader(
        QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded; charset=UTF-8"));
    request.setTransferTimeout(30000);
    QNetworkReply* reply = m_nam->post(request, form);
    connect(reply, &QNetworkReply::finished, this, [reply, callback] {
        reply->deleteLater();
        // A body that is not a JSON object gives an empty object and so an empty status, which
        // counts as a network error below.
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        const QString status = answer.value(QString::fromLatin1(kResultStatus)).toString();
        QVariantMap out = reply->error() == QNetworkReply::NoError && !status.isEmpty()
            ? answer.toVariantMap()
            : d::result(kNetworkError, QStringLiteral("网络连接出错"));
        if (callback)
            callback(out);
    });
}

} // namespace platform
