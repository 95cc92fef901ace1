/*
 * Follows a video invitation from the push that announces it to its acceptance, refusal,
 * withdrawal or failure. The tests script the status answers, send a push, and then compare the
 * number of status requests with the time that has been let pass. That count shows the polling
 * rules: a pending state waits a second, a passing state is asked again at once, and a closed
 * screen asks no more. Presentation time matters as well, because the ringing begins only when the
 * transition has ended.
 */
#include "ConsultationFixture.h"

#include "Controllers/Consultation/QRVZoomHelper.h"
#include "Platform/ui/AttributedLabel.h"
#include "Platform/ui/Button.h"

#include <QLabel>

namespace consultationtest {
namespace {

TEST_F(ConsultationTest, APendingInvitationIsPresentedThenRingsAndPollsEverySecond)
{
    // Slow answers, so that the screen is seen before its first one.
    server().on(kStatus, [](const RecordedRequest&) {
        // This handler takes the place of the fixture's, so `states` plays no part in the test.
        Answer a = Answer::envelope(meetingRecord(0));
        // The delay leaves a span in which the screen is up but unanswered, and in it the accept
        // button must be disabled.
        a.delayMs = 150;
        return a;
    });
    ZoomVc* screen = invite();
    ASSERT_TRUE(screen);
    // In its own navigation stack; accepting waits for the screen's first answer.
    EXPECT_TRUE(presented());
    EXPECT_FALSE(screen->confirmBtn()->isEnabled());
    EXPECT_TRUE(sounds().created.isEmpty());
    ASSERT_TRUE(waitForStatusRequests(2));
    EXPECT_TRUE(screen->confirmBtn()->isEnabled());
    // The last of the two requests is the screen's own; the one before came from the delegate's
    // check.
    const RecordedRequest first = server().requestsTo(kStatus).last();
    EXPECT_EQ(first.keys(), QStringList({ "access_token", "request_token", "ver" }));
    EXPECT_EQ(first.field("request_token"), kToken);
    // The ringing starts when the presentation is over.
    settle(kTransitionMs);
    EXPECT_EQ(sounds().created, QStringList({ ":/sounds/recording5.wav" }));
    EXPECT_EQ(sounds().pendingDetections(), 1);

    EXPECT_EQ(screen->applyLab()->text(), "国大药房（欧阳晓明）申请与您视频");
    const platform::AttributedText& text = screen->applyLab()->attributedText();
    ASSERT_EQ(text.runs.size(), 1);
    // The run covers the name inside the brackets: 国大药房（ takes positions 0 to 4, so the four
    // characters of the name start at 5.
    EXPECT_EQ(text.runs[0].start, 5);
    EXPECT_EQ(text.runs[0].length, 4);
    EXPECT_EQ(text.runs[0].color, QColor(34, 173, 56));
    EXPECT_EQ(screen->targetLab()->text(), "欧阳晓明  男  31岁");
    EXPECT_GT(screen->applyLab()->height(), 0);
    harness::screenshot(app().window(), "consultation_invitation");

    // Pending: asked again one second after each answer, not before.
    EXPECT_TRUE(waitForServerIdle());
    EXPECT_EQ(statusRequests(), 2);
    // kTransitionMs has already passed since the answer, so this stops one millisecond short of
    // the full delay. The single millisecond that follows must then set off the poll.
    advance(ZoomVc::kPollDelayMs - kTransitionMs - 1);
    EXPECT_TRUE(waitForServerIdle());
    EXPECT_EQ(statusRequests(), 2);
    advance(1);
    EXPECT_TRUE(waitForStatusRequests(3));
}

TEST_F(ConsultationTest, APassingStateIsAskedAgainAtOnceAndACancellationClosesWithItsAlert)
{
    // The 0 is used up by the delegate's check and opens the screen, which itself gets 3, 3 and 8.
    states = { 0, 3, 3, 8 };
    app().didReceiveRemoteNotification(push(101), [] {});
    // 3 twice, then 8: four requests with no time passing.
    ASSERT_TRUE(harness::waitUntil([&] { return !platform::AlertView::visibleAlerts().isEmpty(); }));
    EXPECT_EQ(statusRequests(), 4);
    const auto alerts = platform::AlertView::visibleAlerts();
    EXPECT_EQ(alerts.last()->title(), "温馨提示");
    EXPECT_EQ(alerts.last()->message(), "\n用户已经取消视频请求！");
    EXPECT_EQ(alerts.last()->buttonTitleAtIndex(0), "确定");
    // Room for two transitions, as the cancellation arrives while the presentation may still be
    // running and a dismissal has to follow it.
    settle(kTransitionMs * 2);
    EXPECT_FALSE(root()->presentedViewController());
    // Several poll delays long, so a poll still scheduled would raise the count above 4.
    advance(5000);
    EXPECT_TRUE(waitForServerIdle());
    EXPECT_EQ(statusRequests(), 4);
}

TEST_F(ConsultationTest, TheTenantWithoutTextHidesOnlyTheInvitationText)
{
    // Set before the push, because the handler puts the tenant into the record when it answers.
    tenantId = ZoomVc::kTenantWithoutText;
    ZoomVc* screen = openInvitation();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->applyLab()->isHidden());
    EXPECT_EQ(screen->applyLab()->height(), 0);
    // The hidden label gives up its height, and the patient line moves up into its place.
    EXPECT_EQ(screen->targetLab()->y(), screen->applyLab()->y());
    EXPECT_TRUE(screen->targetLab()->isVisible());
    EXPECT_EQ(screen->targetLab()->text(), "欧阳晓明  男  31岁");
}

TEST_F(ConsultationTest, RejectSendsTokenAndSessionClosesAndNothingIsAskedAfter)
{
    ZoomVc* screen = openInvitation();
    ASSERT_TRUE(screen);
    harness::tap(screen->cancelBtn());
    // The order of the two tests counts: the screen is asked only while something is still
    // presented, since it may no longer exist after the dismissal.
    ASSERT_TRUE(harness::waitUntil([&] { return !root()->presentedViewController() || screen->isClosed(); }));
    // If no rejection was sent, value(0) gives an empty record and the field checks fail, where an
    // index would read past the end.
    const RecordedRequest reject = server().requestsTo(kReject).value(0);
    EXPECT_EQ(reject.field("request_token"), kToken);
    EXPECT_EQ(reject.field("access_token"), kSession);
    EXPECT_FALSE(AudioTool::sharedInstance().isRinging());
    settle(kTransitionMs);
    EXPECT_FALSE(root()->presentedViewController());
    const int asked = statusRequests();
    advance(3000);
    EXPECT_TRUE(waitForServerIdle());
    EXPECT_EQ(statusRequests(), asked);
}

TEST_F(ConsultationTest, WithdrawalUnderTheAcceptHudClosesAndRemovesIt)
{
    ZoomVc* screen = openInvitation();
    ASSERT_TRUE(screen);
    harness::tap(screen->confirmBtn());
    // The HUD marks the span between accepting and joining, and the withdrawal is sent within it.
    ASSERT_TRUE(harness::waitUntil([&] { return hud() == platform::StatusHud::Form::Loading; }));
    EXPECT_EQ(server().requestsTo(kAgree).value(0).field("request_token"), kToken);
    app().didReceiveRemoteNotification(push(102), [] {});
    // Checked before any time passes: handling the push removes the HUD at once, not at the end of
    // the dismissal.
    EXPECT_EQ(hud(), platform::StatusHud::Form::Hidden);
    settle(kTransitionMs);
    EXPECT_FALSE(root()->presentedViewController());
}

// Closing ends the polling: a cancellation found by a request already on its way shows nothing.
TEST_F(ConsultationTest, AnAnswerAfterTheCloseShowsNoAlert)
{
    ZoomVc* screen = openInvitation();
    ASSERT_TRUE(screen);
    // Set only after the invitation is open, so that the next poll alone meets the cancelled
    // state, and meets it late.
    server().on(kStatus, [](const RecordedRequest&) {
        Answer a = Answer::envelope(meetingRecord(8));
        a.delayMs = 300;
        return a;
    });
    const int asked = statusRequests();
    advance(ZoomVc::kPollDelayMs);
    // The request must have reached the server before the withdrawal, or there would be no answer
    // left to arrive after the close.
    ASSERT_TRUE(harness::waitUntil([&] { return statusRequests() == asked + 1; }));
    app().didReceiveRemoteNotification(push(102), [] {});
    ASSERT_TRUE(harness::waitUntil([&] { return BaseRequest::shared().runningCount() == 0; }));
    // Delivers what the finished request may have queued, so an alert would be visible by now.
    harness::processEvents();
    EXPECT_TRUE(platform::AlertView::visibleAlerts().isEmpty());
}

// After accepting, the HUD blocks every touch: failed status answers are retried each second, and
// after thirty the HUD goes and the screen closes.
TEST_F(ConsultationTest, FailedStatusAnswersAfterAcceptAreRetriedThenTheScreenCloses)
{
    // Two pending answers open the screen; the Null then makes the third request and those after
    // it fail with a 500.
    states = { 0, 0, QJsonValue::Null };
    ZoomVc* screen = openInvitation();
    ASSERT_TRUE(screen);
    advance(ZoomVc::kPollDelayMs);
    ASSERT_TRUE(waitForStatusRequests(3));
    // Before accepting, a failure ends the polling.
    advance(5000);
    EXPECT_TRUE(waitForServerIdle());
    EXPECT_EQ(statusRequests(), 3);
    harness::tap(screen->confirmBtn());
    // The accept resumes the polling.
    ASSERT_TRUE(waitForStatusRequests(4));
    EXPECT_EQ(hud(), platform::StatusHud::Form::Loading);
    // The request made by the accept is the first failure, so the loop starts at 1 and adds the
    // rest. With thirty retries, i runs to 29 and the total reaches 4 + 29 = 33, three of them
    // from before the accept.
    for (int i = 1; i < ZoomVc::kAcceptedStatusRetries; ++i) {
        advance(ZoomVc::kPollDelayMs);
        ASSERT_TRUE(waitForStatusRequests(4 + i)) << i;
    }
    EXPECT_EQ(hud(), platform::StatusHud::Form::Hidden);
    EXPECT_TRUE(screen->isClosed());
}

// The ringing starts when the presentation ends: an invitation closed before that never rings.
TEST_F(ConsultationTest, AnInvitationClosedDuringItsPresentationDoesNotRing)
{
    ASSERT_TRUE(invite());
    // Waits for answers without letting the transition finish, so the withdrawal arrives in the
    // middle of the presentation.
    ASSERT_TRUE(waitForStatusRequests(2));
    app().didReceiveRemoteNotification(push(102), [] {});
    settle(kTransitionMs * 2);
    EXPECT_TRUE(sounds().created.isEmpty());
    EXPECT_FALSE(AudioTool::sharedInstance().isRinging());
}

TEST_F(ConsultationTest, AStateOneInvitationShowsNothing)
{
    // The delegate's check gets this answer and goes no further, so no screen is made.
    states = { 1 };
    app().didReceiveRemoteNotification(push(101), [] {});
    ASSERT_TRUE(waitForStatusRequests(1));
    EXPECT_TRUE(waitForServerIdle());
    EXPECT_FALSE(root()->presentedViewController());
}

} // namespace
} // namespace consultationtest
