/*
 * Draws a call's two pictures with QPainter on plain widgets. A new frame is stored and a repaint
 * requested, so when several arrive before the next paint only the newest is drawn. The remote
 * picture is fitted whole between black bars, while the preview, a child widget, crops its picture
 * to fill its box.
 */
#include "Platform/media/MeetingVideoView.h"

#include "Platform/ui/Palette.h"

#include <QPainter>

namespace platform::media {

namespace {
constexpr QSize kPreviewSize(90, 120);
constexpr int kPreviewRight = 16;
constexpr int kPreviewBottom = 46;

class PreviewView final : public QWidget {
public:
    explicit PreviewView(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("meetingPreview"));
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void setFrame(const QImage& frame)
    {
        m_frame = frame;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), platform::palette::kDarkSlate);
        if (!m_frame.isNull())
            paintCovering(p, rect(), m_frame);
        p.setPen(platform::palette::kSlate);
        // A one-pixel outline reaches one pixel past the rectangle given, so without the
        // adjustment the right and bottom edges would be clipped.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    QImage m_frame;
};
} // namespace

void paintCovering(QPainter& painter, const QRect& target, const QImage& image)
{
    // The crop is worked out at the target's scale, then turned back into image pixels by the
    // factor. A 640×480 image for a 90×120 target scales to 160×120 with factor 4, so the source
    // is 360×480 starting at x = 140.
    const QSize scaled = image.size().scaled(target.size(), Qt::KeepAspectRatioByExpanding);
    const double factor = double(image.width()) / scaled.width();
    const QRectF source((scaled.width() - target.width()) / 2.0 * factor,
        (scaled.height() - target.height()) / 2.0 * factor, target.width() * factor, target.height() * factor);
    painter.drawImage(QRectF(target), image, source);
}

MeetingVideoView::MeetingVideoView(QWidget* window)
    : QWidget(window)
    , m_preview(new PreviewView(this))
{
    setObjectName(QStringLiteral("meetingView"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(window ? window->rect() : QRect(0, 0, 375, 667));
    // Places the preview at once, since Qt delays a hidden widget's resize event until it is
    // shown. The handler must therefore not use its event, which is null here.
    resizeEvent(nullptr);
}

void MeetingVideoView::setRemoteFrame(const QImage& frame)
{
    m_remote = frame;
    update();
}

void MeetingVideoView::setPreviewFrame(const QImage& frame)
{
    static_cast<PreviewView*>(m_preview)->setFrame(frame);
}

void MeetingVideoView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), platform::palette::kBlack);
    // The whole picture, as wide as the window: a landscape camera in a portrait window keeps its
    // edges rather than showing a narrow middle strip.
    if (!m_remote.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSize fitted = m_remote.size().scaled(size(), Qt::KeepAspectRatio);
        p.drawImage(QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted), m_remote);
    }
}

void MeetingVideoView::resizeEvent(QResizeEvent*)
{
    m_preview->setGeometry(width() - kPreviewSize.width() - kPreviewRight,
        height() - kPreviewSize.height() - kPreviewBottom, kPreviewSize.width(), kPreviewSize.height());
}

} // namespace platform::media
