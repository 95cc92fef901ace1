/*
 * Passes camera frames on for preview and looks for QR codes in them on a worker thread. A frame
 * goes through frameCaptured(), which works out the crop and starts decode() in the pool; the
 * result returns to decoded() as a queued call. The running and decoding flags and the generation
 * counter are touched only on the scanner's own thread, while the worker gets copies.
 */
#include "Platform/kits/QrScanner.h"

#include <ZXing/DecodeHints.h>
#include <ZXing/ImageView.h>
#include <ZXing/ReadBarcode.h>

#include <QPointer>
#include <algorithm>

namespace platform {

QrScanner::QrScanner(std::unique_ptr<CameraFrameSource> source, QObject* parent)
    : QObject(parent)
    , m_source(std::move(source))
{
    m_decoder.setMaxThreadCount(1);
    if (!m_source)
        return;
    connect(m_source.get(), &CameraFrameSource::frameCaptured, this, [this](const QImage& f) { frameCaptured(f); });
    connect(m_source.get(), &CameraFrameSource::failed, this, [this](const QString& reason) {
        // Stopped before the signal, so a slot finds the scanner idle and may start it again.
        stop();
        emit failed(reason);
    });
}

QrScanner::~QrScanner()
{
    // Waiting while the members still exist lets the worker post its call; QObject's destructor
    // then discards it undelivered.
    ++m_generation;
    m_decoder.waitForDone();
}

void QrScanner::setRectOfInterest(const QRectF& rect, const QSize& viewSize)
{
    m_rectOfInterest = rect;
    m_viewSize = viewSize;
}

void QrScanner::start()
{
    if (!m_source || m_running)
        return;
    m_running = true;
    m_source->start();
}

void QrScanner::stop()
{
    ++m_generation;
    if (!m_running)
        return;
    // Cleared first, so that frames sent while the source is stopping are ignored.
    m_running = false;
    if (m_source)
        m_source->stop();
}

void QrScanner::frameCaptured(const QImage& frame)
{
    if (!m_running)
        return;
    emit frameArrived(frame);
    // The flag outlives stop() and start(): after a quick restart, frames are only previewed until
    // the old decode has come back.
    if (m_decoding)
        return;
    QRect crop;
    if (!m_rectOfInterest.isNull() && m_viewSize.isValid()) {
        crop = frameRectFor(m_rectOfInterest, m_viewSize, frame.size());
        // An empty crop must not reach decode(), which takes a null rect to mean the whole frame.
        if (crop.isEmpty())
            return;
    }
    m_decoding = true;
    const quint64 generation = m_generation;
    m_decoder.start([this, frame, crop, generation] {
        const QStringList texts = decode(frame, crop);
        // The destructor waits for this task, so the scanner is there to receive the call.
        QMetaObject::invokeMethod(
            this, [this, generation, texts] { decoded(generation, texts); }, Qt::QueuedConnection);
    });
}

void QrScanner::decoded(quint64 generation, const QStringList& texts)
{
    // Cleared before the checks, or a dropped result would block decoding for good.
    m_decoding = false;
    if (generation != m_generation || !m_running || texts.isEmpty())
        return;
    emit codesRead(texts);
}

QStringList QrScanner::decode(const QImage& frame, const QRect& crop)
{
    if (frame.isNull())
        return {};
    const QRect area = crop.isNull() ? frame.rect() : crop.intersected(frame.rect());
    if (area.isEmpty())
        return {};
    const QImage grey = (area == frame.rect() ? frame : frame.copy(area)).convertToFormat(QImage::Format_Grayscale8);
    // The view does not own the pixels, so the grey image must outlive it. The row length is
    // passed because QImage pads rows to four bytes: 101 grey pixels take 104.
    const ZXing::ImageView view(
        grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum, int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    QStringList texts;
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints))
        if (result.isValid())
            texts << QString::fromStdString(result.text());
    return texts;
}

QRect QrScanner::frameRectFor(const QRectF& viewRect, const QSize& viewSize, const QSize& frameSize)
{
    if (viewSize.isEmpty() || frameSize.isEmpty())
        return {};
    // The larger ratio makes the frame cover the view. A 1920x1080 frame in a 540x540 view gets
    // scale 0.5 and overflows by 210 on the left, so the view rect (100, 100, 200x200) becomes
    // (620, 200, 400x400) in the frame.
    const qreal scale
        = std::max(qreal(viewSize.width()) / frameSize.width(), qreal(viewSize.height()) / frameSize.height());
    const QPointF overflow(
        (frameSize.width() * scale - viewSize.width()) / 2, (frameSize.height() * scale - viewSize.height()) / 2);
    const QRectF inFrame((viewRect.x() + overflow.x()) / scale, (viewRect.y() + overflow.y()) / scale,
        viewRect.width() / scale, viewRect.height() / scale);
    // Rounding goes outwards to keep partly covered pixels; the intersection cuts off what then
    // lies outside the frame.
    return inFrame.toAlignedRect().intersected(QRect(QPoint(0, 0), frameSize));
}

} // namespace platform
