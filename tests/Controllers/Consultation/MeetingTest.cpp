/*
 * Plays a video consultation through from the accepted invitation to its end, with the meeting
 * kit, the clock and the server's answers in the test's hands. A test scripts the status answers,
 * taps confirm, moves time with advance and reports the kit's states itself. The join needs both a
 * status of 6 and a ready meeting service. Once in the meeting, the seconds counted decide the
 * outcome: 29 end and close the consultation, 30 lead on to the advice.
 */
#include "ConsultationFixture.h"

#include "Controllers/Consultation/QRVZoomHelper.h"
#include "Platform/ui/Button.h"

#include <QLabel>
#include <QPointer>

namespace consultationtest {
namespace {

TEST(MeetingClock, HoursMinutesSecondsOfAtLeastTwoDigits)
{
    // The pairs sit on both sides of each carry: 3599 is 59 * 60 + 59 and 3600 turns the hour. The
    // last one shows that hours grow to three digits instead of wrapping at 100.
    const struct {
        qint64 seconds;
        const char* text;
    } cases[] = { { 0, "00:00:00" }, { 59, "00:00:59" }, { 60, "00:01:00" }, { 3599, "00:59:59" }, { 3600, "01:00:00" },
        { 99 * 3600 + 59 * 60 + 59, "99:59:59" }, { 100 * 3600, "100:00:00" } };
    for (const auto& c : cases)
        EXPECT_EQ(QRVZoomHelper::clockText(c.seconds), c.text) << c.seconds;
}

TEST_F(ConsultationTest, StateSixJoinsOnceTheServiceIsReadyAndBuildsTheOverlay)
{
    // The 6 comes with the third status request, which is why the test waits for three requests
    // before it looks at the join.
    states = { 0, 0, 6 };
    ZoomVc* screen = openInvitation();
    ASSERT_TRUE(screen);
    harness::tap(screen->confirmBtn());
    ASSERT_TRUE(harness::waitUntil([&] { return hud() == platform::StatusHud::Form::Loading; }));
    EXPECT_FALSE(AudioTool::sharedInstance().isRinging());
    advance(ZoomVc::kPollDelayMs);
    ASSERT_TRUE(waitForStatusRequests(3));
    // Ready: the HUD goes and the join waits for the kit's service, without asking it again and again.
    EXPECT_EQ(hud(), platform::StatusHud::Form::Hidden);
    EXPECT_TRUE(meeting().joins.isEmpty());
    // Five seconds stay well inside kServiceWaitMs, after which the consultation would be ended
    // instead of joined.
    advance(5000);
    meeting().becomeReady();
    ASSERT_EQ(meeting().joins.size(), 1);
    EXPECT_EQ(meeting().joins[0].first, "860000001");
    EXPECT_EQ(meeting().joins[0].second, "国大药房（欧阳晓明）");
    // The kit's own bars are hidden while the overlay brings a clock and an end button; sound and
    // picture are on from the start.
    EXPECT_TRUE(meeting().currentSettings.topBarHidden);
    EXPECT_TRUE(meeting().currentSettings.bottomBarHidden);
    EXPECT_FALSE(meeting().currentSettings.audioMutedOnJoin);
    EXPECT_FALSE(meeting().currentSettings.videoMutedOnJoin);
    EXPECT_FALSE(meeting().currentSettings.drivingMode);

    meeting().answerJoin(platform::MeetingJoinResult::Success, app().window());
    QWidget* view = meeting().meetingView();
    ASSERT_TRUE(view);
    EXPECT_EQ(clockText(), "00:00:00");
    EXPECT_TRUE(harness::findByText(view, "结束"));
    EXPECT_TRUE(harness::findByText(view, "欧阳晓明"));
    EXPECT_EQ(QRVZoomHelper::requestToken(), kToken);

    // In the meeting: the audio comes back after three seconds; the clock runs.
    meeting().reportState(platform::MeetingStatus::InMeeting);
    advance(2999);
    EXPECT_TRUE(meeting().audioPauses.isEmpty());
    advance(1);
    EXPECT_EQ(meeting().audioPauses, QList<bool>({ false }));
    // Three of the 59 seconds have already passed in the audio check, so the clock lands on 59 and
    // the next second carries into the minute.
    advance(59000 - 3000);
    EXPECT_EQ(clockText(), "00:00:59");
    advance(1000);
    EXPECT_EQ(clockText(), "00:01:00");
    harness::screenshot(app().window(), "consultation_meeting");
}

TEST_F(ConsultationTest, AFailedJoinBuildsNoOverlay)
{
    states = { 0, 0, 6 };
    ZoomVc* screen = openInvitation();
    ASSERT_TRUE(screen);
    // With the service ready beforehand, the join follows the status answer directly and no
    // becomeReady call is needed.
    meeting().serviceReady = true;
    harness::tap(screen->confirmBtn());
    ASSERT_TRUE(harness::waitUntil([&] { return !server().requestsTo(kAgree).isEmpty(); }));
    advance(ZoomVc::kPollDelayMs);
    ASSERT_TRUE(harness::waitUntil([&] { return !meeting().joins.isEmpty(); }));
    meeting().answerJoin(platform::MeetingJoinResult::MeetingNotExist, app().window());
    EXPECT_FALSE(meeting().meetingView());
    // The search starts at the window, so a clock left outside the meeting view would be found
    // too.
    EXPECT_EQ(QRVZoomHelper::viewWithTag(app().window(), QRVZoomHelper::kClockTag), nullptr);
}

// The end button reports a refund below 30 s and a held consultation from 30 s: the same line as
// the advice that follows the meeting.
TEST_F(ConsultationTest, TheEndButtonSendsEighteenAtTwentyNineAndEightAtThirty)
{
    ASSERT_TRUE(inMeeting());
    auto* end = harness::findByText(meeting().meetingView(), "结束");
    ASSERT_TRUE(end);
    advance(29000);
    harness::tap(end);
    // The first request has to arrive before time moves on, so that sent[0] belongs to 29 seconds
    // and sent[1] to 30.
    ASSERT_TRUE(harness::waitUntil([&] { return server().requestsTo(kRequestEnd).size() == 1; }));
    advance(1000);
    harness::tap(end);
    ASSERT_TRUE(harness::waitUntil([&] { return server().requestsTo(kRequestEnd).size() == 2; }));
    const auto sent = server().requestsTo(kRequestEnd);
    // The whole key list is compared, so an extra, missing or reordered field fails.
    EXPECT_EQ(sent[0].keys(), QStringList({ "access_token", "status", "request_token", "ver" }));
    EXPECT_EQ(sent[0].field("status"), "18");
    EXPECT_EQ(sent[1].field("status"), "8");
    EXPECT_EQ(sent[1].field("request_token"), kToken);
    EXPECT_EQ(sent[1].field("access_token"), kSession);
    // The button does not leave the meeting.
    EXPECT_TRUE(meeting().meetingView());
}

TEST_F(ConsultationTest, AnEndAtTwentyNineSecondsEndsTheMeetingAndCloses)
{
    // The screen may be deleted while the test waits for it to close; the QPointer then turns null
    // and the later checks stay valid.
    const QPointer<ZoomVc> screen = inMeeting();
    ASSERT_TRUE(screen);
    advance(29000);
    meeting().reportState(platform::MeetingStatus::Idle);
    EXPECT_EQ(hud(), platform::StatusHud::Form::Loading);
    // The clock stopped with the meeting, while the screen waits for the end's answer.
    EXPECT_EQ(screen->timeSecond(), 29);
    // Had the clock gone on, these five seconds would have carried the count from 29 past the
    // limit of 30.
    advance(5000);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->timeSecond(), 29);
    ASSERT_TRUE(harness::waitUntil([&] { return !screen || screen->isClosed(); }));
    const RecordedRequest end = server().requestsTo(kEnd).value(0);
    EXPECT_EQ(end.field("request_token"), kToken);
    EXPECT_EQ(end.field("access_token"), kSession);
    settle(kTransitionMs);
    EXPECT_FALSE(root()->presentedViewController());
}

TEST_F(ConsultationTest, AnEndAtThirtySecondsOpensTheAdviceASecondLater)
{
    ZoomVc* screen = inMeeting();
    ASSERT_TRUE(screen);
    advance(30000);
    meeting().reportState(platform::MeetingStatus::Idle);
    // One millisecond before the delay ends the consultation is still alone on the navigation
    // stack; the next one pushes the advice.
    advance(ZoomVc::kAdviceDelayMs - 1);
    EXPECT_EQ(presented()->viewControllers().size(), 1);
    advance(1);
    ASSERT_EQ(presented()->viewControllers().size(), 2);
    auto* advice = qobject_cast<QRVInstructionsVc*>(presented()->topViewController());
    ASSERT_TRUE(advice);
    EXPECT_EQ(advice->zoomModel()->request_token, kToken);
    EXPECT_EQ(advice->zoomModel()->connect_type, 0);
    settle(500);
    EXPECT_EQ(hud(), platform::StatusHud::Form::Hidden);
    // Waiting for an idle server first gives a late end request the chance to show up before its
    // absence is checked.
    EXPECT_TRUE(waitForServerIdle());
    EXPECT_TRUE(server().requestsTo(kEnd).isEmpty());
}

// With no meeting service after twenty seconds, the accepted consultation is ended and the screen
// closes instead of waiting for ever.
TEST_F(ConsultationTest, AServiceThatNeverComesEndsTheConsultationAfterTwentySeconds)
{
    states = { 0, 0, 6 };
    ZoomVc* screen = openInvitation();
    ASSERT_TRUE(screen);
    harness::tap(screen->confirmBtn());
    ASSERT_TRUE(harness::waitUntil([&] { return !server().requestsTo(kAgree).isEmpty(); }));
    advance(ZoomVc::kPollDelayMs);
    ASSERT_TRUE(waitForStatusRequests(3));
    advance(ZoomVc::kServiceWaitMs);
    ASSERT_TRUE(harness::waitUntil([&] { return screen->isClosed(); }));
    EXPECT_EQ(server().requestsTo(kEnd).size(), 1);
    // A service that turns up late must not join a consultation that has already been ended.
    meeting().becomeReady();
    EXPECT_TRUE(meeting().joins.isEmpty());
}

} // namespace
} // namespace consultationtest
