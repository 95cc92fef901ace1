/*
 * Draws a centred column of titles and scrolls the table to the section of the title under the
 * pointer. A press or drag goes through follow(), which finds the title with titleAt() and moves
 * the table with scrollToTitle(). m_last holds the title last followed, so moves within one title
 * do not scroll again. The strip starts hidden until setTitles() gets a list that is not empty,
 * and the event filter places it anew when the table is resized.
 */
#include "Platform/ui/SectionIndexView.h"

#include "Platform/ui/TableView.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace platform {

SectionIndexView::SectionIndexView(TableView* table)
    : QWidget(table)
    , m_table(table)
    , m_watchedTable(table)
{
    setAccessibleName(QStringLiteral("索引"));
    table->installEventFilter(this);
    // Section headers are raised above the rows as they scroll in; the index stays above them.
    connect(table, &TableView::contentOffsetChanged, this, [this] { raise(); });
    hide();
}

void SectionIndexView::setTitles(const QStringList& titles)
{
    m_titles = titles;
    // The old index may stand for another title in the new list.
    m_last = -1;
    place();
    setVisible(!m_titles.isEmpty());
    raise();
    update();
}

void SectionIndexView::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void SectionIndexView::setBackgroundColor(const QColor& color)
{
    m_background = color;
    update();
}

void SectionIndexView::setTrackingBackgroundColor(const QColor& color)
{
    m_trackingBackground = color;
    update();
}

void SectionIndexView::setSectionForTitle(std::function<int(const QString&, int)> sectionForTitle)
{
    m_sectionForTitle = std::move(sectionForTitle);
}

QRect SectionIndexView::titleRect(int index) const
{
    if (index < 0 || index >= m_titles.size())
        return {};
    const int top = (height() - int(m_titles.size()) * kLineHeight) / 2;
    return QRect(0, top + index * kLineHeight, width(), kLineHeight);
}

int SectionIndexView::titleAt(int y) const
{
    if (m_titles.isEmpty())
        return -1;
    // Must match the top in titleRect(). Ten titles in a height of 400 start at 125, so y 170 is
    // index 3; points above or below the column clamp to the first or last title.
    const int top = (height() - int(m_titles.size()) * kLineHeight) / 2;
    return std::clamp((y - top) / kLineHeight, 0, int(m_titles.size()) - 1);
}

void SectionIndexView::scrollToTitle(int index)
{
    if (!m_table || index < 0 || index >= m_titles.size())
        return;
    // A result outside the table's sections, such as -1, leaves the table where it is.
    const int section = m_sectionForTitle ? m_sectionForTitle(m_titles[index], index) : index;
    if (section < 0 || section >= m_table->numberOfSections())
        return;
    const QMargins inset = m_table->contentInset();
    const int lowest = -inset.top();
    // The max keeps the bounds in order for std::clamp when the content is shorter than the table.
    // Without insets, content of 1000 in a table of 600 stops at 400, even for a section that
    // starts at 700.
    const int highest = std::max(lowest, m_table->contentSize().height() + inset.bottom() - m_table->height());
    const int y = std::clamp(m_table->rectForSection(section).top() - inset.top(), lowest, highest);
    m_table->setContentOffset(QPoint(m_table->contentOffset().x(), y), false);
}

void SectionIndexView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor background = m_tracking ? m_trackingBackground : m_background;
    if (background.alpha() > 0)
        p.fillRect(rect(), background);
    QFont f = font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(m_color);
    for (int i = 0; i < m_titles.size(); ++i)
        p.drawText(titleRect(i), Qt::AlignCenter, m_titles[i]);
}

void SectionIndexView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    m_tracking = true;
    // Forgets the last title, so pressing the same one again scrolls again.
    m_last = -1;
    update();
    follow(int(event->position().y()));
}

void SectionIndexView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (m_tracking)
        follow(int(event->position().y()));
}

void SectionIndexView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    m_tracking = false;
    update();
}

void SectionIndexView::follow(int y)
{
    const int index = titleAt(y);
    if (index < 0 || index == m_last)
        return;
    m_last = index;
    scrollToTitle(index);
}

void SectionIndexView::place()
{
    if (m_table)
        setGeometry(m_table->width() - kWidth, 0, kWidth, m_table->height());
}

bool SectionIndexView::eventFilter(QObject* watched, QEvent* event)
{
    // The table already has its new size when Qt sends it the resize event.
    if (watched == m_watchedTable && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

} // namespace platform
