#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace platform {

// What the call service answers the kit's log-in with, later than the kit's immediate acceptance.
class CallKitLoginDelegate {
public:
    virtual ~CallKitLoginDelegate() = default;
    virtual void onLoginSucceeded() { }
    virtual void onLoginFailed(int code) { (void)code; }
    virtual void onLogout() { }
    virtual void onLogoutByServer() { }
    virtual void onAuthenticationRequested() { }
    virtual void onLoginInformation(bool answered) { (void)answered; }
};

// A drawing shared during a call; the kit shows it over the call with one of its background images.
struct SharedDrawing {
    QList<QPixmap> backgroundImages;
};

class CallKitDrawingDelegate {
public:
    virtual ~CallKitDrawingDelegate() = default;
    virtual void onDrawingCreated(SharedDrawing& drawing) { (void)drawing; }
    virtual void onDrawingStarted() { }
    virtual void onDrawingStopped() { }
};

// One action of an interactive notification category.
struct CallNotificationAction {
    QString identifier;
    QString title;
    bool opensApplication = false; // else it runs in the background
    bool destructive = false;
    bool authenticationRequired = false;
};

struct CallNotificationCategory {
    QString identifier;
    QList<CallNotificationAction> actions;
};

// The client kit of the hosted voice and video call service. A call's life reaches the app as
// four notifications on the NotificationCenter, each with the call's id (kCallIdKey, an integer),
// the other party's name (kPeerNameKey) and the text the caller attached (kUserDataKey).
class CallKit : public QObject {
    Q_OBJECT
public:
    static constexpr auto kCallTalkingNotification = "CallKitCallTalkingNotification";
    static constexpr auto kCallEndedByMeNotification = "CallKitCallEndedByMeNotification";
    static constexpr auto kCallEndedByOtherNotification = "CallKitCallEndedByOtherNotification";
    static constexpr auto kCallIncomingNotification = "CallKitCallIncomingNotification";
    static constexpr auto kCallIdKey = "callId";
    static constexpr auto kPeerNameKey = "peerName";
    static constexpr auto kUserDataKey = "userData";
    // The kit's own ring tone, as the push payload and the call manager name it.
    static constexpr auto kRingtoneName = "callkit_ring.caf";

    using QObject::QObject;

    // Starts the kit with the service's application key (24 hexadecimal characters); false when the
    // key is not one or the kit cannot start.
    virtual bool start(const QString& applicationKey) = 0;
    virtual bool isStarted() const = 0;

    // Log-in manager.
    virtual void setUpLoginManager() = 0;
    virtual void setLoginDelegate(CallKitLoginDelegate* delegate) = 0;
    // The kit's immediate answer: whether it took the log-in up (the service answers through the
    // delegate later).
    virtual bool login(const QString& account, const QString& password, const QString& accessEntry) = 0;
    virtual void logout() = 0;

    // Push manager.
    virtual void setPushPayloadTemplate(const QJsonObject& payloadTemplate, int expiration) = 0;
    virtual void handleLaunchOptions(const QVariantMap& launchOptions) = 0;
    virtual void registerForRemoteNotifications(
        const QStringList& types, const QList<CallNotificationCategory>& categories)
        = 0;
    virtual void handleRemoteNotification(const QJsonObject& payload) = 0;
    virtual void setDeviceToken(const QByteArray& deviceToken) = 0;

    // Call manager.
    virtual void setUpCallManager() = 0;
    virtual void applicationActive() = 0;
    // Holds the service's connection open while the application is in the background.
    virtual void keepAlive() = 0;
    virtual bool callNumber(const QString& number, bool video) = 0;
    virtual void ringing(qint64 callId) = 0;
    virtual void setRingtone(const QString& soundFile) = 0;
    virtual QString localized(const QString& key) const = 0;

    // Shared drawing, and the floating call window it switches.
    virtual void setUpDrawingManager(CallKitDrawingDelegate* delegate) = 0;
    virtual void setFloatingWindowShown(bool shown) = 0;
};

} // namespace platform
