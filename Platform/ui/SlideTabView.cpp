#include "Platform/ui/SlideTabView.h"

#include "Platform/ui/Button.h"
#include "Platform/ui/ViewController.h"

#include <QPalette>

namespace platform {

SlideTabView::SlideTabView(QWidget* parent)
    : QWidget(parent)
    , m_bar(new QWidget(this))
    , m_track(new QWidget(m_bar))
    , m_pageArea(new QWidget(this))
{
    m_bar->setAutoFillBackground(true);
    QPalette pal = m_bar->palette();
    pal.setColor(QPalette::Window, Qt::white);
    m_bar->setPalette(pal);
    m_track->setAutoFillBackground(true);
    m_track->hide();
    m_bar->raise();
}

SlideTabView::~SlideTabView()
{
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
        auto* item = new Button(m_bar);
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
    m_selected = -1;
    setSelectedIndex(qBound(0, index, count - 1));
}

void SlideTabView::setSelectedIndex(int index)
{
    if (index < 0 || index >= m_items.size() || index == m_selected)
        return;
    ViewController* from = selectedViewController();
    ViewController* to = pageAt(index);
    m_selected = index;
    for (int i = 0; i < m_items.size(); ++i)
        m_items[i]->setSelected(i == index);
    const bool visible = baseIsVisible();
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
    Animation::stop(m_trackAnimation);
    const QRect start = m_track->geometry();
    const QRect end = trackFrame(index);
    if (start.isEmpty() || !isVisible()) {
        m_track->setGeometry(end);
    } else {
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

ViewController* SlideTabView::pageAt(int index)
{
    for (qsizetype i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i].index != index)
            continue;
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
    page->hide();
    m_pages.prepend(Page { index, page });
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
    for (int i = 0; i < m_items.size(); ++i)
        m_items[i]->setGeometry(itemFrame(i));
    for (const Page& p : m_pages)
        if (p.controller)
            p.controller->setGeometry(m_pageArea->rect());
    if (m_selected >= 0)
        m_track->setGeometry(trackFrame(m_selected));
    m_bar->raise();
}

QRect SlideTabView::itemFrame(int index) const
{
    const int count = int(m_items.size());
    if (count == 0 || index < 0 || index >= count)
        return {};
    if (!m_itemWidths.isEmpty()) {
        int x = m_itemsLeft;
        for (int i = 0; i < index; ++i)
            x += m_itemWidths.value(i);
        return QRect(x, 0, m_itemWidths.value(index), kBarHeight);
    }
    const int w = width() / count;
    return QRect(index * w, 0, index == count - 1 ? width() - index * w : w, kBarHeight);
}

QRect SlideTabView::trackFrame(int index) const
{
    const int count = int(m_items.size());
    if (count == 0)
        return {};
    if (!m_itemWidths.isEmpty()) {
        const QRect item = itemFrame(index);
        return QRect(item.x(), kBarHeight - kTrackHeight, item.width(), kTrackHeight);
    }
    const int w = width() / count;
    return QRect(index * w, kBarHeight - kTrackHeight, w, kTrackHeight);
}

bool SlideTabView::baseIsVisible() const
{
    return m_base
        && (m_base->appearance() == ViewController::Appearance::Appeared
            || m_base->appearance() == ViewController::Appearance::Appearing);
}

} // namespace platform
