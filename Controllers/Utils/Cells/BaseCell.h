#pragma once

// TableViewCell.h alone does not compile: its inline tableView() needs the complete TableView.
#include "Controllers/Base/Palette.h"
#include "Platform/ui/TableView.h"

#include <QColor>
#include <QLinearGradient>
#include <QPointer>
#include <QRectF>

// A thin layer of a cell: a hairline or the soft edge under the last row. Its frame is in the cell's
// coordinates and may be fractional (half-point hairlines); it paints only inside that frame.
class BaseCellLayer final : public QWidget {
    Q_OBJECT
public:
    BaseCellLayer(QWidget* parent, const QColor& color);
    BaseCellLayer(QWidget* parent, const QLinearGradient& gradient);

    QRectF frame() const { return m_frame; }
    // `origin` is where the cell's (0, 0) lies in this layer's parent.
    void setFrame(const QRectF& frame, QPoint origin = {});
    bool isAttached() const { return m_attached; }
    void setAttached(bool attached);
    // The colour painted at a point of the frame (the gradient's at that height).
    QColor colorAt(qreal y) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF m_frame;
    QRectF m_drawn; // the frame inside the widget's own rectangle
    QColor m_color;
    bool m_gradient = false;
    bool m_attached = false;
};

// The base of the app's own cells: hairlines along the top and bottom in the cells' brown-grey, and
// under the last row a one-point white-to-clear edge in place of the bottom line.
class BaseCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static inline const QColor kLineColor = Palette::kSandLine;

    explicit BaseCell(Style style = Style::Default, const QString& reuseIdentifier = {}, QWidget* parent = nullptr);
    ~BaseCell() override;

    void displayTopLine(bool display);
    void displayBottomLine(bool display, bool isLast) { displayBottomLine(display, isLast, true); }
    void displayBottomLine(bool display, bool isLast, bool drawShadow);

    // The screen's pixel size counts as a 640-point-wide (retina 4-inch) one.
    static bool isRetinaScreen();
    // The pixel size of the main screen's mode; an iPad's 2048 × 1536 reads as 640 × 960, and a screen
    // without a mode as its width by 480.
    static QSize currentDeviceScreen();

    BaseCellLayer* topLineLayer() const { return m_topLineLayer; }
    BaseCellLayer* bottomLineLayer() const { return m_bottomLineLayer; }
    // Lies in the cell's parent, just below the cell's bottom edge, and moves with the cell.
    BaseCellLayer* shadowLayer() const { return m_shadowLayer; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeShadow();

    QPointer<BaseCellLayer> m_topLineLayer;
    QPointer<BaseCellLayer> m_bottomLineLayer;
    QPointer<BaseCellLayer> m_shadowLayer;
};
