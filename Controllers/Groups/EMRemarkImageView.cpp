/*
 * Draws a picture clipped to rounded corners with a caption label over its lower part. The label
 * is a child of the picture widget, so the two move together, and the outer tile works out both
 * geometries from its own size, once on construction and again on each resize. A new image is kept
 * by the tile and handed to the inner widget, which repaints itself.
 */
#include "Controllers/Groups/EMRemarkImageView.h"

#include "Controllers/Groups/Style.h"

#include <QPainter>
#include <QPainterPath>

EMRemarkPictureView::EMRemarkPictureView(QWidget* parent)
    : QWidget(parent)
{
}

void EMRemarkPictureView::setPixmap(const QPixmap& pixmap)
{
    m_pixmap = pixmap;
    update();
}

void EMRemarkPictureView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 5, 5);
    p.setClipPath(clip);
    if (!m_pixmap.isNull())
        p.drawPixmap(rect(), m_pixmap);
}

EMRemarkImageView::EMRemarkImageView(QWidget* parent)
    : QWidget(parent)
    , m_imageView(new EMRemarkPictureView(this))
    , m_remarkLabel(new QLabel(m_imageView))
{
    styleLabel(m_remarkLabel, GroupsStyle::kRemark);
    fillBackground(m_remarkLabel, GroupsStyle::kRemarkBackground);
    // Both children let the mouse through, so presses land on the tile itself.
    m_remarkLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    // During construction this runs this class's own layoutTile(), even when a subclass overrides
    // it.
    layoutTile();
}

void EMRemarkImageView::setRemark(const QString& remark)
{
    m_remark = remark;
    m_remarkLabel->setText(remark);
    setAccessibleName(remark);
}

void EMRemarkImageView::setImage(const QPixmap& image)
{
    m_image = image;
    m_imageView->setPixmap(image);
}

void EMRemarkImageView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutTile();
}

void EMRemarkImageView::layoutTile()
{
    const int w = width();
    const int h = height();
    // A sixth of the height is left free above the picture and half of that at each side. A 60 by
    // 60 tile gives d = 10: the picture sits at (5, 10) and is 50 by 50, and the label takes its
    // last 16 pixels, from y = 34.
    const int d = h / 6;
    m_imageView->setGeometry(d / 2, d, w - d, h - d);
    const int p = m_imageView->height();
    m_remarkLabel->setGeometry(0, p - p / 3, m_imageView->width(), p / 3);
}
