/*
 * Checks the helpers for view geometry, tree searches, snapshots, router events, pictures and
 * ending text input, using plain widgets and small pictures made in each test. Picture tests
 * compare single pixels, mostly on either side of an expected edge. The tests for remote picture
 * sizes use the fake server with a handler that obeys or ignores byte ranges, and count requests
 * to tell a short probe from one that needed a second fetch. The picture search path is shared by
 * the whole process, so the test that sets it also resets it.
 */
#include "support/Harness.h"

#include "Controllers/Utils/UIResponder+Router.h"
#include "Controllers/Utils/UIView+Snapshot.h"
#include "Controllers/Utils/UIView+UIViewExt.h"
#include "Controllers/Utils/UIViewController+DismissKeyboard.h"
#include "Controllers/Utils/Widgets/UIImage+LK.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/ViewController.h"

#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

using CategoriesTest = harness::AppTest;

TEST_F(CategoriesTest, FrameSettersChangeOnlyWhatTheyName)
{
    QWidget parent;
    struct Case {
        const char* name;
        std::function<void(QWidget*)> set;
        QRect expected;
    };
    // The start is x 10, y 20, width 30, height 40. Setting right, bottom or a centre moves the
    // view without resizing it: right 100 gives x = 100 - 30 = 70, and centerX 50 gives x = 50 -
    // 15 = 35. Width and height keep the origin.
    const std::vector<Case> cases {
        { "left", [](QWidget* v) { UIViewExt::setLeft(v, 5); }, QRect(5, 20, 30, 40) },
        { "top", [](QWidget* v) { UIViewExt::setTop(v, 7); }, QRect(10, 7, 30, 40) },
        { "right", [](QWidget* v) { UIViewExt::setRight(v, 100); }, QRect(70, 20, 30, 40) },
        { "bottom", [](QWidget* v) { UIViewExt::setBottom(v, 100); }, QRect(10, 60, 30, 40) },
        { "centerX", [](QWidget* v) { UIViewExt::setCenterX(v, 50); }, QRect(35, 20, 30, 40) },
        { "centerY", [](QWidget* v) { UIViewExt::setCenterY(v, 50); }, QRect(10, 30, 30, 40) },
        { "width", [](QWidget* v) { UIViewExt::setWidth(v, 99); }, QRect(10, 20, 99, 40) },
        { "height", [](QWidget* v) { UIViewExt::setHeight(v, 99); }, QRect(10, 20, 30, 99) },
        { "origin", [](QWidget* v) { UIViewExt::setOrigin(v, QPoint(1, 2)); }, QRect(1, 2, 30, 40) },
        { "size", [](QWidget* v) { UIViewExt::setSize(v, QSize(3, 4)); }, QRect(10, 20, 3, 4) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new widget for each case, so that one setter's change does not reach the next.
        QWidget v(&parent);
        v.setGeometry(10, 20, 30, 40);
        c.set(&v);
        EXPECT_EQ(v.geometry(), c.expected);
    }
    QWidget v(&parent);
    v.setGeometry(10, 20, 30, 40);
    // Right is x plus width, 10 + 30 = 40. QRect::right() would give 39 for the same rectangle, so
    // the two must not be mixed.
    EXPECT_EQ(UIViewExt::right(&v), 40);
    EXPECT_EQ(UIViewExt::bottom(&v), 60);
    EXPECT_EQ(UIViewExt::centerX(&v), 25);
    EXPECT_EQ(UIViewExt::centerY(&v), 40);
}

TEST_F(CategoriesTest, PositionsAndSearchesOverTheViewTree)
{
    QWidget root;
    root.resize(375, 667);
    auto* table = new platform::TableView(platform::TableView::Style::Plain, &root);
    table->setGeometry(0, 64, 375, 603);
    auto* a = new QWidget(table);
    a->setGeometry(10, 20, 100, 100);
    auto* b = new QLabel(a);
    b->setGeometry(10, 20, 50, 50);

    // The offsets add up along the parents: b sits at (10, 20) in a, and a at (10, 20) in the
    // table, which makes (20, 40). The table's own y of 64 brings it to 104 at the root.
    EXPECT_EQ(UIViewExt::offsetFromView(b, table), QPoint(20, 40));
    EXPECT_EQ(UIViewExt::offsetFromView(b, b), QPoint(0, 0));
    EXPECT_EQ(UIViewExt::offsetFromView(b, new QWidget(&root)), QPoint(20, 104)); // not above: to the root
    EXPECT_EQ(UIViewExt::ttScreenX(b), 20);
    EXPECT_EQ(UIViewExt::ttScreenY(b), 104);
    EXPECT_EQ(UIViewExt::ttScreenY(nullptr), 0);

    // A hundred rows give the table enough content to be scrolled by 30 below.
    struct Rows : platform::TableViewDataSource {
        int numberOfRowsInSection(platform::TableView*, int) override { return 100; }
        platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* t, const platform::IndexPath&) override
        {
            auto* c = t->dequeueReusableCell(QStringLiteral("c"));
            return c ? c : new platform::TableViewCell({}, QStringLiteral("c"));
        }
    } rows;
    table->setDataSource(&rows);
    table->reloadData();
    table->setContentOffset(QPoint(0, 30));
    // From the 104 found above, the table's scroll offset of 30 and a further 20 are taken away,
    // leaving 54, the same y that screenFrame reports.
    EXPECT_EQ(UIViewExt::screenViewY(b), 104 - 30 - 20);
    EXPECT_EQ(UIViewExt::screenFrame(b), QRect(20, 54, 50, 50));

    // The receiver itself wins over a matching child; otherwise depth first, in order.
    auto* label2 = new QLabel(&root);
    EXPECT_EQ(UIViewExt::descendantOrSelfWithClass<QLabel>(b), b);
    // label2 is a direct child of the root and so lies nearer to it than b. Finding b shows that
    // the search goes down the first branch before it looks at the next sibling.
    EXPECT_EQ(UIViewExt::descendantOrSelfWithClass<QLabel>(&root), b);
    EXPECT_EQ(UIViewExt::descendantOrSelfWithClass<QPushButton>(&root), nullptr);
    EXPECT_EQ(UIViewExt::ancestorOrSelfWithClass<platform::TableView>(b), table);
    EXPECT_EQ(UIViewExt::ancestorOrSelfWithClass<QPushButton>(b), nullptr);
    (void)label2;

    // rows is a local object that the table only points to, so the table lets go of it before the
    // views are removed.
    table->setDataSource(nullptr);
    UIViewExt::removeAllSubviews(&root);
    // findChildren searches the whole tree, so this requires the nested views to be gone at once,
    // not at some later turn of the event loop.
    EXPECT_TRUE(root.findChildren<QWidget*>().isEmpty());
}

TEST_F(CategoriesTest, SnapshotDrawsTheViewAtItsSize)
{
    QWidget window;
    QWidget view(&window);
    view.resize(40, 30);
    auto* inner = new QWidget(&view);
    inner->setGeometry(10, 10, 10, 10);
    // A plain child widget paints no background by itself; without this the red of the palette
    // would not appear in the picture.
    inner->setAutoFillBackground(true);
    QPalette pal = inner->palette();
    pal.setColor(QPalette::Window, Qt::red);
    inner->setPalette(pal);
    const QImage shot = UIViewSnapshot::snapshot(&view);
    // Compared in device-independent units, because a picture may hold more pixels than the view
    // has points.
    EXPECT_EQ(shot.deviceIndependentSize().toSize(), QSize(40, 30));
    EXPECT_EQ(shot.pixelColor(15, 15), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(2, 2).alpha(), 0); // nothing drawn there: transparent
    // The rectangle passed here is 1 x 1, yet the picture has the full 40 x 30: it does not crop
    // the result.
    const QImage rendered = UIViewExt::imageByRenderingView(&view, QRect(0, 0, 1, 1));
    EXPECT_EQ(rendered.deviceIndependentSize().toSize(), QSize(40, 30));
}

TEST_F(CategoriesTest, RouterEventsClimbToTheFirstHandler)
{
    struct Handler : QWidget, RouterResponder {
        QStringList seen;
        // Keeps the address of the dictionary, so the test can tell the very same object from an
        // equal copy.
        const QVariantMap* lastInfo = nullptr;
        bool passOn = false;
        void routerEventWithName(const QString& name, const QVariantMap& info) override
        {
            seen << name;
            lastInfo = &info;
            // The inherited implementation hands the event to the next responder above; a handler
            // that does not call it ends the climb.
            if (passOn)
                RouterResponder::routerEventWithName(name, info);
        }
    };
    Handler screen;
    auto* middle = new Handler;
    middle->setParent(&screen);
    auto* cell = new QWidget(middle);
    auto* bubble = new QPushButton(cell);
    const QVariantMap info { { QStringLiteral("message"), QStringLiteral("m1") } };

    // The event starts at the button. Neither the button nor the cell is a RouterResponder, so
    // both are skipped and middle is the first to receive it; as middle does not pass it on,
    // screen sees nothing.
    UIResponderRouter::routerEventWithName(bubble, QStringLiteral("kRouterEventTextURLTapEventName"), info);
    EXPECT_EQ(middle->seen, QStringList { QStringLiteral("kRouterEventTextURLTapEventName") });
    EXPECT_EQ(middle->lastInfo, &info); // the dictionary itself, not a copy
    EXPECT_TRUE(screen.seen.isEmpty());

    middle->passOn = true;
    UIResponderRouter::routerEventWithName(bubble, QStringLiteral("retry"), info);
    EXPECT_EQ(screen.seen, QStringList { QStringLiteral("retry") });
    EXPECT_EQ(screen.lastInfo, &info);

    // Past the top of the chain it ends without effect.
    screen.passOn = true;
    UIResponderRouter::routerEventWithName(bubble, QStringLiteral("gone"), {});
    UIResponderRouter::routerEventWithName(nullptr, QStringLiteral("none"), {});
    // The two entries are "retry" and "gone". The call with a null start adds none.
    EXPECT_EQ(screen.seen.size(), 2);
}

QImage filled(QSize size, QColor color, QImage::Format format = QImage::Format_ARGB32)
{
    QImage img(size, format);
    img.fill(color);
    return img;
}

TEST_F(CategoriesTest, ScalingCroppingAndRounding)
{
    const QImage wide = filled(QSize(300, 100), Qt::blue);
    // The target is 150 x 150 points at scale 2, hence 300 x 300 pixels. The width limits the fit:
    // 300 x 100 shrinks to 150 x 50 points, which leaves (150 - 50) / 2 = 50 points empty above
    // and below.
    const QImage fitted = UIImageLK::imageWithImageRatioToSize(wide, QSize(150, 150), 2);
    EXPECT_EQ(fitted.size(), QSize(300, 300));
    EXPECT_EQ(fitted.devicePixelRatio(), 2);
    // Drawn 150 x 50 with its top at 50 (in points).
    EXPECT_EQ(fitted.pixelColor(150, 2 * 49).alpha(), 0);
    // The sampled rows are pixels, twice the points: 98 and 201 lie just outside the drawn band,
    // 101 and 198 just inside it.
    EXPECT_EQ(fitted.pixelColor(150, 2 * 50 + 1), QColor(Qt::blue));
    EXPECT_EQ(fitted.pixelColor(150, 2 * 99), QColor(Qt::blue));
    EXPECT_EQ(fitted.pixelColor(150, 2 * 100 + 1).alpha(), 0);

    const QImage small = filled(QSize(100, 100), Qt::green);
    // Smaller than the target on both sides, so the picture comes back as it is. Equal cache keys
    // show that nothing was drawn anew, which equal sizes alone would not prove.
    EXPECT_EQ(UIImageLK::imageWithImageRatioCompressToSize(small, QSize(150, 150), 1).cacheKey(), small.cacheKey());
    // A side that equals the target does not count as smaller: 150 x 100 is laid out on a full 150
    // x 150 picture.
    EXPECT_EQ(
        UIImageLK::imageWithImageRatioCompressToSize(filled(QSize(150, 100), Qt::green), QSize(150, 150), 1).size(),
        QSize(150, 150));

    // This one ignores the proportions and gives exactly the size asked for.
    EXPECT_EQ(UIImageLK::imageWithImageScaledToSize(wide, QSize(30, 40)).size(), QSize(30, 40));
    // The rectangle is clipped to the picture: from x 290 only 10 of 300 columns remain, and from
    // y 90 only 10 of 100 rows. One that lies wholly outside gives a null picture.
    const QImage cut = UIImageLK::imageWithImageCutToRect(wide, QRect(290, 90, 50, 50));
    EXPECT_EQ(cut.size(), QSize(10, 10));
    EXPECT_TRUE(UIImageLK::imageWithImageCutToRect(wide, QRect(400, 0, 5, 5)).isNull());

    const QImage round = UIImageLK::imageWithImageRoundRect(wide, QSize(40, 40));
    // The corner is cut away and transparent, while the middle of the top edge is still filled:
    // only the corners are rounded.
    EXPECT_EQ(round.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(round.pixelColor(20, 20), QColor(Qt::blue));
    EXPECT_EQ(round.pixelColor(20, 0), QColor(Qt::blue));
}

TEST_F(CategoriesTest, PixelOperations)
{
    QImage img = filled(QSize(3, 2), QColor(200, 100, 50), QImage::Format_RGBA8888);
    // One pixel with alpha 128 makes the comparison of whole pictures below cover transparency
    // too. The format is not premultiplied, so its colour values are kept exactly.
    img.setPixelColor(1, 1, QColor(10, 20, 30, 128));
    // Type 3 twice gives back the same pixels; alpha is never touched.
    const QImage inverted = UIImageLK::imageWithImageGrayLevelType(img, 3);
    // Each channel becomes 255 minus itself: 200, 100, 50 turn into 55, 155, 205.
    EXPECT_EQ(inverted.pixelColor(0, 0), QColor(55, 155, 205));
    EXPECT_EQ(UIImageLK::imageWithImageGrayLevelType(inverted, 3), img);

    struct Case {
        int type;
        QColor expected;
    };
    // For the pixel (200, 100, 50), type 0 halves each channel, type 1 makes all three equal, and
    // type 2 keeps red while lowering green and blue. Type 7 leaves the pixel unchanged.
    for (const Case& c : { Case { 0, QColor(100, 50, 25) }, Case { 1, QColor(100, 100, 100) },
             Case { 2, QColor(200, 70, 20) }, Case { 7, QColor(200, 100, 50) } }) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(UIImageLK::imageWithImageGrayLevelType(img, c.type).pixelColor(0, 0), c.expected);
    }
    EXPECT_EQ(UIImageLK::imageWithImageDarkValue(img, 0.5).pixelColor(0, 0), QColor(100, 50, 25));
    // The factor multiplies each channel and stops at 255: 200 * 2 would be 400, which must not
    // wrap around in a byte.
    EXPECT_EQ(UIImageLK::imageWithImageDarkValue(img, 2).pixelColor(0, 0), QColor(255, 200, 100));

    // Three bytes a pixel: widened first, so the walk never leaves the picture's data.
    const QImage rgb = filled(QSize(5, 3), QColor(1, 2, 3), QImage::Format_RGB888);
    int calls = 0;
    const QImage out = UIImageLK::imageWithImagePixelOperationBlock(rgb, [&](uchar*, uchar*, uchar*) { ++calls; });
    // One call for each of the 5 x 3 pixels. A row of 15 bytes is padded to 16 in a QImage, and
    // the padding must not be taken for a pixel.
    EXPECT_EQ(calls, 15);
    EXPECT_EQ(out.size(), rgb.size());
    // With an empty function there is nothing to apply, and the same picture comes back uncopied.
    EXPECT_EQ(UIImageLK::imageWithImagePixelOperationBlock(rgb, {}).cacheKey(), rgb.cacheKey());
    EXPECT_TRUE(UIImageLK::imageWithImagePixelOperationBlock(QImage(), [](uchar*, uchar*, uchar*) {}).isNull());
}

TEST_F(CategoriesTest, ResourcePicturesByNameAndScale)
{
    const QDir dir(tempPath());
    filled(QSize(10, 10), Qt::red).save(dir.filePath(QStringLiteral("badge.png")));
    filled(QSize(20, 20), Qt::red).save(dir.filePath(QStringLiteral("badge@2x.png")));
    filled(QSize(8, 6), Qt::blue).save(dir.filePath(QStringLiteral("photo.jpg")));
    filled(QSize(16, 12), Qt::blue).save(dir.filePath(QStringLiteral("photo@2x.jpg")));
    UIImageLK::setBundleSearchPaths({ tempPath() });

    const QImage one = UIImageLK::imageContentFileWithName(QStringLiteral("badge"), 1);
    EXPECT_EQ(one.size(), QSize(10, 10));
    const QImage three = UIImageLK::imageContentFileWithName(QStringLiteral("badge"), 3);
    // No file exists for scale 3, so the @2x file is used. The picture then reports ratio 2, the
    // scale of the file found and not the one asked for, which keeps its size in points at 10 x
    // 10.
    EXPECT_EQ(three.size(), QSize(20, 20));
    EXPECT_EQ(three.devicePixelRatio(), 2);
    // The scale mark goes in front of the extension. A name that already carries @2x, as in the
    // next check, finds the same file and gets no second mark.
    EXPECT_EQ(UIImageLK::imageContentFileWithName(QStringLiteral("photo.jpg"), 2).size(), QSize(16, 12));
    EXPECT_EQ(UIImageLK::imageContentFileWithName(QStringLiteral("photo@2x.jpg"), 2).size(), QSize(16, 12));
    EXPECT_TRUE(UIImageLK::imageContentFileWithName(QStringLiteral("missing"), 2).isNull());

    // With caps of 5 at the left and top, the 10 x 10 picture is stretched over 100 x 40. The
    // middle and the last corner pixel are checked, so neither the stretched part nor the far cap
    // may be missing.
    const StretchableImage stretch { QPixmap::fromImage(one), 5, 5 };
    QImage canvas(100, 40, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    stretch.draw(p, canvas.rect());
    p.end();
    EXPECT_EQ(canvas.pixelColor(50, 20), QColor(Qt::red));
    EXPECT_EQ(canvas.pixelColor(99, 39), QColor(Qt::red));
    // The paths would otherwise keep pointing to this test's temporary directory.
    UIImageLK::setBundleSearchPaths({});
}

// Encodes into memory; the buffer writes straight into bytes, so the array is complete once save
// has returned.
QByteArray encoded(const QImage& img, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, format);
    return bytes;
}

// Serves the file, honouring "Range: bytes=a-b" unless told to ignore it.
standin::Handler serve(QByteArray file, bool honourRange)
{
    // The file is captured by value because the handler runs long after serve has returned.
    return [file, honourRange](const standin::RecordedRequest& r) {
        const QRegularExpressionMatch m
            = QRegularExpression(QStringLiteral("bytes=(\\d+)-(\\d+)")).match(QString::fromLatin1(r.header("Range")));
        if (!honourRange || !m.hasMatch())
            return standin::Answer::raw(file, "application/octet-stream");
        const int from = m.captured(1).toInt();
        // Both ends of an HTTP range are included, so bytes=2-5 gives 5 - 2 + 1 = 4 bytes. An end
        // beyond the file is cut back to its last byte.
        const int to = std::min(int(file.size()) - 1, m.captured(2).toInt());
        return standin::Answer::raw(file.mid(from, to - from + 1), "application/octet-stream", 206);
    };
}

TEST_F(CategoriesTest, RemotePictureSizesFromAFewBytes)
{
    const QByteArray png = encoded(filled(QSize(123, 45), Qt::red), "PNG");
    const QByteArray jpeg = encoded(filled(QSize(321, 54), Qt::blue, QImage::Format_RGB32), "JPG");
    QByteArray gif("GIF89a");
    // GIF stores width and height with the low byte first: 2C 01 is 0x012C = 300, and 64 00 is
    // 100.
    gif.append(char(0x2C)).append(char(0x01)).append(char(0x64)).append(char(0x00)); // 300 x 100
    gif.append(QByteArray(20, '\0'));
    // A JPEG whose quantisation table is not where the probe looks (an extra segment first).
    QByteArray shifted = jpeg;
    // The segment is six bytes long: the marker FFFE, a length of 4 that includes its own two
    // bytes, and two bytes of content. Everything behind byte 20 moves by six, yet the file
    // remains a valid JPEG.
    shifted.insert(20, QByteArray::fromHex("FFFE0004AAAA"));

    server().on(QStringLiteral("/a.png"), serve(png, true));
    server().on(QStringLiteral("/whole.png"), serve(png, false));
    server().on(QStringLiteral("/a.gif"), serve(gif, true));
    server().on(QStringLiteral("/a.jpg"), serve(jpeg, true));
    server().on(QStringLiteral("/b"), serve(shifted, true));
    // An error page whose body happens to be as long as a probe's answer is no picture.
    server().on(QStringLiteral("/missing.png"),
        standin::Answer::raw(QByteArray::fromHex("0000007b0000002d"), "application/octet-stream", 404));
    const QString base = server().baseUrl();

    struct Case {
        QString path;
        QSize size;
        int requests;
    };
    // One request means the probe was enough; two mean a second fetch followed. /whole.png takes
    // two because its server ignores the range. The body of /missing.png would read as 123 x 45 if
    // its 404 status were overlooked, so the expected size is 0 x 0.
    const std::vector<Case> cases {
        { QStringLiteral("/a.png"), QSize(123, 45), 1 },
        { QStringLiteral("/whole.png"), QSize(123, 45), 2 },
        { QStringLiteral("/a.gif"), QSize(300, 100), 1 },
        { QStringLiteral("/a.jpg"), QSize(321, 54), 1 },
        { QStringLiteral("/b"), QSize(321, 54), 2 },
        { QStringLiteral("/missing.png"), QSize(0, 0), 2 },
    };
    // The size arrives once, later: never from inside the call.
    const auto sizeOf = [](const QString& url) {
        QList<QSize> sizes;
        UIImageLK::downloadImageSizeWithURL(url, [&sizes](QSize size) { sizes << size; });
        EXPECT_TRUE(sizes.isEmpty()) << "called back from inside the call";
        EXPECT_TRUE(harness::waitUntil([&] { return !sizes.isEmpty(); }));
        // Runs the event loop once more, so that a wrong second callback would arrive before the
        // count is checked.
        harness::processEvents();
        EXPECT_EQ(sizes.size(), 1);
        // If no callback came, this gives (-1, -1), which matches no expected size, instead of
        // reading an empty list.
        return sizes.value(0, QSize(-1, -1));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        server().clearLog();
        EXPECT_EQ(sizeOf(base + c.path), c.size);
        EXPECT_EQ(server().log().size(), c.requests);
    }
    server().clearLog();
    // Addresses that are not fetched still answer through the callback, with 0 x 0, and later like
    // the others; the log afterwards must show no request at all.
    EXPECT_EQ(sizeOf(QStringLiteral("file:///etc/hostname")), QSize(0, 0));
    EXPECT_EQ(sizeOf(QStringLiteral("not a url")), QSize(0, 0));
    EXPECT_TRUE(waitForServerIdle());
    EXPECT_TRUE(server().log().isEmpty());
}

TEST_F(CategoriesTest, RemotePictureSizeRunsNoNestedEventLoop)
{
    // Events that arrive while the size is fetched (a tap, say) are handled after the caller has
    // returned, so none can delete the screen whose function asked.
    server().on(QStringLiteral("/p.png"), serve(encoded(filled(QSize(10, 20), Qt::red), "PNG"), true));
    bool inCall = true;
    bool eventRanInCall = false;
    // The event is queued before the call below. If that call ran an event loop of its own, the
    // event would be handled while inCall is still true and would record it.
    QMetaObject::invokeMethod(
        qApp, [&] { eventRanInCall = inCall; }, Qt::QueuedConnection);
    // A default QSize is invalid, while 0 x 0 counts as valid, so the wait ends with the callback
    // whatever size it brings.
    QSize size;
    UIImageLK::downloadImageSizeWithURL(server().baseUrl() + QStringLiteral("/p.png"), [&size](QSize s) { size = s; });
    inCall = false;
    ASSERT_TRUE(harness::waitUntil([&] { return size.isValid(); }));
    EXPECT_FALSE(eventRanInCall);
    EXPECT_EQ(size, QSize(10, 20));
}

TEST_F(CategoriesTest, TapAnywhereEndsEditingOnlyWhileTheKeyboardIsUp)
{
    auto* screen = new platform::ViewController;
    screen->resize(375, 667);
    auto* field = new QLineEdit(screen->view());
    field->setGeometry(20, 100, 300, 40);
    screen->show();
    // The clicks go to the native window, which must be on screen before it can receive them.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen));
    UIViewControllerDismissKeyboard::setupForDismissKeyboard(screen);
    auto& center = platform::Services::notifications();

    const auto tapBlank = [&] {
        // The point (200, 500) lies well below the field, which ends at y 140. Sending the click
        // to the window and not to a widget takes it through normal event delivery.
        QTest::mouseClick(screen->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 500));
        QCoreApplication::processEvents();
    };
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    tapBlank();
    EXPECT_TRUE(field->hasFocus()); // no keyboard announced: the tap is nobody's

    // No real keyboard is involved: the helper learns about it from these two notifications, so
    // posting them is enough to switch it on and off.
    center.post(QString::fromLatin1(UIViewControllerDismissKeyboard::UIKeyboardWillShowNotification));
    tapBlank();
    EXPECT_FALSE(field->hasFocus());

    center.post(QString::fromLatin1(UIViewControllerDismissKeyboard::UIKeyboardWillHideNotification));
    // The earlier tap took the focus away, so it is set again; this time it must survive the tap,
    // because the keyboard was announced as hidden.
    field->setFocus();
    tapBlank();
    EXPECT_TRUE(field->hasFocus());
}

} // namespace
