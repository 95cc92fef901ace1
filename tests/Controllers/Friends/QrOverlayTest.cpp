/*
 * Runs the scanning overlay against a fake camera and the fake server, from layout and scan line
 * to the handling of scanned codes. openOverlay installs the camera before it builds the overlay,
 * and feedUntil then supplies frames with a drawn code until the expected effect appears. A friend
 * link leads to a post and, on success, to the callback that fills pushed; other codes, refusals
 * and failures lead back to scanning. The overlay's timers are stepped with advance, so the tests
 * can check the delays to the millisecond.
 */
#include "FriendsFixture.h"

#include "Controllers/Friends/AddFriendsOfQrCodeVC.h"
#include "Network/quordoctorApi.h"
#include "Platform/kits/QrScanner.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/CameraPreview.h"
#include "Platform/ui/MainScreen.h"
#include "support/FakeCamera.h"
#include "support/QrWriter.h"

namespace friendstest {
namespace {

using fakes::FakeCamera;

class QrOverlayTest : public FriendsTest {
protected:
    // Expects the fixture's window to exist, so it is called after SetUp. A test that needs
    // another screen size installs it before this call.
    AddFriendsOfQrCodeVC* openOverlay(FakeCamera::Kind kind = FakeCamera::Kind::Working)
    {
        camera = std::make_shared<FakeCamera>(kind);
        Services::install<platform::Camera>(camera);
        overlay = new AddFriendsOfQrCodeVC;
        // The callback stands where the app would push the next screen; the test just keeps the
        // answer it was given.
        overlay->pushVcBlock = [this](const QJsonObject& answer) { pushed << answer; };
        overlay->showInWindow(window);
        settle(0);
        return overlay;
    }
    void TearDown() override
    {
        // The guarded pointer is null if the overlay is already gone, and deleting null does
        // nothing.
        delete overlay.data();
        FriendsTest::TearDown();
    }
    // Frames holding the code over the whole camera square, fed until the condition holds.
    bool feedUntil(const QString& text, const std::function<bool()>& condition)
    {
        const QImage frame = qrwriter::frameWithCodes(QSize(720, 720), { { text, QRect(160, 160, 400, 400) } });
        return harness::waitUntil([&] {
            // The source is looked up on each round and skipped while there is none. The condition
            // is checked after the feed, so at least one round of feeding comes before success.
            if (camera->source())
                camera->source()->feed(frame);
            return condition();
        });
    }
    QString friendLink(const QString& code) const { return quordoctorApi::apiHost() + QStringLiteral("/f/") + code; }

    std::shared_ptr<FakeCamera> camera;
    // Owned by the window while it shows, by the test once closed.
    QPointer<AddFriendsOfQrCodeVC> overlay;
    // Whole answers as handed to the callback; the user sits under data.
    QList<QJsonObject> pushed;
};

TEST_F(QrOverlayTest, CardOwnCodeAndScanLine)
{
    AddFriendsOfQrCodeVC* qr = openOverlay();
    EXPECT_EQ(qr->card()->geometry(), QRect(35, 89, 305, 519));
    EXPECT_EQ(qr->QrCodeView()->geometry(), QRect(10, 10, 285, 285));
    EXPECT_EQ(AddFriendsOfQrCodeVC::ownCodeAddress(101), quordoctorApi::apiHost() + "/api/inviteqrcode/101");
    EXPECT_TRUE(harness::findByText(qr->card(), QStringLiteral("让对方扫以上二维码")));
    QList<int> tops;
    // At 3 a step the line needs 95 steps to reach 285, and as many again to return at the same
    // pace, so 200 steps cover both ways.
    for (int i = 0; i < 200; ++i) {
        advance(AddFriendsOfQrCodeVC::kLineStepMs);
        tops << qr->lineImageView()->y();
    }
    EXPECT_EQ(tops.mid(0, 3), QList<int>({ 3, 6, 9 }));
    // Down to the square's bottom edge, back up to its top.
    EXPECT_EQ(*std::max_element(tops.begin(), tops.end()), 285);
    // The first reading is 3, so a 0 can only come from the way back up.
    EXPECT_EQ(*std::min_element(tops.begin(), tops.end()), 0);
    // A tap on the card goes nowhere; one on the backdrop closes and stops everything.
    harness::tap(qr->card(), QPoint(100, 400));
    EXPECT_TRUE(qr->isOpen());
    // A frame has to reach the preview first. Otherwise the inactive source checked after closing
    // might never have been running.
    ASSERT_TRUE(feedUntil(QStringLiteral("nothing"), [&] { return !qr->QrCodeView()->frame().isNull(); }));
    harness::screenshot(window, QStringLiteral("friends_qr_overlay"));
    harness::tap(qr->fristView(), QPoint(10, 20));
    EXPECT_FALSE(qr->isOpen());
    EXPECT_FALSE(camera->source()->isActive());
    const int rest = qr->lineImageView()->y();
    // Ten more steps would move a running line by 30, so an unchanged position shows that its
    // timer has stopped.
    advance(10 * AddFriendsOfQrCodeVC::kLineStepMs);
    EXPECT_EQ(qr->lineImageView()->y(), rest);
}

TEST_F(QrOverlayTest, TheCardNarrowsOnA480PointScreen)
{
    Services::install<platform::MainScreen>(std::make_shared<platform::MainScreen>(QSize(320, 480), std::nullopt));
    AddFriendsOfQrCodeVC* qr = openOverlay();
    EXPECT_EQ(qr->card()->width(), 187);
    // A width of 187 leaves 133, which is odd, so the margins are 66 and 67 and may differ by 1.
    // The extra 1 is there because right() is the last pixel inside the rectangle.
    EXPECT_LE(std::abs((320 - qr->card()->geometry().right() - 1) - qr->card()->x()), 1);
    EXPECT_EQ(qr->card()->height(), 332);
}

TEST_F(QrOverlayTest, OtherCodesShowTheHintAndScanAgainHalfASecondLater)
{
    AddFriendsOfQrCodeVC* qr = openOverlay();
    // Each code is half right: the first has the friend path on a foreign host, the second has the
    // app's host with another path. Both must be refused without a request.
    for (const QString& text : { QStringLiteral("https://example.com/f/1"), quordoctorApi::apiHost() + "/d/101" }) {
        SCOPED_TRACE(text.toStdString());
        ASSERT_TRUE(feedUntil(text, [&] { return !qr->session()->isRunning(); }));
        EXPECT_EQ(statusHudText(), "非添加好友的二维码，请重新扫描");
        // One millisecond short of the delay the session must still be stopped; the next
        // millisecond starts it.
        advance(AddFriendsOfQrCodeVC::kRescanDelayMs - 1);
        EXPECT_FALSE(qr->session()->isRunning());
        advance(1);
        EXPECT_TRUE(qr->session()->isRunning());
        // Gives the hint time to go, so the second code is not judged by the text of the first.
        settle(3000);
    }
    EXPECT_TRUE(server().requestsTo(QStringLiteral("/api/friend/qrcode-add")).isEmpty());
}

TEST_F(QrOverlayTest, AFriendLinkPostsTheHrefAndSuccessClosesAndPushes)
{
    const QJsonObject user { { "realname", "陈静" }, { "mobile", "13800000003" }, { "avatar", "" } };
    server().on(QStringLiteral("/api/friend/qrcode-add"), Answer::envelope(user));
    AddFriendsOfQrCodeVC* qr = openOverlay();
    ASSERT_TRUE(feedUntil(friendLink("x"), [&] { return !pushed.isEmpty(); }));
    const auto sent = server().requestsTo(QStringLiteral("/api/friend/qrcode-add"));
    // Frames kept coming until the answer was handed over, yet the link may be posted just once.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].field("href"), friendLink("x"));
    EXPECT_EQ(sent[0].field("access_token"), "tok-101");
    EXPECT_EQ(pushed[0].value("data").toObject(), user);
    EXPECT_FALSE(qr->isOpen());
    EXPECT_FALSE(qr->isVisible());
}

TEST_F(QrOverlayTest, RefusalsAndFailuresScanAgain)
{
    AddFriendsOfQrCodeVC* qr = openOverlay();
    server().on(
        QStringLiteral("/api/friend/qrcode-add"), Answer::envelope(QJsonValue(), 400, QStringLiteral("二维码已失效")));
    ASSERT_TRUE(feedUntil(friendLink("old"), [&] { return statusHudText() == "二维码已失效"; }));
    EXPECT_FALSE(qr->session()->isRunning());
    // A refusal restarts scanning only after the delay, unlike the transport failure further down.
    advance(AddFriendsOfQrCodeVC::kRescanDelayMs);
    EXPECT_TRUE(qr->session()->isRunning());
    settle(3000);

    // A transport failure scans again at once.
    server().on(QStringLiteral("/api/friend/qrcode-add"), [](const standin::RecordedRequest&) {
        Answer cut;
        cut.cutConnection = true;
        return cut;
    });
    // Hands the link over directly instead of through a frame, so no later frame can post it again
    // during the long wait.
    qr->didOutputMetadataObjects({ friendLink("y") });
    ASSERT_TRUE(harness::waitUntil([&] { return statusHudText() == "服务器异常，添加失败"; }, 40000));
    // No time is advanced between the error text and this check, which is what separates this case
    // from the refusal.
    EXPECT_TRUE(qr->session()->isRunning());
    EXPECT_TRUE(pushed.isEmpty());
    EXPECT_TRUE(qr->isOpen());
}

TEST_F(QrOverlayTest, NoCameraShowsTheAlertAndKeepsTheOwnCode)
{
    AddFriendsOfQrCodeVC* qr = openOverlay(FakeCamera::Kind::Absent);
    settle(platform::AlertView::kAnimationMs);
    const QList<platform::AlertView*> alerts = platform::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0]->title(), "未检测到相机");
    EXPECT_EQ(alerts[0]->message(), "请检查相机设备是否正常");
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "确定");
    EXPECT_TRUE(qr->ownCodeView()->isVisible());
    // Dismisses the alert so that it does not stay on screen past this test.
    harness::tap(alerts[0]->buttonAtIndex(0));
    settle(400);
}

} // namespace
} // namespace friendstest
