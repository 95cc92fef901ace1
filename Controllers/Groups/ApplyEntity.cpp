/*
 * Turns an application record into a JSON object and back. Both directions go through small
 * helpers that carry absence across: a missing value writes no key, and a missing key or one of
 * the wrong type reads as no value. The two methods must use the same keys, or a field is lost on
 * the way.
 */
#include "Controllers/Groups/ApplyEntity.h"

namespace apply_entity_detail {

void encodeText(QJsonObject& coder, const char* key, const std::optional<QString>& value)
{
    if (value)
        coder.insert(QLatin1String(key), *value);
}

std::optional<QString> decodeText(const QJsonObject& coder, const char* key)
{
    const QJsonValue value = coder.value(QLatin1String(key));
    // An empty string is still a string, so it stays distinct from an absent one.
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<qint64> decodeInteger(const QJsonObject& coder, const char* key)
{
    const QJsonValue value = coder.value(QLatin1String(key));
    if (!value.isDouble())
        return std::nullopt;
    // JSON numbers are doubles; one with a fraction, such as 1.5, comes back as 0.
    return value.toInteger();
}

} // namespace apply_entity_detail

QJsonObject ApplyEntity::encodeWithCoder() const
{
    using apply_entity_detail::encodeText;
    QJsonObject coder;
    encodeText(coder, "applicantUsername", applicantUsername);
    encodeText(coder, "applicantNick", applicantNick);
    encodeText(coder, "reason", reason);
    encodeText(coder, "receiverUsername", receiverUsername);
    encodeText(coder, "receiverNick", receiverNick);
    if (style)
        coder.insert(QLatin1String("style"), *style);
    encodeText(coder, "groupId", groupId);
    encodeText(coder, "groupSubject", groupSubject);
    // An invalid time is skipped like an absent one, so it is absent after decoding.
    if (time && time->isValid())
        coder.insert(QLatin1String("apply_time"), time->toMSecsSinceEpoch());
    return coder;
}

ApplyEntity ApplyEntity::initWithCoder(const QJsonObject& coder)
{
    using apply_entity_detail::decodeInteger;
    using apply_entity_detail::decodeText;
    ApplyEntity entity;
    entity.applicantUsername = decodeText(coder, "applicantUsername");
    entity.applicantNick = decodeText(coder, "applicantNick");
    entity.reason = decodeText(coder, "reason");
    entity.receiverUsername = decodeText(coder, "receiverUsername");
    entity.receiverNick = decodeText(coder, "receiverNick");
    entity.style = decodeInteger(coder, "style");
    entity.groupId = decodeText(coder, "groupId");
    entity.groupSubject = decodeText(coder, "groupSubject");
    // Without the key the time stays unset instead of becoming 1970.
    if (const std::optional<qint64> ms = decodeInteger(coder, "apply_time"))
        entity.time = QDateTime::fromMSecsSinceEpoch(*ms);
    return entity;
}
