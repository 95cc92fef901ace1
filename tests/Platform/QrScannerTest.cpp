#include "Platform/kits/QrScanner.h"
#include "support/FakeCamera.h"
#include "support/Harness.h"
#include "support/QrWriter.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTransform>

namespace {

using qrwriter::frameWithCodes;
using qrwriter::Placed;

// The decoding step, on pictures alone.
TEST(QrDecode, ReadsQrCodesInThePartAsked)
{
    const QSize frame(1280, 720);
    // One code, text with Chinese in it.
    const QString chinese = QStringLiteral("http://localhost:8600/qr-login/网页版-登录");
    EXPECT_EQ(platform::QrScanner::decode(frameWithCodes(frame, { { chinese, QRect(540, 160, 200, 200) } })),
        QStringList({ chinese }));

    // Two codes: both read; a crop around one reads only that one.
    const QImage two = frameWithCodes(frame,
        { { QStringLiteral("left"), QRect(100, 100, 180, 180) },
            { QStringLiteral("right"), QRect(900, 400, 180, 180) } });
    QStringList both = platform::QrScanner::decode(two);
    both.sort();
    EXPECT_EQ(both, QStringList({ "left", "right" }));
    EXPECT_EQ(platform::QrScanner::decode(two, QRect(850, 350, 280, 280)), QStringList({ "right" }));
    EXPECT_EQ(platform::QrScanner::decode(two, QRect(400, 100, 300, 300)), QStringList());

    // A code at an angle, in a colour frame, still reads.
    QImage tilted(frame, QImage::Format_ARGB32);
    tilted.fill(QColor(180, 200, 230));
    {
        QPainter p(&tilted);
        p.translate(640, 360);
        p.rotate(20);
        p.drawImage(QPoint(-110, -110), qrwriter::qrCode(QStringLiteral("tilted"), 220));
    }
    EXPECT_EQ(platform::QrScanner::decode(tilted), QStringList({ "tilted" }));

    // No code, an empty crop, a null picture: nothing.
    EXPECT_EQ(platform::QrScanner::decode(frameWithCodes(frame, {})), QStringList());
    EXPECT_EQ(platform::QrScanner::decode(two, QRect(2000, 2000, 10, 10)), QStringList());
    EXPECT_EQ(platform::QrScanner::decode(QImage()), QStringList());
}

TEST(QrDecode, MapsTheScreensSquareIntoAnAspectFilledFrame)
{
    const struct {
        QRectF view;
        QSize viewSize;
        QSize frameSize;
        QRect expected;
    } cases[] = {
        // A landscape frame over the portrait screen: the height fills, the sides are cut off.
        { QRectF(92.5, 140, 190, 190), QSize(375, 667), QSize(1280, 720), QRect(537, 151, 206, 206) },
        // A portrait frame of the screen's proportions: a plain scale.
        { QRectF(92.5, 140, 190, 190), QSize(375, 667), QSize(750, 1334), QRect(185, 280, 380, 380) },
        // The whole view of a frame that is wider still.
        { QRectF(0, 0, 100, 100), QSize(100, 100), QSize(400, 200), QRect(100, 0, 200, 200) },
        // A part outside the frame is cut to the frame.
        { QRectF(-50, 0, 100, 100), QSize(100, 100), QSize(100, 100), QRect(0, 0, 50, 100) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::QrScanner::frameRectFor(c.view, c.viewSize, c.frameSize), c.expected)
            << c.frameSize.width() << "x" << c.frameSize.height();
}

// The scanner over a fake camera: the square, one frame at a time, nothing after stop().
class QrScannerTest : public harness::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        auto device = camera.defaultVideoInput();
        source = static_cast<fakes::FakeFrameSource*>(device.get());
        scanner = std::make_unique<platform::QrScanner>(std::move(device));
        scanner->setRectOfInterest(QRectF(92.5, 140, 190, 190), QSize(375, 667));
    }
    void TearDown() override
    {
        scanner.reset();
        AppTest::TearDown();
    }

    static QRect square() { return QRect(545, 160, 190, 190); }

    fakes::FakeCamera camera;
    fakes::FakeFrameSource* source = nullptr;
    std::unique_ptr<platform::QrScanner> scanner;
};

TEST_F(QrScannerTest, CodesInTheSquareArriveAndNoneAfterStop)
{
    QSignalSpy read(scanner.get(), &platform::QrScanner::codesRead);
    QSignalSpy frames(scanner.get(), &platform::QrScanner::frameArrived);
    const QImage inside = frameWithCodes(QSize(1280, 720), { { QStringLiteral("inside"), square() } });
    const QImage outside
        = frameWithCodes(QSize(1280, 720), { { QStringLiteral("outside"), square().translated(0, 220) } });

    // Before start the camera gives nothing.
    source->feed(inside);
    EXPECT_EQ(frames.size(), 0);

    scanner->start();
    source->feed(outside);
    EXPECT_EQ(frames.size(), 1);
    // The next frame waits for the decoder to be free; a frame fed while it works is skipped.
    ASSERT_TRUE(harness::waitUntil([&] {
        source->feed(inside);
        return read.size() > 0;
    }));
    EXPECT_EQ(read.at(0).at(0).toStringList(), QStringList({ "inside" }));

    // A frame under way when the scan stops never arrives, not even after a new start.
    read.clear();
    source->feed(inside);
    scanner->stop();
    EXPECT_FALSE(source->isActive());
    scanner->start();
    const QImage later = frameWithCodes(QSize(1280, 720), { { QStringLiteral("later"), square() } });
    ASSERT_TRUE(harness::waitUntil([&] {
        source->feed(later);
        return read.size() > 0;
    }));
    EXPECT_EQ(read.at(0).at(0).toStringList(), QStringList({ "later" }));
    for (const QList<QVariant>& texts : read)
        EXPECT_EQ(texts.at(0).toStringList(), QStringList({ "later" }));
}

TEST_F(QrScannerTest, ACameraThatFailsStopsTheScan)
{
    fakes::FakeCamera broken(fakes::FakeCamera::Kind::FailsToOpen);
    platform::QrScanner failing(broken.defaultVideoInput());
    QSignalSpy failed(&failing, &platform::QrScanner::failed);
    failing.start();
    ASSERT_EQ(failed.size(), 1);
    EXPECT_FALSE(failing.isRunning());
    EXPECT_FALSE(fakes::FakeCamera(fakes::FakeCamera::Kind::Absent).defaultVideoInput());
}

} // namespace
