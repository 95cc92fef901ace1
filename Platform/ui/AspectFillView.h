#pragma once

#include <QColor>
#include <QLabel>

namespace platform {

// A picture filling its frame with its proportions kept and its overflow cut off. Until a picture
// is set it shows the empty colour (none by default), so a picture still on its way keeps its place.
class AspectFillView final : public QLabel {
public:
    using QLabel::QLabel;

    void setEmptyColor(const QColor& color)
    {
        m_emptyColor = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor m_emptyColor;
};

} // namespace platform
