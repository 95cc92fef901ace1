#pragma once

#include <QLabel>

namespace platform {

// A label that draws its wrapped text from its top edge, not centred in its height, and shows at most
// a number of lines (0: as many as fit). The text is plain.
class TopAlignedLabel : public QLabel {
    Q_OBJECT
public:
    explicit TopAlignedLabel(QWidget* parent = nullptr);

    void setNumberOfLines(int lines);
    int numberOfLines() const { return m_lines; }
    // The lines drawn now, after wrapping, the line limit and the label's height.
    QStringList drawnLines() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_lines = 0;
};

} // namespace platform
