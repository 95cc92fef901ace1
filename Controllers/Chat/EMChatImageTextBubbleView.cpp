/*
 * Shows a message's text with its links, an optional reply target above it, a grid of pictures
 * below it and, on messages received outside a single chat, a reply bar at the bottom. setModel
 * finds the links, sets the text and then runs layoutView, which stacks the parts from top to
 * bottom, each placed from the one before. The static size methods compute the same stack from the
 * model alone, so their numbers are tied to those in layoutView. Taps on links, pictures and the
 * reply button leave as separate router events.
 */
#include "Controllers/Chat/EMChatImageTextBubbleView.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Platform/ui/AspectFillView.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/TapGestureRecognizer.h"

#include <QLabel>
#include <QPainter>
#include <limits>

namespace {

// No link range can contain this index, so passing it to highlightLinksWithIndex gives every link
// its normal colour.
constexpr qsizetype kNoIndex = std::numeric_limits<qsizetype>::max();

qreal bubbleScreenWidth()
{
    return platform::MainScreen::main().width();
}

// L: the widest a text runs.
qreal textWidthLimit()
{
    return bubbleScreenWidth() - 120;
}

// c: one picture's side, four to a row in the text's width.
qreal pictureSide()
{
    // The 15 is three gaps of 5 between four pictures. On a screen 375 wide the text may run 255
    // and a picture's side is 60.
    return (bubbleScreenWidth() - 120 - 15) / 4;
}

bool isGroupReceived(const MessageModel& model)
{
    // Every type other than SingleChat counts as a group here.
    return !model.isSender && model.messageType != MessageModel::SingleChat;
}

bool hasReplyTarget(const MessageModel& model)
{
    return model.private_to && !model.private_to->isEmpty();
}

qsizetype pictureCount(const MessageModel& model)
{
    // Only the addresses decide how many pictures are laid out; local images without addresses
    // show none.
    return model.imageUrls ? model.imageUrls->size() : 0;
}

QSizeF holderSize(qsizetype n)
{
    return EMChatImageTextBubbleView::imageHolderSize(n);
}

QRect rounded(qreal x, qreal y, qreal w, qreal h)
{
    return QRectF(x, y, w, h).toRect();
}

} // namespace

QSizeF EMChatImageTextBubbleView::imageHolderSize(qsizetype n)
{
    if (n == 0)
        return QSizeF(0, 0);
    const qreal c = pictureSide();
    // With a side of 60, three pictures give 190 by 60 and six give 255 by 125. The width stops
    // growing at four, and from five on the height is that of two rows.
    const qsizetype k = std::min<qsizetype>(n, 4);
    return { k * c + 5 * (k - 1), n <= 4 ? c : 2 * c + 5 };
}

QRectF EMChatImageTextBubbleView::pictureFrame(qsizetype i)
{
    const qreal c = pictureSide();
    // i / 4 is a whole-number division done before the conversion, which makes it the row: picture
    // 5 lies in column 1 of row 1, at (65, 65) for a side of 60.
    return { (i % 4) * (c + 5), qreal(i / 4) * (c + 5), c, c };
}

AtSomeOneBtn::AtSomeOneBtn(QWidget* parent)
    : platform::Button(parent)
{
}

QRect AtSomeOneBtn::titleRectForContentRect(const QRect& r)
{
    // In the 60 by 35 button the title gets x 20 to 60 and the icon a box 20 wide from x 10. The
    // two overlap, and the title stays clear of the icon by being drawn against the right edge.
    return { r.width() / 3, 0, r.width() * 2 / 3, r.height() };
}

QRect AtSomeOneBtn::imageRectForContentRect(const QRect& r)
{
    return { 10, 0, r.width() / 3, r.height() };
}

void AtSomeOneBtn::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPixmap icon = currentImage();
    if (!icon.isNull()) {
        const QRect box = imageRectForContentRect(rect());
        const QSize size = icon.deviceIndependentSize().toSize();
        // QRect::center rounds down, which the + 1 makes up for: a box from 10 to 29 reports 19,
        // so an icon 16 wide starts at 12 and is centred on 20.
        p.drawPixmap(
            QRect(QPoint(box.center().x() - size.width() / 2 + 1, box.center().y() - size.height() / 2 + 1), size),
            icon);
    }
    p.setFont(titleFont());
    // The colour and the right alignment are fixed here, so setting them on the button does not
    // change what is painted.
    p.setPen(Palette::kLineGreen);
    p.drawText(titleRectForContentRect(rect()), Qt::AlignRight | Qt::AlignVCenter, currentTitle());
}

// Members are built in the order of their declaration, so m_atView and m_atSomeoneView have to be
// declared before the children that take them as parent.
EMChatImageTextBubbleView::EMChatImageTextBubbleView(QWidget* parent)
    : EMChatBaseBubbleView(parent)
    , m_textLabel(new platform::MessageTextLabel(this))
    , m_imageViewHolder(new QWidget(this))
    , m_atView(new QWidget(this))
    , m_atHeadImage(new QLabel(m_atView))
    , m_atLabel(new QLabel(QStringLiteral("@"), m_atView))
    , m_atSomeoneView(new QWidget(this))
    , m_atSomeoneBtn(new AtSomeOneBtn(m_atSomeoneView))
    , m_line(new QWidget(m_atSomeoneView))
{
    m_textLabel->setFont(textLabelFont());
    AppStyle::setTextColor(m_atLabel, Palette::kLineGreen);
    m_atLabel->setFont(textLabelFont());
    m_atHeadImage->setScaledContents(true);
    m_atSomeoneBtn->setTitle(QStringLiteral("回复"));
    m_atSomeoneBtn->setImage(platform::imageNamed(QStringLiteral("reply")));
    m_atSomeoneBtn->setImage(platform::imageNamed(QStringLiteral("reply")), platform::Button::State::Highlighted);
    m_atSomeoneBtn->setTitleColor(Palette::kLineGreen);
    m_atSomeoneBtn->setTitleFont(AppStyle::systemFont(14));
    m_atSomeoneBtn->setContentHorizontalAlignment(platform::Button::Alignment::Right);
    connect(m_atSomeoneBtn, &platform::Button::clicked, this, [this] { atSomeoneBtnClick(); });
    // A plain child widget does not fill its own background; without this the hairline colour set
    // below would not be painted.
    m_line->setAutoFillBackground(true);
    QPalette pal = m_line->palette();
    pal.setColor(QPalette::Window, Palette::kHairline);
    m_line->setPalette(pal);
}

QFont EMChatImageTextBubbleView::textLabelFont()
{
    return AppStyle::systemFont(14);
}

bool EMChatImageTextBubbleView::isIndex(qsizetype index, const platform::TextLink& range)
{
    // The end is exclusive: a link that starts at 6 with length 10 covers 6 to 15, and 16 is
    // outside.
    return range.start <= index && index < range.start + range.length;
}

void EMChatImageTextBubbleView::setModel(const MessageModelPtr& model)
{
    EMChatBaseBubbleView::setModel(model);
    if (!model)
        return;
    // The link positions are offsets into the content, so the label must be given that same string
    // unchanged. layoutView comes last because it reads the label's measured text size.
    m_links = platform::detectLinks(model->content);
    m_textLabel->setText(model->content, textWidthLimit());
    highlightLinksWithIndex(kNoIndex);
    layoutView();
}

void EMChatImageTextBubbleView::highlightLinksWithIndex(qsizetype index)
{
    // One colour for each link, in the order of m_links, as the two lists are passed on side by
    // side.
    QList<QColor> colors;
    for (const platform::TextLink& link : m_links)
        colors.append(isIndex(index, link) ? Palette::kCoolGrey : Palette::kLinkBlue);
    m_textLabel->setLinkRanges(m_links, colors);
}

void EMChatImageTextBubbleView::layoutView()
{
    // Needs a model; setModel returns before calling this when there is none.
    const MessageModel& model = *m_model;
    const qreal x = contentX();
    const QSizeF text = m_textLabel->textSize();
    // An empty text sits at y 0 with no height, so that pictures below it start at 8 and not after
    // a blank line.
    if (model.content.isEmpty())
        m_textLabel->setGeometry(int(x), 0, 0, 0);
    else
        m_textLabel->setGeometry(rounded(x, 8, text.width(), text.height()));

    if (hasReplyTarget(model)) {
        m_atView->show();
        m_atView->setGeometry(int(x), 8, 60, 35);
        m_atLabel->setGeometry(0, 0, 20, 35);
        m_atHeadImage->setGeometry(25, 0, 35, 35);
        // The mask is cut from the label's current rectangle, so it has to follow setGeometry.
        QRegion circle(m_atHeadImage->rect(), QRegion::Ellipse);
        m_atHeadImage->setMask(circle);
        RemoteImage::setImage(m_atHeadImage,
            model.private_to_image && !model.private_to_image->isEmpty() ? model.private_to_image->first() : QString(),
            QStringLiteral("user_24"));
        // QRect::bottom is the last row inside, 42 here, hence the + 1. The text moves from 8 to
        // 51, which is the 43 that the size methods add for a reply target.
        m_textLabel->move(m_textLabel->x(), m_atView->geometry().bottom() + 1 + 8);
    } else {
        m_atView->hide();
        m_atView->setGeometry(m_textLabel->x(), 0, 0, 0);
    }

    const qsizetype n = pictureCount(model);
    const int textBottom = m_textLabel->y() + m_textLabel->height();
    if (n != 0) {
        const QSizeF holder = holderSize(n);
        m_imageViewHolder->show();
        m_imageViewHolder->setGeometry(rounded(m_textLabel->x(), textBottom + 8, holder.width(), holder.height()));
        // The picture views are made anew for each layout, so neither the number nor the tap
        // indexes of an earlier message remain.
        createImageView();
        for (qsizetype i = 0; i < m_imageArray.size(); ++i) {
            QLabel* view = m_imageArray[i];
            const QString address = model.imageUrls->at(i);
            // The sender's own image stands in while the address loads. There can be fewer local
            // images than addresses, so the index is checked.
            if (model.isSender && model.images && i < model.images->size())
                RemoteImage::setImage(view, address, QPixmap::fromImage(model.images->at(i)));
            else
                RemoteImage::setImage(view, address, QPixmap());
            view->setGeometry(pictureFrame(i).toRect());
        }
    } else {
        m_imageViewHolder->hide();
        // Though hidden, the holder still needs its place and zero size: the reply bar is
        // positioned from its bottom edge and takes its width into account.
        m_imageViewHolder->setGeometry(m_textLabel->x(), textBottom, 0, 0);
    }

    if (isGroupReceived(model)) {
        // At least 60, so that the button of that width, set against the right end, never starts
        // left of the bar.
        const int b = std::max({ m_textLabel->width(), m_imageViewHolder->width(), 60 });
        m_atSomeoneView->show();
        m_atSomeoneView->setGeometry(m_textLabel->x(), m_imageViewHolder->y() + m_imageViewHolder->height() + 8, b, 35);
        m_line->setGeometry(0, 0, b, 1);
        m_atSomeoneBtn->setGeometry(b - 60, 0, 60, 35);
    } else {
        m_atSomeoneView->hide();
    }
}

void EMChatImageTextBubbleView::createImageView()
{
    qDeleteAll(m_imageArray);
    m_imageArray.clear();
    const qsizetype n = pictureCount(*m_model);
    for (qsizetype i = 0; i < n; ++i) {
        auto* view = new platform::AspectFillView(m_imageViewHolder);
        // A received picture has no placeholder: the grey square holds its place while it loads.
        view->setEmptyColor(Palette::kPressedGrey);
        view->setProperty("tag", int(i));
        platform::onTap(view, this, [this, i] { imageViewClickWithIndex(int(i)); });
        // A child added to a parent that is already visible stays hidden until it is shown itself.
        view->show();
        m_imageArray.append(view);
    }
}

QSizeF EMChatImageTextBubbleView::bubbleSize(const MessageModel& model)
{
    // On a screen 375 wide, a received group message with a text of 100 by 40 and two pictures is
    // 125 wide plus 24 for the side margins, so 149. Its height is 56 for the text with margins,
    // 68 for the pictures and 35 for the bar, so 159; layoutView puts these at 8, 56 and 124.
    const QSizeF text = platform::MessageTextLayout::measure(model.content, textLabelFont(), textWidthLimit());
    const QSizeF at = hasReplyTarget(model) ? QSizeF(60, 43) : QSizeF(0, 0);
    const qsizetype n = pictureCount(model);
    const QSizeF holder = n ? holderSize(n) + QSizeF(0, 8) : QSizeF(0, 0);
    qreal w = std::max({ text.width(), holder.width(), at.width() });
    qreal barHeight = 0;
    if (isGroupReceived(model)) {
        w = std::max<qreal>(w, 60);
        barHeight = 35;
    }
    const qreal t = (!model.content.isNull() && model.content.isEmpty()) ? 8 : text.height() + 16;
    const qreal h = t + at.height() + barHeight + holder.height();
    // The minimum is 30: an empty text with nothing else comes to 8 and is raised.
    return { w + 24, h <= 30 ? 30 : h };
}

QSize EMChatImageTextBubbleView::sizeThatFits(QSize)
{
    if (!m_model)
        return {};
    const MessageModel& model = *m_model;
    // Measuring also resizes the child views, so this call is not free of side effects, unlike the
    // static bubbleSize.
    m_atView->resize(hasReplyTarget(model) ? QSize(60, 43) : QSize());
    const qsizetype n = pictureCount(model);
    m_imageViewHolder->resize(n ? (holderSize(n) + QSizeF(0, 8)).toSize() : QSize());
    const QSizeF size = bubbleSize(model);
    if (isGroupReceived(model))
        m_atSomeoneView->resize(int(size.width() - 24), 35);
    else
        m_atSomeoneView->resize(0, 0);
    return { int(std::round(size.width())), int(std::round(size.height())) };
}

qreal EMChatImageTextBubbleView::heightForBubbleWithObject(const MessageModel& model)
{
    // The height is summed here separately from bubbleSize, so a change to a margin or a part's
    // height has to be made in both and in layoutView. The message of 159 above gives 35 + 68 + 56
    // here.
    const qreal h = platform::MessageTextLayout::measure(model.content, textLabelFont(), textWidthLimit()).height();
    const qreal r = isGroupReceived(model) ? 35 : 0;
    const qreal a = hasReplyTarget(model) ? 43 : 0;
    const qsizetype n = pictureCount(model);
    const qreal c = pictureSide();
    const qreal g = n == 0 ? 0 : n <= 4 ? c + 8 : 2 * c + 8;
    const qreal t = model.content.isEmpty() ? 16 : h + 16;
    return r + a + g + t;
}

qsizetype EMChatImageTextBubbleView::characterIndexAtPoint(QPointF point) const
{
    // The point is relative to the label and is moved into the bubble's coordinates for the check.
    // With the label at (13, 8), a tap at (-5, 3) becomes (8, 11), left of the text, and gives -1.
    const QPointF inBubble = point + m_textLabel->pos();
    if (!rect().contains(inBubble.toPoint()) || !m_textLabel->geometry().contains(inBubble.toPoint()))
        return -1;
    return m_textLabel->characterIndexAt(point);
}

void EMChatImageTextBubbleView::bubbleViewPressed(platform::GestureRecognizer* recognizer)
{
    const qsizetype index = characterIndexAtPoint(recognizer->locationInView(m_textLabel));
    highlightLinksWithIndex(kNoIndex);
    if (index < 0)
        return;
    // The first link that contains the index wins. A tap on plain text or beside it sends no
    // event, since the base's general bubble event is not sent from here.
    for (const platform::TextLink& link : m_links) {
        if (isIndex(index, link)) {
            routerEvent(kRouterEventTextURLTapEventName,
                { { QStringLiteral("message"), QVariant::fromValue(m_model) }, { QStringLiteral("url"), link.url } });
            return;
        }
    }
}

void EMChatImageTextBubbleView::atSomeoneBtnClick()
{
    routerEvent(kRouterEventAtSomeoneTapEventName, messageInfo());
}

void EMChatImageTextBubbleView::imageViewClickWithIndex(int index)
{
    // The whole address list goes along with the index, so the receiver can tell the tapped
    // picture's place among the others. Without a model the list is empty.
    routerEvent(kRouterEventImageIndexTapEventName,
        { { QStringLiteral("index"), index },
            { QStringLiteral("imageArray"), m_model && m_model->imageUrls ? *m_model->imageUrls : QStringList() } });
}
