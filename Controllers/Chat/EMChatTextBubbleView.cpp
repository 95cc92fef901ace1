/*
 * Shows a plain text message and reports taps on the links in it. setModel detects the links, has
 * the label colour them and keeps them in m_links; a press is turned into a character index and
 * looked up in that list. Measuring and drawing share one font and one width limit, so the text
 * wraps the same way in both.
 */
#include "Controllers/Chat/EMChatTextBubbleView.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Chat/EMChatImageTextBubbleView.h"
#include "Platform/ui/GestureRecognizer.h"

namespace {

constexpr qreal kMaxTextWidth = 200;

} // namespace

EMChatTextBubbleView::EMChatTextBubbleView(QWidget* parent)
    : EMChatBaseBubbleView(parent)
    , m_textLabel(new platform::MessageTextLabel(this))
{
    m_textLabel->setFont(EMChatImageTextBubbleView::textLabelFont());
}

void EMChatTextBubbleView::setModel(const MessageModelPtr& model)
{
    EMChatBaseBubbleView::setModel(model);
    if (!model)
        return;
    m_links = platform::detectLinks(model->content);
    // The link ranges count characters of this same string, so text and ranges have to be replaced
    // together.
    m_textLabel->setText(model->content, kMaxTextWidth);
    m_textLabel->setLinkRanges(m_links, QList<QColor>(m_links.size(), Palette::kLinkBlue));
}

void EMChatTextBubbleView::layoutSubviews()
{
    m_textLabel->setGeometry(contentX(), 8, width() - 5 - 16, height() - 16);
}

QSize EMChatTextBubbleView::sizeThatFits(QSize)
{
    const QSizeF text = platform::MessageTextLayout::measure(
        m_model ? m_model->content : QString(), EMChatImageTextBubbleView::textLabelFont(), kMaxTextWidth);
    // The 16 is the margin of 8 above and below the label. Text 20 high would give 36 and is
    // raised to 40.
    return { int(text.width() + 24), int(std::max<qreal>(text.height() + 16, 40)) };
}

qreal EMChatTextBubbleView::heightForBubbleWithObject(const MessageModel& model)
{
    return platform::MessageTextLayout::measure(
               model.content, EMChatImageTextBubbleView::textLabelFont(), kMaxTextWidth)
               .height()
        + 16;
}

qsizetype EMChatTextBubbleView::characterIndexAtPoint(QPointF point) const
{
    // The point comes in label coordinates; adding the label's position moves it into the bubble,
    // where both rectangles can be tested.
    const QPoint inBubble = (point + m_textLabel->pos()).toPoint();
    if (!rect().contains(inBubble) || !m_textLabel->geometry().contains(inBubble))
        return -1;
    return m_textLabel->characterIndexAt(point);
}

void EMChatTextBubbleView::bubbleViewPressed(platform::GestureRecognizer* recognizer)
{
    const qsizetype index = characterIndexAtPoint(recognizer->locationInView(m_textLabel));
    if (index < 0)
        return;
    for (const platform::TextLink& link : m_links) {
        if (EMChatImageTextBubbleView::isIndex(index, link)) {
            routerEvent(kRouterEventTextURLTapEventName,
                { { QStringLiteral("message"), QVariant::fromValue(m_model) }, { QStringLiteral("url"), link.url } });
            return;
        }
    }
}
