/*
 * Carries a voice call from the kit's start to the advice shown afterwards. Launch sets up the
 * kit's managers, loginVoiceCall installs the observers and asks the server for the password, and
 * a successful log-in registers the push actions. A call then passes through huru, startCall and
 * presentVC, which share voiceID, isConnectPhone and m_zoomModel, the state of one call at a time.
 * The server answers later than it is asked, so presentVC has to cope with a model that isn't
 * there yet.
 */
#include "App/AppDelegate+VoiceCall.h"

#include "App/AppDelegate.h"
#include "Controllers/Base/BaseNaviViewController.h"
#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Consultation/QRVInstructionsVc.h"
#include "Models/Base/SessionKeys.h"
#include "Network/BaseRequest.h"
#include "Network/Endpoints.h"
#include "Network/quordoctorApi.h"
#include "Platform/Config.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Image.h"
#include "Session/AccountTool.h"

#include <QJsonArray>
#include <QPointer>

using platform::CallKit;
using platform::Services;

AppDelegateVoiceCall::AppDelegateVoiceCall(AppDelegate& delegate)
    : QObject(&delegate)
    , m_delegate(delegate)
{
}

AppDelegateVoiceCall& AppDelegateVoiceCall::of(AppDelegate& delegate)
{
    // The null name matches a child of any name, so the type alone decides; the search stops at
    // direct children, where the constructor puts the object.
    if (auto* existing = delegate.findChild<AppDelegateVoiceCall*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new AppDelegateVoiceCall(delegate);
}

platform::CallKit& AppDelegateVoiceCall::kit()
{
    return Services::get<CallKit>();
}

QJsonObject AppDelegateVoiceCall::pushPayloadTemplate()
{
    const QJsonObject alert { { QStringLiteral("loc-key"), QStringLiteral("${MediaType} call from %@") },
        { QStringLiteral("loc-args"), QJsonArray { QStringLiteral("${Caller}") } } };
    return QJsonObject {
        { QStringLiteral("aps"),
            QJsonObject { { QStringLiteral("alert"), alert },
                { QStringLiteral("sound"), QString::fromLatin1(CallKit::kRingtoneName) } } },
        { QStringLiteral("callid"), QStringLiteral("${CallId}") },
    };
}

void AppDelegateVoiceCall::voiceCallApplicationDidFinishLaunchingWithOptions(const QVariantMap& launchOptions)
{
    // If the kit doesn't start, none of its managers is set up. The launch options are handed over
    // last, once the managers are in place.
    if (!kit().start(Services::config().value(kAppKeySetting)))
        return;
    kit().setUpLoginManager();
    kit().setPushPayloadTemplate(pushPayloadTemplate(), kPushExpiration);
    kit().setUpCallManager();
    kit().setUpDrawingManager(this);
    if (!launchOptions.isEmpty())
        kit().handleLaunchOptions(launchOptions);
}

void AppDelegateVoiceCall::voiceCallApplicationDidReceiveLocalNotification(const QJsonObject&)
{
    kit().applicationActive();
}

void AppDelegateVoiceCall::voiceCallApplicationDidEnterBackground()
{
    // A second move to the background keeps the running timer. Scheduling another would overwrite
    // the id, and the first could then no longer be cancelled.
    if (m_keepAlive)
        return;
    m_keepAlive = Services::scheduler().schedule(
        kKeepAliveMs, this, [] { kit().keepAlive(); }, true);
}

void AppDelegateVoiceCall::voiceCallApplicationWillEnterForeground()
{
    if (m_keepAlive) {
        Services::scheduler().cancel(m_keepAlive);
        // Zero stands for no timer: with the old id left here, the guard in
        // voiceCallApplicationDidEnterBackground would stop the next timer from being started.
        m_keepAlive = 0;
    }
    Services::scheduler().schedule(
        0, this, [] { kit().keepAlive(); }, false);
}

void AppDelegateVoiceCall::voiceCallApplicationDidBecomeActive()
{
    Services::scheduler().schedule(
        0, this, [] { kit().applicationActive(); }, false);
}

void AppDelegateVoiceCall::voiceCallRegisterForRemoteNotifications()
{
    const platform::CallNotificationAction answer { QString::fromLatin1(kAnswerIdentifier),
        kit().localized(QStringLiteral("Answer")), true, false, false };
    const platform::CallNotificationAction decline { QString::fromLatin1(kDeclineIdentifier),
        kit().localized(QStringLiteral("Decline")), false, false, false };
    kit().registerForRemoteNotifications({ QStringLiteral("badge"), QStringLiteral("sound"), QStringLiteral("alert") },
        { platform::CallNotificationCategory { QString::fromLatin1(kCategoryIdentifier), { answer, decline } } });
}

void AppDelegateVoiceCall::voiceCallApplicationDidReceiveRemoteNotification(const QJsonObject& userInfo)
{
    kit().handleRemoteNotification(userInfo);
}

void AppDelegateVoiceCall::voiceCallApplicationDidRegisterForRemoteNotificationsWithDeviceToken(
    const QByteArray& deviceToken)
{
    kit().setDeviceToken(deviceToken);
}

// The login delegate is set before the log-in starts, so that its outcome reaches onLoginSucceeded
// or onLoginFailed, and the observers stand before a call can arrive. The log-in itself follows
// later, in the server's answer.
void AppDelegateVoiceCall::loginVoiceCall()
{
    kit().setLoginDelegate(this);
    registerVoiceCallNotification();
    loginVoiceCallAccount();
}

// Both roles use the same prefix: a personType of "manager" with managerId "12" gives "doctor12",
// and doctorId is not looked at. An unknown role or a missing id gives an empty string instead of
// a bare "doctor"; loginVoiceCallAccount then does nothing.
QString AppDelegateVoiceCall::voiceCallAccount()
{
    platform::UserDefaults& defaults = Services::defaults();
    const QString role = defaults.stringForKey(SessionKeys::personType);
    QString id;
    if (role == QLatin1String("manager"))
        id = defaults.stringForKey(SessionKeys::managerId);
    else if (role == QLatin1String("doctor"))
        id = defaults.stringForKey(SessionKeys::doctorId);
    return id.isEmpty() ? QString() : QStringLiteral("doctor%1").arg(id);
}

void AppDelegateVoiceCall::loginVoiceCallAccount()
{
    const QString account = voiceCallAccount();
    if (account.isEmpty())
        return;
    QPointer<AppDelegateVoiceCall> self(this);
    // The call-service password of the signed-in role's account: asked of the server at each
    // log-in and kept only for it.
    BaseRequest::shared().execute(quordoctorApi::getZoomServerApi(endpoint::request::voiceAccount),
        BaseViewController::valueKeys(AccountTool::token(), "access_token", account, "account"), nullptr,
        [self, account](const BaseInfoPtr&, int status, const std::optional<QString>&,
            const std::optional<QJsonObject>& answer, const std::optional<RecordList>&) {
            if (!self || status != 200 || !answer)
                return;
            // A missing "data" or "password" turns into an empty string through Qt's JSON
            // defaults, so the one check below covers both, and the log-in is dropped without a
            // message.
            const QString password
                = answer->value(QStringLiteral("data")).toObject().value(QStringLiteral("password")).toString();
            if (password.isEmpty())
                return;
            kit().login(account, password, Services::config().value(kAccessEntrySetting));
        });
}

// Ends the kit's session and nothing else: the observers and the call state stay as they are.
void AppDelegateVoiceCall::logoutVoiceCall()
{
    kit().logout();
}

void AppDelegateVoiceCall::registerVoiceCallNotification()
{
    platform::NotificationCenter& center = Services::notifications();
    // Log-in can happen more than once in a run. Clearing this object's observers first keeps one
    // per notification; doubled ones would report the same call twice.
    center.removeObserver(this);
    center.addObserver(
        CallKit::kCallTalkingNotification, this, [this](const platform::Notification& n) { startCall(n); });
    center.addObserver(
        CallKit::kCallEndedByMeNotification, this, [this](const platform::Notification& n) { cancelMyCall(n); });
    center.addObserver(
        CallKit::kCallEndedByOtherNotification, this, [this](const platform::Notification& n) { cancelHerCall(n); });
    center.addObserver(CallKit::kCallIncomingNotification, this, [this](const platform::Notification& n) { huru(n); });
}

// Keeps the incoming call's user data until the call is talking, when startCall sends it as
// voice_id. A notification without that key empties voiceID, and startCall then falls back to the
// peer name.
void AppDelegateVoiceCall::huru(const platform::Notification& notification)
{
    voiceID = notification.userInfo.value(QString::fromLatin1(CallKit::kUserDataKey)).toString();
}

void AppDelegateVoiceCall::huruName(const platform::Notification&) { }

void AppDelegateVoiceCall::startCall(const platform::Notification& notification)
{
    // Set before the request goes out: a call that ends while the answer is on its way must still
    // reach presentVC, which then finds no model and shows kNoPharmacyText.
    isConnectPhone = true;
    const qint64 callId = notification.userInfo.value(QString::fromLatin1(CallKit::kCallIdKey)).toLongLong();
    const QString voice = !voiceID.isEmpty()
        ? voiceID
        : notification.userInfo.value(QString::fromLatin1(CallKit::kPeerNameKey)).toString();
    // Drops the previous call's model, so that a failed report can't lead to advice about an
    // earlier call.
    m_zoomModel.reset();
    QPointer<AppDelegateVoiceCall> self(this);
    BaseRequest::shared().execute(quordoctorApi::getZoomServerApi(endpoint::request::talkResponse),
        BaseViewController::valueKeys(
            AccountTool::token(), "access_token", voice, "voice_id", QString::number(callId), "call_id"),
        RecordClass::of<ZoomMod>(),
        [self, voice](const BaseInfoPtr& result, int status, const std::optional<QString>&,
            const std::optional<QJsonObject>&, const std::optional<RecordList>&) {
            if (!self || status != 200)
                return;
            const auto model = record_cast<ZoomMod>(result);
            if (!model)
                return;
            model->request_token = voice;
            model->connect_type = ConnectType::Voice;
            self->m_zoomModel = model;
        });
}

// Acts just for a call that reached startCall; one that ended before talking leaves isConnectPhone
// false. If both end notifications arrive for a call, the second finds the flag cleared by
// presentVC.
void AppDelegateVoiceCall::cancelMyCall(const platform::Notification&)
{
    if (isConnectPhone)
        presentVC();
}

void AppDelegateVoiceCall::cancelHerCall(const platform::Notification&)
{
    if (isConnectPhone)
        presentVC();
}

void AppDelegateVoiceCall::presentVC()
{
    // Cleared ahead of the early returns below, so one call leads here once whatever the outcome.
    isConnectPhone = false;
    platform::AppWindow* window = m_delegate.window();
    platform::ViewController* root = window ? window->rootViewController() : nullptr;
    if (root && root->presentedViewController())
        root->dismissViewController(true);
    if (!m_zoomModel) {
        Services::statusHud().showInfo(QString::fromUtf8(kNoPharmacyText));
        return;
    }
    if (!root)
        return;
    auto* advice = new QRVInstructionsVc;
    advice->setZoomModel(m_zoomModel);
    root->presentViewController(new BaseNaviViewController(advice), true);
}

// Runs the steps that wait for a logged-in kit: the push category with its two actions, then the
// ringtone, whose name is also the sound in the push payload.
void AppDelegateVoiceCall::onLoginSucceeded()
{
    voiceCallRegisterForRemoteNotifications();
    kit().setRingtone(QString::fromLatin1(CallKit::kRingtoneName));
}

void AppDelegateVoiceCall::onLoginFailed(int)
{
    platform::AlertView::show(QString(), QStringLiteral("登录失败"), QStringLiteral("OK"), {}, nullptr);
}

void AppDelegateVoiceCall::onDrawingCreated(platform::SharedDrawing& drawing)
{
    // background_0 serves as the probe: if it can't be loaded, the drawing keeps the backgrounds
    // it came with. Otherwise the list is replaced by background_0 to background_8, nine in all.
    if (platform::imageNamed(QStringLiteral("background_0")).isNull())
        return;
    drawing.backgroundImages.clear();
    for (int i = 0; i < kDrawingBackgrounds; ++i)
        drawing.backgroundImages << platform::imageNamed(QStringLiteral("background_%1").arg(i));
}

void AppDelegateVoiceCall::onDrawingStarted()
{
    kit().setFloatingWindowShown(true);
}

void AppDelegateVoiceCall::onDrawingStopped()
{
    kit().setFloatingWindowShown(false);
}
