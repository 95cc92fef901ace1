/*
 * Runs the app's voice calls against a fake call kit that records what it is asked and lets a test
 * post the kit's notifications. The fixture installs the fake, then starts the app's voice part
 * and logs it in with a password from the server. A call then goes from incoming to talking to
 * ended: talking is reported to the server, whose record is kept, and the end opens the advice
 * with it. The screen for test calls listens to the same notifications.
 */
#include "App/AppDelegate+VoiceCall.h"
#include "ConsultationFixture.h"
#include "Controllers/Consultation/QRVAudioVc.h"
#include "Controllers/Consultation/QRVCallVc.h"
#include "Platform/kits/ApplicationEvent.h"
#include "Platform/kits/CallKit.h"

#include <gtest/gtest.h>

using namespace consultationtest;
using platform::CallKit;

namespace {

// Records what the app asks of the call kit and lets a test post the kit's notifications.
class CallKitFake final : public CallKit {
public:
    // Accepts any key of 24 characters, the length of the one the fixture sets; with another
    // length isStarted stays false.
    bool start(const QString& key) override
    {
        started = key.size() == 24;
        return started;
    }
    bool isStarted() const override { return started; }
    void setUpLoginManager() override { ++setUps; }
    void setLoginDelegate(platform::CallKitLoginDelegate* d) override { loginDelegate = d; }
    // A refused log-in is recorded too, so tests can read logins.last() in both cases. The
    // delegate is not called from here: a test reports the success itself.
    bool login(const QString& account, const QString& password, const QString& entry) override
    {
        logins.push_back({ account, password, entry });
        return acceptLogin;
    }
    void logout() override { ++logouts; }
    void setPushPayloadTemplate(const QJsonObject& t, int e) override
    {
        payloadTemplate = t;
        expiration = e;
    }
    void handleLaunchOptions(const QVariantMap&) override { }
    void registerForRemoteNotifications(
        const QStringList& t, const QList<platform::CallNotificationCategory>& c) override
    {
        types = t;
        categories = c;
    }
    void handleRemoteNotification(const QJsonObject&) override { }
    void setDeviceToken(const QByteArray&) override { }
    void setUpCallManager() override { ++setUps; }
    void applicationActive() override { ++actives; }
    void keepAlive() override { ++keepAlives; }
    bool callNumber(const QString& number, bool video) override
    {
        calls.push_back({ number, video });
        return true;
    }
    void ringing(qint64 callId) override { rung.push_back(callId); }
    void setRingtone(const QString& file) override { ringtone = file; }
    // Gives the key back unchanged, so no translation table is needed.
    QString localized(const QString& key) const override { return key; }
    void setUpDrawingManager(platform::CallKitDrawingDelegate* d) override { drawingDelegate = d; }
    void setFloatingWindowShown(bool shown) override { floating = shown; }

    // The kit's notifications.
    static void post(const char* name, qint64 callId, const QString& peer, const QString& userData = {})
    {
        // Goes through the app's notification centre, where the app's observers listen, so no kit
        // object is needed. Empty user data stands for a call with no voice id attached.
        Services::notifications().post(QString::fromLatin1(name), {},
            { { CallKit::kCallIdKey, callId }, { CallKit::kPeerNameKey, peer }, { CallKit::kUserDataKey, userData } });
    }

    struct Login {
        QString account, password, entry;
    };
    bool started = false;
    bool acceptLogin = true;
    bool floating = false;
    int setUps = 0, logouts = 0, actives = 0, keepAlives = 0;
    QList<Login> logins;
    QJsonObject payloadTemplate;
    int expiration = 0;
    QStringList types;
    QList<platform::CallNotificationCategory> categories;
    QList<std::pair<QString, bool>> calls;
    QList<qint64> rung;
    QString ringtone;
    // Borrowed from the app and null until it registers them; tests call through them to play the
    // kit's callbacks.
    platform::CallKitLoginDelegate* loginDelegate = nullptr;
    platform::CallKitDrawingDelegate* drawingDelegate = nullptr;
};

constexpr auto kTalkResponse = "/api/request/talk-response";
constexpr auto kVoiceAccount = "/api/request/voice-account";

// Each test starts with the kit running and one log-in already recorded, as doctor101.
class VoiceCallTest : public ConsultationTest {
protected:
    void SetUp() override
    {
        ConsultationTest::SetUp();
        // Settings, kit and server answers have to be in place before the launch call further
        // down, which starts the kit with this key.
        setSetting("kits/voice_call_app_key", "0123456789abcdef01234567");
        setSetting("kits/voice_call_entry", "call.example:8883");
        setSetting("kits/voice_call_dev_entry", "dev.call.example:8883");
        // The fixture keeps its own share of the fake, so a test can read the records while the
        // app uses the same object.
        Services::install<CallKit>(kit);
        Services::defaults().setObject(QString::fromLatin1(SessionKeys::personType), "doctor");
        server().on(kTalkResponse, Answer::envelope(meetingRecord(1)));
        server().on(kVoiceAccount, Answer::envelope(QJsonObject { { "password", "s3cret-from-server" } }));
        voice().voiceCallApplicationDidFinishLaunchingWithOptions({});
        voice().loginVoiceCall();
        // The password comes from the server first, so the kit's log-in happens some time after
        // loginVoiceCall returns. If it does not come, the fatal assertion in SetUp keeps the test
        // body from running.
        ASSERT_TRUE(harness::waitUntil([&] { return !kit->logins.isEmpty(); }));
    }
    AppDelegateVoiceCall& voice() { return AppDelegateVoiceCall::of(app()); }
    // Looks at the bottom of the presented navigation stack. The result is null when nothing is
    // presented, the stack is empty or another kind of screen is there.
    QRVInstructionsVc* adviceScreen()
    {
        BaseNaviViewController* navi = presented();
        return navi ? qobject_cast<QRVInstructionsVc*>(navi->viewControllers().value(0)) : nullptr;
    }

    std::shared_ptr<CallKitFake> kit = std::make_shared<CallKitFake>();
};

TEST_F(VoiceCallTest, StartsAndLogsInTheRolesAccountWithTheServersPassword)
{
    EXPECT_TRUE(kit->started);
    EXPECT_EQ(kit->expiration, 60);
    EXPECT_EQ(kit->payloadTemplate.value("callid").toString(), "${CallId}");
    // Fatal on a mismatch, as the next lines call through this pointer. Starting and stopping the
    // drawing must switch the floating window on and off.
    ASSERT_EQ(kit->drawingDelegate, &voice());
    kit->drawingDelegate->onDrawingStarted();
    EXPECT_TRUE(kit->floating);
    kit->drawingDelegate->onDrawingStopped();
    EXPECT_FALSE(kit->floating);
    ASSERT_EQ(kit->logins.size(), 1);
    EXPECT_EQ(kit->logins.last().account, "doctor101");
    EXPECT_EQ(kit->logins.last().password, "s3cret-from-server");
    EXPECT_EQ(kit->logins.last().entry, "call.example:8883");
    EXPECT_EQ(server().requestsTo(kVoiceAccount).last().field("account"), "doctor101");

    Services::defaults().setObject(QString::fromLatin1(SessionKeys::personType), "manager");
    Services::defaults().setObject(QString::fromLatin1(SessionKeys::managerId), "201");
    // For a manager the id changes to the manager's, but the prefix stays "doctor": 201 gives
    // doctor201.
    EXPECT_EQ(AppDelegateVoiceCall::voiceCallAccount(), "doctor201");

    // The service takes the log-in: the call pushes are registered with their answer and decline.
    kit->loginDelegate->onLoginSucceeded();
    // The registration hangs on the success callback above; the accepted log-in in SetUp does not
    // bring it about by itself.
    ASSERT_EQ(kit->categories.size(), 1);
    EXPECT_EQ(kit->categories[0].identifier, "CallIncomingNotificationCategory");
    ASSERT_EQ(kit->categories[0].actions.size(), 2);
    EXPECT_TRUE(kit->categories[0].actions[0].opensApplication);
    EXPECT_FALSE(kit->categories[0].actions[1].opensApplication);
    EXPECT_EQ(kit->ringtone, CallKit::kRingtoneName);
}

TEST_F(VoiceCallTest, TalkingReportsTheCallAndItsEndOpensTheAdvice)
{
    // The voice id 7033 arrives with the incoming call and is missing from the talking
    // notification below. The app has to remember it in between to report it together with call id
    // 42.
    CallKitFake::post(CallKit::kCallIncomingNotification, 0, "member_5003", "7033");
    CallKitFake::post(CallKit::kCallTalkingNotification, 42, "member_5003");
    // The model is set once the server has answered. An end posted before that would find no
    // record to open the advice with.
    ASSERT_TRUE(harness::waitUntil([&] { return voice().zoomModel() != nullptr; }));
    const RecordedRequest talk = server().requestsTo(kTalkResponse).last();
    EXPECT_EQ(talk.field("voice_id"), "7033");
    EXPECT_EQ(talk.field("call_id"), "42");
    EXPECT_EQ(talk.field("access_token"), kSession);
    EXPECT_TRUE(voice().isConnectPhone);

    CallKitFake::post(CallKit::kCallEndedByOtherNotification, 42, "member_5003");
    settle(kTransitionMs);
    QRVInstructionsVc* advice = adviceScreen();
    ASSERT_NE(advice, nullptr);
    EXPECT_EQ(advice->zoomModel()->connect_type, ConnectType::Voice);
    EXPECT_EQ(advice->zoomModel()->request_token, "7033");
    // The flag falls with the first end, and this is what lets the second end below pass without
    // effect.
    EXPECT_FALSE(voice().isConnectPhone);

    // A second end, without a connected call, changes nothing.
    CallKitFake::post(CallKit::kCallEndedByMeNotification, 42, "member_5003");
    settle(kTransitionMs);
    // Comparing pointers shows that the same screen is still there, not a fresh one in its place.
    EXPECT_EQ(adviceScreen(), advice);
}

TEST_F(VoiceCallTest, WithoutTheConsultationsRecordTheEndOnlyTellsSo)
{
    // Takes the place of the answer set up by the fixture, so talking is reported but brings no
    // record.
    server().on(kTalkResponse, Answer::envelope(QJsonValue::Undefined, 404, "语音问诊不存在"));
    // Without an attached voice id the other party's name stands for it.
    CallKitFake::post(CallKit::kCallTalkingNotification, 7, "7041");
    ASSERT_TRUE(harness::waitUntil([&] { return !server().requestsTo(kTalkResponse).isEmpty(); }));
    // The first wait proves that the request was sent, this one that its answer has been handled;
    // a running count of zero alone could also mean that nothing had started.
    ASSERT_TRUE(harness::waitUntil([&] { return BaseRequest::shared().runningCount() == 0; }));
    EXPECT_EQ(server().requestsTo(kTalkResponse).last().field("voice_id"), "7041");
    CallKitFake::post(CallKit::kCallEndedByMeNotification, 7, "7041");
    settle(kTransitionMs);
    EXPECT_EQ(presented(), nullptr);
    EXPECT_EQ(hud(), platform::StatusHud::Form::Info);
    EXPECT_EQ(Services::statusHud().text(), "未能获取到药店信息");
}

TEST_F(VoiceCallTest, KeepAliveRunsOnlyInTheBackground)
{
    advance(AppDelegateVoiceCall::kKeepAliveMs * 2);
    // Two full periods pass in the foreground without a call, so the two counted after entering
    // the background come from there.
    EXPECT_EQ(kit->keepAlives, 0);
    voice().voiceCallApplicationDidEnterBackground();
    advance(AppDelegateVoiceCall::kKeepAliveMs * 2);
    EXPECT_EQ(kit->keepAlives, 2);
    voice().voiceCallApplicationWillEnterForeground();
    EXPECT_FALSE(voice().isKeepAliveInstalled());
    advance(AppDelegateVoiceCall::kKeepAliveMs * 3);
    // Three periods pass but the count goes from 2 to 3: the queued call still runs, finds
    // keep-alive switched off and schedules no other.
    EXPECT_EQ(kit->keepAlives, 3); // the one queued on the way back
}

TEST_F(VoiceCallTest, TestScreenLogsInCallsAndShowsIncomingCallsWhileActive)
{
    auto* screen = new QRVCallVc;
    root()->presentViewController(screen, false);
    settle(kTransitionMs);
    EXPECT_EQ(screen->myPwdF->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(screen->loginBtn->isEnabled());
    EXPECT_FALSE(screen->callBtn->isEnabled());

    struct Case {
        bool accept;
        const char* alert;
    };
    // The refusal has to come first, because it leaves the log-in button enabled for the second
    // pass; after a success that button is disabled and calling becomes possible.
    for (const Case& c : { Case { false, "登录失败" }, Case { true, "登录成功" } }) {
        kit->acceptLogin = c.accept;
        screen->myPhoneF->setText("doctor101");
        screen->myPwdF->setText("pw");
        harness::tap(screen->loginBtn);
        ASSERT_EQ(platform::AlertView::visibleAlerts().size(), 1);
        EXPECT_EQ(platform::AlertView::visibleAlerts().first()->message(), c.alert);
        // This screen logs in through the development entry, unlike the app's own log-in, which
        // uses call.example:8883.
        EXPECT_EQ(kit->logins.last().entry, "dev.call.example:8883");
        EXPECT_EQ(screen->callBtn->isEnabled(), c.accept);
        EXPECT_EQ(screen->loginBtn->isEnabled(), !c.accept);
        platform::AlertView::visibleAlerts().first()->dismissWithClickedButtonIndex(0, false);
        // The alert has to be gone before the next pass, which again expects exactly one visible
        // alert.
        settle(platform::AlertView::kAnimationMs + 50);
    }

    harness::tap(screen->callBtn);
    ASSERT_EQ(platform::AlertView::visibleAlerts().size(), 1);
    EXPECT_EQ(platform::AlertView::visibleAlerts().first()->message(), "请输入电话号码");
    platform::AlertView::visibleAlerts().first()->dismissWithClickedButtonIndex(0, false);
    // With no number entered the tap ends at the alert and nothing reaches the kit.
    EXPECT_TRUE(kit->calls.isEmpty());
    screen->callPhoneF->setText("doctor102");
    harness::tap(screen->callBtn);
    ASSERT_EQ(kit->calls.size(), 1);
    // The false asks for a call without video.
    EXPECT_EQ(kit->calls[0], std::make_pair(QString("doctor102"), false));

    Services::notifications().post(QString::fromLatin1(platform::kApplicationWillResignActiveNotification));
    CallKitFake::post(CallKit::kCallIncomingNotification, 5, "member_5003");
    // Between resigning and becoming active again the screen ignores incoming calls, so call 5
    // opens no audio screen.
    EXPECT_EQ(screen->audioScreen(), nullptr);
    Services::notifications().post(QString::fromLatin1(platform::kApplicationDidBecomeActiveNotification));
    CallKitFake::post(CallKit::kCallIncomingNotification, 6, "member_5003");
    ASSERT_NE(screen->audioScreen(), nullptr);
    // The list holds 6 alone, which also shows that call 5 was not taken up later, once the app
    // was active again.
    EXPECT_EQ(kit->rung, QList<qint64>({ 6 }));
}

} // namespace
