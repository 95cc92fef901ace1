#pragma once

#include "Platform/ui/Animation.h"

#include <QStringList>
#include <QWidget>
#include <functional>

namespace platform {

// The phone's wheel picker with one column: the rows turn past a band in the middle, and the row that
// comes to rest in the band is the picked one. A finger drags the wheel, a wheel notch turns it by
// one row, a tap on a row turns it there.
class PickerView final : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kSettleMs = 200;

    explicit PickerView(QWidget* parent = nullptr);
    ~PickerView() override;

    void setTitles(const QStringList& titles);
    QStringList titles() const { return m_titles; }
    int numberOfRows() const { return int(m_titles.size()); }
    void setRowHeight(int height);
    int rowHeight() const { return m_rowHeight; }

    // Turns the wheel to the row without telling didSelectRow, as the phone's selectRow does.
    void selectRow(int row, bool animated);
    // -1 while there are no rows.
    int selectedRow() const;

    // Runs when the person has picked a row.
    std::function<void(int row)> didSelectRow;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void settleOn(int row, bool animated, bool notify);
    double maxOffset() const;

    QStringList m_titles;
    int m_rowHeight = 30;
    double m_offset = 0; // of row 0's centre above the band's centre, in pixels
    Animation::Id m_animation = 0;
    double m_pressY = 0;
    double m_pressOffset = 0;
    bool m_dragging = false;
    bool m_moved = false;
};

} // namespace platform
