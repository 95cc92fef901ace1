#include "Controllers/Chat/AssetsCollectionVC.h"
#include "Controllers/Chat/ChatViewController.h"
#include "Controllers/Chat/EMChatAudioBubbleView.h"
#include "Controllers/Chat/EMChatImageBubbleView.h"
#include "Controllers/Chat/EMChatImageTextBubbleView.h"
#include "Controllers/Chat/EMChatViewCell.h"
#include "Controllers/Utils/Media/MessageReadManager.h"
#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Models/Base/SessionKeys.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/EditMenu.h"
#include "Platform/ui/PlaceholderTextView.h"
#include "Platform/ui/ProgressHud.h"
#include "Platform/ui/RefreshHeader.h"
#include "support/Harness.h"
#include "support/fakes/ImageSourceFake.h"
#include "support/fakes/MultiPhotoPickerFake.h"

#include <QBuffer>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QImageReader>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>

using platform::MessageBodyType;
using platform::MessagingMessage;

namespace {

// The doctor's name is also the kit's signed-in username, and the patient's is the default
// conversation, so the two decide which side a message comes from.
constexpr auto kPatient = "pat_1";
constexpr auto kDoctor = "doc_1";

// By default this gives a delivered one-to-one text from the patient. The body text carries the
// id, so the message "a" reads "消息 a", which the copy test relies on.
MessagingMessage makeMessage(const QString& id, qint64 timestamp, bool outgoing = false,
    MessageBodyType type = MessageBodyType::Text, const QString& chatter = QString::fromLatin1(kPatient))
{
    MessagingMessage m;
    m.messageId = id;
    m.conversationChatter = chatter;
    m.from = outgoing ? QString::fromLatin1(kDoctor) : chatter;
    m.to = outgoing ? chatter : QString::fromLatin1(kDoctor);
    m.timestamp = timestamp;
    m.isOutgoing = outgoing;
    m.deliveryState = platform::MessageDeliveryState::Delivered;
    platform::MessageBody body;
    body.type = type;
    body.text = QStringLiteral("消息 ") + id;
    // Attachments count as downloaded unless a test says otherwise, so a failing download has to
    // be set up on purpose.
    if (type != MessageBodyType::Text) {
        body.thumbnailDownloadState = platform::AttachmentDownloadState::Successed;
        body.attachmentDownloadState = platform::AttachmentDownloadState::Successed;
    }
    m.bodies << body;
    return m;
}

// "t" for a time row, "m" for a message row.
QString kinds(const ChatViewController& chat)
{
    QString out;
    // One time row followed by two messages gives "tmm"; a screen without rows gives an empty
    // string.
    for (const ChatRow& row : chat.dataSource())
        out += row.isTime() ? u't' : u'm';
    return out;
}

// Holds the fakes and the navigation stack for one test. Anything the screen reads while it opens,
// such as stored messages, its title or an order, must be in place before open() runs.
class ChatScreenTest : public harness::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        kit().loggedIn = true;
        kit().username = QString::fromLatin1(kDoctor);
        picker = std::make_shared<fakes::MultiPhotoPickerFake>();
        platform::Services::install<platform::MultiPhotoPicker>(picker);
        // The stored token is what the upload and consultation requests must carry as
        // access_token.
        platform::Services::defaults().setObject(QString::fromLatin1(SessionKeys::userToken), QStringLiteral("tok"));
    }

    fakes::MessagingKitFake& kit() { return *kits().messaging; }

    // Pushed over a list, as the app opens it.
    ChatViewController* open(ChatViewController* chat)
    {
        // The stack is made at the first open and used again after that, so one test can show
        // several screens in turn.
        if (!m_stack)
            m_stack = showInNavigation(new platform::ViewController);
        m_stack->pushViewController(chat, false);
        // The push has to finish first; then the queue completes the first load, and the events
        // bring its rows to the table. Reading the rows earlier could find them unfilled.
        settle(400);
        chat->waitForQueue();
        harness::processEvents();
        return chat;
    }
    ChatViewController* openSingle(const std::function<void(ChatViewController*)>& configure = {})
    {
        auto* chat = new ChatViewController(QString::fromLatin1(kPatient), false);
        // Runs before the push, so the screen already has its title or order when it is first
        // shown.
        if (configure)
            configure(chat);
        return open(chat);
    }
    void store(int count, qint64 stepMs, qint64 firstMs)
    {
        // Ids and times rise together, so h0 is the oldest. With 25 messages two minutes apart,
        // h24 lies 48 minutes after t0, still in the past because t0 is an hour back.
        for (int i = 0; i < count; ++i)
            kit().insertMessage(makeMessage(QStringLiteral("h%1").arg(i), firstMs + i * stepMs));
    }
    void pull(ChatViewController* chat)
    {
        // Calls the load directly rather than dragging the header, then waits the same way open()
        // does.
        chat->loadMore();
        chat->waitForQueue();
        harness::processEvents();
    }
    bool windowShows(const QString& text) { return harness::findByText(window, text) != nullptr; }

    std::shared_ptr<fakes::MultiPhotoPickerFake> picker;
    // A QPointer, because the stack is a widget that may be destroyed elsewhere; it then reads as
    // null instead of dangling.
    QPointer<BaseNaviViewController> m_stack;
    // Fixed once for each test, so the offsets between messages are exact to the millisecond.
    const qint64 t0 = harness::startOfTestTimeMs() - 3600 * 1000;
};

TEST_F(ChatScreenTest, HistoryComesInPagesOfTenUntilAllIsShown)
{
    store(25, 120 * 1000, t0);
    ChatViewController* chat = openSingle();
    // Two minutes between messages puts a time row above each one, so only the "m" rows are
    // counted. The newest ten come first, h15 to h24.
    const auto messageRows = [&] { return kinds(*chat).count(u'm'); };
    EXPECT_EQ(messageRows(), 10);
    EXPECT_EQ(chat->messages().first().messageId, QStringLiteral("h15"));
    harness::screenshot(window, QStringLiteral("chat_history"));

    // The second page is h5 to h14 and the last one only h0 to h4.
    for (const int expected : { 20, 25 }) {
        pull(chat);
        EXPECT_EQ(messageRows(), expected);
    }
    EXPECT_EQ(chat->messages().first().messageId, QStringLiteral("h0"));
    // The load that brings the oldest message does not announce the end yet; the next one, which
    // finds nothing older, does.
    EXPECT_FALSE(windowShows(QString::fromUtf8(ChatViewController::kAllShownText)));
    // Refreshing starts by hand here because the header's ending is what is timed below.
    chat->refreshHeader()->beginRefreshing();
    pull(chat);
    EXPECT_EQ(messageRows(), 25);
    EXPECT_TRUE(windowShows(QString::fromUtf8(ChatViewController::kAllShownText)));
    // The pull ends after two seconds, whatever the load did.
    advance(1999);
    // The load is complete by now, yet the header still turns at 1999 ms and stops with the next
    // millisecond.
    EXPECT_TRUE(chat->refreshHeader()->isRefreshing());
    advance(1);
    EXPECT_FALSE(chat->refreshHeader()->isRefreshing());
}

TEST_F(ChatScreenTest, TimeRowsCompareWithTheLastTimeRow)
{
    struct Case {
        QList<qint64> offsetsMs;
        const char* kinds;
    };
    // In the first case the message at 70 s is only 20 s after the one before it, but 70 s after
    // the time row at 0, so it gets its own. Exactly 60000 ms adds no row and 60001 does. The last
    // case shows that the distance counts in both directions.
    const QList<Case> cases {
        { { 0, 50000, 70000 }, "tmmtm" },
        { { 0, 60000 }, "tmm" },
        { { 0, 60001 }, "tmtm" },
        { { 0, -61000 }, "tmtm" },
    };
    for (const Case& c : cases) {
        // A new screen for each case, so the time row left by one case cannot affect the next.
        auto* chat = new ChatViewController(QString::fromLatin1(kPatient), false);
        open(chat);
        for (int i = 0; i < c.offsetsMs.size(); ++i)
            chat->addMessage(makeMessage(QStringLiteral("n%1").arg(i), t0 + c.offsetsMs[i], true));
        chat->waitForQueue();
        harness::processEvents();
        EXPECT_EQ(kinds(*chat), QString::fromLatin1(c.kinds)) << c.kinds;
        // Rows come in the order addMessage was called.
        QStringList ids;
        for (const ChatRow& row : chat->dataSource())
            if (!row.isTime())
                ids << row.model->messageId();
        // This matters in the last case, where n1 is 61 seconds older than n0 and still must not
        // move above it.
        EXPECT_EQ(ids.first(), QStringLiteral("n0"));
        chat->navigationController()->popViewController(false);
        settle(400);
    }
}

TEST_F(ChatScreenTest, APageWhoseLastTimeRowMatchesTheTopOneReplacesIt)
{
    // Twelve messages a second apart: all share one minute, so the page's time row equals the top one.
    store(12, 1000, t0);
    ChatViewController* chat = openSingle();
    EXPECT_EQ(kinds(*chat), QStringLiteral("t") + QString(10, u'm'));
    // The first ten are h2 to h11 under a time row made for h2. The older page starts with a time
    // row for h0, so the one above h2 has to go; keeping both would give "tmmt" and then ten
    // messages.
    pull(chat);
    EXPECT_EQ(kinds(*chat), QStringLiteral("t") + QString(12, u'm'));
}

TEST_F(ChatScreenTest, ReceiptsOnlyForWhatThePeerSentAndTheDoctorSees)
{
    ChatViewController* chat = openSingle();
    // Hands the message over through the delegate as the kit does for a live one; it is not put in
    // the store.
    const auto receive = [&](const MessagingMessage& m) {
        kit().notify([&](platform::ChatManagerDelegate& d) { d.didReceiveMessage(m); });
        chat->waitForQueue();
        harness::processEvents();
    };
    const auto acked = [&](const QString& id) { return kit().readResponses.contains(id); };

    receive(makeMessage(QStringLiteral("text"), t0));
    EXPECT_TRUE(acked(QStringLiteral("text")));

    // A picture waits until it is opened.
    MessagingMessage picture = makeMessage(QStringLiteral("pic"), t0 + 1000, false, MessageBodyType::Image);
    const QString file = tempPath() + QStringLiteral("/p.png");
    QImage(40, 30, QImage::Format_RGB32).save(file);
    // The picture is a real file marked as downloaded, so the tap can open it without fetching
    // anything.
    picture.bodies[0].localPath = file;
    receive(picture);
    EXPECT_FALSE(acked(QStringLiteral("pic")));
    const ChatRow& row = chat->dataSource().last();
    // Sends the event a tapped bubble would send, with the row's model under "message".
    chat->routerEventWithName(QString::fromLatin1(kRouterEventImageBubbleTapEventName),
        { { QStringLiteral("message"), QVariant::fromValue(row.model) } });
    chat->waitForQueue();
    harness::processEvents();
    EXPECT_TRUE(acked(QStringLiteral("pic")));
    ASSERT_NE(MessageReadManager::defaultManager().photoBrowser(), nullptr);
    // The browser lies over the chat, so it is closed before the next messages, which have to be
    // judged with the screen in view.
    MessageReadManager::defaultManager().photoBrowser()->dismissViewController(false);
    settle(400);

    // None for the user's own message from another device (any letter case), none in a group.
    MessagingMessage mine = makeMessage(QStringLiteral("mine"), t0 + 2000);
    // isOutgoing stays false, so only the sender's name can tell that the message is the user's
    // own.
    mine.from = QStringLiteral("DOC_1");
    receive(mine);
    EXPECT_FALSE(acked(QStringLiteral("mine")));
    MessagingMessage group = makeMessage(QStringLiteral("grp"), t0 + 3000);
    // Sender and conversation stay the patient's; the message type alone has to hold back the
    // receipt.
    group.messageType = platform::MessagingConversationType::GroupChat;
    receive(group);
    EXPECT_FALSE(acked(QStringLiteral("grp")));

    // None while covered, none in the background; the covered one goes once the screen shows again.
    chat->setIsInvisible(true);
    receive(makeMessage(QStringLiteral("covered"), t0 + 4000));
    EXPECT_FALSE(acked(QStringLiteral("covered")));
    // No new message arrives here. Showing the screen again is itself what sends the receipt that
    // was held back.
    chat->setIsInvisible(false);
    chat->waitForQueue();
    harness::processEvents();
    EXPECT_TRUE(acked(QStringLiteral("covered")));
    platform::Services::notifications().post(QString::fromLatin1(platform::kApplicationDidEnterBackgroundNotification));
    receive(makeMessage(QStringLiteral("away"), t0 + 5000));
    EXPECT_FALSE(acked(QStringLiteral("away")));
    // Showing the screen again must not repeat the receipt for a message that was acknowledged
    // earlier.
    EXPECT_EQ(kit().readResponses.count(QStringLiteral("text")), 1);
}

TEST_F(ChatScreenTest, APictureWhoseDownloadFailsShowsTheHintAndSendsNoReceipt)
{
    ChatViewController* chat = openSingle();
    MessagingMessage picture = makeMessage(QStringLiteral("pic"), t0, false, MessageBodyType::Image);
    // The failed state makes the tap try the download again instead of opening a local file.
    picture.bodies[0].attachmentDownloadState = platform::AttachmentDownloadState::Failed;
    kit().notify([&](platform::ChatManagerDelegate& d) { d.didReceiveMessage(picture); });
    chat->waitForQueue();
    harness::processEvents();
    // Set only after the message has arrived, just before the tap, so that the error meets the
    // download the tap starts.
    kit().nextError = platform::MessagingError { platform::kMessagingErrorAttachmentDownload, QString() };
    chat->routerEventWithName(QString::fromLatin1(kRouterEventImageBubbleTapEventName),
        { { QStringLiteral("message"), QVariant::fromValue(chat->dataSource().last().model) } });
    ASSERT_TRUE(
        harness::waitUntil([&] { return windowShows(LocalizedStrings::text(QStringLiteral("message.imageFail"))); }));
    EXPECT_FALSE(kit().readResponses.contains(QStringLiteral("pic")));
}

TEST_F(ChatScreenTest, TextWithPicturesIsUploadedThenSentWithTheirAddresses)
{
    QList<standin::RecordedRequest> uploads;
    // The server answers with one string of addresses joined by commas. The same string must come
    // out unchanged in the message's image_urls.
    server().on(QStringLiteral("/api/image/upload-list"), [&](const standin::RecordedRequest& r) {
        uploads << r;
        return standin::Answer::envelope(QJsonObject { { QStringLiteral("image_href"),
                                             QStringLiteral("http://x/1.jpg,http://x/2.jpg,http://x/3.jpg") } },
            200);
    });
    ChatViewController* chat = openSingle();
    for (int i = 0; i < 3; ++i) {
        QImage image(60 + i, 40, QImage::Format_RGB32);
        image.fill(QColor(20 * i, 100, 50));
        // The picker must hold its pictures before the sheet is tapped, since the tap is what
        // collects them.
        picker->picked << platform::PhotoPickerItem { image };
    }
    // Index 1 is the sheet's entry for the photo picker. The chosen pictures land in the strip
    // above the bar and are not sent yet.
    chat->photoSheetClicked(1);
    settle(200);
    ASSERT_NE(chat->assetsVC(), nullptr);
    EXPECT_EQ(chat->assetsVC()->selectAsstes().size(), 3);
    harness::screenshot(window, QStringLiteral("chat_strip"));

    chat->didSendText(QStringLiteral("请看图"));
    // Nothing is sent until the upload has been answered, so the message appears some time after
    // didSendText returns.
    ASSERT_TRUE(harness::waitUntil([&] { return !kit().sentMessages.isEmpty(); }));
    ASSERT_EQ(uploads.size(), 1);
    EXPECT_EQ(uploads[0].field(QStringLiteral("access_token")), QStringLiteral("tok"));
    ASSERT_EQ(uploads[0].files.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // The names count from 1, so the first picture is image1 and the third image3.
        EXPECT_EQ(uploads[0].files[i].name, QStringLiteral("image%1").arg(i + 1));
        // The format is read from the bytes themselves, which shows that the pictures are encoded
        // as JPEG before they go out.
        QBuffer buffer(&uploads[0].files[i].data);
        EXPECT_EQ(QImageReader(&buffer).format(), QByteArray("jpeg"));
    }
    const MessagingMessage sent = kit().sentMessages.first();
    EXPECT_EQ(sent.bodies[0].text, QStringLiteral("请看图"));
    EXPECT_EQ(sent.ext.value(QStringLiteral("image_urls")).toString(),
        QStringLiteral("http://x/1.jpg,http://x/2.jpg,http://x/3.jpg"));
    // Nobody is being answered, so the message names no private receiver.
    EXPECT_EQ(sent.ext.value(QStringLiteral("private_to")).toString(), QString());
    // Text and pictures make one message together, not one for each picture.
    EXPECT_EQ(kit().sentMessages.size(), 1);
    settle(200);
    // Success clears both the strip and the pictures behind it, so the next text goes without
    // them.
    EXPECT_EQ(chat->assetsVC(), nullptr);
    EXPECT_TRUE(chat->imageM().isEmpty());
}

TEST_F(ChatScreenTest, AFailedUploadKeepsThePicturesAndGivesTheTextBack)
{
    server().on(
        QStringLiteral("/api/image/upload-list"), standin::Answer::envelope(QJsonValue(), 500, QStringLiteral("err")));
    ChatViewController* chat = openSingle();
    picker->picked << platform::PhotoPickerItem { QImage(20, 20, QImage::Format_RGB32) };
    chat->photoSheetClicked(1);
    settle(200);
    // The text goes into the bar by hand because didSendText is called directly here, not by the
    // bar.
    chat->chatToolBar()->inputTextView()->setText(QStringLiteral("在吗"));
    chat->didSendText(QStringLiteral("在吗"));
    chat->chatToolBar()->inputTextView()->setText(QString()); // the bar empties itself on sending
    // The bar was emptied before this wait, so any text found in it afterwards was put back by the
    // failed upload.
    ASSERT_TRUE(
        harness::waitUntil([&] { return windowShows(QString::fromUtf8(ChatViewController::kUploadFailedText)); }));
    EXPECT_TRUE(kit().sentMessages.isEmpty());
    EXPECT_EQ(chat->chatToolBar()->inputTextView()->text(), QStringLiteral("在吗"));
    // The picture stays as well, so the user can send the same text and picture again.
    EXPECT_EQ(chat->imageM().size(), 1);
}

TEST_F(ChatScreenTest, BlankTextSendsNothingAndAReplyWithoutAvatarHasNoAvatarField)
{
    auto* chat = new ChatViewController(QStringLiteral("grp_1"), true);
    open(chat);
    // Spaces and a tab count as no text at all, so nothing reaches the kit.
    chat->didSendText(QStringLiteral("  \t "));
    EXPECT_TRUE(kit().sentMessages.isEmpty());

    // This member has a username and no picture address, the case in which the avatar field has to
    // be left out.
    auto member = std::make_shared<MessageModel>();
    member->username = QStringLiteral("mem_5001");
    // Tapping a member in a group starts a reply; the next text then carries that member's name in
    // private_to.
    chat->routerEventWithName(QString::fromLatin1(kRouterEventAtSomeoneTapEventName),
        { { QStringLiteral("message"), QVariant::fromValue(member) } });
    settle(200);
    EXPECT_TRUE(chat->isReply());
    harness::screenshot(window, QStringLiteral("chat_group_reply"));
    chat->didSendText(QStringLiteral("好的"));
    ASSERT_EQ(kit().sentMessages.size(), 1);
    const QVariantMap ext = kit().sentMessages.first().ext;
    EXPECT_EQ(ext.value(QStringLiteral("private_to")).toString(), QStringLiteral("mem_5001"));
    // The key itself must be missing; an empty value under it would not do.
    EXPECT_FALSE(ext.contains(QStringLiteral("private_to_image")));
    EXPECT_EQ(kit().sentMessages.first().messageType, platform::MessagingConversationType::GroupChat);
    // A reply covers one message only, so the text after it goes to the group with no private
    // receiver.
    EXPECT_FALSE(chat->isReply());
}

TEST_F(ChatScreenTest, AConsultationShowsItsNoticeAndReportsEachAnswerAtStatusFour)
{
    server().on(QStringLiteral("api/graphic/start"), standin::Answer::envelope(QJsonObject {}));
    OrderModel order;
    order.id = QStringLiteral("77");
    Order_item item;
    // The status sits on the order's item, not on the order, and 4 is the value at which answers
    // are reported.
    item.status = 4;
    order.order_item << item;
    // The order goes in before the push, so the notice is there when the screen first appears.
    ChatViewController* chat = openSingle([&](ChatViewController* c) {
        c->setNavTitle(QStringLiteral("张三"));
        c->setOrderModel(order);
    });
    EXPECT_NE(harness::findByText(window, QString::fromUtf8(ChatViewController::kConsultationNotice)), nullptr);
    // The notice opens whole, at the top.
    EXPECT_EQ(chat->tableView()->contentOffset(), QPoint(0, 0));
    harness::screenshot(window, QStringLiteral("chat_consultation"));
    chat->didSendText(QStringLiteral("您好"));
    chat->didSendText(QStringLiteral("请描述症状"));
    // Two answers give two requests: the report is made for each text, not once for the order.
    ASSERT_TRUE(
        harness::waitUntil([&] { return server().requestsTo(QStringLiteral("/api/graphic/start")).size() == 2; }));
    const auto starts = server().requestsTo(QStringLiteral("/api/graphic/start"));
    EXPECT_EQ(starts[0].field(QStringLiteral("order_id")), QStringLiteral("77"));
    EXPECT_EQ(starts[0].field(QStringLiteral("access_token")), QStringLiteral("tok"));
}

TEST_F(ChatScreenTest, ResendOnlyPendingOrFailedMessages)
{
    ChatViewController* chat = openSingle();
    // The state a message is in when the button is tapped decides: pending and failed ones go out
    // again, while one under way or delivered must not be sent twice.
    const QList<std::pair<platform::MessageDeliveryState, bool>> cases {
        { platform::MessageDeliveryState::Pending, true }, { platform::MessageDeliveryState::Delivering, false },
        { platform::MessageDeliveryState::Delivered, false }, { platform::MessageDeliveryState::Failure, true }
    };
    int n = 0;
    for (const auto& [state, resends] : cases) {
        MessagingMessage m = makeMessage(QStringLiteral("r%1").arg(n++), t0, true);
        m.deliveryState = state;
        kit().insertMessage(m);
        chat->addMessage(m);
        chat->waitForQueue();
        harness::processEvents();
        // The message just added is the last row. Counting from the end also keeps the index right
        // with the time row above.
        const int row = int(chat->dataSource().size()) - 1;
        auto* cell = dynamic_cast<EMChatViewCell*>(
            chat->tableView()->cellForRowAtIndexPath(platform::IndexPath::indexPathForRow(row, 0)));
        ASSERT_NE(cell, nullptr);
        // The event carries the cell, not the message. The cast sets the type the QVariant holds
        // to a plain QObject pointer.
        chat->routerEventWithName(QString::fromLatin1(kResendButtonTapEventName),
            { { QString::fromLatin1(kShouldResendCell), QVariant::fromValue(static_cast<QObject*>(cell)) } });
        EXPECT_EQ(kit().resentIds.contains(m.messageId), resends) << int(state);
    }
}

TEST_F(ChatScreenTest, MenuAndDeletionKeepTimeRowsRight)
{
    // Messages a and b are one second apart and share a time row; c comes ten minutes later and
    // gets its own. The rows are time, a, b, time, c, numbered 0 to 4.
    kit().insertMessage(makeMessage(QStringLiteral("a"), t0));
    kit().insertMessage(makeMessage(QStringLiteral("b"), t0 + 1000, false, MessageBodyType::Image));
    kit().insertMessage(makeMessage(QStringLiteral("c"), t0 + 600000));
    ChatViewController* chat = openSingle();
    ASSERT_EQ(kinds(*chat), QStringLiteral("tmmtm"));

    // Row numbers include the time rows, so row 1 is the message a.
    chat->showMenuAtRow(1);
    EXPECT_EQ(platform::EditMenu::shared()->itemTitles(),
        (QStringList {
            LocalizedStrings::text(QStringLiteral("copy")), LocalizedStrings::text(QStringLiteral("delete")) }));
    harness::screenshot(window, QStringLiteral("chat_menu"));
    EXPECT_TRUE(platform::EditMenu::shared()->tapItem(LocalizedStrings::text(QStringLiteral("copy"))));
    EXPECT_EQ(platform::pasteboardString(), QStringLiteral("消息 a"));
    // Row 2 is the picture b, which has no text to copy, so only deletion is offered.
    chat->showMenuAtRow(2);
    EXPECT_EQ(
        platform::EditMenu::shared()->itemTitles(), QStringList { LocalizedStrings::text(QStringLiteral("delete")) });

    // The first of two messages under one time row: the time row stays.
    chat->showMenuAtRow(1);
    // Deleting a leaves time, b, time, c, which makes c row 3 in the next step.
    platform::EditMenu::shared()->tapItem(LocalizedStrings::text(QStringLiteral("delete")));
    EXPECT_EQ(kinds(*chat), QStringLiteral("tmtm"));
    EXPECT_FALSE(kit().message(QStringLiteral("a")).has_value());
    // The only message under a time row: both go.
    chat->showMenuAtRow(3);
    platform::EditMenu::shared()->tapItem(LocalizedStrings::text(QStringLiteral("delete")));
    EXPECT_EQ(kinds(*chat), QStringLiteral("tm"));
    EXPECT_EQ(chat->messages().size(), 1);

    // A message added within the minute after deleting everything stands in row 0; it can still go.
    chat->showMenuAtRow(1);
    // Row 1 is b, the last message left, so its time row goes with it and the list ends up empty.
    platform::EditMenu::shared()->tapItem(LocalizedStrings::text(QStringLiteral("delete")));
    EXPECT_EQ(kinds(*chat), QString());
    // The message d comes 30 s after c. The time row of c is gone from the list, but the
    // comparison still uses its time, so d gets no time row.
    chat->addMessage(makeMessage(QStringLiteral("d"), t0 + 600000 + 30000, true));
    chat->waitForQueue();
    harness::processEvents();
    ASSERT_EQ(kinds(*chat), QStringLiteral("m"));
    // There is no row above row 0, so the deletion has to work without a time row to look at.
    chat->showMenuAtRow(0);
    platform::EditMenu::shared()->tapItem(LocalizedStrings::text(QStringLiteral("delete")));
    EXPECT_EQ(kinds(*chat), QString());
}

TEST_F(ChatScreenTest, TheTableFollowsTheBarOverAThirdOfASecondAndADeletedRowFadesOut)
{
    kit().insertMessage(makeMessage(QStringLiteral("a"), t0));
    kit().insertMessage(makeMessage(QStringLiteral("b"), t0 + 1000));
    ChatViewController* chat = openSingle();
    ASSERT_EQ(kinds(*chat), QStringLiteral("tmm"));
    platform::TableView* table = chat->tableView();
    const int before = table->height();
    // Reports 216 pixels in use below the bar, as for an open panel, which pushes the bar up and
    // shortens the table.
    chat->chatToolBar()->willShowBottomHeight(216);
    // Halfway through, the height must lie strictly between start and end; a table that jumped at
    // once would fail here.
    advance(ChatViewController::kTableAnimationMs / 2);
    const int halfway = table->height();
    settle(ChatViewController::kTableAnimationMs);
    const int raised = table->height();
    // The first check leaves 16 pixels of room against the full 216; the way back down is checked
    // to the pixel.
    EXPECT_LT(raised, before - 200);
    EXPECT_LT(halfway, before);
    EXPECT_GT(halfway, raised);
    chat->chatToolBar()->willShowBottomHeight(0);
    advance(ChatViewController::kTableAnimationMs / 2);
    // The way down is animated too, so halfway the table has grown but is not yet at its full
    // height.
    EXPECT_GT(table->height(), raised);
    EXPECT_LT(table->height(), raised + 216);
    settle(ChatViewController::kTableAnimationMs);
    EXPECT_EQ(table->height(), raised + 216);

    // Row 2 is the message b, with the time row and a above it.
    chat->showMenuAtRow(2);
    platform::EditMenu::shared()->tapItem(LocalizedStrings::text(QStringLiteral("delete")));
    EXPECT_EQ(kinds(*chat), QStringLiteral("tm"));
    // The row has left the data by now; what fades is a separate label over the table. The
    // QPointer turns null when that label is deleted, which the last check uses.
    QPointer<QLabel> fading = table->findChild<QLabel*>(QStringLiteral("deletedRowFade"));
    ASSERT_TRUE(fading);
    EXPECT_TRUE(fading->isVisible());
    auto* opacity = qobject_cast<QGraphicsOpacityEffect*>(fading->graphicsEffect());
    ASSERT_TRUE(opacity);
    advance(ChatViewController::kTableAnimationMs / 2);
    EXPECT_GT(opacity->opacity(), 0.0);
    EXPECT_LT(opacity->opacity(), 1.0);
    settle(ChatViewController::kTableAnimationMs);
    // The label must be destroyed after fading, not just left transparent, or one would pile up
    // for each deleted row.
    EXPECT_FALSE(fading);
}

TEST_F(ChatScreenTest, ClearingFollowsOnlyTheGroupItNames)
{
    kit().insertMessage(makeMessage(QStringLiteral("g1"), t0, false, MessageBodyType::Text, QStringLiteral("grp_1")));
    auto* chat = new ChatViewController(QStringLiteral("grp_1"), true);
    open(chat);
    ASSERT_EQ(chat->messages().size(), 1);
    // The notification carries the name of the group to clear. This one names another group, so
    // the rows and the empty hint must stay as they are.
    platform::Services::notifications().post(QStringLiteral("RemoveAllMessages"), QStringLiteral("grp_2"));
    EXPECT_EQ(chat->messages().size(), 1);
    EXPECT_FALSE(windowShows(LocalizedStrings::text(QStringLiteral("message.noMessage"))));
    platform::Services::notifications().post(QStringLiteral("RemoveAllMessages"), QStringLiteral("grp_1"));
    EXPECT_TRUE(chat->messages().isEmpty());
    EXPECT_TRUE(chat->dataSource().isEmpty());
    EXPECT_TRUE(windowShows(LocalizedStrings::text(QStringLiteral("message.noMessage"))));
}

TEST_F(ChatScreenTest, KitEventsUpdateTheRows)
{
    store(3, 1000, t0);
    ChatViewController* chat = openSingle();
    // The kit's returned copy is the one shown, so the failure below can be matched to the row by
    // its id.
    const MessagingMessage sent = kit().sendMessage(makeMessage(QStringLiteral("s1"), t0 + 5000, true));
    chat->addMessage(sent);
    chat->waitForQueue();
    harness::processEvents();

    // A refused word: the row fails and says why. An unknown id changes nothing.
    kit().notify([&](platform::ChatManagerDelegate& d) {
        // The unknown id goes first, so a mistaken match would already have touched a row before
        // the real failure arrives.
        d.didFailToSendMessage(QStringLiteral("nobody"), QString::fromLatin1(kPatient), { 1014, QString() });
        d.didFailToSendMessage(sent.messageId, QString::fromLatin1(kPatient), { 1014, QString() });
    });
    // Code 1014 is what turns the failure into the text about forbidden words.
    EXPECT_EQ(chat->dataSource().last().model->message.deliveryState, platform::MessageDeliveryState::Failure);
    EXPECT_TRUE(windowShows(LocalizedStrings::text(QStringLiteral("message.forbiddenWords"))));

    // The peer's receipt shows the mark.
    kit().notify([&](platform::ChatManagerDelegate& d) {
        d.didReceiveHasReadResponse(QString::fromLatin1(kPatient), QStringLiteral("h2"));
    });
    // The rows are time, h0, h1, h2, s1, so index 3 is h2, the message the receipt names.
    EXPECT_TRUE(chat->dataSource().at(3).model->message.isReadAcked);

    // Offline messages reload n + k from the store.
    const int before = int(chat->messages().size());
    QList<MessagingMessage> offline;
    for (int i = 0; i < 2; ++i) {
        // The messages go into the store as well as into the delegate call, since the rows are
        // reloaded from the store. With four shown and two new, six must appear.
        offline << makeMessage(QStringLiteral("off%1").arg(i), t0 + 10000 + i);
        kit().insertMessage(offline.last());
    }
    kit().notify([&](platform::ChatManagerDelegate& d) { d.didReceiveOfflineMessages(offline); });
    chat->waitForQueue();
    harness::processEvents();
    EXPECT_EQ(chat->messages().size(), before + 2);
}

TEST_F(ChatScreenTest, AChatroomIsRecordedOnceAndLeftAtReleaseUnlessKicked)
{
    // The key ends with the signed-in user's name, so the rooms of different accounts are recorded
    // apart.
    const QString key = QStringLiteral("OnceJoinedChatrooms_") + QString::fromLatin1(kDoctor);
    kit().chatrooms << platform::MessagingChatroom { QStringLiteral("room_1"), QStringLiteral("大厅"), {}, 0, 0 };
    auto* room = new ChatViewController(QStringLiteral("room_1"), 2);
    open(room);
    // The room is recorded only after the join has been answered, so the entry may come later than
    // the screen.
    ASSERT_TRUE(harness::waitUntil(
        [&] { return platform::Services::defaults().objectForKey(key).toMap().contains(QStringLiteral("room_1")); }));
    // Popping releases the screen, and the release is what makes it leave the room.
    room->navigationController()->popViewController(false);
    settle(400);
    ASSERT_TRUE(harness::waitUntil([&] { return kit().calls.contains(QStringLiteral("leaveChatroom")); }));

    // Joined already (1041) counts as joined, and the subject first stored stays.
    kit().calls.clear();
    // The error must be set before the screen opens, because opening is what starts the join.
    kit().nextError = platform::MessagingError { platform::kMessagingErrorAlreadyInChatroom, QString() };
    // The stored subject differs from the one the kit reports, so an entry written again would
    // show as a changed value.
    platform::Services::defaults().setObject(key, QVariantMap { { QStringLiteral("room_1"), QStringLiteral("旧名") } });
    auto* again = new ChatViewController(QStringLiteral("room_1"), 2);
    open(again);
    settle(100);
    EXPECT_EQ(platform::Services::defaults().objectForKey(key).toMap().value(QStringLiteral("room_1")).toString(),
        QStringLiteral("旧名"));
    // After being kicked out the user is no longer in the room, so the release that follows has
    // nothing to leave.
    kit().notify([&](platform::ChatManagerDelegate& d) {
        d.beKickedOutFromChatroom(platform::MessagingChatroom { QStringLiteral("room_1"), {}, {}, 0, 0 },
            platform::MessagingLeaveReason::BeRemoved);
    });
    settle(800);
    // The record of calls was cleared after the first screen, so a leave found here could only
    // come from the second one.
    EXPECT_FALSE(kit().calls.contains(QStringLiteral("leaveChatroom")));
}

TEST_F(ChatScreenTest, TheRoomContactOpensTheDetailOfTheConversationsKind)
{
    kit().chatrooms << platform::MessagingChatroom { QStringLiteral("room_1"), QStringLiteral("大厅"), {}, 0, 0 };
    // The second value is the conversation's kind: 0 for a single chat, 1 for a group and 2 for a
    // chatroom. A single chat has no room to show, so the chat itself stays on top.
    const struct {
        QString chatter;
        int type;
        const char* opens; // class name of the screen on top afterwards, or null for none
    } cases[] = {
        { QStringLiteral("grp_1"), 1, "ChatGroupDetailViewController" },
        { QStringLiteral("room_1"), 2, "ChatroomDetailViewController" },
        { QString::fromLatin1(kPatient), 0, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto* chat = open(new ChatViewController(c.chatter, c.type));
        chat->showRoomContact();
        settle(400);
        platform::ViewController* top = chat->navigationController()->topViewController();
        if (!c.opens) {
            EXPECT_EQ(top, chat);
            continue;
        }
        ASSERT_NE(top, chat);
        // The class is told by its meta-object name, so the test needs neither the headers nor a
        // cast to the detail screens.
        EXPECT_STREQ(top->metaObject()->className(), c.opens);
        // Takes away the detail and the chat together, so the next case starts from the root of
        // the stack.
        chat->navigationController()->popToRootViewController(false);
        settle(400);
    }
}

TEST_F(ChatScreenTest, EveryKindOfMessageHasItsRow)
{
    // One file serves as the thumbnail of both the photo and the video, so those rows have
    // something real to draw.
    const QString picture = tempPath() + QStringLiteral("/photo.png");
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(QColor(60, 140, 200));
    image.save(picture);
    MessagingMessage withPictures = makeMessage(QStringLiteral("k1"), t0);
    // The picture addresses travel beside the text in the extra fields; the body itself stays a
    // plain text.
    withPictures.ext
        = { { QStringLiteral("image_urls"), QStringLiteral("http://127.0.0.1:9/a.jpg,http://127.0.0.1:9/b.jpg") } };
    withPictures.bodies[0].text = QStringLiteral("这是我的检查单");
    MessagingMessage photo = makeMessage(QStringLiteral("k2"), t0 + 1000, false, MessageBodyType::Image);
    photo.bodies[0].thumbnailLocalPath = picture;
    photo.bodies[0].thumbnailSize = QSize(160, 120);
    photo.bodies[0].size = QSize(160, 120);
    MessagingMessage voice = makeMessage(QStringLiteral("k3"), t0 + 2000, false, MessageBodyType::Voice);
    voice.bodies[0].duration = 4;
    MessagingMessage video = makeMessage(QStringLiteral("k4"), t0 + 3000, false, MessageBodyType::Video);
    video.bodies[0].thumbnailLocalPath = picture;
    video.bodies[0].thumbnailSize = QSize(160, 120);
    MessagingMessage place = makeMessage(QStringLiteral("k5"), t0 + 4000, false, MessageBodyType::Location);
    place.bodies[0].address = QStringLiteral("北京市朝阳区望京西路48号");
    place.bodies[0].latitude = 39.99;
    place.bodies[0].longitude = 116.47;
    MessagingMessage answer = makeMessage(QStringLiteral("k6"), t0 + 5000, true);
    answer.bodies[0].text = QStringLiteral("收到，我看一下。");
    for (const MessagingMessage& m : { withPictures, photo, voice, video, place, answer })
        kit().insertMessage(m);
    ChatViewController* chat = openSingle([](ChatViewController* c) { c->setNavTitle(QStringLiteral("王芳")); });
    // Six messages within five seconds share a single time row.
    ASSERT_EQ(kinds(*chat), QStringLiteral("tmmmmmm"));
    QList<int> types;
    for (const ChatRow& row : chat->dataSource())
        if (!row.isTime())
            types << row.model->type;
    // In row order: text 1, photo 2, voice 5, video 3, place 4, text 1. The first is still a text,
    // so attached picture addresses do not change the type.
    EXPECT_EQ(types, (QList<int> { 1, 2, 5, 3, 4, 1 }));
    settle(300);
    harness::screenshot(window, QStringLiteral("chat_every_kind"));
}

TEST_F(ChatScreenTest, TheCameraMovieGoesAsMpeg4AndStopsWhenTheAccountIsTakenElsewhere)
{
    auto camera = std::make_shared<fakes::ImageSourceFake>();
    camera->hasCamera = true;
    // Installed before the screen opens, so the screen's requests for a camera reach this fake.
    platform::Services::install<platform::ImageSource>(camera);
    // An MPEG-4 file as the camera records it: its "ftyp" box, then an empty media box.
    const QByteArray movie = QByteArray("\0\0\0\x14"
                                        "ftypmp42\0\0\0\0mp42",
                                 20)
        + QByteArray("\0\0\0\x08mdat", 8);
    // Writes the bytes into the test's folder and returns the full path, which the camera then
    // hands over as its recording.
    const auto write = [this](const QString& name, const QByteArray& bytes) {
        QFile file(tempPath() + u'/' + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    // The name ends in .mov while the content is already MPEG-4, so the export can be checked by
    // name and by bytes.
    camera->movie = write(QStringLiteral("clip.mov"), movie);
    // The recording stays open until someone stops it, which leaves time for the sign-in elsewhere
    // to arrive in the middle.
    camera->recordsUntilStopped = true;
    ChatViewController* chat
        = openSingle([](ChatViewController* c) { c->setSenderNickName(QStringLiteral("王医生")); });

    // Signing out elsewhere with no camera up stops nothing.
    kit().notify([](platform::ChatManagerDelegate& d) { d.didRemovedFromServer(); });
    EXPECT_EQ(camera->movieStops, 0);

    chat->moreViewTakePicAction(nullptr);
    settle(500);
    EXPECT_EQ(camera->moviesAsked, 1);
    // While the camera covers the chat, the screen counts as not seen, so no receipts go out.
    EXPECT_TRUE(chat->isInvisible());
    // A sign-in on another device has to end the recording; the camera then delivers what it has,
    // and that movie is still sent.
    kit().notify([](platform::ChatManagerDelegate& d) { d.didLoginFromOtherDevice(); });
    settle(500);
    EXPECT_EQ(camera->movieStops, 1);
    ASSERT_EQ(kit().sentMessages.size(), 1);
    const MessagingMessage sent = kit().sentMessages.first();
    ASSERT_EQ(sent.bodies.size(), 1);
    EXPECT_EQ(sent.bodies.first().type, MessageBodyType::Video);
    EXPECT_EQ(sent.bodies.first().displayName, QStringLiteral("video.mp4"));
    // The export lands beside the recording with only the suffix changed: clip.mov becomes
    // clip.mp4. The name shown to the peer is video.mp4 whatever the file is called.
    EXPECT_EQ(sent.bodies.first().localPath, tempPath() + QStringLiteral("/clip.mp4"));
    EXPECT_EQ(sent.ext.value(QStringLiteral("real_name")).toString(), QStringLiteral("王医生"));
    QFile exported(tempPath() + QStringLiteral("/clip.mp4"));
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    // The bytes are the same as recorded, so the movie is passed on without being encoded again.
    EXPECT_EQ(exported.readAll(), movie);
    // The recording goes once its export exists, so the same movie does not lie on disk twice.
    EXPECT_FALSE(QFile::exists(camera->movie));
    EXPECT_FALSE(chat->isInvisible());

    // A recording that is no MPEG-4 movie sends nothing and is kept.
    camera->movie = write(QStringLiteral("broken.mov"), QByteArray("not a movie at all"));
    // This recording ends by itself, so no stop from outside is needed.
    camera->recordsUntilStopped = false;
    chat->moreViewTakePicAction(nullptr);
    settle(500);
    // The count is still the one from the first movie, so the broken one added nothing.
    EXPECT_EQ(kit().sentMessages.size(), 1);
    EXPECT_FALSE(QFile::exists(tempPath() + QStringLiteral("/broken.mp4")));
    // Kept, unlike the first recording, because no export was made from it and deleting it would
    // lose the only copy.
    EXPECT_TRUE(QFile::exists(camera->movie));
    EXPECT_FALSE(chat->isInvisible());
}

TEST_F(ChatScreenTest, BadInputFromThePeerStillMakesRows)
{
    const QString junk = tempPath() + QStringLiteral("/junk.bin");
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The 3000 equal bytes are neither a picture nor a sound, and they serve as the thumbnail, the
    // picture and the voice file below.
    file.write(QByteArray(3000, '\x7f'));
    file.close();

    MessagingMessage longText = makeMessage(QStringLiteral("long"), t0);
    // A single text of 50000 characters, with no space at which a line could break.
    longText.bodies[0].text = QString(50000, QChar(0x4e2d));
    MessagingMessage wrongExt = makeMessage(QStringLiteral("ext"), t0 + 1000);
    // The screen expects strings in these fields; here they hold a number, a list, a map and a
    // boolean.
    wrongExt.ext = { { QStringLiteral("image_urls"), 42 }, { QStringLiteral("private_to"), QVariantList { 1, 2 } },
        { QStringLiteral("real_name"), QVariantMap { { QStringLiteral("a"), 1 } } },
        { QStringLiteral("head_image"), true } };
    MessagingMessage thumbnail = makeMessage(QStringLiteral("thumb"), t0 + 2000, false, MessageBodyType::Image);
    thumbnail.bodies[0].thumbnailLocalPath = junk;
    thumbnail.bodies[0].localPath = junk;
    MessagingMessage voice = makeMessage(QStringLiteral("voice"), t0 + 3000, false, MessageBodyType::Voice);
    voice.bodies[0].localPath = junk;
    // A negative length must not keep the voice row from being made.
    voice.bodies[0].duration = -5;
    for (const MessagingMessage& m : { longText, wrongExt, thumbnail, voice })
        kit().insertMessage(m);

    ChatViewController* chat = openSingle();
    EXPECT_EQ(kinds(*chat), QStringLiteral("tmmmm"));
    // Opening them does nothing harmful either.
    for (int row = 1; row < chat->dataSource().size(); ++row) {
        // Starts at row 1 because row 0 is the time row, which has no message model.
        const QVariantMap info { { QStringLiteral("message"), QVariant::fromValue(chat->dataSource().at(row).model) } };
        // Each row gets both taps whatever its type, so a text is opened as a picture and a
        // picture as a sound too.
        chat->routerEventWithName(QString::fromLatin1(kRouterEventImageBubbleTapEventName), info);
        chat->routerEventWithName(QString::fromLatin1(kRouterEventAudioBubbleTapEventName), info);
    }
    settle(500);
    // Brings the top of the list, where the very long text stands, into view so that it has to be
    // drawn.
    chat->tableView()->setContentOffset(QPoint(0, 0));
    harness::processEvents();
    // The junk file cannot be read as a picture, so no browser may have come up for it.
    EXPECT_EQ(MessageReadManager::defaultManager().photoBrowser(), nullptr);
}

} // namespace
