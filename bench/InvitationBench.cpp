// From a video consultation invitation's push to the invitation screen on the window, with the
// meeting status answered at once by a loopback server: the delegate's status check, the screen's
// presentation and its own first status request (budget 100 ms).
#include "App/AppDelegate.h"
#include "App/ConsultationHooks.h"
#include "Controllers/Base/BaseNaviViewController.h"
#include "Controllers/Consultation/AudioTool.h"
#include "Controllers/Consultation/ZoomVc.h"
#include "Models/Account/accessToken.h"
#include "Network/BaseRequest.h"
#include "Platform/Config.h"
#include "Platform/Keychain.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/AppWindow.h"
#include "Session/AccountTool.h"
#include "standin/StandInServer.h"
#include "support/FakeReachability.h"
#include "support/fakes/FakeKits.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The answer the loopback server gives to each status check. Its request_token is the same
// rq-bench that the push below carries as other_id, so both speak of one request.
QJsonObject pendingRequest()
{
    return QJsonObject { { "request_token", "rq-bench" }, { "meeting_id", "860000001" }, { "state", 0 },
        { "tenant_id", 600101 }, { "tenant", QJsonObject { { "name", "国大药房（欧阳晓明）" } } },
        { "patient", QJsonObject { { "name", "欧阳晓明" }, { "sex", 1 }, { "age", 31 } } } };
}

// The app is launched once, outside the timing loop, and each iteration sends one push into that
// same running app, so the launch never counts towards the result.
void BM_InvitationPushToScreen(benchmark::State& state)
{
    using namespace platform;
    QTemporaryDir dir;
    Services::reset();
    standin::StandInServer server;
    server.start();
    server.on("/quordoc/meeting/meeting-status", standin::Answer::envelope(pendingRequest()));
    server.on("/api/clientrequest/notice", standin::Answer::envelope(QJsonValue::Undefined));
    server.on("/api/link/data", standin::Answer::envelope(QJsonValue::Undefined));
    Config config;
    // Both hosts lead to the loopback server. Its address is read after start(), and the
    // configuration is installed before the launch below sends anything.
    config.setValue("hosts/api", server.baseUrl());
    config.setValue("hosts/second", server.baseUrl());
    Services::install<Config>(std::make_shared<Config>(config));
    Services::install<UserDefaults>(std::make_shared<UserDefaults>(dir.path() + "/defaults.ini"));
    Services::install<Keychain>(std::make_shared<MemoryKeychain>());
    Services::install<NotificationCenter>(std::make_shared<NotificationCenter>());
    Services::install<Reachability>(
        std::static_pointer_cast<Reachability>(std::make_shared<harness::FakeReachability>()));
    const fakes::FakeKits kits = fakes::installFakeKits();
    accessToken token;
    token.access_token = "tok-bench";
    token.expires_in = "7200";
    // Saved once the stores above are installed and before the launch, so the app comes up with a
    // token already there.
    AccountTool::saveAccessToken(token);
    AppConsultationHooks::install();

    AppDelegate& app = AppDelegate::shared();
    app.willFinishLaunchingWithOptions({});
    app.didFinishLaunchingWithOptions({});
    app.applicationDidBecomeActive();
    // The launch holds its screen over the window for two seconds.
    QElapsedTimer launch;
    launch.start();
    // Both conditions must clear: the hold plus half a second must have passed, and no launch
    // request may still be running, or its work would fall into the first timed push.
    while (launch.elapsed() < AppDelegate::kLaunchHoldMs + 500 || BaseRequest::shared().runningCount() > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ViewController* root = app.window() ? app.window()->rootViewController() : nullptr;
    if (!root) {
        state.SkipWithError("the app never showed its root");
        return;
    }
    const QJsonObject push { { "aps", QJsonObject { { "alert", "Zoom视频邀请" } } },
        { "extras", QJsonObject { { "type", 101 }, { "other_id", "rq-bench" } } } };
    // True once root presents a navigation controller whose first screen is a ZoomVc with
    // zoomMod() set, so presentation alone does not stop the clock. With nothing presented, the
    // null passes through the casts and the result is false.
    const auto shown = [&] {
        auto* navi = qobject_cast<BaseNaviViewController*>(root->presentedViewController());
        auto* screen = navi ? qobject_cast<ZoomVc*>(navi->viewControllers().value(0)) : nullptr;
        return screen && screen->zoomMod();
    };
    QElapsedTimer clock;
    qint64 worstNs = 0;
    for (auto _ : state) {
        clock.start();
        app.didReceiveRemoteNotification(push, [] {});
        while (!shown() && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Keeps the slowest push beside the benchmark's own average; 87,000,000 ns would be
        // reported as worst_ms 87.
        worstNs = std::max(worstNs, clock.nsecsElapsed());
        if (!shown()) {
            state.SkipWithError("the invitation never showed");
            break;
        }
        // The clean-up is untimed but necessary: with the old screen still presented, shown()
        // would hold at once and the next push would measure almost nothing.
        state.PauseTiming();
        AudioTool::stop();
        root->dismissViewController(false);
        while (BaseRequest::shared().runningCount() > 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // processEvents() called outside a running exec() leaves deleteLater() objects waiting, so
        // they are freed explicitly here instead of piling up over the iterations.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["worst_ms"] = double(worstNs) / 1e6;
    AudioTool::stop();
    AppDelegate::reset();
    ConsultationHooks::install(nullptr);
    BaseRequest::shared().reset();
    Services::reset();
}
// Wall time is used because waiting for the server's answers costs little CPU. The fixed count
// makes worst_ms the worst of 20 pushes.
BENCHMARK(BM_InvitationPushToScreen)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

} // namespace
