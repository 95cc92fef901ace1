/*
 * Fits a picture into a bubble by scaling its longer side to 120. The size comes from the model's
 * size field and not from the loaded image, so the bubble keeps its size whichever picture is
 * shown.
 */
#include "Controllers/Chat/EMChatImageBubbleView.h"

#include "Platform/ui/Image.h"

#include <QLabel>

EMChatImageBubbleView::EMChatImageBubbleView(QWidget* parent)
    : EMChatBaseBubbleView(parent)
    , m_imageView(new QLabel(this))
{
    m_imageView->setScaledContents(true);
}

void EMChatImageBubbleView::setModel(const MessageModelPtr& model)
{
    EMChatBaseBubbleView::setModel(model);
    if (!model)
        return;
    QImage image = model->isSender ? model->image : model->thumbnailImage;
    // A received message without a thumbnail falls back to the full image, and with neither to the
    // failure picture.
    if (image.isNull())
        image = model->image;
    m_imageView->setPixmap(
        image.isNull() ? platform::imageNamed(QStringLiteral("imageDownloadFail.png")) : QPixmap::fromImage(image));
}

QSizeF EMChatImageBubbleView::bubbleSize(QSize pictureSize)
{
    qreal w = pictureSize.width();
    qreal h = pictureSize.height();
    // 400 by 300 gives 141 by 106 and 300 by 400 gives 111 by 136. The extra 21 and 16 are the
    // margins layoutSubviews takes off again.
    if (w == 0 || h == 0)
        w = h = 120;
    if (w > h)
        return { 141, h * 120 / w + 16 };
    return { w * 120 / h + 21, 136 };
}

QSize EMChatImageBubbleView::sizeThatFits(QSize)
{
    const QSizeF size = bubbleSize(m_model ? m_model->size : QSize());
    return { int(size.width()), int(size.height()) };
}

qreal EMChatImageBubbleView::heightForBubbleWithObject(const MessageModel& model)
{
    const qreal w = model.size.width();
    const qreal h = model.size.height();
    // This repeats the height rule of bubbleSize; an unknown size of 0 gives 136 in both.
    if (w > h && w != 0 && h != 0)
        return h * 120 / w + 16;
    return 136;
}

void EMChatImageBubbleView::layoutSubviews()
{
    m_imageView->setGeometry(contentX(), 8, width() - 5 - 16, height() - 16);
}

void EMChatImageBubbleView::bubbleViewPressed(platform::GestureRecognizer*)
{
    routerEvent(kRouterEventImageBubbleTapEventName, messageInfo());
}
