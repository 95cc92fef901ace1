/*
 * Sorts order pushes by type and keeps a count per doctor in the user defaults. A cancelled
 * request is only announced. A new one is dropped when no doctor id is stored or its time equals
 * the last one kept; otherwise count, text and time are saved before the notification goes out, so
 * its receivers read the new values.
 */
#include "Controllers/Utils/QRVOrderReceivedHelper.h"

#include "Models/Base/JsonNumber.h"
#include "Models/Base/SessionKeys.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"

using platform::Services;

namespace {

// Only a JSON string gives a value; a number, null or a missing field gives none, which makes
// storeOrRemove() delete the key, so no text of an earlier push stays behind.
std::optional<QString> answerTextOf(const QJsonValue& v)
{
    if (v.isString())
        return v.toString();
    return std::nullopt;
}

void storeOrRemove(platform::UserDefaults& defaults, const QString& key, const std::optional<QString>& value)
{
    if (value)
        defaults.setObject(key, *value);
    else
        defaults.removeObjectForKey(key);
}

} // namespace

void QRVOrderReceivedHelper::handleOrderReceivingMessage(const QJsonObject& userInfo)
{
    const QJsonObject extras = userInfo.value(QStringLiteral("extras")).toObject();
    const qint64 type = JsonNumber::integerOf<qint64>(extras.value(QStringLiteral("type")));
    if (type == kCancelledRequestPush) {
        Services::notifications().post(Notification_CancelOrder);
        return;
    }
    if (type != kNewRequestPush)
        return;
    platform::UserDefaults& defaults = Services::defaults();
    const QString doctorKey = QString::fromLatin1(SessionKeys::doctorId);
    if (!defaults.contains(doctorKey))
        return;
    const QString doctorId = defaults.stringForKey(doctorKey);
    if (doctorId.isEmpty())
        return;
    const QString countKey = QString::fromLatin1(kCountKey) + doctorId;
    const QString alertKey = QString::fromLatin1(kAlertContentKey) + doctorId;
    const QString timeKey = QString::fromLatin1(kTimeKey) + doctorId;
    // Compared with the last stored time only. A push without a time skips the test, is counted,
    // and removes the stored time.
    const std::optional<QString> time = answerTextOf(extras.value(QStringLiteral("time")));
    // The same push delivered twice is counted once.
    if (time && defaults.contains(timeKey) && defaults.stringForKey(timeKey) == *time)
        return;
    // A doctor without a stored count starts at 0, so the first push stores 1.
    const qint64 count = defaults.contains(countKey) ? defaults.integerForKey(countKey) : 0;
    defaults.setObject(countKey, count + 1);
    storeOrRemove(defaults, alertKey,
        answerTextOf(userInfo.value(QStringLiteral("aps")).toObject().value(QStringLiteral("alert"))));
    storeOrRemove(defaults, timeKey, time);
    defaults.synchronize();
    Services::notifications().post(k_Notyfication_OrderReceived);
}
