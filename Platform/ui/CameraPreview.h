#pragma once

#include <QImage>
#include <QWidget>

namespace platform {

// The camera's picture as the phone's preview layer shows it: the latest frame scaled to cover the
// whole view (aspect-fill), centred, its overflow cut off.
class CameraPreview final : public QWidget {
    Q_OBJECT
public:
    explicit CameraPreview(QWidget* parent = nullptr);

    QImage frame() const { return m_frame; }
    void setFrame(const QImage& frame);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_frame;
};

} // namespace platform
