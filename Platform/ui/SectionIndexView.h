#pragma once

#include "Platform/ui/Palette.h"

#include <QColor>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace platform {

class TableView;

// The letter index down a table's right edge. A touch on a letter, and a drag along the strip,
// bring the top of the letter's section to the top of the table. It is a child of the table and
// shows only while it has letters; the table's owner gives it the letters at every reload.
class SectionIndexView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 16;
    static constexpr int kLineHeight = 15;

    explicit SectionIndexView(TableView* table);

    void setTitles(const QStringList& titles);
    QStringList titles() const { return m_titles; }
    void setColor(const QColor& color);
    void setBackgroundColor(const QColor& color);
    // The strip's background while a finger is on it.
    void setTrackingBackgroundColor(const QColor& color);
    bool isTracking() const { return m_tracking; }
    // The section a letter leads to; without it the letter at index i leads to section i.
    void setSectionForTitle(std::function<int(const QString& title, int index)> sectionForTitle);

    // Where the letter at `index` stands, in the strip's coordinates.
    QRect titleRect(int index) const;
    void scrollToTitle(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int titleAt(int y) const;
    void follow(int y);
    void place();

    QPointer<TableView> m_table;
    // The table as the event filter sees it, for comparison only (see RefreshHeader).
    const QObject* m_watchedTable;
    QStringList m_titles;
    std::function<int(const QString&, int)> m_sectionForTitle;
    QColor m_color = platform::palette::kSystemBlue;
    QColor m_background { Qt::transparent };
    QColor m_trackingBackground = platform::palette::withAlpha(platform::palette::kBlack, 40);
    bool m_tracking = false;
    int m_last = -1;
};

} // namespace platform
