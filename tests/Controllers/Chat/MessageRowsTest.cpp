/*
 * Builds chat rows and bubbles from hand-made message models and compares their heights,
 * positions, sending signs, tap events and accessible names with fixed expectations. The usual
 * path runs from makeModel, which returns a shared model, through row(), which turns it into a
 * laid-out EMChatViewCell inside a Handler, to the Handler's list of router events that taps send
 * up the parent chain. Screen width and signed-in role live in platform::Services, so useWidth and
 * signInAs must run before the geometry or row that depends on them is made. Models stay shared
 * with the views, so a test can change one and hand it over again, or find the same pointer in an
 * event.
 */
#include "Controllers/Chat/EMChatAudioBubbleView.h"
#include "Controllers/Chat/EMChatImageBubbleView.h"
#include "Controllers/Chat/EMChatImageTextBubbleView.h"
#include "Controllers/Chat/EMChatLocationBubbleView.h"
#include "Controllers/Chat/EMChatTextBubbleView.h"
#include "Controllers/Chat/EMChatVideoBubbleView.h"
#include "Controllers/Chat/EMChatViewCell.h"
#include "Controllers/Utils/UIResponder+Router.h"
#include "Models/Base/SessionKeys.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/FrameAnimationView.h"
#include "Platform/ui/HudIndicators.h"
#include "Platform/ui/MainScreen.h"
#include "support/Harness.h"

#include <QAccessible>
#include <QLabel>

namespace {

// The model comes back as a shared pointer because tests go on editing it after this call and
// later compare the pointer itself with the one carried by an event. Fields that only some kinds
// need, such as size, time, address, pictures and private_to, are left for the test to fill in.
MessageModelPtr makeModel(int type, bool own, int chat = MessageModel::SingleChat, const QString& content = {})
{
    auto m = std::make_shared<MessageModel>();
    m->type = type;
    m->isSender = own;
    m->messageType = chat;
    m->content = content;
    m->nickName = QStringLiteral("王医生");
    m->username = QStringLiteral("doc_7");
    // Delivered and not read-acknowledged is the one state in these tests in which an own row
    // shows no sign beside its bubble, so a test that wants a spinner, retry button or read mark
    // has to ask for it.
    m->message.deliveryState = platform::MessageDeliveryState::Delivered;
    return m;
}

// Stands where the chat screen will: above the row, receiving what climbs out of it.
class Handler final : public QWidget, public RouterResponder {
public:
    void routerEventWithName(const QString& name, const QVariantMap& info) override { events.append({ name, info }); }
    // Events stand in the order of the taps and are never dropped here. A test clears the list
    // before a tap whose event it reads by index, or leftovers from earlier taps would shift the
    // positions.
    QList<std::pair<QString, QVariantMap>> events;
};

class MessageRowsTest : public harness::AppTest {
protected:
    // Replaces the installed screen with one of the given width in points, 667 points high and
    // with twice as many pixels each way. Heights and bubble widths computed afterwards follow the
    // new value; a row built earlier is not laid out again by this call.
    void useWidth(int width)
    {
        platform::Services::install<platform::MainScreen>(
            std::make_shared<platform::MainScreen>(QSize(width, 667), QSize(width * 2, 1334)));
    }
    // Stores the role under the personType key in the user defaults. Call it before row(), since
    // the picture frame around the avatar is expected to match the role at the time the row is
    // built.
    void signInAs(const char* role)
    {
        platform::Services::defaults().setObject(
            QString::fromLatin1(SessionKeys::personType), QString::fromLatin1(role));
    }
    // A row as the chat screen makes one, inside the handler, at the screen's width.
    EMChatViewCell* row(Handler& handler, const MessageModelPtr& model)
    {
        // The handler is passed as the parent, so Qt deletes the cell together with it and the
        // cell's router events have somewhere to climb to. The returned pointer must not outlive
        // the handler.
        auto* cell = new EMChatViewCell(*model, EMChatViewBaseCell::cellIdentifierForMessageModel(*model), &handler);
        const int width = platform::MainScreen::main().width();
        handler.resize(width, 400);
        // The height comes from the same static function that the height test checks, so a row
        // whose content outgrows its computed height shows up as a bubble reaching past the cell's
        // bottom edge.
        cell->resize(width, EMChatViewCell::heightForRowAtIndexPath(nullptr, {}, *model));
        cell->setMessageModel(model);
        cell->layoutSubviews();
        // A child added to a parent that is already visible stays hidden until it is shown itself,
        // and some tests add rows after showing the handler.
        cell->show();
        return cell;
    }
};

TEST_F(MessageRowsTest, RowHeightsAtBothWidths)
{
    // The heights follow one sum for own rows: bubble height plus 25, but at least 58, then plus
    // 8. A voice bubble of 41 gives 41 + 25 + 8 = 74. Running the same figures at both widths
    // shows that these heights do not depend on the screen.
    for (int width : { 320, 375 }) {
        useWidth(width);
        SCOPED_TRACE(width);
        // A short text: a 30-point bubble.
        EXPECT_EQ(EMChatViewCell::heightForRowAtIndexPath(nullptr, {}, *makeModel(MessageModel::Voice, true)), 74);
        // A bubble of 16 gives 16 + 25 = 41, which is below the floor of 58, so the row is 58 + 8
        // = 66.
        auto shortText = makeModel(MessageModel::Text, true, MessageModel::SingleChat, QString());
        EXPECT_EQ(EMChatImageTextBubbleView::heightForBubbleWithObject(*shortText), 16);
        EXPECT_EQ(EMChatViewCell::heightForRowAtIndexPath(nullptr, {}, *shortText), 66);
        EXPECT_EQ(EMChatViewCell::heightForRowAtIndexPath(
                      nullptr, {}, *makeModel(MessageModel::Voice, false, MessageModel::GroupChat)),
            86);
        // Type 9 matches no known kind, yet it must still get a usable height: a fallback bubble
        // of 48 makes an own row of 48 + 25 + 8 = 81. From someone else in a group it reaches 86,
        // the same as the lower voice bubble does there.
        auto unknown = makeModel(9, true);
        EXPECT_EQ(EMChatViewCell::bubbleViewHeightForMessageModel(*unknown), 48);
        EXPECT_EQ(EMChatViewCell::heightForRowAtIndexPath(nullptr, {}, *unknown), 81);
        EXPECT_EQ(
            EMChatViewCell::heightForRowAtIndexPath(nullptr, {}, *makeModel(9, false, MessageModel::GroupChat)), 86);
        // 41.9 truncates to 41: a picture of 1000 × 311 gives 311·120/1000 + 16 = 53.32.
        auto picture = makeModel(MessageModel::Image, true);
        picture->size = QSize(1000, 311);
        EXPECT_EQ(EMChatViewCell::heightForRowAtIndexPath(nullptr, {}, *picture), 53 + 25 + 8);
        // Only the size changes, on the same model, so the height has to be worked out afresh from
        // the model at each call. Here 215·120/1000 is 25.8, and 16 more makes 41.8. Rounding up
        // instead of truncating would give a row of 75.
        picture->size = QSize(1000, 215); // 41.8 → 41: 66 + 8 = 74 against 58 + 8
        EXPECT_EQ(EMChatViewCell::heightForRowAtIndexPath(nullptr, {}, *picture), 74);
    }
}

// The longer side of the picture is scaled to 120, then the bubble adds 21 to the width and 16 to
// the height: 1000 × 500 becomes 120 × 60 and so 141 × 76. If either side is zero there is no
// ratio to scale by, and a 120-point square is assumed, giving 141 × 136.
TEST_F(MessageRowsTest, PictureBubbleSizes)
{
    struct Case {
        QSize picture;
        QSizeF bubble;
        qreal height;
    };
    const Case cases[] = {
        { { 1000, 500 }, { 141, 76 }, 76 },
        { { 500, 1000 }, { 81, 136 }, 136 },
        { { 300, 300 }, { 141, 136 }, 136 },
        { { 0, 0 }, { 141, 136 }, 136 },
        { { 0, 500 }, { 141, 136 }, 136 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height());
        EXPECT_EQ(EMChatImageBubbleView::bubbleSize(c.picture), c.bubble);
        // A video model is put through the picture bubble's static functions on purpose: both
        // kinds must agree on the size, or the height reserved for a video would not fit its
        // bubble.
        auto m = makeModel(MessageModel::Video, false);
        m->size = c.picture;
        EXPECT_EQ(EMChatImageBubbleView::heightForBubbleWithObject(*m), c.height);
        EMChatVideoBubbleView bubble;
        // The model has to be set before sizeToFit, because the size is derived from the picture
        // it describes.
        bubble.setModel(m);
        bubble.sizeToFit();
        EXPECT_EQ(bubble.size(), c.bubble.toSize());
        // The 50-point button is centred with integer division, so an odd width leaves it half a
        // point to the left: in a 141 × 76 bubble it starts at 141/2 − 25 = 45 and 76/2 − 25 = 13.
        EXPECT_EQ(
            bubble.videoPlayButton()->geometry(), QRect(bubble.width() / 2 - 25, bubble.height() / 2 - 25, 50, 50));
    }
}

TEST_F(MessageRowsTest, TextBubbleSizesAndPictureGrid)
{
    useWidth(320);
    // Four squares of 46.25 with three gaps of 5 fill the 200 points of a line. Five pictures
    // therefore need two lines, 2 · 46.25 + 5 = 97.5 high.
    EXPECT_EQ(EMChatImageTextBubbleView::imageHolderSize(5), QSizeF(200, 97.5));
    // The index counts from zero, so picture 4 is the fifth one and opens the second line at 46.25
    // + 5 = 51.25.
    EXPECT_EQ(EMChatImageTextBubbleView::pictureFrame(4), QRectF(0, 51.25, 46.25, 46.25));
    auto five = makeModel(MessageModel::Text, true, MessageModel::SingleChat, QStringLiteral(""));
    five->imageUrls = QStringList(5, QStringLiteral("http://127.0.0.1:1/p.png"));
    // "" with pictures: 8 in the size, 16 in the height; the 5-point gap between rows only in the size.
    EXPECT_EQ(EMChatImageTextBubbleView::bubbleSize(*five), QSizeF(224, 8 + 105.5));
    // The two functions do not agree for the same message: bubbleSize gives 113.5, where 105.5 is
    // the 97.5 grid plus 8, while this one gives 116.5. The row height rests on the second, so
    // changing one to match the other moves rows.
    EXPECT_EQ(EMChatImageTextBubbleView::heightForBubbleWithObject(*five), 16 + 2 * 46.25 + 8);

    for (int width : { 320, 375 }) {
        useWidth(width);
        auto group = makeModel(MessageModel::Text, false, MessageModel::GroupChat, QStringLiteral("好"));
        const QSizeF plain = EMChatImageTextBubbleView::bubbleSize(*group);
        // Text widths depend on the font of the machine, so only bounds are tested. A single
        // character is narrower than 84, which makes this the least width of a group message from
        // someone else.
        EXPECT_GE(plain.width(), 84);
        // Naming a private recipient adds 43 points to the bubble's height, and the row height
        // must grow by the same amount or the next row would cover the extra part.
        group->private_to = QStringList { QStringLiteral("doc_2") };
        EXPECT_EQ(EMChatImageTextBubbleView::bubbleSize(*group).height(), plain.height() + 43);
        // A fresh model supplies the plain height for comparison, because group already carries
        // its private_to by now.
        EXPECT_EQ(EMChatImageTextBubbleView::heightForBubbleWithObject(*group) - 43,
            EMChatImageTextBubbleView::heightForBubbleWithObject(
                *makeModel(MessageModel::Text, false, MessageModel::GroupChat, QStringLiteral("好"))));
        // The longest text stays within W − 96.
        auto longText = makeModel(MessageModel::Text, true, MessageModel::SingleChat, QString(400, QChar(u'字')));
        EXPECT_LE(EMChatImageTextBubbleView::bubbleSize(*longText).width(), width - 96);
    }
}

// A sent picture shows from its local copy, cropped to its square rather than squeezed into it; a
// received one keeps a grey square until it arrives.
TEST_F(MessageRowsTest, GridPicturesFillTheirSquares)
{
    useWidth(375);
    // The picture is twice as wide as it is high, with 50 red columns on the left, 50 blue ones on
    // the right and green in columns 50 to 149. A centred square crop keeps just the green,
    // whereas squeezing the whole picture into the square would leave red and blue at the edges.
    QImage wide(200, 100, QImage::Format_RGB32);
    wide.fill(Qt::green);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 50; ++x) {
            wide.setPixel(x, y, qRgb(255, 0, 0));
            wide.setPixel(199 - x, y, qRgb(0, 0, 255));
        }
    Handler handler;
    auto own = makeModel(MessageModel::Text, true, MessageModel::SingleChat, QStringLiteral("片子"));
    // One entry in the URL list makes one square in the grid; the local copy for it sits at the
    // same place in images. The received model below gets the entry but no image, so its square
    // has nothing to paint but grey.
    own->imageUrls = QStringList { QString() };
    own->images = QList<QImage> { wide };
    auto received = makeModel(MessageModel::Text, false, MessageModel::SingleChat, QStringLiteral("片子"));
    received->imageUrls = QStringList { QString() };
    for (const auto& [model, edge] :
        { std::pair { own, QColor(Qt::green) }, std::pair { received, QColor(230, 230, 230) } }) {
        EMChatViewCell* cell = row(handler, model);
        const auto* bubble = static_cast<EMChatImageTextBubbleView*>(cell->bubbleView());
        ASSERT_TRUE(bubble);
        ASSERT_EQ(bubble->imageArray().size(), 1);
        const QImage shown = bubble->imageArray()[0]->grab().toImage();
        // The two samples lie one pixel inside the left and right edges, the places where
        // squeezing or an off-centre crop would show first.
        EXPECT_EQ(shown.pixelColor(1, shown.height() / 2), edge);
        EXPECT_EQ(shown.pixelColor(shown.width() - 2, shown.height() / 2), edge);
    }
}

TEST_F(MessageRowsTest, VoiceAndLocationBubbles)
{
    auto voice = makeModel(MessageModel::Voice, false);
    voice->time = 7;
    EMChatAudioBubbleView audio;
    audio.setModel(voice);
    audio.sizeToFit();
    EXPECT_EQ(audio.size(), QSize(81, 41));
    EXPECT_EQ(audio.timeLabel()->text(), QStringLiteral("7'"));
    EXPECT_FALSE(audio.isReadView()->isHidden());
    EXPECT_EQ(audio.timeLabel()->x(), 48);
    // The unread mark stands 5 points above the bubble's top edge, so a change that clips or moves
    // it to zero would alter how it sits on the corner.
    EXPECT_EQ(audio.isReadView()->y(), -5);
    // The bubble already holds this very model, so setModel must read the flags again even when
    // the pointer has not changed. Skipping an equal pointer would leave the unread mark up and
    // the animation still.
    voice->isPlayed = true;
    voice->isPlaying = true;
    audio.setModel(voice);
    EXPECT_TRUE(audio.isReadView()->isHidden());
    EXPECT_TRUE(audio.animationImageView()->isAnimating());
    // Looking at the frame after some time has passed shows that the animation really moves on,
    // which isAnimating alone would not.
    advance(250);
    EXPECT_EQ(audio.animationImageView()->currentFrame(), 1);
    voice->isPlaying = false;
    audio.setModel(voice);
    EXPECT_FALSE(audio.animationImageView()->isAnimating());

    // An own voice message is the mirror image: the waves go to the right at 43, the duration to
    // their left, and no unread mark is shown although isPlayed was never set.
    EMChatAudioBubbleView own;
    auto ownVoice = makeModel(MessageModel::Voice, true);
    own.setModel(ownVoice);
    own.sizeToFit();
    EXPECT_TRUE(own.isReadView()->isHidden());
    EXPECT_EQ(own.animationImageView()->x(), 43);
    EXPECT_LT(own.timeLabel()->x(), own.animationImageView()->x());

    // An address 120 wide gets 21 points more, 141. By the same sum 60 would give 81, but the
    // bubble does not get narrower than 116.
    EXPECT_EQ(EMChatLocationBubbleView::widthForAddressWidth(60), 116);
    EXPECT_EQ(EMChatLocationBubbleView::widthForAddressWidth(120), 141);
    EMChatLocationBubbleView location;
    auto place = makeModel(MessageModel::Location, true);
    place->address = QStringLiteral("北京市朝阳区建国路88号");
    location.setModel(place);
    location.sizeToFit();
    EXPECT_EQ(location.height(), 111);
    // The width of the address depends on the font, so the test accepts the range between the
    // least width, 116, and the greatest, 151. The height is fixed.
    EXPECT_GE(location.width(), 116);
    EXPECT_LE(location.width(), 151);
}

// The identifier is built from the side and the kind, so that a row made for one sort of message
// is not taken for another. row() passes the same identifier to the cell's constructor. A type
// without a kind of its own, here 0, ends after the side.
TEST_F(MessageRowsTest, ReuseIdentifiers)
{
    EXPECT_EQ(EMChatViewBaseCell::cellIdentifierForMessageModel(*makeModel(MessageModel::Voice, true)),
        QStringLiteral("MessageCellSenderAudio"));
    EXPECT_EQ(EMChatViewBaseCell::cellIdentifierForMessageModel(*makeModel(MessageModel::Text, false)),
        QStringLiteral("MessageCellReceiverText"));
    EXPECT_EQ(
        EMChatViewBaseCell::cellIdentifierForMessageModel(*makeModel(0, false)), QStringLiteral("MessageCellReceiver"));
}

TEST_F(MessageRowsTest, SendingStatesNamesAndFrame)
{
    useWidth(375);
    signInAs(SessionKeys::doctor);
    // box stands for activityView, the container left of the bubble; the other three flags are for
    // the spinner, retry button and read mark inside it. When box is false the container as a
    // whole must be hidden.
    struct Case {
        platform::MessageDeliveryState state;
        bool acked;
        bool box, spinning, retry, read;
    };
    using S = platform::MessageDeliveryState;
    // Pending and Failure look alike to the user and both offer a retry. A delivered message shows
    // its container only once it has been read.
    const Case cases[] = {
        { S::Delivering, false, true, true, false, false },
        { S::Delivered, true, true, false, false, true },
        { S::Delivered, false, false, false, false, false },
        { S::Pending, false, true, false, true, false },
        { S::Failure, false, true, false, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.state));
        Handler handler;
        auto model = makeModel(MessageModel::Text, true, MessageModel::GroupChat, QStringLiteral("您好"));
        model->message.deliveryState = c.state;
        model->message.isReadAcked = c.acked;
        EMChatViewCell* cell = row(handler, model);
        // The handler is never shown in this test, so isVisible would be false throughout.
        // isVisibleTo asks whether the widget would be visible if the given ancestor were.
        EXPECT_EQ(cell->activityView()->isVisibleTo(cell), c.box);
        EXPECT_EQ(cell->activtiy()->isAnimating(), c.spinning);
        // Measured against the container rather than the cell, so the button's own flag is tested
        // even in the state where the container is hidden.
        EXPECT_EQ(cell->retryButton()->isVisibleTo(cell->activityView()), c.retry);
        EXPECT_EQ(cell->hasRead()->isVisibleTo(cell->activityView()), c.read);
        const QRect bubble = cell->bubbleView()->geometry();
        // QRect::right() is the last column inside the rectangle, one less than the actual edge,
        // hence the + 1. Read from the right, the chain is avatar, gap of 5, bubble, gap of 5,
        // sending sign.
        EXPECT_EQ(bubble.right() + 1, cell->headImageView()->x() - 5);
        EXPECT_EQ(cell->activityView()->geometry().right() + 1, bubble.x() - 5);
        // The container is 20 wide for the spinner and retry button but takes the width of the
        // read mark when that is shown. Its right edge stays put, so it grows to the left, away
        // from the bubble.
        EXPECT_EQ(cell->activityView()->width(), c.read ? cell->hasRead()->width() : 20);
        EXPECT_TRUE(cell->nameLabel()->isHidden()); // own messages show no name
        EXPECT_NE(cell->headImageView()->findChild<QLabel*>(QStringLiteral("doctorspictureframe")), nullptr);
    }
    {
        Handler handler;
        // The role is changed before the next row is made, and that row must come without the
        // frame. The avatar still starts at 375 − 53 = 322.
        signInAs(SessionKeys::manager);
        EMChatViewCell* cell = row(handler, makeModel(MessageModel::Text, true));
        EXPECT_EQ(cell->headImageView()->findChild<QLabel*>(QStringLiteral("doctorspictureframe")), nullptr);
        EXPECT_EQ(cell->headImageView()->x(), 375 - 53);
    }
    for (int chat : { MessageModel::SingleChat, MessageModel::GroupChat }) {
        Handler handler;
        EMChatViewCell* cell = row(handler, makeModel(MessageModel::Image, false, chat));
        EXPECT_EQ(cell->nameLabel()->isVisibleTo(cell), chat == MessageModel::GroupChat);
        EXPECT_EQ(cell->nameLabel()->text(), chat == MessageModel::GroupChat ? QStringLiteral("王医生") : QString());
        // The bubble keeps this position in both chats, so showing or hiding the name must not
        // move it.
        EXPECT_EQ(cell->bubbleView()->pos(), QPoint(58, 10));
        EXPECT_EQ(cell->headImageView()->x(), 5);
    }
}

TEST_F(MessageRowsTest, TapsLeaveAsRouterEvents)
{
    useWidth(375);
    Handler handler;
    // Four candidates stand in one text: an https address, a file path, an unknown scheme and some
    // markup. Only the first may become a link, and the rest must stay plain text that cannot be
    // tapped.
    auto model = makeModel(MessageModel::Text, false, MessageModel::GroupChat,
        QStringLiteral("看 https://a.example.org/x 与 file:///etc/passwd 和 foo://b.example 和 <b>粗</b>"));
    model->imageUrls
        = QStringList { QStringLiteral("http://127.0.0.1:1/a.png"), QStringLiteral("http://127.0.0.1:1/b.png") };
    EMChatViewCell* cell = row(handler, model);
    handler.show();
    auto* bubble = static_cast<EMChatImageTextBubbleView*>(cell->bubbleView());
    ASSERT_EQ(bubble->links().size(), 1);
    EXPECT_EQ(bubble->links().first().url, QUrl(QStringLiteral("https://a.example.org/x")));
    EXPECT_EQ(bubble->textLabel()->text(), model->content); // markup stays literal

    // A point on character i of the text, in the bubble.
    const auto charPoint = [&](qsizetype i) {
        // Glyph positions depend on the font, so the point is searched for rather than written
        // down: the label is scanned in steps of one point across and two down until
        // characterIndexAt names the wanted character. The label's position is added because taps
        // are given in the bubble's coordinates.
        for (QPoint p(0, 0); p.y() < bubble->textLabel()->height(); p.ry() += 2)
            for (p.rx() = 0; p.x() < bubble->textLabel()->width(); p.rx() += 1)
                if (bubble->textLabel()->characterIndexAt(p) == i)
                    return p + bubble->textLabel()->pos();
        // Returned when no scanned point lies on the character, so it is not a place in the text.
        return QPoint(-1, -1);
    };
    const qsizetype start = bubble->links().first().start;
    // The first character of a link is where an off-by-one in the hit test would show, so it is
    // tapped as well as the second.
    for (qsizetype i : { start, start + 1 }) {
        handler.events.clear();
        harness::tap(bubble, charPoint(i));
        ASSERT_EQ(handler.events.size(), 1) << i;
        EXPECT_EQ(handler.events[0].first, QStringLiteral("kRouterEventTextURLTapEventName"));
        EXPECT_EQ(handler.events[0].second.value(QStringLiteral("url")).toUrl(), bubble->links().first().url);
        // Comparing shared pointers demands the very model the row was given; an event carrying an
        // equal copy would fail.
        EXPECT_EQ(handler.events[0].second.value(QStringLiteral("message")).value<MessageModelPtr>(), model);
    }
    handler.events.clear();
    // The link starts at index 2 here, so this is character 0. The three taps run without clearing
    // in between, and an event from any one of them makes the list non-empty.
    harness::tap(bubble, charPoint(start - 2)); // before the link
    harness::tap(bubble, QPoint(bubble->width() - 4, 12)); // beside the text
    harness::tap(bubble, QPoint(20, bubble->imageViewHolder()->y() - 3)); // below it
    EXPECT_TRUE(handler.events.isEmpty());

    // The event carries the zero-based index together with the full URL list, so the receiver can
    // move on to the other pictures without looking into the bubble.
    harness::tap(bubble->imageArray().at(1));
    ASSERT_EQ(handler.events.size(), 1);
    EXPECT_EQ(handler.events[0].first, QStringLiteral("kRouterEventImageIndexTapEventName"));
    EXPECT_EQ(handler.events[0].second.value(QStringLiteral("index")).toInt(), 1);
    EXPECT_EQ(handler.events[0].second.value(QStringLiteral("imageArray")).toStringList(), *model->imageUrls);

    handler.events.clear();
    harness::tap(bubble->atSomeoneBtn());
    harness::tap(cell->headImageView());
    ASSERT_EQ(handler.events.size(), 2);
    EXPECT_EQ(handler.events[0].first, QStringLiteral("kRouterEventAtSomeoneTapEventName"));
    EXPECT_EQ(handler.events[1].first, QStringLiteral("kRouterEventChatHeadImageTapEventName"));
    EXPECT_EQ(handler.events[1].second.value(QStringLiteral("message")).value<MessageModelPtr>(), model);

    auto failed = makeModel(MessageModel::Voice, true);
    failed->message.deliveryState = platform::MessageDeliveryState::Failure;
    // The second row joins a handler that is already visible and lies at the same place as the
    // first. Events are cleared after it is built, so the two below come from the taps alone.
    EMChatViewCell* own = row(handler, failed);
    handler.events.clear();
    harness::tap(own->retryButton());
    harness::tap(own->bubbleView());
    ASSERT_EQ(handler.events.size(), 2);
    EXPECT_EQ(handler.events[0].first, QStringLiteral("kResendButtonTapEventName"));
    // The resend event carries the cell itself rather than the message, stored as a QObject
    // pointer and read back as one. It is valid only while the cell lives.
    EXPECT_EQ(handler.events[0].second.value(QStringLiteral("kShouldResendCell")).value<QObject*>(), own);
    EXPECT_EQ(handler.events[1].first, QStringLiteral("kRouterEventAudioBubbleTapEventName"));
}

// Each bubble names its tap; the video's play button has a name of its own.
TEST_F(MessageRowsTest, BubblesOfOtherKindsNameTheirTaps)
{
    useWidth(375);
    Handler handler;
    handler.resize(375, 400);
    handler.show();
    // Puts a bubble straight into the handler without a cell around it, so the event names tested
    // here come from the bubbles themselves. The order matters: the size follows from the model,
    // and the layout from the size.
    const auto place = [&](EMChatBaseBubbleView* bubble, const MessageModelPtr& m) {
        bubble->setModel(m);
        bubble->sizeToFit();
        bubble->layoutSubviews();
        bubble->show();
        return bubble;
    };
    auto picture = makeModel(MessageModel::Image, false);
    auto video = makeModel(MessageModel::Video, true);
    auto location = makeModel(MessageModel::Location, false);
    location->address = QStringLiteral("北京市朝阳区");
    // Built ahead of the table because two cases share it: one taps its play button, the other the
    // bubble around the button.
    auto* videoBubble = static_cast<EMChatVideoBubbleView*>(place(new EMChatVideoBubbleView(&handler), video));
    struct Case {
        QWidget* target;
        QPoint at;
        const char* event;
        MessageModelPtr model;
    };
    // An empty point means the case does not care where the target is hit. The video bubble needs
    // (6, 6) to miss its play button, and there it reports the same event name as a picture
    // bubble, so a receiver has to look at the message to tell them apart.
    const Case cases[] = {
        { place(new EMChatImageBubbleView(&handler), picture), {}, "kRouterEventImageBubbleTapEventName", picture },
        { videoBubble->videoPlayButton(), {}, "kRouterEventChatCellVideoTapEventName", video },
        { videoBubble, QPoint(6, 6), "kRouterEventImageBubbleTapEventName", video },
        { place(new EMChatLocationBubbleView(&handler), location), {}, "kRouterEventLocationBubbleTapEventName",
            location },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        handler.events.clear();
        // A null QPoint is (0, 0), the same value as {} in the table, so a case cannot ask for the
        // top left corner itself.
        harness::tap(c.target, c.at.isNull() ? QPoint(-1, -1) : c.at);
        ASSERT_EQ(handler.events.size(), 1);
        EXPECT_EQ(handler.events[0].first, QLatin1String(c.event));
        EXPECT_EQ(handler.events[0].second.value(QStringLiteral("message")).value<MessageModelPtr>(), c.model);
    }

    // The plain text bubble: its link from the first character on, nothing elsewhere.
    auto text = makeModel(
        MessageModel::Text, false, MessageModel::SingleChat, QStringLiteral("报告见 https://a.example.org/r 请查收"));
    auto* plain = static_cast<EMChatTextBubbleView*>(place(new EMChatTextBubbleView(&handler), text));
    // This bubble stops at 224 even on a 375-point screen, unlike the one with pictures, whose
    // limit is the width less 96 and would be 279 here.
    EXPECT_LE(plain->width(), 224);
    EXPECT_EQ(EMChatTextBubbleView::heightForBubbleWithObject(*text), plain->height());
    const qsizetype start = QStringView(text->content).indexOf(u"https");
    QPoint onLink(-1, -1), onPlain(-1, -1);
    // One pass finds both points. The scan runs to the end, and the tests for a negative x keep
    // the first match of each. Character 1 lies in the plain words, as the link starts at
    // character 4.
    for (QPoint p(0, 0); p.y() < plain->textLabel()->height(); p.ry() += 2)
        for (p.rx() = 0; p.x() < plain->textLabel()->width(); ++p.rx()) {
            const qsizetype i = plain->textLabel()->characterIndexAt(p);
            if (i == start && onLink.x() < 0)
                onLink = p;
            if (i == 1 && onPlain.x() < 0)
                onPlain = p;
        }
    handler.events.clear();
    harness::tap(plain, onPlain + plain->textLabel()->pos());
    harness::tap(plain, QPoint(plain->width() - 3, plain->height() - 3));
    EXPECT_TRUE(handler.events.isEmpty());
    harness::tap(plain, onLink + plain->textLabel()->pos());
    ASSERT_EQ(handler.events.size(), 1);
    EXPECT_EQ(handler.events[0].first, QStringLiteral("kRouterEventTextURLTapEventName"));
    EXPECT_EQ(
        handler.events[0].second.value(QStringLiteral("url")).toUrl(), QUrl(QStringLiteral("https://a.example.org/r")));
}

TEST_F(MessageRowsTest, SecondLineLinkIsHit)
{
    useWidth(320);
    Handler handler;
    // Enough characters to fill the first line (200 points) and put the link on the second.
    auto model = makeModel(MessageModel::Text, true, MessageModel::SingleChat,
        QString(20, QChar(u'字')) + QStringLiteral("www.example.com"));
    EMChatViewCell* cell = row(handler, model);
    handler.show();
    auto* bubble = static_cast<EMChatImageTextBubbleView*>(cell->bubbleView());
    ASSERT_EQ(bubble->links().size(), 1);
    EXPECT_EQ(bubble->links().first().url, QUrl(QStringLiteral("http://www.example.com")));
    QPoint hit(-1, -1);
    // Starting at y = 30 skips the first line. The break leaves only the inner loop, so the outer
    // condition on hit ends the search. The wanted character is the one three after the link's
    // start, the first dot of the address.
    for (QPoint p(0, 30); p.y() < bubble->textLabel()->height() && hit.x() < 0; p.ry() += 2)
        for (p.rx() = 0; p.x() < bubble->textLabel()->width(); ++p.rx())
            if (bubble->textLabel()->characterIndexAt(p) == bubble->links().first().start + 3) {
                hit = p;
                break;
            }
    // hit still holds −1 if the scan found nothing, so this also stops the test before it taps a
    // meaningless point.
    ASSERT_GE(hit.y(), 16) << "the link is on the second line";
    harness::tap(bubble, hit + bubble->textLabel()->pos());
    ASSERT_EQ(handler.events.size(), 1);
    EXPECT_EQ(handler.events[0].first, QStringLiteral("kRouterEventTextURLTapEventName"));
}

// Every kind of row, from both sides, in both chats and at both widths, as the user sees it: the
// avatar on the sender's side, the bubble beside it and inside the screen, the sender's name only in
// a group and only for others, and the user's own sending state left of the bubble. The pictures are
// saved for people to look at.
TEST_F(MessageRowsTest, EveryKindStandsOnItsSendersSideInsideTheScreen)
{
    signInAs(SessionKeys::doctor);
    using S = platform::MessageDeliveryState;
    enum class Sign { None, Spinner, Retry, Read };
    for (int width : { 375, 320 }) {
        useWidth(width);
        for (int chat : { MessageModel::SingleChat, MessageModel::GroupChat }) {
            Handler screen;
            screen.setAutoFillBackground(true);
            QPalette pal = screen.palette();
            pal.setColor(QPalette::Window, QColor(235, 235, 235));
            screen.setPalette(pal);
            int y = 0;
            // Adds one row below the previous ones and checks it in its own coordinates. A failed
            // ASSERT leaves just this lambda, so the remaining rows are still built and drawn.
            const auto add = [&](const MessageModelPtr& m, Sign sign) {
                SCOPED_TRACE(QStringLiteral("width %1, %2 chat, %3 type %4")
                                 .arg(width)
                                 .arg(chat ? "group" : "single")
                                 .arg(m->isSender ? "own" : "other")
                                 .arg(m->type)
                                 .toStdString());
                // row() also sets the screen's height back to 400 each time, which is why the
                // final height is set only after the last row.
                EMChatViewCell* cell = row(screen, m);
                cell->setBackgroundColor(Qt::transparent);
                cell->move(0, y);
                y += cell->height();
                // mapTo brings avatar and bubble into the cell's coordinates, so the comparisons
                // hold however deeply either is nested.
                const QRect head(cell->headImageView()->mapTo(cell, QPoint(0, 0)), cell->headImageView()->size());
                ASSERT_TRUE(cell->bubbleView());
                const QRect bubble(cell->bubbleView()->mapTo(cell, QPoint(0, 0)), cell->bubbleView()->size());
                EXPECT_GE(bubble.left(), 0);
                EXPECT_LE(bubble.right(), width - 1);
                EXPECT_LE(bubble.bottom(), cell->height() - 1);
                EXPECT_FALSE(bubble.intersects(head));
                if (m->isSender) {
                    EXPECT_GT(head.left(), width / 2);
                    EXPECT_LT(bubble.right(), head.left());
                } else {
                    EXPECT_LT(head.right(), width / 2);
                    EXPECT_GT(bubble.left(), head.right());
                }
                const bool named = chat == MessageModel::GroupChat && !m->isSender;
                EXPECT_EQ(cell->nameLabel()->isVisibleTo(cell), named);
                if (named) {
                    EXPECT_EQ(cell->nameLabel()->text(), QStringLiteral("王医生"));
                }
                // Callers pass the same sign for both sides, but a sending state concerns the
                // user's own messages only, so for others it is ignored from here on.
                if (!m->isSender)
                    return;
                const bool signShown = cell->activityView()->isVisibleTo(cell);
                EXPECT_EQ(signShown, sign != Sign::None);
                // Here visibility is measured against the cell, so a sign counts only if its
                // container is visible too. At most one of the three can match the expected sign.
                EXPECT_EQ(cell->activtiy()->isVisibleTo(cell), sign == Sign::Spinner);
                EXPECT_EQ(cell->retryButton()->isVisibleTo(cell), sign == Sign::Retry);
                EXPECT_EQ(cell->hasRead()->isVisibleTo(cell), sign == Sign::Read);
                if (signShown) {
                    const QRect box(cell->activityView()->mapTo(cell, QPoint(0, 0)), cell->activityView()->size());
                    EXPECT_GE(box.left(), 0);
                    EXPECT_LT(box.right(), bubble.left());
                }
            };
            for (bool own : { false, true }) {
                auto text = makeModel(MessageModel::Text, own, chat,
                    QStringLiteral("请问 https://quor.example.com/a 这个检查要空腹吗？"));
                text->message.deliveryState = S::Delivering;
                add(text, Sign::Spinner);
                auto pics = makeModel(MessageModel::Text, own, chat, QStringLiteral("化验单"));
                // Five pictures make two lines in the grid. Own rows paint them from the local
                // photo, and received rows keep grey squares, so no picture has to be fetched for
                // the screenshot.
                pics->imageUrls = QStringList(5, QString());
                if (own) {
                    QImage photo(160, 120, QImage::Format_RGB32);
                    photo.fill(QColor(120, 170, 210));
                    pics->images = QList<QImage>(5, photo);
                }
                pics->private_to = QStringList { QStringLiteral("doc_3") };
                pics->message.deliveryState = S::Failure;
                add(pics, Sign::Retry);
                auto image = makeModel(MessageModel::Image, own, chat);
                image->size = QSize(1000, 500);
                // The state is still Delivered from makeModel, and the read mark needs both that
                // and the acknowledgement.
                image->message.isReadAcked = true;
                add(image, Sign::Read);
                auto video = makeModel(MessageModel::Video, own, chat);
                video->size = QSize(500, 1000);
                video->message.deliveryState = S::Pending;
                add(video, Sign::Retry);
                auto voice = makeModel(MessageModel::Voice, own, chat);
                voice->time = 7;
                add(voice, Sign::None);
                auto place = makeModel(MessageModel::Location, own, chat);
                place->address = QStringLiteral("北京市朝阳区建国路88号现代城");
                add(place, Sign::None);
            }
            // y has by now added up the heights of all twelve rows, six kinds from each side, so
            // the picture shows the conversation uncut.
            screen.resize(width, y);
            // Width and chat go into the name, which keeps the four pictures from overwriting one
            // another.
            harness::screenshot(
                &screen, QStringLiteral("message_rows_%1_%2").arg(width).arg(chat ? "group" : "single"));
        }
    }
}

// A screen reader reads every bubble as it reads every other control: the text, or what kind of
// message it is and what can be said of it.
TEST_F(MessageRowsTest, EveryBubbleTellsAScreenReaderWhatItShows)
{
    useWidth(375);
    auto text = makeModel(MessageModel::Text, false, MessageModel::SingleChat, QStringLiteral("明天 <b>复诊</b>"));
    auto pictures = makeModel(MessageModel::Text, true, MessageModel::SingleChat, QStringLiteral("看这两张"));
    pictures->imageUrls
        = QStringList { QStringLiteral("https://i.example/a.jpg"), QStringLiteral("https://i.example/b.jpg") };
    auto voice = makeModel(MessageModel::Voice, false);
    voice->time = 7;
    auto place = makeModel(MessageModel::Location, true);
    place->address = QStringLiteral("上海市徐汇区");
    // Text is read as it stands, with the number of pictures added when there are some. Pictures
    // and videos give only their kind, a voice message adds its seconds and a place its address.
    const std::tuple<const char*, MessageModelPtr, QString> cases[] = {
        { "text", text, QStringLiteral("明天 <b>复诊</b>") },
        { "text with pictures", pictures, QStringLiteral("看这两张，2张图片") },
        { "picture", makeModel(MessageModel::Image, false), QStringLiteral("图片") },
        { "video", makeModel(MessageModel::Video, true), QStringLiteral("视频") },
        { "voice", voice, QStringLiteral("语音，7秒") },
        { "place", place, QStringLiteral("位置：上海市徐汇区") },
    };
    for (const auto& [what, model, spoken] : cases) {
        Handler handler;
        EMChatViewCell* cell = row(handler, model);
        ASSERT_TRUE(cell->bubbleView()) << what;
        // Qt owns the interface it returns, so the test does not delete it. A null result means
        // that the widget offers nothing to a screen reader.
        QAccessibleInterface* bubble = QAccessible::queryAccessibleInterface(cell->bubbleView());
        ASSERT_TRUE(bubble) << what;
        EXPECT_EQ(bubble->text(QAccessible::Name), spoken) << what;
    }
    // The painted text itself reads as what it shows, markup and all.
    Handler handler;
    EMChatViewCell* cell = row(handler, text);
    // dynamic_cast also proves that a text row uses this class, on which the unchecked casts in
    // the other tests rely.
    auto* bubble = dynamic_cast<EMChatImageTextBubbleView*>(cell->bubbleView());
    ASSERT_TRUE(bubble);
    platform::MessageTextLabel* label = bubble->textLabel();
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), QStringLiteral("明天 <b>复诊</b>"));
}

} // namespace
