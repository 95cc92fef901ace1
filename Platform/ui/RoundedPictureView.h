#pragma once

#include <QLabel>

namespace platform {

// A picture stretched over its frame and cut to the frame's rounded corners, as a view whose layer
// has a corner radius and clips to it.
class RoundedPictureView : public QLabel {
public:
    explicit RoundedPictureView(qreal radius, QWidget* parent = nullptr)
        : QLabel(parent)
        , m_radius(radius)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    qreal m_radius;
};

} // namespace platform
