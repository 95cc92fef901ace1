/*
 * Drives the order message editor and the simpler leave-message screen against a scripted server,
 * then checks which requests go out, in which order, and what the user sees. Each test installs
 * answers by path, pushes a screen above a plain root controller, submits, and reads the server's
 * log. Installing a path again replaces its answer, which is how a failure is followed by a
 * working retry. An answer must be in place before the submit that needs it. The waits between
 * steps let queued events and delayed answers arrive before the checks.
 */
#include "Controllers/Orders/Detail/LeaveMessage.h"
#include "Controllers/Utils/Dialogs/SSActionSheet.h"
#include "OrderDetailFixture.h"
#include "Platform/Services.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ProgressHud.h"
#include "support/fakes/ImageSourceFake.h"

#include <QApplication>
#include <QClipboard>
#include <gtest/gtest.h>

using namespace orderstest;

namespace {

constexpr auto kUpload = "/api/image/upload";
constexpr auto kCancel = "/api/order/cancel";
constexpr auto kDoctorMessage = "/api/message/doctor";

// Makes a flat picture, which compresses to very little; the upload test relies on that to tell it
// from a noisy one. The colour goes to the raw-pixel overload of fill, so it matches the given
// QRgb only because the format holds 32-bit pixels.
QImage picture(int side, QRgb colour)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The defaults let a whole submit succeed: the message path echoes the request and the cancel path
// answers with null data. Tests that need a failure or a delay override one path and leave the
// other alone.
class OrderMessageEditorTest : public OrderDetailTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since signing in and scripting the server build on
        // it.
        OrderDetailTest::SetUp();
        signIn(true);
        // The answer is built from the request's own order id, text and picture links, so the
        // returned message agrees with whatever a test has written.
        server().on(kDoctorMessage, [](const RecordedRequest& r) {
            return Answer::envelope(
                message(r.field("order_id"), 10, r.field("content"), r.field("img_hrefs"), "2016-03-05 09:30:00"));
        });
        server().on(kCancel, Answer::envelope(QJsonValue::Null));
    }

    // Type and order are set before the push, so whatever the screen reads while it appears is
    // already there. Nothing here deletes the controllers.
    QRVMessageViewController* openEditor(unsigned type)
    {
        root = new BaseViewController;
        nav = showInNavigation(root);
        editor = new QRVMessageViewController;
        editor->setType(type);
        OrderModel order;
        order.id = QStringLiteral("E1");
        editor->setOrderModel(order);
        nav->pushViewController(editor, false);
        settle(600);
        return editor;
    }

    // Replaces the whole text in one step, like a paste, so a second call does not append. Key by
    // key input goes through harness::typeText instead.
    void write(const QString& text)
    {
        editor->textView()->setPlainText(text);
        settle(50);
    }

    // Calls the editor directly instead of tapping its button. The short pause does not wait for
    // the answers, so callers still have to wait for the requests or notices they expect.
    void submit()
    {
        editor->submit();
        settle(50);
    }

    // A guarded pointer, because a successful submit leaves the screen and the navigation may then
    // destroy it; the pointer becomes null instead of dangling.
    QPointer<QRVMessageViewController> editor;
};

} // namespace

// Empty text is refused with a notice, while three spaces count as content and are sent untrimmed.
TEST_F(OrderMessageEditorTest, MessageWithoutPicturesIsOneRequest)
{
    openEditor(QRVMessageViewController::Message);
    // The label shows what is left of the limit, so an empty text gives the full 1000.
    EXPECT_EQ(editor->textLab()->text(), "可输入1000字");
    submit();
    EXPECT_NE(shown("内容不能为空"), nullptr);
    write(QStringLiteral("   "));
    submit();
    ASSERT_TRUE(waitForRequests(kDoctorMessage, 1));
    ASSERT_TRUE(waitForServerIdle());
    const QList<RecordedRequest> all = server().log();
    // Requests to the judge path are left out of the total. Any other extra request, such as an
    // upload or an order step, would raise it above one.
    ASSERT_EQ(
        std::count_if(all.begin(), all.end(), [](const RecordedRequest& r) { return r.path != "/api/user/judge"; }), 1);
    const RecordedRequest sent = lastRequest(kDoctorMessage);
    EXPECT_EQ(sent.field("img_hrefs"), "");
    EXPECT_EQ(sent.field("advice"), "0");
    EXPECT_EQ(sent.field("content"), "   ");
    // The key must be present even without pictures; an empty value alone need not prove that.
    EXPECT_TRUE(sent.has("img_hrefs"));
    ASSERT_TRUE(harness::waitUntil([&] { return shown("提交成功") != nullptr; }));
    // The return to the root follows the success notice with a delay, so the stack is checked only
    // after more than a second.
    settle(1100);
    EXPECT_EQ(top(), root.data());
}

// Checks the full chain for a cancellation: the order step alone, then the uploads side by side,
// then one message that carries both links.
TEST_F(OrderMessageEditorTest, CancelThenParallelUploadsThenMessageInTileOrder)
{
    // The bigger picture is answered first, so the answers come back in the other order than the tiles.
    server().on(kUpload, [](const RecordedRequest& r) {
        // Body size tells the two pictures apart: the flat 40-pixel one stays below the threshold
        // and the noisy 600-pixel one exceeds it.
        const bool big = r.body.size() > 20000;
        EXPECT_FALSE(r.body.contains("name=\"ver\""));
        EXPECT_TRUE(r.body.contains("name=\"access_token\"\r\n\r\ntoken-1"));
        Answer a = Answer::envelope(
            QJsonObject { { "image_href", big ? "http://127.0.0.1:1/big.jpg" : "http://127.0.0.1:1/small.jpg" } });
        a.delayMs = big ? 0 : 300;
        return a;
    });
    openEditor(QRVMessageViewController::Cancel);
    editor->addPicture(picture(40, qRgb(200, 30, 30)));
    // The pattern changes from pixel to pixel, so JPEG cannot shrink it much. At x = 1, y = 2 the
    // channels are 7 + 26 = 33, 1 * 2 = 2 and 1 ^ 2 = 3.
    QImage noisy(600, 600, QImage::Format_RGB32);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 600; ++x)
            noisy.setPixel(x, y, qRgb((x * 7 + y * 13) % 256, (x * y) % 256, (x ^ y) % 256));
    editor->addPicture(noisy);
    write(QStringLiteral("临时有事"));
    submit();
    ASSERT_TRUE(waitForRequests(kDoctorMessage, 1));
    const QList<RecordedRequest> all = server().log();
    QStringList paths;
    for (const RecordedRequest& r : all)
        paths.push_back(r.path);
    EXPECT_EQ(paths.filter("/api/order/cancel").size(), 1);
    // The first upload must directly follow the cancel. Without a cancel, indexOf would give -1,
    // and an upload at index 0 would still satisfy this line; the count above rules that out.
    EXPECT_EQ(paths.indexOf(kCancel), paths.indexOf(kUpload) - 1);
    EXPECT_EQ(paths.filter(kUpload).size(), 2);
    EXPECT_EQ(paths.last(), kDoctorMessage);
    const RecordedRequest upload = server().requestsTo(kUpload).first();
    EXPECT_TRUE(upload.contentType.startsWith("multipart/form-data"));
    EXPECT_TRUE(upload.body.contains("name=\"image\"; filename=\"image\""));
    EXPECT_TRUE(upload.body.contains("Content-Type: image/jpeg"));
    // The small picture was added first, so its link leads although its answer came 300 ms later.
    // Joining links in order of arrival would fail here.
    EXPECT_EQ(
        lastRequest(kDoctorMessage).field("img_hrefs"), "http://127.0.0.1:1/small.jpg,http://127.0.0.1:1/big.jpg");
    ASSERT_TRUE(harness::waitUntil([&] { return shown("提交成功") != nullptr; }));
    settle(1100);
    EXPECT_EQ(top(), root.data());
}

// Advice needs a confirmation before anything is sent, and a declined one must leave the editor
// ready for another submit.
TEST_F(OrderMessageEditorTest, AdviceAsksFirst)
{
    server().on("/api/order/doctor/confirm-service", Answer::envelope(QJsonValue::Null));
    openEditor(QRVMessageViewController::Advice);
    write(QStringLiteral("多喝水"));
    submit();
    answerAlert("取消");
    ASSERT_TRUE(waitForServerIdle());
    // Counts cannot be negative, so a sum of zero shows that neither path was called.
    EXPECT_EQ(requestCount("/api/order/doctor/confirm-service") + requestCount(kDoctorMessage), 0);
    submit();
    answerAlert("确定");
    ASSERT_TRUE(waitForRequests(kDoctorMessage, 1));
    EXPECT_EQ(requestCount("/api/order/doctor/confirm-service"), 1);
    // The same field is "0" for an ordinary message.
    EXPECT_EQ(lastRequest(kDoctorMessage).field("advice"), "1");
}

// A retry must not repeat the cancellation, which has already taken effect, but it does upload the
// pictures again.
TEST_F(OrderMessageEditorTest, RetryAfterAFailedMessageSkipsTheOrderStep)
{
    // The handler keeps a reference to this local, so it must not run after the test body ends.
    // The counter also numbers the links: 1.jpg belongs to the first attempt, 2.jpg to the second.
    int uploads = 0;
    server().on(kUpload, [&uploads](const RecordedRequest&) {
        ++uploads;
        return Answer::envelope(
            QJsonObject { { "image_href", QStringLiteral("http://127.0.0.1:1/%1.jpg").arg(uploads) } });
    });
    server().on(kDoctorMessage, Answer::envelope(QJsonValue::Null, 500, "忙"));
    openEditor(QRVMessageViewController::Cancel);
    editor->addPicture(picture(30, qRgb(0, 0, 255)));
    write(QStringLiteral("理由"));
    submit();
    // The notice is the editor's own text, not the one that came with the failed answer.
    ASSERT_TRUE(harness::waitUntil([&] { return shown("网络过慢，请稍候重试") != nullptr; }));
    EXPECT_TRUE(editor->orderStepDone());
    EXPECT_EQ(uploads, 1);

    server().on(kDoctorMessage, [](const RecordedRequest& r) {
        return Answer::envelope(message("E1", 10, r.field("content"), r.field("img_hrefs")));
    });
    settle(2000);
    submit();
    // The failed first message is in the log too, so the retry is complete at two.
    ASSERT_TRUE(waitForRequests(kDoctorMessage, 2));
    ASSERT_TRUE(waitForServerIdle());
    EXPECT_EQ(requestCount(kCancel), 1);
    EXPECT_EQ(uploads, 2);
    // The message must carry the link of the repeated upload, not the one left from the failed
    // attempt.
    EXPECT_EQ(lastRequest(kDoctorMessage).field("img_hrefs"), "http://127.0.0.1:1/2.jpg");
}

// One failed picture ends the attempt while the other is still under way. The late answer must
// neither enter the next attempt's links nor set off a message of its own.
TEST_F(OrderMessageEditorTest, StaleUploadAnswersChangeNothing)
{
    int uploads = 0;
    server().on(kUpload, [&uploads](const RecordedRequest&) {
        ++uploads;
        // Uploads are told apart by count: 1 fails at once, 2 gives the old link after 600 ms, 3
        // and 4 belong to the second attempt and give new3 and new4 without delay.
        if (uploads == 1)
            return Answer::envelope(QJsonValue::Null, 500, "坏了");
        Answer late = Answer::envelope(QJsonObject { { "image_href", QStringLiteral("http://127.0.0.1:1/old.jpg") } });
        // The second picture of the failed attempt answers long after the next attempt has begun.
        late.delayMs = uploads == 2 ? 600 : 0;
        if (uploads > 2)
            late = Answer::envelope(
                QJsonObject { { "image_href", QStringLiteral("http://127.0.0.1:1/new%1.jpg").arg(uploads) } });
        return late;
    });
    openEditor(QRVMessageViewController::Message);
    editor->addPicture(picture(30, qRgb(0, 255, 0)));
    editor->addPicture(picture(31, qRgb(0, 255, 1)));
    write(QStringLiteral("两张图"));
    submit();
    ASSERT_TRUE(harness::waitUntil([&] { return shown("上传图片失败") != nullptr; }));
    // The editor must be free again as soon as the first failure is reported, without waiting for
    // the second answer.
    EXPECT_FALSE(editor->isSubmitting());
    submit();
    ASSERT_TRUE(waitForRequests(kDoctorMessage, 1));
    // Counting messages once the server is idle gives a wrongly triggered second one the chance to
    // show up.
    ASSERT_TRUE(waitForServerIdle());
    EXPECT_EQ(requestCount(kDoctorMessage), 1);
    const QString hrefs = lastRequest(kDoctorMessage).field("img_hrefs");
    EXPECT_FALSE(hrefs.contains("old")) << hrefs.toStdString();
    EXPECT_EQ(hrefs.split(',').size(), 2);
}

TEST_F(OrderMessageEditorTest, SubmitWhileRunningSendsNothing)
{
    // The cancel takes 400 ms and each submit call pauses about 50 ms, so the second and third
    // submits fall while the first is still waiting.
    Answer slow = Answer::envelope(QJsonValue::Null);
    slow.delayMs = 400;
    server().on(kCancel, slow);
    openEditor(QRVMessageViewController::Cancel);
    write(QStringLiteral("理由"));
    submit();
    submit();
    submit();
    ASSERT_TRUE(waitForRequests(kDoctorMessage, 1));
    ASSERT_TRUE(waitForServerIdle());
    EXPECT_EQ(requestCount(kCancel), 1);
    EXPECT_EQ(requestCount(kDoctorMessage), 1);
}

// The limit counts UTF-16 units, as QString::size does, but the cut must not split a surrogate
// pair.
TEST_F(OrderMessageEditorTest, TextLimitKeepsWholeCharacters)
{
    openEditor(QRVMessageViewController::Message);
    write(QString(999, QLatin1Char('a')));
    EXPECT_EQ(editor->textLab()->text(), "可输入1字");
    // setPlainText leaves the cursor at the start, so it has to move for the typed letter to land
    // at the end.
    editor->textView()->moveCursor(QTextCursor::End);
    harness::typeText(editor->textView(), QStringLiteral("b"));
    settle(50);
    EXPECT_EQ(editor->textView()->toPlainText().size(), 1000);
    EXPECT_EQ(editor->textLab()->text(), "可输入0字");
    // The notice is expected once the count reaches zero; no further letter has to be refused
    // first.
    EXPECT_NE(shown("不能输入更多"), nullptr);

    // A paste that passes the limit, with a pair across the 1000th unit.
    write(QString(999, QLatin1Char('a')) + QString::fromUtf8("😀😀"));
    // Each emoji takes two units, so the text has 999 + 4 = 1003. A cut at exactly 1000 would keep
    // half of the first pair, so the whole-character result is 999.
    const QString kept = editor->textView()->toPlainText();
    EXPECT_LE(kept.size(), 1000);
    EXPECT_FALSE(kept.back().isHighSurrogate());
    EXPECT_TRUE(kept.startsWith(QString(999, QLatin1Char('a'))));
    // With single-unit letters the cut falls exactly on the limit.
    write(QString(1200, QLatin1Char('c')));
    EXPECT_EQ(editor->textView()->toPlainText().size(), 1000);
}

// With up to three pictures the add tile stands after the last one; the fourth takes its place,
// and a fifth is ignored.
TEST_F(OrderMessageEditorTest, FourthTileCoversTheAddTile)
{
    openEditor(QRVMessageViewController::Message);
    UpLoadImageView* tiles = editor->uploadImageView();
    const QList<QRgb> colours { qRgb(230, 80, 60), qRgb(60, 160, 80), qRgb(60, 90, 200), qRgb(240, 200, 40) };
    for (int i = 0; i < 3; ++i)
        editor->addPicture(picture(60, colours[i]));
    write(QStringLiteral("三张图片"));
    harness::screenshot(window, QStringLiteral("order_message_editor_three_tiles"));
    // This is a copy of the position with three pictures, and the later checks compare against it.
    // mapTo brings the tiles into the same coordinates.
    const QRect add = tiles->addImageView()->geometry();
    EXPECT_NE(tiles->tile(2)->mapTo(tiles, QPoint(0, 0)), add.topLeft());
    editor->addPicture(picture(60, colours[3]));
    EXPECT_EQ(tiles->tile(3)->mapTo(tiles, QPoint(0, 0)), add.topLeft());
    editor->addPicture(picture(60, colours[0]));
    EXPECT_EQ(editor->imageArrayM().size(), 4);
    editor->removePicture(0);
    // Removing the first picture shifts the rest down by one index. Tile 2 is the last again and
    // sits one step of 44 left of the add tile.
    EXPECT_EQ(tiles->tile(2)->mapTo(tiles, QPoint(0, 0)).x() + 44, add.x());
}

// The simple screen follows the same retry rule: when the message fails after the cancel, the
// second send repeats only the message.
TEST_F(OrderMessageEditorTest, LeaveMessageCancelThenMessageThenRoot)
{
    root = new BaseViewController;
    nav = showInNavigation(root);
    // A controller between root and screen makes a return to the root differ from a single step
    // back.
    nav->pushViewController(new BaseViewController, false);
    auto* screen = new LeaveMessage;
    screen->setIdentyIndex(LeaveMessage::Cancel);
    OrderModel order;
    order.id = QStringLiteral("L1");
    screen->setOrderModel(order);
    nav->pushViewController(screen, false);
    settle(600);
    QPointer<LeaveMessage> leave(screen);
    server().on(kDoctorMessage, Answer::envelope(QJsonValue::Null, 500));
    screen->msgTextView()->setPlainText(QStringLiteral("来不了"));
    screen->sendActon();
    ASSERT_TRUE(waitForRequests(kDoctorMessage, 1));
    ASSERT_TRUE(harness::waitUntil([&] { return shown("网络过慢，请稍候重试") != nullptr; }));
    // The flag is still false after the failed message, yet the count at the end allows just one
    // cancel.
    EXPECT_FALSE(leave->isOnlyMsg());
    server().on(kDoctorMessage, Answer::envelope(message("L1", 10, "来不了")));
    settle(2000);
    leave->sendActon();
    ASSERT_TRUE(waitForRequests(kDoctorMessage, 2));
    ASSERT_TRUE(harness::waitUntil([&] { return shown("留言成功") != nullptr; }));
    EXPECT_EQ(requestCount(kCancel), 1);
    // The exact key list shows that this screen sends neither img_hrefs nor advice, unlike the
    // editor.
    EXPECT_EQ(lastRequest(kDoctorMessage).keys(), (QStringList { "access_token", "order_id", "content", "ver" }));
    settle(1100);
    EXPECT_EQ(top(), root.data());
}

TEST_F(OrderMessageEditorTest, ThePickerAddsTheAlbumsSquareAndTheCameraNeedsOne)
{
    // The test keeps its own share of the fake so that it can read afterwards which sources were
    // asked for.
    auto album = std::make_shared<fakes::ImageSourceFake>();
    platform::Services::install<platform::ImageSource>(album);
    openEditor(QRVMessageViewController::Message);
    SSActionSheet sheet(QRect(0, 0, 375, 667));
    editor->clickedButtonTitle(&sheet, QStringLiteral("拍照"));
    bool told = false;
    // The notice is searched for among the existing progress huds by its details text. Without a
    // camera the user must be told and the image source not asked at all.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* hud = qobject_cast<platform::ProgressHud*>(w))
            told = told || hud->detailsLabelText() == QString::fromUtf8(QRVMessageViewController::kNoCameraText);
    EXPECT_TRUE(told);
    EXPECT_TRUE(album->asked.isEmpty());

    editor->clickedButtonTitle(&sheet, QStringLiteral("从相册选择图片"));
    ASSERT_TRUE(harness::waitUntil([&] {
        settle(50);
        return editor->imageArrayM().size() == 1;
    }));
    // The chosen picture must arrive in the editor as a square of 300 by 300.
    EXPECT_EQ(editor->imageArrayM()[0].size(), QSize(300, 300));
    EXPECT_EQ(album->asked, QList<platform::ImageSource::Kind> { platform::ImageSource::Kind::PhotoLibrary });
    // The delete entry of a picture's own sheet.
    sheet.setTag(0);
    // The title selects the action and the sheet's tag selects the picture, here index 0, the only
    // one.
    editor->clickedButtonTitle(&sheet, QStringLiteral("删除图片"));
    EXPECT_TRUE(editor->imageArrayM().isEmpty());
}

// The other kinds of the simple message screen, each through a tap on "提交".
TEST_F(OrderMessageEditorTest, LeaveMessageKindsThroughTheSubmitButton)
{
    constexpr auto kRejectBackPay = "/api/order/reject-back-pay";
    server().on(kRejectBackPay, Answer::envelope(QJsonValue::Null));
    // Each row gives a kind, its title, the paths expected in order, and where the screen goes
    // afterwards. Kind 7 has no title, sends nothing and stays open.
    struct Case {
        int kind;
        const char* title;
        QStringList paths; // empty: nothing is sent
        bool backToRoot;
    };
    const Case cases[] = {
        { LeaveMessage::Message, "留言", { kDoctorMessage }, false },
        { LeaveMessage::RefuseRefund, "拒绝退款", { kRejectBackPay, kDoctorMessage }, true },
        { 7, "", {}, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        root = new BaseViewController;
        nav = showInNavigation(root);
        auto* under = new BaseViewController;
        nav->pushViewController(under, false);
        auto* screen = new LeaveMessage;
        screen->setIdentyIndex(c.kind);
        OrderModel order;
        order.id = QStringLiteral("L%1").arg(c.kind);
        screen->setOrderModel(order);
        nav->pushViewController(screen, false);
        settle(600);
        if (*c.title) {
            EXPECT_TRUE(shown(QString::fromUtf8(c.title)));
        }
        ASSERT_TRUE(waitForServerIdle());
        // Requests made while the screen opened are dropped here, so the later comparison sees
        // only what the tap caused.
        server().clearLog();
        screen->msgTextView()->setPlainText(QStringLiteral("周三下午再来"));
        QWidget* submit = harness::findByText(window, QStringLiteral("提交"));
        ASSERT_TRUE(submit);
        harness::tap(submit);
        if (c.paths.isEmpty()) {
            ASSERT_TRUE(waitForServerIdle());
            EXPECT_TRUE(server().log().isEmpty());
            settle(1100);
            EXPECT_EQ(top(), screen);
            continue;
        }
        ASSERT_TRUE(waitForRequests(kDoctorMessage, 1));
        ASSERT_TRUE(harness::waitUntil([&] { return shown("留言成功") != nullptr; }));
        // Comparing whole lists checks the order as well as the absence of other requests.
        EXPECT_EQ(server().paths(), c.paths);
        EXPECT_EQ(lastRequest(kDoctorMessage).keys(), (QStringList { "access_token", "order_id", "content", "ver" }));
        EXPECT_EQ(lastRequest(kDoctorMessage).field("order_id"), order.id);
        settle(1100);
        // A plain message goes back one step to the controller below, a refused refund all the way
        // to the root. The cast gives both branches one pointer type.
        EXPECT_EQ(top(), c.backToRoot ? static_cast<platform::ViewController*>(root.data()) : under);
    }
}
