/*
 * Shows a bar of tab buttons above a page area and swaps the page screens as tabs are chosen.
 * buildTabs() makes the buttons, and both their clicks and callers end in setSelectedIndex(),
 * which takes the page from pageAt(), hides the old one and slides the track. Geometry comes from
 * layoutPages(), run on a resize, a new item width and a rebuild. Title colours and font size are
 * read in buildTabs(), so set them before it; setItemWidths() and setBarBottomSpacing() only store
 * values that the next layout applies.
 */
#include "Platform/ui/SlideTabView.h"

#include "Platform/ui/Button.h"
#include "Platform/ui/Palette.h"
#include "Platform/ui/PanGestureRecognizer.h"
#include "Platform/ui/ViewController.h"

#include <QPalette>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace platform {

// The track and the items are children of the strip, so moving the strip scrolls them together,
// and the bar clips what sticks out.
SlideTabView::SlideTabView(QWidget* parent)
    : QWidget(parent)
    , m_bar(new QWidget(this))
    , m_strip(new QWidget(m_bar))
    , m_track(new QWidget(m_strip))
    , m_pageArea(new QWidget(this))
{
    m_bar->setAutoFillBackground(true);
    QPalette pal = m_bar->palette();
    pal.setColor(QPalette::Window, platform::palette::kWhite);
    m_bar->setPalette(pal);
    m_track->setAutoFillBackground(true);
    m_track->hide();
    // The page area is created later and would otherwise be stacked over the bar.
    m_bar->raise();
    m_bar->installEventFilter(this);
    m_barPan = new PanGestureRecognizer(this);
    m_barPan->attach(m_bar);
    connect(m_barPan, &GestureRecognizer::triggered, this, [this](GestureRecognizer* r) { barPanned(r); });
}

void SlideTabView::setItemWidth(int width)
{
    m_itemWidth = std::max(0, width);
    layoutPages();
}

void SlideTabView::setBarOffset(int offset)
{
    // A strip of 600 in a view of 375 can scroll from 0 to 225; a strip that fits stays at 0.
    m_barOffset = std::clamp(offset, 0, std::max(0, stripWidth() - width()));
    m_strip->setGeometry(-m_barOffset, 0, std::max(width(), stripWidth()), kBarHeight);
    // Only a strip wider than the view takes drags; otherwise they stay its items' touches.
    m_barPan->setEnabled(stripWidth() > width());
}

int SlideTabView::stripWidth() const
{
    // Own widths win over m_itemWidth. value(i) yields 0 past the end of the list, so an item
    // without a width takes no room instead of failing.
    if (!m_itemWidths.isEmpty()) {
        int right = m_itemsLeft;
        for (int i = 0; i < int(m_items.size()); ++i)
            right += m_itemWidths.value(i);
        return std::max(right, width());
    }
    return m_itemWidth > 0 ? m_itemWidth * int(m_items.size()) : width();
}

QRect SlideTabView::itemFrame(int index) const
{
    if (!m_itemWidths.isEmpty()) {
        int x = m_itemsLeft;
        for (int i = 0; i < index; ++i)
            x += m_itemWidths.value(i);
        return QRect(x, 0, m_itemWidths.value(index), kBarHeight);
    }
    if (m_itemWidth > 0)
        return QRect(index * m_itemWidth, 0, m_itemWidth, kBarHeight);
    const int count = int(m_items.size());
    const int w = count > 0 ? width() / count : 0;
    // The last item takes the rounding remainder: 375 shared by 4 gives 93 each, and the last runs
    // from 279 for 96.
    return QRect(index * w, 0, index == count - 1 ? width() - index * w : w, kBarHeight);
}

bool SlideTabView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_bar && event->type() == QEvent::Wheel) {
        const QPoint delta = static_cast<QWheelEvent*>(event)->angleDelta();
        // A sideways delta wins over a vertical one. A usual wheel notch of 120 moves the strip 30
        // points, a positive delta towards its left end.
        setBarOffset(m_barOffset - (delta.x() != 0 ? delta.x() : delta.y()) / 4);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SlideTabView::barPanned(GestureRecognizer*)
{
    if (stripWidth() <= width())
        return;
    // The offset at the start is kept because the translation is subtracted from it, not from the
    // current offset: from 100, a drag of 50 to the left gives 150.
    if (m_barPan->state() == GestureRecognizer::State::Began)
        m_panStartOffset = m_barOffset;
    if (m_barPan->state() == GestureRecognizer::State::Began || m_barPan->state() == GestureRecognizer::State::Changed)
        setBarOffset(m_panStartOffset - int(std::lround(m_barPan->translationInView(m_bar).x())));
}

SlideTabView::~SlideTabView()
{
    // The animation step captures this, so it must not run once the view is going away.
    Animation::stop(m_trackAnimation);
}

void SlideTabView::buildTabs(const QStringList& titles, int index)
{
    qDeleteAll(m_items);
    m_items.clear();
    QPalette pal = m_track->palette();
    pal.setColor(QPalette::Window, m_trackColor);
    m_track->setPalette(pal);
    const int count = int(titles.size());
    for (int i = 0; i < count; ++i) {
        auto* item = new Button(m_strip);
        item->setTitle(titles[i]);
        item->setTitleColor(m_titleColor);
        item->setTitleColor(m_selectedTitleColor, Button::State::Selected);
        QFont f = item->titleFont();
        f.setPixelSize(m_fontSize);
        item->setTitleFont(f);
        connect(item, &QAbstractButton::clicked, this, [this, i] { setSelectedIndex(i); });
        item->show();
        m_items.push_back(item);
    }
    m_track->show();
    m_track->raise();
    layoutPages();
    // With the old index still set, setSelectedIndex() would return early for the same tab and
    // leave the new items unselected.
    m_selected = -1;
    setSelectedIndex(qBound(0, index, count - 1));
}

void SlideTabView::setSelectedIndex(int index)
{
    // A repeated or out-of-range index changes nothing and emits nothing.
    if (index < 0 || index >= m_items.size() || index == m_selected)
        return;
    // This must be read before m_selected changes, as the lookup goes by m_selected. pageAt() then
    // puts the new page ahead of this one, so with room for three the outgoing page is not the one
    // dropped.
    ViewController* from = selectedViewController();
    ViewController* to = pageAt(index);
    m_selected = index;
    for (int i = 0; i < m_items.size(); ++i)
        m_items[i]->setSelected(i == index);
    const bool visible = baseIsVisible();
    // Both transitions begin before any page is hidden or shown and end after it, so the pages'
    // callbacks enclose the change. They are skipped while the base screen is not showing.
    if (visible) {
        if (from)
            from->beginAppearanceTransition(false, false);
        if (to)
            to->beginAppearanceTransition(true, false);
    }
    if (from)
        from->hide();
    if (to) {
        to->setGeometry(m_pageArea->rect());
        to->show();
    }
    if (visible) {
        if (from)
            from->endAppearanceTransition();
        if (to)
            to->endAppearanceTransition();
    }
    // A slide still running would go on moving the track. Once it is stopped, the geometry read
    // next is where the track stands, so a quick second choice continues from there.
    Animation::stop(m_trackAnimation);
    const QRect start = m_track->geometry();
    const QRect end = trackFrame(index);
    if (start.isEmpty() || !isVisible()) {
        m_track->setGeometry(end);
    } else {
        // Only x is interpolated; the width jumps to that of the new item at the first step.
        m_trackAnimation = Animation::run(m_track, kTrackMs, [this, start, end](double t) {
            m_track->setGeometry(QRect(int(start.x() + (end.x() - start.x()) * t), end.y(), end.width(), end.height()));
        });
    }
    emit selectedIndexChanged(index);
}

ViewController* SlideTabView::selectedViewController() const
{
    for (const Page& p : m_pages)
        if (p.index == m_selected)
            return p.controller;
    return nullptr;
}

QList<ViewController*> SlideTabView::cachedViewControllers() const
{
    QList<ViewController*> out;
    for (const Page& p : m_pages)
        if (p.controller)
            out.push_back(p.controller);
    return out;
}

// Looks for the page in m_pages and moves a hit to the front, which keeps the list in order of
// use; otherwise asks the data source. Returns null when there is no data source or it gives no
// page, and the tab is then selected without one.
ViewController* SlideTabView::pageAt(int index)
{
    for (qsizetype i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i].index != index)
            continue;
        // The page was deleted elsewhere and its QPointer cleared: drop the entry and make the
        // page anew. Removing inside the loop is fine because the loop ends here.
        if (!m_pages[i].controller) {
            m_pages.removeAt(i);
            break;
        }
        m_pages.move(i, 0);
        return m_pages.first().controller;
    }
    if (!m_dataSource)
        return nullptr;
    ViewController* page = m_dataSource->controllerAtIndex(this, index);
    if (!page)
        return nullptr;
    if (m_base)
        m_base->addChildViewController(page);
    page->setParent(m_pageArea);
    page->loadViewIfNeeded();
    page->setGeometry(m_pageArea->rect());
    // Stays hidden until setSelectedIndex() shows it between the transition calls.
    page->hide();
    m_pages.prepend(Page { index, page });
    // Visiting tabs 0, 1, 2 and 3 in turn drops page 0 here.
    while (m_pages.size() > kCacheSize) {
        const Page dropped = m_pages.takeLast();
        if (dropped.controller)
            dropped.controller->discard();
    }
    return page;
}

void SlideTabView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutPages();
}

void SlideTabView::layoutPages()
{
    m_bar->setGeometry(0, 0, width(), kBarHeight);
    const int top = kBarHeight + m_barBottomSpacing;
    m_pageArea->setGeometry(0, top, width(), std::max(0, height() - top));
    for (int i = 0; i < int(m_items.size()); ++i)
        m_items[i]->setGeometry(itemFrame(i));
    // Clamps the old offset again, since a wider view or narrower items may leave less to scroll,
    // and gives the strip its new size.
    setBarOffset(m_barOffset);
    for (const Page& p : m_pages)
        if (p.controller)
            p.controller->setGeometry(m_pageArea->rect());
    if (m_selected >= 0)
        m_track->setGeometry(trackFrame(m_selected));
    m_bar->raise();
}

// Without items the frame is empty, which also avoids dividing by zero. With shared widths the
// track keeps the plain quotient, so under a last item of 96 it is 93 wide.
QRect SlideTabView::trackFrame(int index) const
{
    if (m_items.isEmpty())
        return {};
    const QRect item = itemFrame(index);
    if (!m_itemWidths.isEmpty())
        return QRect(item.x(), kBarHeight - kTrackHeight, item.width(), kTrackHeight);
    const int w = m_itemWidth > 0 ? m_itemWidth : width() / int(m_items.size());
    return QRect(item.x(), kBarHeight - kTrackHeight, w, kTrackHeight);
}

// A base still appearing counts as visible. A deleted base reads as null and counts as not
// visible.
bool SlideTabView::baseIsVisible() const
{
    return m_base
        && (m_base->appearance() == ViewController::Appearance::Appeared
            || m_base->appearance() == ViewController::Appearance::Appearing);
}

} // namespace platform
