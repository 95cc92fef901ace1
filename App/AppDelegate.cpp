/*
 * Drives the application from launch onwards and brings meeting invitations to the screen. Launch
 * points the request road at its server, starts the kits, builds the window and lets
 * automaticLogin choose its first root; DelegateRoots offers the same switches to code below the
 * application. An invitation, from a push or from the server's notice on activation, goes through
 * receiveZoomVideo, which asks whether it is still pending, to pushZoomVc, which presents it.
 * m_active decides whether a push is acted on at once or waits in pushIndex and requestToken for
 * applicationDidBecomeActive.
 */
#include "App/AppDelegate.h"

#include "App/MainUI.h"
#include "Controllers/Base/BaseTabBarViewController.h"
#include "Controllers/Base/Palette.h"
#include "Network/Endpoints.h"
#include "Platform/ui/DrawerController.h"
#include "Session/AppRoots.h"

#include "Controllers/Base/BaseNaviViewController.h"
#include "Controllers/Base/ConsultationHooks.h"
#include "Controllers/Base/RequestRoadViews.h"
#include "Controllers/Login/KDWLoginVC.h"
#include "Controllers/Login/KDWMangerLoginVC.h"
#include "Models/Base/SessionKeys.h"
#include "Models/Consultation/ZoomMod.h"
#include "Network/BaseRequest.h"
#include "Network/quordoctorApi.h"
#include "Platform/Config.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Reachability.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/Time.h"
#include "Platform/UserDefaults.h"
#include "Platform/kits/ApplicationEvent.h"
#include "Platform/kits/LocalNotifications.h"
#include "Platform/kits/MeetingKit.h"
#include "Platform/kits/PushKit.h"
#include "Platform/kits/QQKit.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/AppWindow.h"
#include "Platform/ui/ImagePickerController.h"
#include "Platform/ui/ProgressHud.h"
#include "Session/AccountTool.h"

#include <QApplication>
#include <QJsonArray>

using platform::Services;

namespace {

// Holds the one delegate that shared() creates, existing() looks up and reset() destroys. The
// function-local static is built at the first call, so its use doesn't depend on the start-up
// order of other globals.
std::unique_ptr<AppDelegate>& instance()
{
    static std::unique_ptr<AppDelegate> delegate;
    return delegate;
}

QString setting(const char* k)
{
    return Services::config().value(k);
}

// An "alert" of "Hi" and one of {"body": "Hi"} both give "Hi". With no "aps", no "alert" or no
// "body" the result is empty, which showPushBanner treats as nothing to show.
QString alertText(const QJsonObject& userInfo)
{
    const QJsonValue alert = userInfo.value(QStringLiteral("aps")).toObject().value(QStringLiteral("alert"));
    // Pushes carry the alert as a text, or as an object with a body.
    if (alert.isObject())
        return alert.toObject().value(QStringLiteral("body")).toString();
    return alert.toString();
}

// Accepts the type as a number or as a text: 3, "3" and " 3 " all give 3. A missing or unreadable
// type gives 0.
int pushType(const QJsonObject& userInfo)
{
    const QJsonValue type = userInfo.value(QStringLiteral("extras")).toObject().value(QStringLiteral("type"));
    if (type.isString())
        return type.toString().trimmed().toInt();
    return type.toInt();
}

QString extrasText(const QJsonObject& userInfo, const char* k)
{
    const QJsonValue v = userInfo.value(QStringLiteral("extras")).toObject().value(QLatin1String(k));
    // A numeric id is printed as an integer: 12345678 becomes "12345678", where toString() on a
    // JSON number would give an empty text.
    return v.isDouble() ? QString::number(v.toInteger()) : v.toString();
}

} // namespace

AppDelegate& AppDelegate::shared()
{
    if (!instance())
        instance().reset(new AppDelegate);
    return *instance();
}

// Unlike shared(), this doesn't create the delegate, so the caller must expect null before the
// first shared() and after reset().
AppDelegate* AppDelegate::existing()
{
    return instance().get();
}

void AppDelegate::reset()
{
    if (!instance())
        return;
    // Those who follow the window (the life cycle) see none while it is being destroyed.
    platform::AppWindow* window = instance()->m_window;
    instance()->m_window = nullptr;
    // The delegate outlives the window: a screen that calls shared() while it is being destroyed
    // finds this delegate and doesn't cause a fresh one to be made.
    delete window;
    instance().reset();
}

namespace {
// The roots as the session and the screens below the application ask for them.
class DelegateRoots final : public AppRoots {
public:
    // MainUI::build takes the two flags in the opposite order: showMainView(false, true) becomes
    // build(true, false), with isDoc true and isProfile false. The window takes the new root over;
    // with no window it is deleted here.
    void showMainView(bool isProfile, bool isDoc) override
    {
        platform::DrawerController* main = MainUI::build(isDoc, isProfile);
        if (platform::AppWindow* window = AppDelegate::shared().window())
            window->setRootViewController(main);
        else
            delete main;
    }
    void setLoginRootView() override { AppDelegate::shared().setLoginRootView(); }
    void setMangerLoginRootView() override { AppDelegate::shared().setMangerLoginRootView(); }
    platform::ViewController* newTabBar() override { return MainUI::tabBar(); }
};
} // namespace

AppDelegate::AppDelegate()
{
    AppRoots::install(std::make_shared<DelegateRoots>());
}

bool AppDelegate::willFinishLaunchingWithOptions(const QVariantMap&)
{
    // The styled alert's highlight: the grouped-table background behind a blue title.
    const QColor background = Palette::kGroupedBackground;
    const QColor title = Palette::kTitleBlue;
    platform::AlertView::setButtonHighlightColors(background, title);
    platform::AlertView::setCancelButtonHighlightColors(background, title);
    return true;
}

bool AppDelegate::didFinishLaunchingWithOptions(const QVariantMap& launchOptions)
{
    // The request road's base address and its reachability handler, once for the whole run.
    BaseRequest& road = BaseRequest::shared();
    road.setBaseUrl(quordoctorApi::apiHost());
    road.watchReachability();
    RequestRoadViews::install();

    Services::get<platform::QQKit>().initWithAppId(setting("kits/qq_app_id"));
    AccountTool::statisticsAppLaunch();
    startMessagingKit(launchOptions);
    share();

    platform::StatusHud& hud = Services::statusHud();
    hud.setBackgroundColor(Palette::kDark);
    hud.setForegroundColor(Palette::kWhite);

    // The window has to exist before automaticLogin: without it setLoginRootView returns at once
    // and DelegateRoots deletes the main view it built.
    m_window = new platform::AppWindow;
    m_window->setStatusBarStyle(platform::AppWindow::StatusBarStyle::Light);

    platform::PushKit& push = Services::get<platform::PushKit>();
    push.registerForRemoteNotificationTypes(platform::PushKit::kAllNotificationTypes);
    push.setupWithOption(launchOptions);

    automaticLogin(launchOptions);

    // The launch screen stays for two seconds; only then does the window show.
    platform::after(kLaunchHoldMs, this, [this] {
        if (!m_window)
            return;
        m_window->makeKeyAndVisible();
        Services::notifications().post(platform::kApplicationDidFinishLaunchingNotification);
        if (m_onWindowShown)
            m_onWindowShown();
    });
    return true;
}

void AppDelegate::startMessagingKit(const QVariantMap& launchOptions)
{
    platform::MessagingKit& kit = Services::get<platform::MessagingKit>();
    kit.start(setting("kits/messaging_app_key"), QStringLiteral("apns"));

    platform::PushKit& push = Services::get<platform::PushKit>();
    push.setApplicationIconBadgeNumber(0);
    push.setRegistrationHandlers(
        [this](const QByteArray& token) { didRegisterForRemoteNotificationsWithDeviceToken(token); },
        [this](const QString& reason) { didFailToRegisterForRemoteNotificationsWithError(reason); });
    push.registerForRemoteNotificationTypes(platform::PushKit::kAllNotificationTypes);

    // Removing first keeps the delegate registered once if this method runs again; the
    // reachability observer below is treated the same way.
    kit.removeDelegate(this);
    kit.addDelegate(this);
    kit.didFinishLaunchingWithOptions(QVariant(), launchOptions);

    // Passes the life-cycle events on to the messaging kit. Each observer captures its own event
    // by value, since the loop variable is gone by the time the notification comes.
    for (platform::ApplicationEvent event : platform::allApplicationEvents()) {
        Services::notifications().addObserver(
            platform::notificationName(event), this, [event](const platform::Notification& note) {
                Services::get<platform::MessagingKit>().applicationEvent(event, note.object);
            });
    }
    // The kit waits longer and longer between attempts while its server is away; the network's return
    // brings it back at once.
    Services::reachability().removeObserver(this);
    Services::reachability().addObserver(this, [](platform::Reachability::Status status) {
        Services::get<platform::MessagingKit>().reachabilityDidChange(
            status == platform::Reachability::Status::ReachableViaWiFi
            || status == platform::Reachability::Status::ReachableViaWWAN);
    });
}

// Chooses the root from the stored session. checkToken() reads the other way round from its name:
// true here means the session can't be used and sends the user to log in. A doctor with no stored
// name and checkToken() false gets the main view; the same doctor with a name stored as "" gets
// the log-in screen.
void AppDelegate::automaticLogin(const QVariantMap&)
{
    platform::UserDefaults& defaults = Services::defaults();
    const QString personType = defaults.stringForKey(SessionKeys::personType);
    const bool hasName = defaults.contains(SessionKeys::name);
    // An absent name passes; only a name stored as the empty text fails.
    const bool namePasses = !hasName || !defaults.stringForKey(SessionKeys::name).isEmpty();
    if (personType.isEmpty() && !defaults.contains(SessionKeys::personType)) {
        setLoginRootView();
        return;
    }
    if (personType == QLatin1String(SessionKeys::doctor) && namePasses) {
        if (!AccountTool::checkToken()) {
            AccountTool::showMainView(false, true);
        } else {
            setLoginRootView();
            AccountTool::LogoffHX();
        }
        return;
    }
    if (personType == QLatin1String(SessionKeys::manager) && namePasses && !AccountTool::checkToken()) {
        AccountTool::showMainView(false, false);
        return;
    }
    setLoginRootView();
}

void AppDelegate::setLoginRootView()
{
    if (!m_window)
        return;
    auto* navi = new BaseNaviViewController(new KDWLoginVC);
    m_window->setRootViewController(navi);
}

// Puts the manager log-in on top of the ordinary one, so going back from it leads to KDWLoginVC.
// The push is not animated, so the first screen isn't seen sliding away.
void AppDelegate::setMangerLoginRootView()
{
    setLoginRootView();
    if (!m_window)
        return;
    if (auto* navi = qobject_cast<platform::NavigationController*>(m_window->rootViewController()))
        navi->pushViewController(new KDWMangerLoginVC, false);
}

void AppDelegate::share()
{
    Services::get<platform::WeChatKit>().registerApp(setting("kits/wechat_app_id"));
}

// Offers the link to QQ, then to WeChat, by its scheme. An app id that isn't configured is
// skipped, so that an empty setting can't match. WeChat's answers come back through onResp and
// onReq on this object, and a link that neither kit claims still returns true.
bool AppDelegate::handleOpenURL(const QUrl& url)
{
    const QString qqScheme = platform::QQKit::callbackScheme(setting("kits/qq_app_id"));
    // URL schemes are case-insensitive and Qt hands them over in lower case.
    const QString scheme = url.scheme();
    if (!setting("kits/qq_app_id").isEmpty() && scheme.compare(qqScheme, Qt::CaseInsensitive) == 0)
        return Services::get<platform::QQKit>().handleOpenURL(url);
    const QString wechatId = setting("kits/wechat_app_id");
    if (!wechatId.isEmpty() && scheme.compare(wechatId, Qt::CaseInsensitive) == 0) {
        Services::get<platform::WeChatKit>().handleOpenURL(url, this);
        return true;
    }
    return true;
}

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& deviceToken)
{
    Services::get<platform::PushKit>().registerDeviceToken(deviceToken);
    Services::get<platform::MessagingKit>().didRegisterForRemoteNotificationsWithDeviceToken(QVariant(), deviceToken);
}

void AppDelegate::didFailToRegisterForRemoteNotificationsWithError(const QString&) { }

void AppDelegate::didReceiveRemoteNotification(const QJsonObject& userInfo)
{
    Services::get<platform::PushKit>().handleRemoteNotification(userInfo);
}

// Sorts a push by its type. An invitation is followed up at once while the app is active,
// otherwise it waits for activation; a withdrawal is announced by a notification; the rest goes to
// the push kit, the order hooks and, for types other than new and cancelled orders, an alert. The
// completion handler runs without waiting for a server request started here.
void AppDelegate::didReceiveRemoteNotification(
    const QJsonObject& userInfo, const std::function<void()>& completionHandler)
{
    if (!m_active)
        showPushBanner(userInfo);
    pushIndex = pushType(userInfo);
    if (pushIndex == kInvitationPush) {
        requestToken = extrasText(userInfo, "other_id");
        if (m_active) {
            receiveZoomVideo(requestToken);
            // Marks the invitation as dealt with; left at kInvitationPush, the next activation
            // would ask for the same token again.
            pushIndex = kInvitationHandledWhileActive;
        }
    } else if (pushIndex == kInvitationWithdrawnPush) {
        Services::notifications().post(k_Notyfication_disMissZoomVc);
    } else {
        Services::get<platform::PushKit>().handleRemoteNotification(userInfo);
        // A push carrying the invitation's alert text is kept from the order hooks and the alert
        // even when its type says otherwise.
        if (alertText(userInfo) != QStringLiteral("Zoom视频邀请")) {
            if (ConsultationHooks* hooks = ConsultationHooks::current())
                hooks->handleOrderReceivingMessage(userInfo);
            if (pushIndex != kNewOrderPush && pushIndex != kCancelledOrderPush)
                addAlertView(userInfo, QStringLiteral("推送消息"));
        }
    }
    if (completionHandler)
        completionHandler();
}

// In the background the phone's system shows a push's alert as a banner, whose tap opens the app;
// here the desktop's notification service does. What the push leads to is then done on activation,
// as on the phone, so nothing is shown or rung twice.
void AppDelegate::showPushBanner(const QJsonObject& userInfo)
{
    const QString text = alertText(userInfo);
    if (text.isEmpty())
        return;
    platform::LocalNotification banner;
    banner.body = text;
    banner.soundName = userInfo.value(QStringLiteral("aps")).toObject().value(QStringLiteral("sound")).toString();
    banner.userInfo = userInfo.toVariantMap();
    // The banner can be tapped long after it was shown, when the delegate may be gone; the guarded
    // pointer then makes the tap do nothing.
    QPointer<AppDelegate> self(this);
    banner.activated = [self] {
        if (self)
            self->bringWindowForward();
    };
    Services::get<platform::LocalNotifications>().scheduleNow(banner);
}

void AppDelegate::bringWindowForward()
{
    if (!m_window)
        return;
    // Only the minimised bit is cleared, so a window minimised from full size comes back
    // maximised: Minimized | Maximized becomes Maximized | Active.
    m_window->setWindowState((m_window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void AppDelegate::handleActionWithIdentifier(
    const QString&, const QJsonObject& userInfo, const std::function<void()>& completionHandler)
{
    Services::get<platform::PushKit>().handleRemoteNotification(userInfo);
    if (completionHandler)
        completionHandler();
}

// From here until applicationDidBecomeActive, pushes show as banners, invitations wait and
// addAlertView stays silent.
void AppDelegate::applicationWillResignActive()
{
    m_active = false;
    Services::get<platform::MeetingKit>().applicationWillResignActive();
}

void AppDelegate::applicationDidEnterBackground()
{
    m_active = false;
    if (m_window && m_window->focusWidget())
        m_window->focusWidget()->clearFocus();
    Services::get<platform::PushKit>().setApplicationIconBadgeNumber(0);
}

void AppDelegate::applicationWillEnterForeground()
{
    platform::PushKit& push = Services::get<platform::PushKit>();
    push.setApplicationIconBadgeNumber(0);
    push.cancelAllLocalNotifications();
    // The banners of pushes that came in the background would only bring the app forward again.
    Services::get<platform::LocalNotifications>().withdrawAll();
    platform::UserDefaults& defaults = Services::defaults();
    // A stored token that checkToken() turns down is removed, and automaticLogin chooses the root
    // anew. Without a stored token nothing is rebuilt, so a user already at the log-in screen
    // keeps what is there.
    if (defaults.contains(SessionKeys::userToken) && AccountTool::checkToken()) {
        defaults.removeObjectForKey(SessionKeys::userToken);
        defaults.synchronize();
        automaticLogin({});
    }
}

void AppDelegate::applicationDidBecomeActive()
{
    m_active = true;
    Services::get<platform::MeetingKit>().applicationDidBecomeActive();
    // A waiting invitation comes first and its token is already known, so the notice request is
    // skipped this time. The new pushIndex value lets the next activation go on to that request.
    if (pushIndex == kInvitationPush) {
        receiveZoomVideo(requestToken);
        pushIndex = kInvitationHandledOnActivation;
        return;
    }
    if (AccountTool::checkToken())
        return;
    QPointer<AppDelegate> self(this);
    // With no invitation waiting, the server is asked for one, so it can show even if its push
    // never came. A pending one still goes through receiveZoomVideo, which checks its state again
    // by token.
    BaseRequest::shared().getExecute(quordoctorApi::getServerApi(endpoint::clientrequest::notice),
        { { "access_token", AccountTool::token() } }, nullptr,
        [self](
            const BaseInfoPtr& result, int status, const auto&, const std::optional<QJsonObject>& answer, const auto&) {
            if (!self || status != 200 || (result && result->error))
                return;
            const auto meeting = ZoomMod::fromAnswer(answer);
            if (meeting && meeting->state == MeetingRequestState::Pending)
                self->receiveZoomVideo(meeting->request_token);
        });
}

void AppDelegate::applicationWillTerminate() { }

// Time may have passed since the push, so the server's present state decides: just a Pending
// request reaches pushZoomVc. A failed request, an error record or another state ends here without
// a message.
void AppDelegate::receiveZoomVideo(const QString& token)
{
    QPointer<AppDelegate> self(this);
    BaseRequest::shared().execute(quordoctorApi::getZoomServerApi(endpoint::quordoc::meeting::meetingStatus),
        { { "access_token", AccountTool::token() }, { "request_token", QVariant(token) } }, nullptr,
        [self, token](
            const BaseInfoPtr& result, int status, const auto&, const std::optional<QJsonObject>& answer, const auto&) {
            if (!self || status != 200 || (result && result->error))
                return;
            const auto meeting = ZoomMod::fromAnswer(answer);
            if (meeting && meeting->state == MeetingRequestState::Pending)
                self->pushZoomVc(token);
        });
}

void AppDelegate::pushZoomVc(const QString& token)
{
    ConsultationHooks* hooks = ConsultationHooks::current();
    // Without hooks, window or root the invitation is dropped here; nothing is kept to try again.
    if (!hooks || !m_window || !m_window->rootViewController())
        return;
    platform::ViewController* root = m_window->rootViewController();
    if (root->presentingViewController())
        return;
    platform::ViewController* presented = root->presentedViewController();
    if (!presented) {
        auto* navi = new BaseNaviViewController(hooks->makeInvitationScreen(token));
        // Ringing starts once the screen is presented. The hooks are fetched again at that point,
        // as those used to make the screen may have been replaced or removed.
        root->presentViewController(navi, true, [] {
            if (ConsultationHooks* current = ConsultationHooks::current())
                current->playRinging();
        });
        return;
    }
    // Over a photo picker the invitation still shows, silently: the doctor is in the middle of
    // choosing a picture. Over any other presented screen it is not shown.
    if (auto* picker = qobject_cast<platform::ImagePickerController*>(presented))
        picker->presentViewController(new BaseNaviViewController(hooks->makeInvitationScreen(token)), true);
}

void AppDelegate::addAlertView(const QJsonObject& userInfo, const QString& title)
{
    // In the background didReceiveRemoteNotification has already shown the same text as a banner.
    if (!m_active)
        return;
    platform::AlertView::show(title, alertText(userInfo), QStringLiteral("取消"), { QStringLiteral("确定") });
}

void AppDelegate::showMbHudWithInfo(QAnyStringView text)
{
    if (!m_window)
        return;
    if (m_toast)
        m_toast->hide(false);
    auto* hud = new platform::ProgressHud(m_window);
    hud->addTo(m_window);
    hud->setMode(platform::ProgressHud::Mode::Text);
    hud->setDimBackground(false);
    hud->setLabelFont(QFont(QString::fromLatin1("WenQuanYi Micro Hei"), 17));
    hud->setMinSize(QSize(45, 20));
    hud->setMargin(15);
    hud->setLabelText(text.toString());
    hud->show(true);
    hud->hide(true, 1000);
    m_toast = hud;
}

// Shows the outcome of what the app asked WeChat for: a share as a short toast, an authorisation
// or a card as an alert. The variant holds one kind of answer, so at most one branch runs.
void AppDelegate::onResp(const platform::WeChatResp& resp)
{
    if (const auto* share = std::get_if<platform::WeChatSendMessageResp>(&resp)) {
        QString text;
        switch (share->errCode) {
        case platform::WeChatErrCode::Success:
            text = QStringLiteral("分享成功");
            break;
        case platform::WeChatErrCode::UserCancel:
            text = QStringLiteral("已取消分享");
            break;
        case platform::WeChatErrCode::SentFail:
            text = QStringLiteral("分享失败");
            break;
        case platform::WeChatErrCode::AuthDeny:
            text = QStringLiteral("授权失败");
            break;
        case platform::WeChatErrCode::Unsupport:
            text = QStringLiteral("微信不支持");
            break;
        default:
            break;
        }
        showMbHudWithInfo(text);
    } else if (const auto* auth = std::get_if<platform::WeChatAuthResp>(&resp)) {
        // The authorisation code is a credential: it is never shown.
        platform::AlertView::show(
            QStringLiteral("Auth结果"), QStringLiteral("errcode:%1").arg(auth->errCode), {}, { QStringLiteral("OK") });
    } else if (const auto* card = std::get_if<platform::WeChatAddCardResp>(&resp)) {
        // Builds one line for each card; a card "a" with ext "b" and state 0 reads "cardid:a
        // cardext:b cardstate:0".
        QString message;
        for (const platform::WeChatCardItem& item : card->cardAry)
            message += QStringLiteral("cardid:%1 cardext:%2 cardstate:%3\n")
                           .arg(item.cardId, item.extMsg)
                           .arg(item.cardState);
        platform::AlertView::show(QStringLiteral("add card resp"), message, {}, { QStringLiteral("OK") });
    }
}

void AppDelegate::onReq(const platform::WeChatReq& req)
{
    // What WeChat sends about its user (open id, message contents) is not shown.
    QString title;
    if (std::holds_alternative<platform::WeChatGetMessageReq>(req))
        title = QStringLiteral("微信请求App提供内容");
    else if (std::holds_alternative<platform::WeChatShowMessageReq>(req))
        title = QStringLiteral("微信请求App显示内容");
    else if (std::holds_alternative<platform::WeChatLaunchReq>(req))
        title = QStringLiteral("从微信启动");
    // A request of another kind leaves the title empty and shows nothing.
    if (!title.isEmpty())
        platform::AlertView::show(title, QString(), {}, { QStringLiteral("OK") });
}
