#pragma once

#include <QColor>
#include <QWidget>

// The border a view's layer draws: a line of the given width and colour along the inside of the
// view's edge, above its content, following the corner radius. It follows the view's size and stays
// above children added later.
class LayerBorder final : public QWidget {
    Q_OBJECT
public:
    // Adds the border to the view, or restyles the one it has.
    static LayerBorder* apply(QWidget* view, qreal width, const QColor& color, qreal cornerRadius = 0);
    static LayerBorder* of(const QWidget* view);

    qreal borderWidth() const { return m_width; }
    QColor borderColor() const { return m_color; }
    qreal cornerRadius() const { return m_radius; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit LayerBorder(QWidget* view);

    qreal m_width = 0;
    QColor m_color;
    qreal m_radius = 0;
};
