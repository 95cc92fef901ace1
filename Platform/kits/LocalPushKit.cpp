/*
 * Answers the push kit's calls from memory and configuration: registration is turned down through
 * the event loop, and payloads handed over are kept in a short list.
 */
#include "Platform/kits/LocalPushKit.h"

#include "Platform/Config.h"
#include "Platform/Services.h"

namespace platform {

namespace {
// Pushes kept for looking at; a long-running instance must not grow without end.
constexpr qsizetype kHandledKept = 100;
} // namespace

void LocalPushKit::registerForRemoteNotificationTypes(int types)
{
    // Bits outside the known types are dropped.
    m_types = types & kAllNotificationTypes;
    // Queued, so the failure arrives after this call has returned.
    QMetaObject::invokeMethod(
        this,
        [this] {
            reportRegistrationFailure(
                QStringLiteral("no remote-notification service on this machine; pushes come through --push"));
        },
        Qt::QueuedConnection);
}

void LocalPushKit::setupWithOption(const QVariantMap& launchOptions)
{
    m_launchOptions = launchOptions;
}

void LocalPushKit::registerDeviceToken(const QByteArray& deviceToken)
{
    m_deviceToken = deviceToken;
}

std::optional<QString> LocalPushKit::registrationID() const
{
    const QString id = Services::config().value(kRegistrationIdKey).trimmed();
    if (id.isEmpty())
        return std::nullopt;
    return id;
}

void LocalPushKit::handleRemoteNotification(const QJsonObject& payload)
{
    m_handled << payload;
    // One payload is added per call, so dropping one is enough: the 101st pushes out the first.
    if (m_handled.size() > kHandledKept)
        m_handled.removeFirst();
}

} // namespace platform
