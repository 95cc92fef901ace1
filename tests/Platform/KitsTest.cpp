/*
 * Exercises the local messaging, meeting, push, WeChat, QQ and device kits, and the fakes that can
 * take their place. Settings reach a kit through Services, so a test can change one after the kit
 * is built and see it at the next call. A WeChat or QQ send returns a result at once, and its
 * answer arrives later as a URL through the open-URL handler of the installed CommandChannel.
 * Tests that need that answer set up channel and handler before sending, then wait.
 */
#include "Platform/Config.h"
#include "Platform/Services.h"
#include "Platform/kits/CommandChannel.h"
#include "Platform/kits/LocalDevice.h"
#include "Platform/kits/LocalMeetingKit.h"
#include "Platform/kits/LocalPushKit.h"
#include "Platform/kits/LocalQQKit.h"
#include "Platform/kits/LocalWeChatKit.h"
#include "Platform/kits/XmppMessagingKit.h"
#include "support/Harness.h"
#include "support/fakes/FakeKits.h"

#include <QFile>
#include <QUuid>

using namespace platform;

namespace {

class KitsTest : public harness::AppTest {
protected:
    // Installs a changed copy of the current configuration, so keys set earlier in the test
    // survive. Kits need no rebuilding afterwards: the push and QQ tests change a key under a kit
    // that already exists and expect its next answer to follow.
    static void setConfig(const QString& key, const QString& value)
    {
        Config config = Services::config();
        config.setValue(key, value);
        Services::install<Config>(std::make_shared<Config>(config));
    }

    QString messagingDir() const { return tempPath() + QStringLiteral("/messaging/"); }
};

// The flag separates a completion that ran with both optionals empty from one that never ran.
struct LoginOutcome {
    bool called = false;
    std::optional<MessagingLoginInfo> info;
    std::optional<MessagingError> error;
};

// The callback holds its own share of the outcome, so a completion that fires after the test's
// local pointer is gone still writes to live memory.
MessagingKit::LoginCompletion recordInto(std::shared_ptr<LoginOutcome> out)
{
    return [out](const std::optional<MessagingLoginInfo>& info, const std::optional<MessagingError>& error) {
        *out = { true, info, error };
    };
}

class RecordingDelegate final : public ChatManagerDelegate {
public:
    void didLoginWithInfo(const std::optional<MessagingLoginInfo>& info, const std::optional<MessagingError>&) override
    {
        logins << (info ? info->username : QString());
    }
    void didAutoLoginWithInfo(
        const std::optional<MessagingLoginInfo>& info, const std::optional<MessagingError>&) override
    {
        autoLogins << (info ? info->username : QString());
    }
    void didLogoffWithError(const std::optional<MessagingError>& error) override { logoffs << !error; }

    QStringList logins;
    QStringList autoLogins;
    QList<bool> logoffs;
};

TEST_F(KitsTest, ApplicationEventsReachTheKitsUnderTheirOwnNames)
{
    XmppMessagingKit kit(XmppServer {}, messagingDir());
    const QVariant app(QStringLiteral("application"));
    kit.applicationDidEnterBackground(app);
    kit.applicationWillEnterForeground(app);
    kit.applicationDidFinishLaunching(app);
    kit.applicationDidBecomeActive(app);
    kit.applicationWillResignActive(app);
    kit.applicationDidReceiveMemoryWarning(app);
    kit.applicationWillTerminate(app);
    kit.applicationProtectedDataWillBecomeUnavailable(app);
    kit.applicationProtectedDataDidBecomeAvailable(app);
    using E = ApplicationEvent;
    // Lists compare element by element in call order, so a method that records the wrong event,
    // records twice or records nothing fails here.
    EXPECT_EQ(kit.recordedEvents(),
        (QList<E> { E::DidEnterBackground, E::WillEnterForeground, E::DidFinishLaunching, E::DidBecomeActive,
            E::WillResignActive, E::DidReceiveMemoryWarning, E::WillTerminate, E::ProtectedDataWillBecomeUnavailable,
            E::ProtectedDataDidBecomeAvailable }));

    // A set drops duplicates, so nine names at the end mean that no two events share one. Each
    // name must also lead back to its own event.
    QSet<QString> names;
    for (ApplicationEvent e : allApplicationEvents()) {
        names << notificationName(e);
        EXPECT_EQ(applicationEventForNotification(notificationName(e)), e);
    }
    EXPECT_EQ(names.size(), 9);
    // A notification name that belongs to no application event gives an empty result rather than
    // some default event.
    EXPECT_FALSE(applicationEventForNotification(QStringLiteral("hidetabbar")));

    // The meeting kit keeps an active flag beside its log: becoming active sets it and resigning
    // clears it, while both events stay recorded in order.
    LocalMeetingKit meeting;
    meeting.applicationDidBecomeActive();
    EXPECT_TRUE(meeting.isApplicationActive());
    meeting.applicationWillResignActive();
    EXPECT_FALSE(meeting.isApplicationActive());
    EXPECT_EQ(meeting.recordedEvents(), (QList<E> { E::DidBecomeActive, E::WillResignActive }));
}

TEST_F(KitsTest, PushRegistrationIdComesFromTheConfigurationAndEmptyMeansNone)
{
    LocalPushKit push;
    EXPECT_EQ(push.registrationID(), std::nullopt);
    // An id made of blanks counts as none, just like a missing one.
    setConfig(QStringLiteral("kits/push_registration_id"), QStringLiteral("   "));
    EXPECT_EQ(push.registrationID(), std::nullopt);
    setConfig(QStringLiteral("kits/push_registration_id"), QStringLiteral("1a0018970a9b2c"));
    EXPECT_EQ(push.registrationID(), QStringLiteral("1a0018970a9b2c"));

    // No push service reaches this machine: a registration ends in the failure handler, later.
    bool failed = false;
    bool registered = false;
    // Both handlers write to locals by reference, so the test must see the failure arrive before
    // it leaves this scope. They are set before registering so that no outcome can be missed.
    push.setRegistrationHandlers([&](const QByteArray&) { registered = true; }, [&](const QString&) { failed = true; });
    push.registerForRemoteNotificationTypes(PushKit::kAllNotificationTypes);
    // Still false straight after the call: the failure may not be reported from inside the
    // registration itself, so callers can finish their own setup first.
    EXPECT_FALSE(failed);
    ASSERT_TRUE(harness::waitUntil([&] { return failed; }));
    EXPECT_FALSE(registered);
    // The requested types are remembered even though the registration failed.
    EXPECT_EQ(push.registeredTypes(), 7);

    const QJsonObject payload { { QStringLiteral("extras"), QJsonObject { { QStringLiteral("type"), 103 } } } };
    push.handleRemoteNotification(payload);
    EXPECT_EQ(push.handledNotifications(), QList<QJsonObject> { payload });
}

// Keeps copies of what the kit delivers, so a test can examine it after the callback has returned.
class RecordingWeChatDelegate final : public WeChatApiDelegate {
public:
    void onReq(const WeChatReq& req) override { reqs << req; }
    void onResp(const WeChatResp& resp) override { resps << resp; }
    QList<WeChatReq> reqs;
    QList<WeChatResp> resps;
};

TEST_F(KitsTest, WeChatIsNotInstalledHereUnlessTheConfigurationSaysSo)
{
    LocalWeChatKit kit;
    // Registering succeeds without WeChat on the machine; it is the send that is refused.
    ASSERT_TRUE(kit.registerApp(QStringLiteral("wx5e1f0a2b3c4d")));
    EXPECT_FALSE(kit.isWXAppInstalled());
    EXPECT_FALSE(kit.sendReq({ QStringLiteral("分享"), true, WeChatScene::Session }));
    // The id also serves as the scheme of the callback URLs, and a scheme cannot contain a space,
    // so this one is turned down.
    EXPECT_FALSE(kit.registerApp(QStringLiteral("wx id")));
}

TEST_F(KitsTest, WeChatShareAnswerTravelsBackAsACallbackUrlToTheDelegate)
{
    setConfig(QStringLiteral("kits/wechat_installed"), QStringLiteral("true"));
    auto kit = std::make_shared<LocalWeChatKit>();
    Services::install<WeChatKit>(kit);
    // The answer travels through the channel found in Services, so the channel has to be
    // installed, and its handler set, before anything is sent.
    auto channel = std::make_shared<CommandChannel>(tempPath() + QStringLiteral("/unused.sock"));
    Services::install<CommandChannel>(channel);
    ASSERT_TRUE(kit->registerApp(QStringLiteral("wx5e1f0a2b3c4d")));

    // The application's URL road: a URL of the WeChat scheme goes to the kit with the delegate.
    RecordingWeChatDelegate delegate;
    QList<bool> handled;
    // The handler captures the delegate and the list by reference. Both are locals of the test, so
    // the wait for the answer has to happen while they are alive.
    channel->setOpenUrlHandler([&](const QUrl& url) {
        if (url.scheme() == u"wx5e1f0a2b3c4d")
            handled << Services::get<WeChatKit>().handleOpenURL(url, &delegate);
    });

    EXPECT_TRUE(kit->isWXAppInstalled());
    EXPECT_TRUE(kit->sendReq({ QStringLiteral("这是我的医生主页"), true, WeChatScene::Timeline }));
    EXPECT_TRUE(delegate.resps.isEmpty()) << "WeChat answers after the send has returned";
    ASSERT_TRUE(harness::waitUntil([&] { return !delegate.resps.isEmpty(); }));
    EXPECT_EQ(handled, QList<bool> { true });
    // get_if gives null when the response is of another kind, and the assertion stops the test
    // before the pointer is used.
    const auto* resp = std::get_if<WeChatSendMessageResp>(&delegate.resps.first());
    ASSERT_TRUE(resp);
    EXPECT_EQ(resp->errCode, WeChatErrCode::Success);
    ASSERT_EQ(kit->sentRequests().size(), 1);
    EXPECT_EQ(kit->sentRequests().first().scene, WeChatScene::Timeline);

    // Another application's URL is not WeChat's business.
    EXPECT_FALSE(kit->handleOpenURL(QUrl(QStringLiteral("tencent100424468://response_from_qq?error=0")), &delegate));
    EXPECT_FALSE(kit->handleOpenURL(QUrl(QStringLiteral("wx5e1f0a2b3c4d://resp/sendmessage")), &delegate))
        << "an answer without its error code is not an answer";
    // Still one response, from the real answer above: a URL that is refused must not reach the
    // delegate either.
    EXPECT_EQ(delegate.resps.size(), 1);
}

// Sends each callback kind through encoding and parsing and compares the result with what went in.
TEST_F(KitsTest, WeChatCallbackUrlsCarryEveryKindAndAwkwardText)
{
    const QString id = QStringLiteral("wx5e1f0a2b3c4d");
    // The text is made of things that URL handling tends to damage: query separators, a plus sign,
    // a percent sequence, a hash, a line break and non-ASCII letters. Decoding it once too often,
    // for example, would turn %25 into a bare percent sign.
    const QString awkward = QStringLiteral("a&b=c+d %25 分享失败\n#?");
    // The thumbnail starts with a zero byte, so its length of 8 is given explicitly; read as a C
    // string it would come out empty.
    const WeChatMediaMessage message { awkward, QStringLiteral("内容"), QByteArray("\x00\xff\x10thumb", 8),
        QStringLiteral("ext"), QStringLiteral("info") };
    // Each entry is a variant within a variant: the outer one separates responses from requests,
    // the inner one holds the concrete kind.
    const QList<WeChatCallback> callbacks = {
        WeChatResp { WeChatSendMessageResp {
            WeChatErrCode::UserCancel, awkward, QStringLiteral("zh_CN"), QStringLiteral("CN") } },
        WeChatResp { WeChatAuthResp { WeChatErrCode::AuthDeny, {}, QStringLiteral("c0de"), awkward } },
        WeChatResp {
            WeChatAddCardResp { 0, {}, { { QStringLiteral("p1"), awkward, 1 }, { QStringLiteral("p2"), {}, 0 } } } },
        WeChatReq { WeChatGetMessageReq { QStringLiteral("oid-1") } },
        WeChatReq { WeChatShowMessageReq { QStringLiteral("oid-2"), message } },
        WeChatReq { WeChatLaunchReq { QStringLiteral("oid-3"), message } },
    };
    for (const WeChatCallback& callback : callbacks) {
        const QUrl url = WeChatKit::callbackUrl(id, callback);
        SCOPED_TRACE(url.toString().toStdString());
        EXPECT_EQ(url.scheme(), id);
        // The URL is flattened to encoded text and rebuilt before parsing, as when it is handed
        // from one application to another, so nothing can survive merely inside the QUrl object.
        const auto back = WeChatKit::parseCallbackUrl(QUrl(url.toString(QUrl::FullyEncoded)), id);
        ASSERT_TRUE(back);
        // The kinds must agree before the contents are read, because std::get throws on a variant
        // that holds another alternative. The inner variants get the same check below.
        ASSERT_EQ(back->index(), callback.index());
        if (const auto* resp = std::get_if<WeChatResp>(&callback)) {
            const auto& got = std::get<WeChatResp>(*back);
            ASSERT_EQ(got.index(), resp->index());
            if (const auto* s = std::get_if<WeChatSendMessageResp>(resp)) {
                const auto& g = std::get<WeChatSendMessageResp>(got);
                EXPECT_EQ(std::tie(g.errCode, g.errStr, g.lang, g.country),
                    std::tie(s->errCode, s->errStr, s->lang, s->country));
            } else if (const auto* a = std::get_if<WeChatAuthResp>(resp)) {
                const auto& g = std::get<WeChatAuthResp>(got);
                EXPECT_EQ(std::tie(g.errCode, g.code, g.state), std::tie(a->errCode, a->code, a->state));
            } else {
                const auto& c = std::get<WeChatAddCardResp>(*resp);
                const auto& g = std::get<WeChatAddCardResp>(got);
                // The loop runs over the expected cards, so a shorter result has to stop the test
                // here before it is indexed past its end.
                ASSERT_EQ(g.cardAry.size(), c.cardAry.size());
                for (qsizetype i = 0; i < c.cardAry.size(); ++i)
                    EXPECT_EQ(std::tie(g.cardAry[i].cardId, g.cardAry[i].extMsg, g.cardAry[i].cardState),
                        std::tie(c.cardAry[i].cardId, c.cardAry[i].extMsg, c.cardAry[i].cardState));
            }
        } else {
            const auto& req = std::get<WeChatReq>(callback);
            const auto& got = std::get<WeChatReq>(*back);
            ASSERT_EQ(got.index(), req.index());
            // A show-message request carries a whole media message, so its title, description,
            // thumbnail bytes and both extra strings are compared along with the open id.
            if (const auto* show = std::get_if<WeChatShowMessageReq>(&req)) {
                const auto& g = std::get<WeChatShowMessageReq>(got);
                EXPECT_EQ(g.openID, show->openID);
                EXPECT_EQ(std::tie(g.message.title, g.message.description, g.message.thumbData, g.message.messageExt,
                              g.message.extInfo),
                    std::tie(show->message.title, show->message.description, show->message.thumbData,
                        show->message.messageExt, show->message.extInfo));
            }
        }
    }
    // The same URL is refused under a different id: a callback belongs to the application whose id
    // is its scheme.
    EXPECT_FALSE(WeChatKit::parseCallbackUrl(WeChatKit::callbackUrl(id, callbacks.first()), QStringLiteral("wxother")));
}

TEST_F(KitsTest, QQSendAnswersWithTheKitsResultCodes)
{
    LocalQQKit kit;
    const QQApiTextObject text { QStringLiteral("分享文字") };
    const QQApiNewsObject news { QUrl(QStringLiteral("https://example.org/preview/doctor/15")), QStringLiteral("ziz"),
        QStringLiteral("说明"), QUrl(QStringLiteral("https://example.org/preview/doctor/15")) };
    // Registration is checked before installation: QQ is missing here as well, yet the missing app
    // id is what gets reported.
    EXPECT_EQ(kit.sendReq(text), QQApiSendResultCode::AppNotRegistered);

    kit.initWithAppId(QStringLiteral("100424468"));
    EXPECT_FALSE(kit.isQQInstalled());
    EXPECT_EQ(kit.sendReq(text), QQApiSendResultCode::QQNotInstalled);
    // QQ is still not installed, but the empty request gets the content error, so content is
    // examined ahead of installation. In the next check a news object with an empty URL counts as
    // invalid, not as null.
    EXPECT_EQ(kit.sendReq({}), QQApiSendResultCode::MessageContentNull);
    EXPECT_EQ(
        kit.sendReqToQZone({ QUrl(), QStringLiteral("ziz"), {}, {} }), QQApiSendResultCode::MessageContentInvalid);

    // The kit built earlier in the test picks this up at its next send. From here on a send
    // succeeds and its answer comes back through the channel, which is why one is installed now.
    setConfig(QStringLiteral("kits/qq_installed"), QStringLiteral("true"));
    auto channel = std::make_shared<CommandChannel>(tempPath() + QStringLiteral("/unused.sock"));
    Services::install<CommandChannel>(channel);
    QList<QUrl> opened;
    channel->setOpenUrlHandler([&](const QUrl& url) { opened << url; });
    EXPECT_EQ(kit.sendReq(text), QQApiSendResultCode::Sent);
    EXPECT_EQ(kit.sendReqToQZone(news), QQApiSendResultCode::Sent);
    // Two sends, two answers: waiting for the exact count shows that the message and the QZone
    // post are each answered.
    ASSERT_TRUE(harness::waitUntil([&] { return opened.size() == 2; }));
    EXPECT_EQ(opened.first().scheme(), QStringLiteral("tencent100424468"));
    // The error code is taken from the URL while it is handled, so it has to be read after this
    // call.
    EXPECT_TRUE(kit.handleOpenURL(opened.first()));
    EXPECT_EQ(kit.lastCallbackError(), 0);
    // Both foreign URLs are refused: the first has the right form but another app id, the second
    // belongs to WeChat.
    EXPECT_FALSE(kit.handleOpenURL(QUrl(QStringLiteral("tencent999://response_from_qq?error=0"))));
    EXPECT_FALSE(kit.handleOpenURL(QUrl(QStringLiteral("wx5e1f0a2b3c4d://resp/sendmessage?errCode=0"))));
}

TEST_F(KitsTest, VendorIdentifierIsMadeOnceAndKeptAcrossInstances)
{
    const QString path = tempPath() + QStringLiteral("/platform/device.ini");
    // Each LocalDevice here is a temporary that is gone by the end of its statement, so an
    // identifier that comes back the same must have been read from the file at this path.
    const QString first = LocalDevice(path).identifierForVendor();
    // fromString gives a null UUID for malformed text, so this checks the format too.
    EXPECT_FALSE(QUuid::fromString(first).isNull());
    EXPECT_EQ(first, first.toUpper());
    EXPECT_EQ(LocalDevice(path).identifierForVendor(), first);
    // Another file means another identifier, so the value is made afresh and not derived from the
    // machine.
    EXPECT_NE(LocalDevice(tempPath() + QStringLiteral("/other.ini")).identifierForVendor(), first);

    LocalDevice device(path);
    // The model depends on the simulator flag: the simulator name may not appear until the flag is
    // set.
    EXPECT_NE(device.model(), QString::fromLatin1(Device::kSimulatorModel));
    device.setSimulator(true);
    EXPECT_TRUE(device.isSimulator());
    EXPECT_EQ(device.model(), QStringLiteral("iPhone Simulator"));
}

TEST_F(KitsTest, FakesStandInForEveryKitAndRecord)
{
    const fakes::FakeKits kits = fakes::installFakeKits();
    // Addresses are compared, not contents: application code must reach the very objects whose
    // records a test reads.
    EXPECT_EQ(&Services::get<MessagingKit>(), kits.messaging.get());
    EXPECT_EQ(&Services::get<Device>(), kits.device.get());
    EXPECT_EQ(Services::get<PushKit>().registrationID(), std::nullopt);

    // Held completions let a test look at the time between a login and its answer; the login stays
    // pending until completeLogin delivers the outcome.
    kits.messaging->setHoldCompletions(true);
    auto out = std::make_shared<LoginOutcome>();
    Services::get<MessagingKit>().login(QStringLiteral("u"), QStringLiteral("p"), recordInto(out));
    EXPECT_EQ(kits.messaging->pendingLogins(), 1);
    kits.messaging->completeLogin(std::nullopt, MessagingError { kMessagingErrorOperationUnderWay, {} });
    // Confirms that the callback ran before the error it should have stored is dereferenced.
    ASSERT_TRUE(out->called);
    EXPECT_EQ(out->error->code, 1009);
    EXPECT_FALSE(kits.messaging->isLoggedIn());

    // A test drives the WeChat delegate with the same URLs the kit on this machine answers with.
    kits.wechat->registerApp(QStringLiteral("wx5e1f0a2b3c4d"));
    RecordingWeChatDelegate delegate;
    const QUrl cancelled = WeChatKit::callbackUrl(QStringLiteral("wx5e1f0a2b3c4d"),
        WeChatResp { WeChatSendMessageResp { WeChatErrCode::UserCancel, {}, {}, {} } });
    EXPECT_TRUE(Services::get<WeChatKit>().handleOpenURL(cancelled, &delegate));
    ASSERT_EQ(delegate.resps.size(), 1);
    // The number is written out instead of the enumerator, so a change to the value of UserCancel
    // would fail here.
    EXPECT_EQ(std::get<WeChatSendMessageResp>(delegate.resps.first()).errCode, -2);
}

} // namespace
