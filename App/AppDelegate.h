#pragma once

#include "Platform/kits/MessagingKit.h"
#include "Platform/kits/WeChatKit.h"
#include "Platform/ui/AppWindow.h"
#include "Platform/ui/ProgressHud.h"

#include <QAnyStringView>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <memory>

// The application delegate: launch, root choice, life cycle, remote notifications and the callback
// URLs of WeChat and QQ. One per process.
class AppDelegate final : public QObject, public platform::ChatManagerDelegate, public platform::WeChatApiDelegate {
    Q_OBJECT
public:
    // How long the launch screen is held before the window shows.
    static constexpr qint64 kLaunchHoldMs = 2000;
    // `pushIndex` after an invitation was handled while active, and on activation.
    static constexpr int kInvitationHandledWhileActive = -1000000;
    static constexpr int kInvitationHandledOnActivation = -1000001;
    // The push types (`extras.type`) that are routed apart; any other is a plain message.
    static constexpr int kInvitationPush = 101;
    static constexpr int kInvitationWithdrawnPush = 102;
    static constexpr int kNewOrderPush = 103;
    static constexpr int kCancelledOrderPush = 104;

    static AppDelegate& shared();
    // The process's delegate when there is one; never makes one.
    static AppDelegate* existing();
    // Drops the process's delegate and its window (tests start each case afresh).
    static void reset();

    platform::AppWindow* window() const { return m_window; }

    // Launch.
    bool willFinishLaunchingWithOptions(const QVariantMap& launchOptions);
    bool didFinishLaunchingWithOptions(const QVariantMap& launchOptions);
    void automaticLogin(const QVariantMap& launchOptions);
    void setLoginRootView();
    void setMangerLoginRootView();
    void share();
    // Called once the launch hold is over and the window shows.
    void setOnWindowShown(std::function<void()> shown) { m_onWindowShown = std::move(shown); }

    // Callback URLs (both platform callbacks behave the same).
    bool handleOpenURL(const QUrl& url);

    // Remote notifications.
    void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& deviceToken);
    void didFailToRegisterForRemoteNotificationsWithError(const QString& error);
    void didReceiveRemoteNotification(const QJsonObject& userInfo);
    void didReceiveRemoteNotification(const QJsonObject& userInfo, const std::function<void()>& completionHandler);
    void handleActionWithIdentifier(
        const QString& identifier, const QJsonObject& userInfo, const std::function<void()>& completionHandler);

    // Life cycle.
    void applicationWillResignActive();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void applicationDidBecomeActive();
    void applicationWillTerminate();
    bool isActive() const { return m_active; }

    // The video-consultation invitation.
    void receiveZoomVideo(const QString& requestToken);
    void pushZoomVc(const QString& requestToken);

    void addAlertView(const QJsonObject& userInfo, const QString& title);
    // Shows the window in front (restored when minimized), as a tap on a push's banner does.
    void bringWindowForward();
    void showMbHudWithInfo(QAnyStringView text);

    // WeChat's callbacks.
    void onReq(const platform::WeChatReq& req) override;
    void onResp(const platform::WeChatResp& resp) override;

    int pushIndex = 0;
    QString requestToken;

private:
    AppDelegate();
    void startMessagingKit(const QVariantMap& launchOptions);
    void showPushBanner(const QJsonObject& userInfo);

    QPointer<platform::AppWindow> m_window;
    QPointer<platform::ProgressHud> m_toast;
    std::function<void()> m_onWindowShown;
    bool m_active = false;
};
