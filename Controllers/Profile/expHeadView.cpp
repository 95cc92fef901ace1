/*
 * Builds a fixed-size panel with a picture, a caption and a close button, and paints its own
 * rounded frame. Closing deletes the panel, so whoever keeps a pointer to it needs one that
 * notices this, such as QPointer.
 */
#include "Controllers/Profile/expHeadView.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Profile/Style.h"
#include "Controllers/Utils/Builder.h"

#include <QPainter>
#include <QPainterPath>

expHeadView::expHeadView(const QString& type, QWidget* parent)
    : QWidget(parent)
    , m_type(type)
{
    resize(kWidth, kHeight);
    platform::Button* close
        = imageButton(this, QStringLiteral("close"), QStringLiteral("关闭示例"), QRect(kWidth - 10 - 30, 10, 30, 30));
    // Deletion waits for the event loop, because the clicked button is a child of the panel and is
    // still emitting its signal.
    connect(close, &QAbstractButton::clicked, this, [this] { deleteLater(); });
    const QString picture
        = type == QLatin1String("clinic") ? QStringLiteral("clinicexamplepicture") : QStringLiteral("examplepicture");
    m_pictureView = imageView(this, picture, QRect((kWidth - 100) / 2, 20, 100, 100), QStringLiteral("示例图"));
    plainLabel(this, QStringLiteral("示例图"), ProfileStyle::kSampleCaption, QRect(0, 130, kWidth, 26));
}

void expHeadView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    // The half-pixel inset puts the 1-wide line on whole pixels: at width 250 it covers 0 to 1 and
    // 249 to 250 instead of being cut at the edge.
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    p.fillPath(box, Palette::kWhite);
    p.setPen(QPen(Palette::kHairline, 1));
    p.drawPath(box);
}
