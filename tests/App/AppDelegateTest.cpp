#include "App/AppDelegate.h"
#include "Controllers/Base/BaseNaviViewController.h"
#include "Controllers/Base/ConsultationHooks.h"
#include "Controllers/Clinic/LeftViewController.h"
#include "Controllers/Clinic/ManagerLeftVC.h"
#include "Controllers/Login/KDWLoginVC.h"
#include "Controllers/Login/KDWMangerLoginVC.h"
#include "Network/BaseRequest.h"
#include "Network/QRVUpLoadImageTool.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/AppWindow.h"
#include "Platform/ui/DrawerController.h"
#include "Platform/ui/ImagePickerController.h"
#include "Platform/ui/ProgressHud.h"
#include "Session/AccountTool.h"
#include "support/Harness.h"
#include "support/fakes/ConsultationHooksFake.h"
#include "support/fakes/ImageSourceFake.h"
#include "support/fakes/LocalNotificationsFake.h"

#include <QLabel>

using platform::Services;
using standin::Answer;

namespace {

class AppDelegateTest : public harness::AppTest {
protected:
    // The kit settings, the hooks and the link answer are all in place before a test can call
    // launch(), which hands the settings to the kits and requests the link data.
    void SetUp() override
    {
        AppTest::SetUp();
        setSetting("kits/qq_app_id", "1105123456");
        setSetting("kits/wechat_app_id", "wxd930ea5d5a258f4f");
        setSetting("kits/messaging_app_key", "standin#quordoctor");
        hooks = std::make_shared<ConsultationHooksFake>();
        ConsultationHooks::install(hooks);
        // The banners of pushes in the background stay inside the test.
        platform::Services::install<platform::LocalNotifications>(std::make_shared<fakes::LocalNotificationsFake>());
        server().on("/api/link/data", Answer::envelope(QJsonValue::Undefined));
    }

    platform::UserDefaults& defaults() { return Services::defaults(); }
    AppDelegate& app() { return AppDelegate::shared(); }

    // Runs both launch steps in the order the delegate expects them, will before did. The window
    // exists afterwards but stays hidden until AppDelegate::kLaunchHoldMs has passed, so tests
    // that need it on screen advance by that much.
    void launch()
    {
        app().willFinishLaunchingWithOptions({});
        app().didFinishLaunchingWithOptions({});
    }

    // The lifetime is a string of seconds. "7200" gives a token that lasts two hours of test time,
    // and "0" gives one that has already run out when it is saved.
    void storeToken(bool valid)
    {
        accessToken t;
        t.access_token = "tok";
        t.expires_in = valid ? "7200" : "0";
        AccountTool::saveAccessToken(t);
    }

    // Builds a payload with the alert text under "aps" and the routing data beside it under
    // "extras". The type is a QJsonValue so that a test can send it as the number 101 or as the
    // string "101". An empty otherId leaves the "other_id" key out altogether instead of sending
    // it empty.
    static QJsonObject push(const QJsonValue& type, const QString& alert = "新消息", const QString& otherId = {})
    {
        QJsonObject extras { { "type", type } };
        if (!otherId.isEmpty())
            extras.insert("other_id", otherId);
        return { { "aps", QJsonObject { { "alert", alert } } }, { "extras", extras } };
    }

    // Names the root by the classes it finds: a navigation controller is judged by its top screen,
    // a drawer by the first controller in its left side. Judging by the top matters for the
    // manager log-in, which has the doctor log-in beneath it. A null root or an empty left stack
    // falls through to "other", because value(0) and qobject_cast both give null there.
    QString rootKind() const
    {
        platform::ViewController* root = AppDelegate::shared().window()->rootViewController();
        if (auto* navi = qobject_cast<BaseNaviViewController*>(root)) {
            if (qobject_cast<KDWMangerLoginVC*>(navi->topViewController()))
                return "manager-login";
            if (qobject_cast<KDWLoginVC*>(navi->topViewController()))
                return "login";
        }
        if (auto* drawer = qobject_cast<platform::DrawerController*>(root)) {
            auto* left = qobject_cast<platform::NavigationController*>(drawer->leftDrawerViewController());
            if (left && qobject_cast<LeftViewController*>(left->viewControllers().value(0)))
                return "doctor-main";
            if (left && qobject_cast<ManagerLeftVC*>(left->viewControllers().value(0)))
                return "manager-main";
        }
        return "other";
    }

    // Shared with ConsultationHooks, so that what the application reports through the hooks can be
    // read here.
    std::shared_ptr<ConsultationHooksFake> hooks;
};

TEST_F(AppDelegateTest, RootChoiceFollowsTheStoredSession)
{
    struct Case {
        const char* personType; // nullptr: absent
        const char* name; // nullptr: absent
        bool validToken;
        const char* root;
        int logoffs;
    };
    // An absent name and an empty one differ: a doctor with a valid token and no name reaches the
    // main screen, while an empty name leads to log-in. The messaging log-off is expected in one
    // row alone, the doctor with a non-empty name and an expired token; a manager in the same
    // state goes to log-in without it.
    const Case cases[] = {
        { nullptr, nullptr, true, "login", 0 },
        { "doctor", "13800000001", true, "doctor-main", 0 },
        { "doctor", "13800000001", false, "login", 1 },
        { "doctor", nullptr, true, "doctor-main", 0 },
        { "doctor", "", true, "login", 0 },
        { "doctor", "", false, "login", 0 },
        { "manager", "13800000002", true, "manager-main", 0 },
        { "manager", nullptr, true, "manager-main", 0 },
        { "manager", "13800000002", false, "login", 0 },
        { "nurse", "13800000001", true, "login", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 / %2 / %3")
                         .arg(c.personType ? c.personType : "-", c.name ? c.name : "-")
                         .arg(c.validToken)
                         .toStdString());
        // Every row needs a fresh delegate, an empty log-off record and no stored session. Rows
        // with a null personType or name skip setObject below, so a value left by the row before
        // would otherwise stand in for "absent".
        AppDelegate::reset();
        kits().messaging->logoffCalls.clear();
        for (const char* k : { "personType", "name", "userToken", "userTokenTime" })
            defaults().removeObjectForKey(k);
        if (c.personType)
            defaults().setObject("personType", c.personType);
        if (c.name)
            defaults().setObject("name", c.name);
        storeToken(c.validToken);
        launch();
        EXPECT_EQ(rootKind(), c.root);
        // Queued work gets its turn before the log-offs are counted, so that a deferred call is
        // counted in its own row.
        harness::processEvents();
        EXPECT_EQ(kits().messaging->logoffCalls.size(), c.logoffs);
    }
}

TEST_F(AppDelegateTest, LaunchStartsTheKitsAndShowsTheWindowAfterTheHold)
{
    launch();
    EXPECT_EQ(kits().messaging->appKey, "standin#quordoctor");
    EXPECT_EQ(kits().messaging->apnsCertName, "apns");
    EXPECT_EQ(kits().qq->initCalls, QStringList({ "1105123456" }));
    EXPECT_EQ(kits().wechat->registeredAppIds, QStringList({ "wxd930ea5d5a258f4f" }));
    EXPECT_TRUE(kits().push->registeredTypes.contains(7));
    EXPECT_EQ(kits().push->setupOptions.size(), 1);
    EXPECT_TRUE(harness::waitUntil([&] { return !server().requestsTo("/api/link/data").isEmpty(); }));

    EXPECT_FALSE(app().window()->isVisible());
    // Checks the hold to the millisecond: still hidden at one short of kLaunchHoldMs, visible once
    // the last one has passed.
    advance(AppDelegate::kLaunchHoldMs - 1);
    EXPECT_FALSE(app().window()->isVisible());
    advance(1);
    EXPECT_TRUE(app().window()->isVisible());

    // The application notifications reach the messaging kit.
    Services::notifications().post(platform::kApplicationDidEnterBackgroundNotification);
    EXPECT_TRUE(kits().messaging->events.contains(platform::ApplicationEvent::DidEnterBackground));
}

TEST_F(AppDelegateTest, ManagerLogInRootHasTheDoctorLogInUnderIt)
{
    launch();
    app().setMangerLoginRootView();
    EXPECT_EQ(rootKind(), "manager-login");
    auto* navi = qobject_cast<BaseNaviViewController*>(app().window()->rootViewController());
    // Stops the test if the stack has another size, since at(0) below needs an entry. Index 0 is
    // the bottom of the stack and index 1 the manager log-in that rootKind() has just reported.
    ASSERT_EQ(navi->viewControllers().size(), 2);
    EXPECT_TRUE(qobject_cast<KDWLoginVC*>(navi->viewControllers().at(0)));
}

TEST_F(AppDelegateTest, ForegroundWithAnExpiredTokenGoesBackToLogIn)
{
    defaults().setObject("personType", "doctor");
    defaults().setObject("name", "13800000001");
    storeToken(true);
    launch();
    EXPECT_EQ(rootKind(), "doctor-main");
    // With the token still valid, coming to the foreground must leave the root alone.
    app().applicationWillEnterForeground();
    EXPECT_EQ(rootKind(), "doctor-main");

    // The 7200 seconds that storeToken(true) granted, in milliseconds: 7,200,000. The token has
    // then used up its whole lifetime.
    advance(7200 * 1000);
    app().applicationWillEnterForeground();
    EXPECT_FALSE(defaults().contains("userToken"));
    EXPECT_EQ(rootKind(), "login");

    // The following activation asks for no pending invitation.
    app().applicationDidBecomeActive();
    // A request that must not happen can only be ruled out once the server has gone quiet; checked
    // at once, the list could be empty merely because the request was still on its way.
    EXPECT_TRUE(waitForServerIdle());
    EXPECT_TRUE(server().requestsTo("/api/clientrequest/notice").isEmpty());
}

TEST_F(AppDelegateTest, ActivationLooksForAPendingInvitationWithAValidToken)
{
    defaults().setObject("personType", "doctor");
    storeToken(true);
    // The two answers form a chain: the notice supplies the token "rt-9", the meeting status is
    // then asked with that token, and state 0 lets the invitation through to the hooks.
    server().on(
        "/api/clientrequest/notice", Answer::envelope(QJsonObject { { "state", 0 }, { "request_token", "rt-9" } }));
    server().on("/quordoc/meeting/meeting-status", Answer::envelope(QJsonObject { { "state", 0 } }));
    launch();
    advance(AppDelegate::kLaunchHoldMs);
    app().applicationDidBecomeActive();
    ASSERT_TRUE(harness::waitUntil([&] { return !hooks->invitations.isEmpty(); }));
    EXPECT_EQ(server().requestsTo("/api/clientrequest/notice").at(0).method, "GET");
    EXPECT_EQ(server().requestsTo("/quordoc/meeting/meeting-status").at(0).field("request_token"), "rt-9");
    EXPECT_EQ(hooks->invitations, QStringList({ "rt-9" }));
    // The ringing is counted only after another second of test time, not at the moment the
    // invitation appears.
    advance(1000);
    EXPECT_EQ(hooks->rings, 1);
    EXPECT_TRUE(app().window()->rootViewController()->presentedViewController());
}

TEST_F(AppDelegateTest, InvitationPushWhileActiveAndInTheBackground)
{
    storeToken(true);
    defaults().setObject("personType", "doctor");
    launch();
    advance(AppDelegate::kLaunchHoldMs);
    int completions = 0;

    // Pending: the invitation is presented with ringing. Not pending or no data: nothing.
    struct Case {
        QJsonValue data;
        bool shown;
    };
    // The row that shows an invitation has to stay last. The hooks' list is not cleared between
    // rows, so after a shown invitation a later row expecting none would fail.
    const Case cases[] = { { QJsonObject { { "state", 6 } }, false }, { QJsonValue::Null, false },
        { QJsonObject { { "state", 0 } }, true } };
    app().applicationDidBecomeActive();
    for (const Case& c : cases) {
        server().on("/quordoc/meeting/meeting-status", Answer::envelope(c.data));
        // Counted anew for each row, so the wait below can tell this push's request from earlier
        // ones. It also waits until no request is running, so that the answer has been dealt with
        // before the invitations are checked.
        const int before = server().requestsTo("/quordoc/meeting/meeting-status").size();
        app().didReceiveRemoteNotification(push(101, "Zoom视频邀请", "tok-101"), [&] { ++completions; });
        EXPECT_EQ(app().pushIndex, AppDelegate::kInvitationHandledWhileActive);
        ASSERT_TRUE(harness::waitUntil([&] {
            return server().requestsTo("/quordoc/meeting/meeting-status").size() == before + 1
                && BaseRequest::shared().runningCount() == 0;
        }));
        EXPECT_EQ(!hooks->invitations.isEmpty(), c.shown);
    }
    // Each push must call its completion handler, including the two that show nothing, and none of
    // them may be passed on to the push kit.
    EXPECT_EQ(completions, 3);
    EXPECT_EQ(kits().push->handled.size(), 0);

    // In the background: nothing is asked until the next activation.
    app().window()->rootViewController()->dismissViewController(false);
    app().applicationWillResignActive();
    app().applicationDidEnterBackground();
    const int asked = server().requestsTo("/quordoc/meeting/meeting-status").size();
    // The type is a string this time, yet pushIndex must come out as the number 101. It keeps that
    // value until the next activation picks the push up.
    app().didReceiveRemoteNotification(push("101", "Zoom视频邀请", "tok-bg"), [&] { ++completions; });
    EXPECT_TRUE(waitForServerIdle());
    EXPECT_EQ(server().requestsTo("/quordoc/meeting/meeting-status").size(), asked);
    EXPECT_EQ(app().pushIndex, 101);
    const int notices = server().requestsTo("/api/clientrequest/notice").size();
    app().applicationDidBecomeActive();
    EXPECT_EQ(app().pushIndex, AppDelegate::kInvitationHandledOnActivation);
    ASSERT_TRUE(harness::waitUntil([&] {
        return server().requestsTo("/quordoc/meeting/meeting-status").size() == asked + 1
            && BaseRequest::shared().runningCount() == 0;
    }));
    // The last request is the one that counts, since the earlier ones carried "tok-101". An
    // activation that already has a pushed invitation must not ask for pending notices as well,
    // which the unchanged notice count below confirms.
    EXPECT_EQ(server().requestsTo("/quordoc/meeting/meeting-status").last().field("request_token"), "tok-bg");
    EXPECT_TRUE(waitForServerIdle());
    EXPECT_EQ(server().requestsTo("/api/clientrequest/notice").size(), notices);
}

TEST_F(AppDelegateTest, AnInvitationShowsSilentlyOverAPhotoPickerAndNotOverAnotherScreen)
{
    storeToken(true);
    defaults().setObject("personType", "doctor");
    platform::Services::install<platform::ImageSource>(std::make_shared<fakes::ImageSourceFake>());
    server().on("/quordoc/meeting/meeting-status", Answer::envelope(QJsonObject { { "state", 0 } }));
    launch();
    advance(AppDelegate::kLaunchHoldMs);
    app().applicationDidBecomeActive();

    struct Case {
        const char* cover;
        bool shown;
    };
    const Case cases[] = { { "photo picker", true }, { "other screen", false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cover);
        // Cleared for each row so that the expected sizes, 1 and 0, count that row alone.
        hooks->invitations.clear();
        hooks->rings = 0;
        platform::ViewController* root = app().window()->rootViewController();
        // The cast gives both branches of the conditional the same pointer type, which two
        // different classes would not have by themselves.
        platform::ViewController* cover = QByteArray(c.cover) == "photo picker"
            ? static_cast<platform::ViewController*>(new platform::ImagePickerController)
            : new platform::ViewController;
        root->presentViewController(cover, false);
        ASSERT_EQ(root->presentedViewController(), cover);

        const int asked = server().requestsTo("/quordoc/meeting/meeting-status").size();
        app().didReceiveRemoteNotification(push(101, "Zoom视频邀请", "tok-cover"), {});
        ASSERT_TRUE(harness::waitUntil([&] {
            return server().requestsTo("/quordoc/meeting/meeting-status").size() == asked + 1
                && BaseRequest::shared().runningCount() == 0;
        }));
        // Leaves a full second for a late ring or presentation, so that the zero and null
        // expectations below mean something.
        settle(1000);
        // The invitation is looked for on the cover, not on the root: over the photo picker it is
        // presented on top of the picker, and the root must still be presenting that same cover.
        auto* invitation = qobject_cast<BaseNaviViewController*>(cover->presentedViewController());
        EXPECT_EQ(invitation != nullptr, c.shown);
        if (invitation) {
            EXPECT_EQ(invitation->topViewController()->title(), "ZoomVc");
        }
        EXPECT_EQ(hooks->invitations.size(), c.shown ? 1 : 0);
        EXPECT_EQ(hooks->rings, 0) << "no ringing over a covering screen";
        EXPECT_EQ(root->presentedViewController(), cover) << "the cover stays where it was";
        root->dismissViewController(false);
        settle(1000);
    }
}

TEST_F(AppDelegateTest, OtherPushesAreRoutedByType)
{
    launch();
    advance(AppDelegate::kLaunchHoldMs);
    app().applicationDidBecomeActive();
    int withdrawn = 0;
    QObject owner;
    // Counts over the whole table, not per row: the seven payloads together must post this
    // notification exactly once.
    Services::notifications().addObserver(k_Notyfication_disMissZoomVc, &owner, [&](const auto&) { ++withdrawn; });

    struct Case {
        QJsonObject payload;
        bool active;
        int pushKit;
        int orders;
        bool alert;
    };
    // A payload without a type is treated like type 105. The alert needs an active application, as
    // the two "系统消息" rows show, and type 105 with the Zoom invitation text reaches the push kit
    // but neither the order hook nor an alert.
    const Case cases[] = {
        { push(102), true, 0, 0, false },
        { push(103, "新订单"), true, 1, 1, false },
        { push(104, "订单已取消"), true, 1, 1, false },
        { push(105, "系统消息"), true, 1, 1, true },
        { QJsonObject { { "aps", QJsonObject { { "alert", "无类型" } } } }, true, 1, 1, true },
        { push(105, "Zoom视频邀请"), true, 1, 0, false },
        { push(105, "系统消息"), false, 1, 1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QJsonDocument(c.payload).toJson(QJsonDocument::Compact).toStdString()
            + (c.active ? " active" : " inactive"));
        // An alert left open by the row before would make the next row's check for no alert fail.
        for (platform::AlertView* a : platform::AlertView::visibleAlerts())
            a->dismissWithClickedButtonIndex(0, false);
        harness::processEvents();
        kits().push->handled.clear();
        hooks->orders.clear();
        if (c.active)
            app().applicationDidBecomeActive();
        else
            app().applicationWillResignActive();
        int completions = 0;
        app().didReceiveRemoteNotification(c.payload, [&] { ++completions; });
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(kits().push->handled.size(), c.pushKit);
        EXPECT_EQ(hooks->orders.size(), c.orders);
        const auto alerts = platform::AlertView::visibleAlerts();
        EXPECT_EQ(!alerts.isEmpty(), c.alert);
        if (c.alert) {
            EXPECT_EQ(alerts.last()->title(), "推送消息");
            EXPECT_EQ(alerts.last()->message(), c.payload["aps"].toObject()["alert"].toString());
        }
    }
    EXPECT_EQ(withdrawn, 1);
}

TEST_F(AppDelegateTest, CallbackUrlsReachTheirKitsAndShareResultsShowAToast)
{
    launch();
    advance(AppDelegate::kLaunchHoldMs);
    // The kit's own answer has to come back through handleOpenURL: with the fake set to false, the
    // delegate returns false although the address did reach the kit.
    kits().qq->openUrlAnswer = false;
    EXPECT_FALSE(app().handleOpenURL(QUrl("tencent1105123456://response_from_qq?error=0")));
    EXPECT_EQ(kits().qq->openedUrls.size(), 1);

    struct Case {
        int code;
        const char* toast;
    };
    const Case cases[]
        = { { 0, "分享成功" }, { -2, "已取消分享" }, { -3, "分享失败" }, { -4, "授权失败" }, { -5, "微信不支持" } };
    for (const Case& c : cases) {
        platform::WeChatSendMessageResp resp;
        resp.errCode = c.code;
        // Packs the response into a callback address, so the result passes through handleOpenURL
        // as a real return from WeChat would. Code -2, for instance, must end in the toast
        // "已取消分享".
        const QUrl url = platform::WeChatKit::callbackUrl("wxd930ea5d5a258f4f", platform::WeChatResp(resp));
        EXPECT_TRUE(app().handleOpenURL(url));
        auto* hud = platform::ProgressHud::HUDForView(app().window());
        ASSERT_TRUE(hud);
        EXPECT_TRUE(harness::findByText(hud, c.toast)) << c.toast;
    }
    // Counted before the authorisation answer is sent, so the five are exactly the share results
    // above.
    EXPECT_EQ(kits().wechat->openedUrls.size(), 5);
    EXPECT_TRUE(app().handleOpenURL(QUrl("https://example.com/other")));

    // The authorisation answer never shows its code.
    platform::WeChatAuthResp auth;
    auth.code = "secret-auth-code";
    app().handleOpenURL(platform::WeChatKit::callbackUrl("wxd930ea5d5a258f4f", platform::WeChatResp(auth)));
    const auto alerts = platform::AlertView::visibleAlerts();
    ASSERT_FALSE(alerts.isEmpty());
    EXPECT_EQ(alerts.last()->title(), "Auth结果");
    EXPECT_FALSE(alerts.last()->message().contains("secret-auth-code"));
}

TEST_F(AppDelegateTest, ImageUploadShowsItsProgressAndAcceptsOnlyAnAddress)
{
    QWidget view;
    view.resize(375, 667);
    // The fraction is shown as a percentage with two decimals: 0.425 becomes 42.50%.
    EXPECT_EQ(QRVUpLoadImageTool::progressText(0.425), "上传进度 : 42.50%");

    struct Case {
        QByteArray body;
        const char* outcome;
    };
    // The status may be a number or a string. Success also needs a non-empty address: status 200
    // with null data or an empty "image_href" is a failure without a message. A refusal passes on
    // the server's own text, and a body that is not JSON arrives as an error.
    const Case cases[] = {
        { R"({"status":200,"data":{"image_href":"https://img/1.jpg"}})", "success:https://img/1.jpg" },
        { R"({"status":"200","data":{"image_href":"https://img/2.jpg"}})", "success:https://img/2.jpg" },
        { R"({"status":200,"data":null})", "failure:" },
        { R"({"status":200,"data":{"image_href":""}})", "failure:" },
        { R"({"status":400,"msg":"图片过大"})", "failure:图片过大" },
        { "not json", "failure:error" },
    };
    Services::defaults().setObject("userToken", "tok");
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (const Case& c : cases) {
        server().on("/api/image/upload", Answer::raw(c.body, "application/json"));
        QString outcome;
        QRVUpLoadImageTool::shared().postImageWithImage(
            image, &view, [&](const QString& href) { outcome = "success:" + href; },
            [&](const auto& error, const std::optional<QString>& msg) {
                // An error takes precedence over a message, and with neither the outcome is just
                // "failure:". Both callbacks therefore leave a non-empty string, which the wait
                // below relies on.
                outcome = "failure:" + (error ? QString("error") : msg.value_or(QString()));
            });
        ASSERT_TRUE(harness::waitUntil([&] { return !outcome.isEmpty(); }));
        EXPECT_EQ(outcome, c.outcome);
        advance(1000);
        harness::processEvents();
        const auto rings = view.findChildren<platform::ProgressHud*>();
        // Without this, the loop below would pass trivially if no progress ring had ever been
        // created. The rings may remain as children of the view, but must be hidden by now.
        EXPECT_FALSE(rings.isEmpty()) << c.body.constData();
        for (const platform::ProgressHud* hud : rings)
            EXPECT_FALSE(hud->isVisible()) << c.body.constData();
    }
    // Looks at the first upload: the token travels as a form field inside the body, next to a JPEG
    // part, and the request has no "ver" field.
    const auto r = server().requestsTo("/api/image/upload").at(0);
    EXPECT_TRUE(r.body.contains("name=\"access_token\""));
    EXPECT_TRUE(r.body.contains("filename=\"image\""));
    EXPECT_TRUE(r.body.contains("image/jpeg"));
    EXPECT_FALSE(r.has("ver"));
}

} // namespace
