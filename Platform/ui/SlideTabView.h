#pragma once

#include "Platform/ui/Animation.h"
#include "Platform/ui/Palette.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace platform {

class Button;
class GestureRecognizer;
class PanGestureRecognizer;
class SlideTabView;
class ViewController;

// Makes the page of a tab when it is first needed (and again after the cache dropped it).
class SlideTabViewDataSource {
public:
    virtual ~SlideTabViewDataSource() = default;
    virtual int numberOfTabs(SlideTabView* view) = 0;
    virtual ViewController* controllerAtIndex(SlideTabView* view, int index) = 0;
};

// Tabs across the top of a screen, each showing a page screen below them: a strip of titles with a
// track under the selected one, and the selected tab's page. Pages are made on demand by the data
// source and kept in a least-recently-used cache; one that falls out is discarded. Pages are child
// screens of the base screen, and appear and disappear with it and as tabs are chosen.
class SlideTabView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 40;
    static constexpr int kTrackHeight = 2;
    static constexpr int kCacheSize = 3;
    static constexpr qint64 kTrackMs = 250;

    explicit SlideTabView(QWidget* parent = nullptr);
    ~SlideTabView() override;

    void setBaseViewController(ViewController* base) { m_base = base; }
    void setDataSource(SlideTabViewDataSource* dataSource) { m_dataSource = dataSource; }

    void setTitleColor(const QColor& color) { m_titleColor = color; }
    void setSelectedTitleColor(const QColor& color) { m_selectedTitleColor = color; }
    void setTrackColor(const QColor& color) { m_trackColor = color; }
    void setTitleFontSize(int size) { m_fontSize = size; }
    // The distance between the strip and the pages; negative lays the pages over its last points.
    void setBarBottomSpacing(int spacing) { m_barBottomSpacing = spacing; }
    // Items of their own widths, side by side from `left` (the strip's first point), instead of the
    // view's width shared equally; the track then takes its item's width.
    void setItemWidths(const QList<int>& widths, int left = 0)
    {
        m_itemWidths = widths;
        m_itemsLeft = left;
    }

    // Items of a fixed width instead of the view's width shared out; when they are wider together than
    // the view, the strip scrolls sideways under a drag or the wheel. 0 shares the width out.
    void setItemWidth(int width);
    int itemWidth() const { return m_itemWidth; }
    // How far the strip is scrolled (0 at its left end).
    int barOffset() const { return m_barOffset; }
    void setBarOffset(int offset);

    // Makes the strip's items for the titles and selects `index`.
    void buildTabs(const QStringList& titles, int index = 0);
    bool isBuilt() const { return !m_items.isEmpty(); }

    int selectedIndex() const { return m_selected; }
    // Selects the tab as a tap on its title does; the page is made when it is not cached.
    void setSelectedIndex(int index);
    ViewController* selectedViewController() const;
    // The cached pages, the most recently shown first.
    QList<ViewController*> cachedViewControllers() const;
    QWidget* tabBar() const { return m_bar; }
    QList<Button*> items() const { return m_items; }
    QWidget* track() const { return m_track; }

signals:
    void selectedIndexChanged(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Page {
        int index;
        QPointer<ViewController> controller;
    };
    ViewController* pageAt(int index);
    void layoutPages();
    QRect trackFrame(int index) const;
    QRect itemFrame(int index) const;
    int stripWidth() const;
    void barPanned(GestureRecognizer* recognizer);
    bool baseIsVisible() const;

    QPointer<ViewController> m_base;
    SlideTabViewDataSource* m_dataSource = nullptr;
    QWidget* m_bar;
    QWidget* m_strip;
    QWidget* m_track;
    QWidget* m_pageArea;
    QList<Button*> m_items;
    QList<Page> m_pages; // most recent first
    int m_selected = -1;
    QColor m_titleColor = platform::palette::kQuietGrey;
    QColor m_selectedTitleColor { platform::palette::kBlack };
    QColor m_trackColor { platform::palette::kBlack };
    int m_fontSize = 17;
    int m_barBottomSpacing = 0;
    int m_itemWidth = 0;
    int m_barOffset = 0;
    int m_panStartOffset = 0;
    PanGestureRecognizer* m_barPan = nullptr;
    QList<int> m_itemWidths;
    int m_itemsLeft = 0;
    Animation::Id m_trackAnimation = 0;
};

} // namespace platform
