#pragma once

#include "Platform/kits/Camera.h"

#include <QImage>
#include <QObject>
#include <QRect>
#include <QStringList>
#include <QThreadPool>
#include <memory>

namespace platform {

// The phone's camera capture with QR reading: the camera's frames, drawn aspect-fill over a view,
// are read for QR codes inside a part of that view. One frame is decoded at a time, off the GUI
// thread; frames that come meanwhile are skipped. The texts of a frame arrive on the GUI thread in the
// decoder's order, and none arrives after stop().
class QrScanner final : public QObject {
    Q_OBJECT
public:
    explicit QrScanner(std::unique_ptr<CameraFrameSource> source, QObject* parent = nullptr);
    // Waits for a decode under way.
    ~QrScanner() override;

    CameraFrameSource* source() const { return m_source.get(); }
    // The part of the view where codes count, in the view's coordinates, and the view's size.
    void setRectOfInterest(const QRectF& rect, const QSize& viewSize);

    void start();
    void stop();
    bool isRunning() const { return m_running; }

    // The decoding step: the texts of the QR codes in the part of the frame (all of it when `crop` is
    // null), in the decoder's order.
    static QStringList decode(const QImage& frame, const QRect& crop = {});
    // The frame's pixels under a rect of a view that the frame fills aspect-fill (scaled to cover
    // the view, centred, its overflow cut off), within the frame.
    static QRect frameRectFor(const QRectF& viewRect, const QSize& viewSize, const QSize& frameSize);

signals:
    // Each frame the camera gives while scanning, for the preview.
    void frameArrived(const QImage& frame);
    // The QR codes of one frame; never empty.
    void codesRead(const QStringList& texts);
    void failed(const QString& reason);

private:
    void frameCaptured(const QImage& frame);
    void decoded(quint64 generation, const QStringList& texts);

    std::unique_ptr<CameraFrameSource> m_source;
    QThreadPool m_decoder;
    QRectF m_rectOfInterest;
    QSize m_viewSize;
    bool m_running = false;
    bool m_decoding = false;
    // Grows with every stop(), so that a decode of before it is dropped.
    quint64 m_generation = 0;
};

} // namespace platform
