#pragma once

#include <QPixmap>
#include <QWidget>

namespace platform {

// A picture stretched as the phone stretches one with cap widths: the left `leftCap` and top `topCap`
// points and the parts after the one middle column and row keep their size, the middle stretches.
// Where the target is smaller than the caps, the caps shrink in proportion.
void drawStretchable(QPainter& painter, const QRect& target, const QPixmap& image, int leftCap, int topCap);

// An image view that fills itself with a stretchable picture.
class StretchableImageView final : public QWidget {
public:
    explicit StretchableImageView(QWidget* parent = nullptr);
    void setImage(const QPixmap& image, int leftCap, int topCap);
    QPixmap image() const { return m_image; }
    int leftCap() const { return m_leftCap; }
    int topCap() const { return m_topCap; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_image;
    int m_leftCap = 0;
    int m_topCap = 0;
};

} // namespace platform
