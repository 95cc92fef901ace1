#pragma once

#include <QImage>
#include <QWidget>

namespace platform::media {

// A running meeting's picture over the whole window: the other party's video across it, the party's
// own preview in a corner. Frames are painted as images: Qt Multimedia's video widget shows nothing
// offscreen, escapes grabs and covers what is laid over it. The app lays its own overlay on top.
class MeetingVideoView final : public QWidget {
public:
    explicit MeetingVideoView(QWidget* window);

    void setRemoteFrame(const QImage& frame);
    void setPreviewFrame(const QImage& frame);
    QImage remoteFrame() const { return m_remote; }
    QWidget* preview() const { return m_preview; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QImage m_remote;
    QWidget* m_preview = nullptr;
};

// Paints `image` to cover `target`, cropped evenly on the long side.
void paintCovering(QPainter& painter, const QRect& target, const QImage& image);

} // namespace platform::media
