/*
 * Shows a message's place as a stretchable preview picture with the address over its lower part.
 * setModel fills picture and text, sizeThatFits derives the width from the measured address, and
 * layoutSubviews spreads the children over the size the bubble then has. A press leaves as a
 * routed event with messageInfo().
 */
#include "Controllers/Chat/EMChatLocationBubbleView.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/MessageText.h"
#include "Platform/ui/StretchableImage.h"

#include <QLabel>

EMChatLocationBubbleView::EMChatLocationBubbleView(QWidget* parent)
    : EMChatBaseBubbleView(parent)
    , m_locationImageView(new platform::StretchableImageView(this))
    , m_addressLabel(new QLabel(m_locationImageView))
{
    m_locationImageView->setGeometry(0, 0, 95, 95);
    m_addressLabel->setFont(AppStyle::systemFont(10));
    m_addressLabel->setTextFormat(Qt::PlainText);
    m_addressLabel->setWordWrap(true);
    m_addressLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    AppStyle::setTextColor(m_addressLabel, Palette::kWhite);
}

void EMChatLocationBubbleView::setModel(const MessageModelPtr& model)
{
    EMChatBaseBubbleView::setModel(model);
    if (!model)
        return;
    m_locationImageView->setImage(platform::imageNamed(QStringLiteral("chat_location_preview")), 10, 10);
    m_addressLabel->setText(model->address);
}

// An address of 80 gives 116, which is 95 + 21, and one of 120 gives 141. layoutSubviews takes the
// same 21 off again as 5 + 16.
int EMChatLocationBubbleView::widthForAddressWidth(qreal addressWidth)
{
    return addressWidth < 95 ? 116 : int(addressWidth + 21);
}

QSize EMChatLocationBubbleView::sizeThatFits(QSize)
{
    // Measured in a box 130 wide; the label itself shows it in the preview's width.
    const QSizeF measured
        = platform::MessageTextLayout::measure(m_model ? m_model->address : QString(), m_addressLabel->font(), 130);
    return { widthForAddressWidth(std::min<qreal>(measured.width(), 130)), 111 };
}

void EMChatLocationBubbleView::layoutSubviews()
{
    m_locationImageView->setGeometry(contentX(), 8, width() - 5 - 16, height() - 16);
    // The label is a child of the preview, so these are preview coordinates: in a bubble 111 high
    // the preview is 95 high and the label spans 65 to 90.
    m_addressLabel->setGeometry(5, m_locationImageView->height() - 30, m_locationImageView->width() - 10, 25);
}

void EMChatLocationBubbleView::bubbleViewPressed(platform::GestureRecognizer*)
{
    routerEvent(kRouterEventLocationBubbleTapEventName, messageInfo());
}
