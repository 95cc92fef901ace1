/*
 * Supplies the shared ground for tests of the video invitation: request paths, builders for server
 * records and pushes, and a fixture that launches the whole app against fakes. A test fills
 * `states` and `tenantId`, then sends a push; the status handler reads both at answer time and so
 * scripts what the app sees. The helpers build on one another, from invite() through
 * openInvitation() to inMeeting(), and return null when a stage isn't reached. Time moves through
 * advance() and settle(), while waitUntil() lets network answers arrive.
 */
#pragma once

#include "App/AppDelegate.h"
#include "App/ConsultationHooks.h"
#include "Controllers/Base/BaseNaviViewController.h"
#include "Controllers/Consultation/AudioTool.h"
#include "Controllers/Consultation/QRVInstructionsVc.h"
#include "Controllers/Consultation/QRVZoomHelper.h"
#include "Controllers/Consultation/ZoomVc.h"
#include "Models/Base/SessionKeys.h"
#include "Network/BaseRequest.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/AppWindow.h"
#include "Platform/ui/Button.h"
#include "Session/AccountTool.h"
#include "support/Harness.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>

namespace consultationtest {

using platform::Services;
using standin::Answer;
using standin::RecordedRequest;

inline constexpr auto kStatus = "/quordoc/meeting/meeting-status";
inline constexpr auto kAgree = "/quordoc/meeting/agree";
inline constexpr auto kReject = "/quordoc/meeting/reject";
inline constexpr auto kEnd = "/quordoc/meeting/end";
inline constexpr auto kRequestEnd = "/api/request/end";
inline constexpr auto kAdviceList = "/quordoc/advice/list";
inline constexpr auto kVoiceEnd = "/api/request/end-voice";
// Used both in the meeting record and as the default id of a push, so the two refer to the same
// consultation.
inline constexpr auto kToken = "rq-7";
inline constexpr auto kSession = "tok-doctor";
// A presentation or dismissal with its last frame.
inline constexpr qint64 kTransitionMs = platform::ViewController::kModalDurationMs + 20;

// Only the state and the tenant vary. The patient is fixed, and the screen is expected to show sex
// 1 as 男.
inline QJsonObject meetingRecord(int state, int tenantId = 600101, const QString& tenant = "国大药房（欧阳晓明）")
{
    return QJsonObject { { "id", 12 }, { "request_token", kToken }, { "meeting_id", "860000001" }, { "state", state },
        { "tenant_id", tenantId },
        { "tenant", QJsonObject { { "name", tenant }, { "address", "望京西路50号" }, { "phone", "010-64700000" } } },
        { "patient", QJsonObject { { "name", "欧阳晓明" }, { "sex", 1 }, { "age", 31 } } } };
}

// The tests send 101 to bring up an invitation and 102 to withdraw it; other_id holds the request
// token.
inline QJsonObject push(int type, const QString& otherId = kToken)
{
    return { { "aps", QJsonObject { { "alert", "Zoom视频邀请" } } },
        { "extras", QJsonObject { { "type", type }, { "other_id", otherId } } } };
}

// A signed-in doctor's app, launched on the log-in root (nothing presented over it), with the real
// consultation hooks, the fake meeting kit and the fake sounds. The meeting-status answers come from
// `states`, one per request, the last one repeated.
class ConsultationTest : public harness::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The player is shared by the whole process, so ringing left by an earlier test is stopped
        // before the app starts.
        AudioTool::stop();
        AppConsultationHooks::install();
        accessToken t;
        t.access_token = kSession;
        t.expires_in = "7200";
        AccountTool::saveAccessToken(t);
        Services::defaults().setObject(QString::fromLatin1(SessionKeys::doctorId), "101");
        server().on("/api/link/data", Answer::envelope(QJsonValue::Undefined));
        server().on("/api/clientrequest/notice", Answer::envelope(QJsonValue::Undefined));
        // With { 0, 3, 8 } the answers are 0, 3, 8, 8 and so on: an entry is taken off while more
        // than one is left, and the last stays. Since `this` is captured, changes a test makes
        // after the set-up still take effect.
        server().on(kStatus, [this](const RecordedRequest&) {
            const QJsonValue next = states.size() > 1 ? states.takeFirst() : states.value(0);
            // A number becomes a meeting in that state. Anything else, such as Null or the default
            // value an empty list yields, becomes a 500 error.
            if (next.isDouble())
                return Answer::envelope(meetingRecord(next.toInt(), tenantId));
            return Answer::envelope(QJsonValue::Undefined, 500, "服务器错误");
        });
        server().on(kAgree, Answer::envelope(QJsonValue::Undefined));
        server().on(kReject, Answer::envelope(QJsonValue::Undefined));
        server().on(kEnd, Answer::envelope(QJsonValue::Undefined));
        server().on(kRequestEnd, Answer::envelope(QJsonValue::Undefined));
        server().on(kAdviceList, Answer::envelope(QJsonArray { "A", "B", "多喝温水" }));
        // The answers above are in place before the launch, which may already send requests. The
        // launch calls follow the order of the platform's life cycle, with the hold time passing
        // before the app becomes active.
        app().willFinishLaunchingWithOptions({});
        app().didFinishLaunchingWithOptions({});
        advance(AppDelegate::kLaunchHoldMs);
        app().applicationDidBecomeActive();
        // Starts the test body with no request from the launch still under way.
        ASSERT_TRUE(harness::waitUntil([&] { return BaseRequest::shared().runningCount() == 0; }));
    }

    void TearDown() override
    {
        AudioTool::stop();
        for (platform::AlertView* a : platform::AlertView::visibleAlerts())
            a->dismissWithClickedButtonIndex(0, false);
        AppTest::TearDown();
    }

    AppDelegate& app() { return AppDelegate::shared(); }
    platform::ViewController* root() { return app().window()->rootViewController(); }
    // Null when nothing is presented, or when what is presented isn't this kind of navigation
    // controller.
    BaseNaviViewController* presented()
    {
        return qobject_cast<BaseNaviViewController*>(root()->presentedViewController());
    }
    // Looks at the bottom of the presented stack; value(0) gives null for an empty stack instead
    // of reading past its end.
    ZoomVc* invitation()
    {
        BaseNaviViewController* navi = presented();
        return navi ? qobject_cast<ZoomVc*>(navi->viewControllers().value(0)) : nullptr;
    }
    // Counts from the start of the test, so later checks compare with a number noted earlier or
    // with a known total.
    int statusRequests() { return int(server().requestsTo(kStatus).size()); }
    // n is a total, not an increase. The running count is checked too, because a request is
    // recorded on arrival, before its answer has been handled.
    bool waitForStatusRequests(int n)
    {
        return harness::waitUntil([&] { return statusRequests() >= n && BaseRequest::shared().runningCount() == 0; });
    }
    fakes::SystemSoundsFake& sounds() { return *kits().sounds; }
    fakes::MeetingKitFake& meeting() { return *kits().meeting; }
    platform::StatusHud::Form hud() { return Services::statusHud().form(); }

    // A 101 push while active: the delegate's own check, then the screen's first status request.
    ZoomVc* invite()
    {
        app().didReceiveRemoteNotification(push(101), [] {});
        // Returns as soon as the screen exists; its own first status answer may still be
        // outstanding.
        if (!harness::waitUntil([&] { return invitation() != nullptr; }))
            return nullptr;
        return invitation();
    }
    // Presented, its first answer handled and the presentation (and so the ringing) done.
    ZoomVc* openInvitation()
    {
        ZoomVc* screen = invite();
        // Two requests: the delegate's check after the push and the screen's first one.
        if (!screen || !waitForStatusRequests(2))
            return nullptr;
        settle(kTransitionMs);
        // Looked up again, so an invitation that closed during the transition gives null rather
        // than an old pointer.
        return invitation();
    }
    // Accepted, ready, joined and in the meeting with the overlay.
    ZoomVc* inMeeting()
    {
        // Two pending answers bring the invitation up, and the 6 meets the poll after accepting.
        states = { 0, 0, 6 };
        ZoomVc* screen = openInvitation();
        if (!screen)
            return nullptr;
        // Set before accepting, so the join isn't held up by a service that isn't ready.
        meeting().serviceReady = true;
        harness::tap(screen->confirmBtn());
        if (!harness::waitUntil([&] { return !server().requestsTo(kAgree).isEmpty(); }))
            return nullptr;
        // The next poll is due only after this delay, and its answer of 6 is what leads to the
        // join.
        advance(ZoomVc::kPollDelayMs);
        if (!harness::waitUntil([&] { return !meeting().joins.isEmpty(); }))
            return nullptr;
        // The join is answered first; only then does the kit report being in the meeting.
        meeting().answerJoin(platform::MeetingJoinResult::Success, app().window());
        meeting().reportState(platform::MeetingStatus::InMeeting);
        return screen;
    }
    // Gives an empty string when the meeting view holds no label under the clock's tag.
    QString clockText()
    {
        auto* clock
            = qobject_cast<QLabel*>(QRVZoomHelper::viewWithTag(meeting().meetingView(), QRVZoomHelper::kClockTag));
        return clock ? clock->text() : QString();
    }

    // A single 0 keeps the invitation pending for as long as a test runs.
    QList<QJsonValue> states { 0 };
    int tenantId = 600101;
};

} // namespace consultationtest
