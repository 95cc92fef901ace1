#pragma once

#include <QLabel>
#include <QMarginsF>
#include <QRectF>

// A label that draws its text inside insets: the label's own drawing, into its bounds less the
// insets. Framed notes use it so that their text keeps off the frame.
class InsetsLabel : public QLabel {
    Q_OBJECT
public:
    explicit InsetsLabel(QWidget* parent = nullptr);
    InsetsLabel(const QRect& frame, const QMarginsF& insets, QWidget* parent = nullptr);
    explicit InsetsLabel(const QMarginsF& insets, QWidget* parent = nullptr);

    QMarginsF insets() const { return m_insets; }
    void setInsets(const QMarginsF& insets);

    // The rectangle the text is drawn into for the given bounds: x + left, y + top,
    // width − (left + right), height − (top + bottom).
    QRectF drawTextInRect(const QRectF& rect) const;
    // The text's rectangle in the label now.
    QRect textRect() const { return contentsRect(); }

private:
    QMarginsF m_insets;
};
