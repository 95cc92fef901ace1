/*
 * Tests the way from a camera frame to the screen its QR code opens, and the confirmation that
 * logs the web console in. Generated frames go through a fake camera into the scanner, which opens
 * a web page for a link of the API host, the confirmation for one of the second host, and
 * otherwise shows a text and scans again. All tests start from a navigation stack with one plain
 * screen, so a count of 1 means that the scanner or confirmation has closed. openScanner must run
 * before feedUntil, because it creates the camera that feedUntil feeds.
 */
#include "LoginFixture.h"

#include "Controllers/Login/ErWeiMaVC.h"
#include "Controllers/Login/QrCodeLoginVC.h"
#include "Controllers/Utils/Screens/WebViewController.h"
#include "Network/quordoctorApi.h"
#include "Platform/kits/QrScanner.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/CameraPreview.h"
#include "support/FakeCamera.h"
#include "support/QrWriter.h"

#include <QLabel>

namespace logintest {
namespace {

using fakes::FakeCamera;

// The scanner and the web-console confirmation, opened directly over a plain first screen of a
// signed-in doctor. The second host is named apart from the API host, as in the local run.
class QrScannerTest : public LoginTest {
protected:
    void SetUp() override
    {
        LoginTest::SetUp();
        // Both host names lead to the same test server, so a request's Host header is what tells
        // them apart later.
        setSetting(QStringLiteral("hosts/second"), QStringLiteral("http://localhost:%1").arg(server().port()));
        useDemoService();
        launch();
        logIn(doctorLogin(), "13800000001");
        ASSERT_TRUE(harness::waitUntil([&] { return mainUI() == "doctor-main" && defaults().contains("loginEM"); }));
        settle(1000);
        ASSERT_TRUE(waitForServerIdle());
        // Cleared once the log-in traffic has ended, so tests can compare the whole list of paths
        // with the requests they cause.
        server().clearLog();
        window()->setRootViewController(new BaseNaviViewController(new BaseViewController));
        settle(0);
    }

    ErWeiMaVC* openScanner(FakeCamera::Kind kind = FakeCamera::Kind::Working)
    {
        // The fake is installed before the scanner is created, so the scanner finds it as the
        // camera service. The fixture shares ownership to reach the frame source afterwards.
        camera = std::make_shared<FakeCamera>(kind);
        Services::install<platform::Camera>(camera);
        loginStack()->pushViewController(new ErWeiMaVC, false);
        settle(0);
        return qobject_cast<ErWeiMaVC*>(top());
    }

    // A 1280 × 720 camera frame with the codes, fed to the scanner as a camera does, frame after
    // frame (the scanner skips those that come while it decodes), until the condition holds.
    bool feedUntil(const QList<qrwriter::Placed>& codes, const std::function<bool()>& condition, int timeoutMs = 5000)
    {
        const QImage frame = qrwriter::frameWithCodes(QSize(1280, 720), codes);
        return harness::waitUntil(
            [&] {
                // Without a source there is nothing to feed yet; the condition is still polled
                // until the timeout.
                if (camera->source())
                    camera->source()->feed(frame);
                return condition();
            },
            timeoutMs);
    }
    // Where the viewfinder's square lies in such a frame, drawn aspect-fill over the screen.
    static QRect square()
    {
        // Aspect-fill scales by the larger ratio, here 667/720 or about 0.926, so only about 405
        // of the frame's 1280 columns are on screen. The square must be mapped through that crop
        // rather than scaled by width.
        return platform::QrScanner::frameRectFor(ErWeiMaVC::rectOfInterest(), QSize(375, 667), QSize(1280, 720));
    }
    // The margin of 4 pixels on each side keeps the code off the edge of the square, where
    // rounding in the mapping could put it outside.
    static qrwriter::Placed inSquare(const QString& text) { return { text, square().adjusted(4, 4, -4, -4) }; }

    QString api(const QString& path) const { return quordoctorApi::apiHost() + path; }
    QString second(const QString& path) const { return quordoctorApi::secondHost() + path; }

    std::shared_ptr<FakeCamera> camera;
};

TEST_F(QrScannerTest, ScanLineRunsBetweenItsTopsWhileTheScannerShows)
{
    ErWeiMaVC* scanner = openScanner();
    ASSERT_TRUE(scanner);
    QLabel* line = scanner->lineImageView();
    EXPECT_EQ(line->geometry(), QRect(90, 128, 195, 5));
    QList<int> tops;
    // 140 ticks cover more than a full round: 65 steps of 3 from 128 down to 323, one tick to turn
    // and 64 steps up to 131 make 130.
    for (int i = 0; i < 140; ++i) {
        advance(ErWeiMaVC::kLineStepMs);
        tops << line->y();
    }
    EXPECT_EQ(tops.mid(0, 3), QList<int>({ 131, 134, 137 }));
    EXPECT_EQ(*std::max_element(tops.begin(), tops.end()), 323);
    // The line starts at 128 but turns back at 131, so the starting position never comes again.
    EXPECT_EQ(*std::min_element(tops.begin(), tops.end()), 131);
    // Down to 323, a tick to turn, then up again.
    const int turn = int(tops.indexOf(323));
    EXPECT_EQ(tops.mid(turn, 3), QList<int>({ 323, 323, 320 }));

    // Off screen it rests.
    loginStack()->pushViewController(new BaseViewController, false);
    settle(0);
    const int rest = line->y();
    advance(10 * ErWeiMaVC::kLineStepMs);
    EXPECT_EQ(line->y(), rest);
}

TEST_F(QrScannerTest, NoCameraOrOneThatCannotOpenShowsTheAlertAndCloses)
{
    for (const FakeCamera::Kind kind : { FakeCamera::Kind::Absent, FakeCamera::Kind::FailsToOpen }) {
        SCOPED_TRACE(int(kind));
        ErWeiMaVC* scanner = openScanner(kind);
        ASSERT_TRUE(scanner);
        // The alert is looked up after its animation time, when it can also be tapped.
        settle(platform::AlertView::kAnimationMs);
        const QList<platform::AlertView*> alerts = platform::AlertView::visibleAlerts();
        ASSERT_EQ(alerts.size(), 1);
        EXPECT_EQ(alerts[0]->title(), "未检测到相机");
        EXPECT_EQ(alerts[0]->message(), "请检查相机设备是否正常");
        ASSERT_EQ(alerts[0]->numberOfButtons(), 1);
        EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "确定");
        if (kind == FakeCamera::Kind::Absent)
            harness::screenshot(window(), QStringLiteral("qr_scanner_no_camera"));
        // The only button also closes the scanner. The second pass relies on that, as it pushes
        // its own scanner on the same stack.
        harness::tap(alerts[0]->buttonAtIndex(0));
        settle(400);
        EXPECT_EQ(loginStack()->count(), 1);
    }
}

TEST_F(QrScannerTest, FedFramesRouteByHost)
{
    // A page of the API host opens in the page screen, titled "二维码", with the whole text.
    ErWeiMaVC* scanner = openScanner();
    ASSERT_TRUE(scanner);
    const QString page = api("/help/doctor-agreement?from=qr");
    ASSERT_TRUE(feedUntil({ inSquare(page) }, [&] { return qobject_cast<WebViewController*>(top()) != nullptr; }));
    auto* web = qobject_cast<WebViewController*>(top());
    EXPECT_EQ(web->webTitle(), "二维码");
    EXPECT_EQ(web->webUrlString(), page);
    // Scanning stops when a code is taken, so the frames still coming do not open a second page.
    EXPECT_FALSE(scanner->session()->isRunning());

    // Back on the scanner it scans again; a link of the second host opens the confirmation.
    loginStack()->popViewController(false);
    settle(0);
    EXPECT_TRUE(scanner->session()->isRunning());
    ASSERT_TRUE(feedUntil({ inSquare(second("/qr-login/wc-20261216-7f3a")) },
        [&] { return qobject_cast<QrCodeLoginVC*>(top()) != nullptr; }));
    // The code is the last part of the link's path, without the slash.
    EXPECT_EQ(qobject_cast<QrCodeLoginVC*>(top())->qr_code(), "wc-20261216-7f3a");
}

TEST_F(QrScannerTest, OnlyCodesInTheSquareCountAndOnlyOneOfAFrame)
{
    ErWeiMaVC* scanner = openScanner();
    ASSERT_TRUE(scanner);
    // Below the square, on screen: nothing happens for as long as frames come.
    const QRect below = square().translated(0, square().height() + 20);
    EXPECT_FALSE(feedUntil(
        { { second("/qr-login/below"), below } }, [&] { return top() != scanner; }, 600));
    harness::screenshot(window(), QStringLiteral("qr_scanner_frame"));
    // The preview holds a frame of the fed size, so the scanner did receive frames and ignored the
    // code for its position.
    EXPECT_EQ(scanner->preview()->frame().size(), QSize(1280, 720));
    // Two codes in the square: the first the decoder reads is handled, and the scan stops.
    const QRect sq = square();
    // Two codes of this size fit in opposite corners without touching: in a square 200 wide each
    // is 98, the first covering 0 to 97 and the second 101 to 198.
    const int half = sq.width() / 2 - 2;
    ASSERT_TRUE(
        feedUntil({ { second("/qr-login/AAA"), QRect(sq.topLeft(), QSize(half, half)) },
                      { second("/qr-login/BBB"), QRect(sq.bottomRight() - QPoint(half, half), QSize(half, half)) } },
            [&] { return qobject_cast<QrCodeLoginVC*>(top()) != nullptr; }));
    const QString code = qobject_cast<QrCodeLoginVC*>(top())->qr_code();
    // Which code the decoder reports first is not fixed, so either is accepted.
    EXPECT_TRUE(code == "AAA" || code == "BBB") << code.toStdString();
    settle(400);
    // The plain screen, the scanner and one confirmation. The wait before it gives a second
    // confirmation time to appear.
    EXPECT_EQ(loginStack()->count(), 3);
    EXPECT_FALSE(scanner->session()->isRunning());
}

TEST_F(QrScannerTest, OtherAndLookAlikeHostsAreRefusedAndTheScanResumes)
{
    ErWeiMaVC* scanner = openScanner();
    ASSERT_TRUE(scanner);
    const QString port = QString::number(server().port());
    // Each text fails in its own way: the right host followed by a longer name, the right host as
    // user info before another one, user info before the right host, another scheme, another port,
    // a name that merely starts like the second host, a foreign host, plain text and nothing at
    // all. Comparing only the start of the link would let some of them through.
    const QStringList refused = {
        QStringLiteral("http://127.0.0.1:%1.evil.example/help").arg(port),
        QStringLiteral("http://127.0.0.1:%1@evil.example/help").arg(port),
        QStringLiteral("http://user@127.0.0.1:%1/help").arg(port),
        QStringLiteral("https://127.0.0.1:%1/help").arg(port),
        QStringLiteral("http://127.0.0.1:1/help"),
        QStringLiteral("http://localhost.evil.example:%1/qr/x").arg(port),
        QStringLiteral("http://example.com/"),
        QStringLiteral("扫一扫"),
        QString(),
    };
    for (const QString& text : refused) {
        SCOPED_TRACE(text.toStdString());
        // Hands the text straight to the scanner, as if decoded, so no frame has to be drawn for
        // each row.
        scanner->didOutputMetadataObjects({ text });
        EXPECT_EQ(textHuds(), QStringList({ "格式不正确，请重新扫描" }));
        EXPECT_FALSE(scanner->session()->isRunning());
        EXPECT_EQ(top(), scanner);
        // Pins the delay to the millisecond: the session is still stopped one before its end and
        // runs at the end.
        advance(ErWeiMaVC::kRescanDelayMs - 1);
        EXPECT_FALSE(scanner->session()->isRunning());
        advance(1);
        EXPECT_TRUE(scanner->session()->isRunning());
        // Lets the text HUD go away, since the next row expects exactly one.
        settle(2000);
    }
    // A trailing "/" gives an empty code.
    scanner->didOutputMetadataObjects({ second("/qr-login/"), api("/other") });
    settle(400);
    // The second text was a link of the API host, which would have opened the web page; the
    // confirmation on top shows that the first one was taken.
    auto* confirm = qobject_cast<QrCodeLoginVC*>(top());
    ASSERT_TRUE(confirm);
    EXPECT_TRUE(confirm->qr_code().isEmpty());

    // The same end to end, from a fed frame.
    loginStack()->popViewController(false);
    settle(0);
    ASSERT_TRUE(feedUntil({ inSquare(QStringLiteral("http://127.0.0.1:%1.evil.example/").arg(port)) },
        [&] { return textHuds().contains("格式不正确，请重新扫描"); }));
    EXPECT_EQ(top(), scanner);
}

TEST_F(QrScannerTest, ConfirmationLogsTheWebConsoleInOnTheSecondHost)
{
    auto* confirm = new QrCodeLoginVC;
    confirm->setQr_code(QStringLiteral("wc-20261216-91c2"));
    // The scanner lies under the confirmation here, so the final count of 1 shows that a success
    // removes both screens.
    ASSERT_TRUE(openScanner());
    loginStack()->pushViewController(confirm, false);
    settle(0);
    EXPECT_EQ(unnamedControls(confirm), QStringList());
    EXPECT_TRUE(harness::findByText(confirm, QStringLiteral("网页版ziz登录确认")));
    harness::screenshot(window(), QStringLiteral("qr_login_confirm"));

    harness::tap(harness::findByText(confirm, QStringLiteral("登录")));
    ASSERT_TRUE(harness::waitUntil([&] { return statusHudText() == "登录成功"; }));
    // Sent without the loading HUD.
    ASSERT_EQ(server().paths(), QStringList({ "/api/qr-login" }));
    const standin::RecordedRequest request = server().requestsTo("/api/qr-login").at(0);
    // The server answers under either name, so only this header shows that the request went to the
    // second host.
    EXPECT_EQ(request.header("Host"), QStringLiteral("localhost:%1").arg(server().port()).toUtf8());
    EXPECT_EQ(request.field("access_token"), defaults().stringForKey("userToken"));
    EXPECT_EQ(request.field("qr_code"), "wc-20261216-91c2");
    advance(QrCodeLoginVC::kLeaveDelayMs - 1);
    EXPECT_EQ(top(), confirm);
    // The missing millisecond of the delay and 400 more for the transition.
    settle(401);
    EXPECT_EQ(loginStack()->count(), 1);
}

TEST_F(QrScannerTest, ConfirmationRefusedOrFailedStaysAndCancelSendsNothing)
{
    auto* confirm = new QrCodeLoginVC;
    confirm->setQr_code(QStringLiteral("wc-used-up"));
    loginStack()->pushViewController(confirm, false);
    settle(0);

    // The service refuses a code it does not know: no text, the screen stays.
    harness::tap(harness::findByText(confirm, QStringLiteral("登录")));
    ASSERT_TRUE(waitForRequest("/api/qr-login"));
    EXPECT_TRUE(waitForServerIdle());
    // The answer has been sent by now; processing events delivers it to the screen, so the missing
    // HUDs below are its result and not a matter of timing.
    harness::processEvents();
    EXPECT_EQ(statusHudText(), QString());
    EXPECT_EQ(textHuds(), QStringList());
    // A success would have left the screen by the end of this delay.
    settle(QrCodeLoginVC::kLeaveDelayMs);
    EXPECT_EQ(top(), confirm);

    // A failure on the way: "登录失败".
    Answer cut;
    // A cut connection gives no answer at all, unlike the refusal above, and is the case that
    // shows a text.
    cut.cutConnection = true;
    server().on("/api/qr-login", cut);
    harness::tap(harness::findByText(confirm, QStringLiteral("登录")));
    ASSERT_TRUE(harness::waitUntil([&] { return statusHudText() == "登录失败"; }));
    settle(QrCodeLoginVC::kLeaveDelayMs);
    EXPECT_EQ(top(), confirm);

    // Drops the two earlier attempts from the log, so an empty list afterwards speaks for the
    // cancel button alone.
    server().clearLog();
    harness::tap(harness::findByText(confirm, QStringLiteral("取消登录")));
    settle(400);
    EXPECT_EQ(loginStack()->count(), 1);
    EXPECT_TRUE(waitForServerIdle());
    EXPECT_TRUE(server().paths().isEmpty());
}

} // namespace
} // namespace logintest
