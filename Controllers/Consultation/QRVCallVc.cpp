/*
 * Drives a manual test of the call service. viewDidLoad subscribes to call and application
 * notifications, builds the form and makes the screen the service's login delegate; the destructor
 * undoes both registrations. A log-in unlocks the call button, and a number typed by hand is then
 * passed to the service. Incoming calls arrive as notifications and open a second screen only
 * while m_active is true.
 */
#include "Controllers/Consultation/QRVCallVc.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Consultation/QRVAudioVc.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Global.h"
#include "Platform/Config.h"
#include "Platform/Services.h"
#include "Platform/kits/ApplicationEvent.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Button.h"

#include <QDebug>
#include <QMouseEvent>

using platform::CallKit;
using platform::Services;

namespace {

void alert(const QString& message)
{
    platform::AlertView::show(QString(), message, QStringLiteral("OK"), {}, nullptr);
}

std::function<void()>& loginSucceededHook()
{
    // A function-local static exists from its first use, so the hook can be installed before any
    // screen is created. It is shared by all instances, and a later hook replaces the earlier one.
    static std::function<void()> hook;
    return hook;
}

} // namespace

void QRVCallVc::setLoginSucceededHook(std::function<void()> hook)
{
    loginSucceededHook() = std::move(hook);
}

QRVCallVc::QRVCallVc() = default;

QRVCallVc::~QRVCallVc()
{
    // The observers capture `this`, so they have to go before the object does.
    Services::notifications().removeObserver(this);
    // The service is looked up only if registered; clearing the delegate keeps it from calling a
    // destroyed screen.
    if (Services::has<CallKit>())
        Services::get<CallKit>().setLoginDelegate(nullptr);
}

void QRVCallVc::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setExtendsUnderTopBar(false);
    setCustomLabP(QStringLiteral("语音通话"));
    platform::NotificationCenter& center = Services::notifications();
    // These three events are only logged; they change nothing on the screen.
    for (const char* name : { CallKit::kCallTalkingNotification, CallKit::kCallEndedByMeNotification,
             CallKit::kCallEndedByOtherNotification })
        center.addObserver(
            name, this, [](const platform::Notification& n) { qInfo().noquote() << "call:" << n.name << n.userInfo; });
    center.addObserver(
        CallKit::kCallIncomingNotification, this, [this](const platform::Notification& n) { incomingCall(n); });
    center.addObserver(
        platform::kApplicationDidBecomeActiveNotification, this, [this](const auto&) { m_active = true; });
    // Losing focus and going to the background both count as inactive; only becoming active again
    // sets the flag back.
    for (const char* name :
        { platform::kApplicationWillResignActiveNotification, platform::kApplicationDidEnterBackgroundNotification })
        center.addObserver(name, this, [this](const auto&) { m_active = false; });

    // The layout is computed once from the width at load. Without a width yet, 375 is used, which
    // makes the fields 375 - 40 = 335 wide.
    const int w = width() > 0 ? width() : 375;
    myPhoneF = textField(this, QStringLiteral("账号"), QStringLiteral("账号"), QRect(20, 20, w - 40, 40));
    myPwdF = textField(this, QStringLiteral("密码"), QStringLiteral("密码"), QRect(20, 70, w - 40, 40));
    myPwdF->setEchoMode(QLineEdit::Password);
    loginBtn = Global::buttonWithLightGreenAndHeilightDarkGreenButtonTitle(QStringLiteral("登录"));
    loginBtn->setParent(this);
    loginBtn->setGeometry(20, 120, w - 40, Global::kActionButtonHeight);
    callPhoneF = textField(this, QStringLiteral("电话号码"), QStringLiteral("电话号码"), QRect(20, 190, w - 40, 40));
    callBtn = Global::buttonWithLightGreenAndHeilightDarkGreenButtonTitle(QStringLiteral("呼叫"));
    callBtn->setParent(this);
    callBtn->setGeometry(20, 240, w - 40, Global::kActionButtonHeight);
    connect(loginBtn, &QAbstractButton::clicked, this, &QRVCallVc::logInAction);
    connect(callBtn, &QAbstractButton::clicked, this, &QRVCallVc::callAction);
    loginBtn->setEnabled(true);
    callBtn->setEnabled(false);
    Services::get<CallKit>().setLoginDelegate(this);
}

void QRVCallVc::logInAction()
{
    const bool accepted = Services::get<CallKit>().login(
        myPhoneF->text(), myPwdF->text(), Services::config().value(kDevAccessEntrySetting));
    alert(accepted ? QStringLiteral("登录成功") : QStringLiteral("登录失败"));
    // The buttons are set to opposite states, so one of them is enabled after each attempt: log in
    // again after a refusal, call after an acceptance.
    loginBtn->setEnabled(!accepted);
    callBtn->setEnabled(accepted);
}

void QRVCallVc::callAction()
{
    callWithVideo(false);
}

void QRVCallVc::callWithVideo(bool video)
{
    endEditing();
    const QString number = callPhoneF->text();
    // An empty number never reaches the service.
    if (number.isEmpty()) {
        alert(QStringLiteral("请输入电话号码"));
        return;
    }
    Services::get<CallKit>().callNumber(number, video);
}

void QRVCallVc::incomingCall(const platform::Notification& notification)
{
    // A missing key yields 0 for the id and an empty caller name, not an error.
    const qint64 callId = notification.userInfo.value(QString::fromLatin1(CallKit::kCallIdKey)).toLongLong();
    const QString caller = notification.userInfo.value(QString::fromLatin1(CallKit::kPeerNameKey)).toString();
    qInfo().noquote() << "incoming call" << callId << "from" << caller;
    // While inactive the call is logged but gets neither a screen nor a ringing report.
    if (!m_active)
        return;
    auto* audio = new QRVAudioVc;
    // Loading comes first so that the red goes on after the base class has set up the view.
    audio->loadViewIfNeeded();
    fillBackground(audio, Palette::kRed);
    m_audio = audio;
    presentViewController(audio, false);
    Services::get<CallKit>().ringing(callId);
}

void QRVCallVc::onLoginSucceeded()
{
    // Calling an empty std::function throws, so the hook is tested first; without one only the
    // ringtone is set.
    if (loginSucceededHook())
        loginSucceededHook()();
    Services::get<CallKit>().setRingtone(QString::fromLatin1(CallKit::kRingtoneName));
}

void QRVCallVc::onLoginFailed(int)
{
    alert(QStringLiteral("登录失败"));
}

void QRVCallVc::mouseReleaseEvent(QMouseEvent* event)
{
    // A tap on the free area closes the keyboard before the base class handles the event.
    endEditing();
    BaseViewController::mouseReleaseEvent(event);
}
