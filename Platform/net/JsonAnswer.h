#pragma once

#include "Platform/net/NetError.h"

#include <QJsonObject>
#include <QString>
#include <optional>

class QNetworkReply;

namespace platform {

// What a finished reply of the service comes to after the staged checks every JSON answer goes
// through, in order: transport error, HTTP status, content type, JSON object. Exactly one of `object`
// and `error` is set.
struct JsonAnswer {
    int httpStatus = 0;
    std::optional<QJsonObject> object;
    std::optional<NetError> error;

    static JsonAnswer read(QNetworkReply& reply);
    static bool isJsonContentType(const QString& header);
};

} // namespace platform
