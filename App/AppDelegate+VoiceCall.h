#pragma once

#include "Models/Consultation/ZoomMod.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Time.h"
#include "Platform/kits/CallKit.h"

#include <QJsonObject>
#include <QObject>
#include <QVariantMap>
#include <memory>

class AppDelegate;

// The application delegate's voice calls over the hosted call service: the kit's start, the log-in,
// the call notifications, the report of a connected call to the server and the advice after it.
// It lives beside the delegate (one per delegate) and holds the call's state.
class AppDelegateVoiceCall final : public QObject,
                                   public platform::CallKitLoginDelegate,
                                   public platform::CallKitDrawingDelegate {
    Q_OBJECT
public:
    static constexpr auto kAppKeySetting = "kits/voice_call_app_key";
    static constexpr auto kAccessEntrySetting = "kits/voice_call_entry";
    static constexpr auto kNoPharmacyText = "未能获取到药店信息";
    static constexpr auto kCategoryIdentifier = "CallIncomingNotificationCategory";
    static constexpr auto kAnswerIdentifier = "CallIncomingNotificationActionAnswer";
    static constexpr auto kDeclineIdentifier = "CallIncomingNotificationActionDecline";
    static constexpr qint64 kKeepAliveMs = 600 * 1000;
    static constexpr int kPushExpiration = 60;
    static constexpr int kDrawingBackgrounds = 9;

    // The delegate's voice calls, made on first use.
    static AppDelegateVoiceCall& of(AppDelegate& delegate);

    bool isConnectPhone = false;
    QString voiceID;
    const std::shared_ptr<ZoomMod>& zoomModel() const { return m_zoomModel; }
    bool isKeepAliveInstalled() const { return m_keepAlive != 0; }

    // The delegate's launch, notification and state callbacks.
    void voiceCallApplicationDidFinishLaunchingWithOptions(const QVariantMap& launchOptions);
    void voiceCallApplicationDidReceiveLocalNotification(const QJsonObject& notification);
    void voiceCallApplicationDidEnterBackground();
    void voiceCallApplicationWillEnterForeground();
    void voiceCallApplicationDidBecomeActive();
    void voiceCallRegisterForRemoteNotifications();
    void voiceCallApplicationDidReceiveRemoteNotification(const QJsonObject& userInfo);
    void voiceCallApplicationDidRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& deviceToken);

    void loginVoiceCall();
    void loginVoiceCallAccount();
    void logoutVoiceCall();
    void registerVoiceCallNotification();
    // "doctor" and the signed-in role's id; empty when no role is signed in.
    static QString voiceCallAccount();
    // The payload the kit's pushes are built from; the kit fills the ${…} placeholders.
    static QJsonObject pushPayloadTemplate();

    void startCall(const platform::Notification& notification);
    void cancelMyCall(const platform::Notification& notification);
    void cancelHerCall(const platform::Notification& notification);
    void presentVC();
    void huru(const platform::Notification& notification);
    void huruName(const platform::Notification& notification);

    void onLoginSucceeded() override;
    void onLoginFailed(int code) override;
    void onDrawingCreated(platform::SharedDrawing& drawing) override;
    void onDrawingStarted() override;
    void onDrawingStopped() override;

private:
    explicit AppDelegateVoiceCall(AppDelegate& delegate);
    static platform::CallKit& kit();

    AppDelegate& m_delegate;
    std::shared_ptr<ZoomMod> m_zoomModel;
    platform::Scheduler::TimerId m_keepAlive = 0;
};
