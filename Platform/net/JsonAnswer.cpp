/*
 * Turns a finished network reply into a JSON object or an error, stopping at the first check that
 * fails. The HTTP status is recorded before the checks, so it accompanies errors too.
 */
#include "Platform/net/JsonAnswer.h"

#include "Platform/Reachability.h"
#include "Platform/Services.h"

#include <QJsonDocument>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace platform {

bool JsonAnswer::isJsonContentType(const QString& header)
{
    const QString type = header.section(u';', 0, 0).trimmed().toLower();
    return type == u"application/json" || type == u"text/json" || type == u"text/javascript";
}

JsonAnswer JsonAnswer::read(QNetworkReply& reply)
{
    JsonAnswer out;
    // Without an HTTP answer the attribute is unset and converts to 0, which fails the range check
    // below.
    out.httpStatus = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply.error() != QNetworkReply::NoError || out.httpStatus < 200 || out.httpStatus > 299) {
        // Being offline takes precedence over the reply's own error. Otherwise Qt's code is
        // negated, so a 404, which Qt reports as 203, becomes -203.
        if (Services::reachability().status() == Reachability::Status::NotReachable)
            out.error = NetError::notConnected();
        else
            out.error = NetError { reply.error() != QNetworkReply::NoError ? -int(reply.error()) : -1,
                reply.errorString().isEmpty() ? QStringLiteral("HTTP %1").arg(out.httpStatus) : reply.errorString() };
        return out;
    }
    if (!isJsonContentType(reply.header(QNetworkRequest::ContentTypeHeader).toString())) {
        out.error = NetError { -1016, QStringLiteral("unacceptable content type") };
        return out;
    }
    QJsonParseError parseError;
    // This consumes the body, so a second read of the same reply would end in the error below.
    const QJsonDocument doc = QJsonDocument::fromJson(reply.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        out.error = NetError { 3840, QStringLiteral("the answer is not a JSON object") };
        return out;
    }
    out.object = doc.object();
    return out;
}

} // namespace platform
