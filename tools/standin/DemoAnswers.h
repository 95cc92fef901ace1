#pragma once

#include "standin/StandInServer.h"

#include <QJsonValue>
#include <QRegularExpression>
#include <QString>
#include <optional>

// The answers and request readings every part of the demo service shares.
namespace standin {

// The order item types of video and voice consultations.
inline constexpr int kVideoItem = 5;
inline constexpr int kVoiceItem = 6;

inline Answer ok(const QJsonValue& data = QJsonValue::Undefined)
{
    return Answer::envelope(data, 200, QStringLiteral("操作成功"));
}

inline Answer refused(int status, const QString& msg)
{
    return Answer::envelope(QJsonValue::Undefined, status, msg);
}

// A whole number in a form field; anything else is absent.
inline std::optional<qint64> numberField(const RecordedRequest& request, const QString& key)
{
    bool isNumber = false;
    const qint64 n = request.field(key).trimmed().toLongLong(&isNumber);
    return isNumber ? std::optional<qint64>(n) : std::nullopt;
}

// The address the app reached this service at, for the pictures' addresses. Only a loopback host and
// port is taken from the request: the service listens on nothing else.
inline QString hostOf(const RecordedRequest& request)
{
    static const QRegularExpression loopback(QStringLiteral("^(127\\.0\\.0\\.1|localhost)(:\\d{1,5})?$"));
    const QString host = QString::fromLatin1(request.header("host"));
    return loopback.match(host).hasMatch() ? QStringLiteral("http://") + host : QString();
}

} // namespace standin
