#pragma once

#include "Platform/kits/ApplicationEvent.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

// What the messaging service answers a failed call with.
struct MessagingError {
    int code = 0;
    QString description;
};

// The kit was not started, or started with a key that is not "organisation#application".
inline constexpr int kMessagingErrorInvalidAppKey = 1000;
// An empty user name or password.
inline constexpr int kMessagingErrorInvalidCredentials = 1001;
// Another log-in or log-off is still running: the caller treats the session as under way.
inline constexpr int kMessagingErrorOperationUnderWay = 1009;

// What a successful log-in hands back.
struct MessagingLoginInfo {
    QString username;
};

enum class MessagingConversationType { Chat, GroupChat, ChatRoom };

// One conversation of the kit's local store: who it is with and of which kind.
struct MessagingConversation {
    QString chatter;
    MessagingConversationType type = MessagingConversationType::Chat;
};

// Called back by the messaging kit, always on the GUI thread. Every call has an empty default, so a
// delegate overrides only what it cares about. A delegate that is destroyed is dropped by the kit
// on its own; removing it first is still the polite thing to do.
class ChatManagerDelegate {
public:
    ChatManagerDelegate() = default;
    ChatManagerDelegate(const ChatManagerDelegate&) = delete;
    ChatManagerDelegate& operator=(const ChatManagerDelegate&) = delete;
    virtual ~ChatManagerDelegate() = default;

    virtual void didLoginWithInfo(const std::optional<MessagingLoginInfo>&, const std::optional<MessagingError>&) { }
    virtual void didAutoLoginWithInfo(const std::optional<MessagingLoginInfo>&, const std::optional<MessagingError>&) {
    }
    virtual void didLogoffWithError(const std::optional<MessagingError>&) { }
    // The device token was bound to (or failed to bind to) the signed-in account.
    virtual void didBindDeviceWithError(const std::optional<MessagingError>&) { }

private:
    friend class MessagingKit;
    std::shared_ptr<char> m_alive = std::make_shared<char>();
};

// The hosted instant-messaging service's client kit: start-up, log-in and log-off, automatic log-in,
// the local conversation store, the chat manager's delegates and the application's life cycle.
// Every completion and delegate call comes on the GUI thread, after the call that caused it has
// returned.
class MessagingKit {
public:
    using LoginCompletion = std::function<void(
        const std::optional<MessagingLoginInfo>& info, const std::optional<MessagingError>& error)>;
    using LogoffCompletion = std::function<void(const std::optional<MessagingError>& error)>;

    virtual ~MessagingKit() = default;
    // The kit on this machine: its state is a small file under the app's data folder.
    static std::shared_ptr<MessagingKit> createDefault();

    // appKey is "organisation#application"; apnsCertName names the push certificate ("apns").
    virtual void start(const QString& appKey, const QString& apnsCertName) = 0;

    // Exactly one completion per call. A call while another log-in or log-off runs completes with
    // kMessagingErrorOperationUnderWay and changes nothing.
    virtual void login(const QString& username, const QString& password, LoginCompletion completion) = 0;
    // Logging off while signed out succeeds. unbindDeviceToken also stops pushes to this device.
    virtual void logoff(bool unbindDeviceToken, LogoffCompletion completion) = 0;

    virtual bool isLoggedIn() const = 0;
    // The signed-in user name; empty while signed out.
    virtual QString currentUsername() const = 0;
    // With automatic log-in on, a session still signed in at exit is restored at the next start.
    virtual void setAutoLoginEnabled(bool enabled) = 0;
    virtual bool isAutoLoginEnabled() const = 0;

    // Reads the conversations of the local store; append2Chat also hands them to the chat manager.
    virtual QList<MessagingConversation> loadAllConversationsFromDatabase(bool append2Chat) = 0;

    // The launch hand-over and the device token of the remote notifications.
    virtual void didFinishLaunchingWithOptions(const QVariant& application, const QVariantMap& launchOptions) = 0;
    virtual void didRegisterForRemoteNotificationsWithDeviceToken(
        const QVariant& application, const QByteArray& deviceToken)
        = 0;

    // The nine forwarded application notifications; `application` is the notification's object.
    virtual void applicationEvent(ApplicationEvent event, const QVariant& application) = 0;
    void applicationDidFinishLaunching(const QVariant& a) { applicationEvent(ApplicationEvent::DidFinishLaunching, a); }
    void applicationDidEnterBackground(const QVariant& a) { applicationEvent(ApplicationEvent::DidEnterBackground, a); }
    void applicationWillEnterForeground(const QVariant& a)
    {
        applicationEvent(ApplicationEvent::WillEnterForeground, a);
    }
    void applicationDidBecomeActive(const QVariant& a) { applicationEvent(ApplicationEvent::DidBecomeActive, a); }
    void applicationWillResignActive(const QVariant& a) { applicationEvent(ApplicationEvent::WillResignActive, a); }
    void applicationDidReceiveMemoryWarning(const QVariant& a)
    {
        applicationEvent(ApplicationEvent::DidReceiveMemoryWarning, a);
    }
    void applicationWillTerminate(const QVariant& a) { applicationEvent(ApplicationEvent::WillTerminate, a); }
    void applicationProtectedDataWillBecomeUnavailable(const QVariant& a)
    {
        applicationEvent(ApplicationEvent::ProtectedDataWillBecomeUnavailable, a);
    }
    void applicationProtectedDataDidBecomeAvailable(const QVariant& a)
    {
        applicationEvent(ApplicationEvent::ProtectedDataDidBecomeAvailable, a);
    }

    // The chat manager's delegates, called in the order they were added. Adding one twice keeps one.
    void addDelegate(ChatManagerDelegate* delegate);
    void removeDelegate(ChatManagerDelegate* delegate);
    // The delegates still alive.
    QList<ChatManagerDelegate*> delegates() const;

protected:
    // Calls every live delegate; a delegate removed or destroyed during the walk is skipped.
    void notifyDelegates(const std::function<void(ChatManagerDelegate&)>& call);

private:
    struct Entry {
        ChatManagerDelegate* delegate;
        std::weak_ptr<char> alive;
    };
    std::vector<Entry> m_delegates;
};

} // namespace platform
