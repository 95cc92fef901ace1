/*
 * Shows and hides a results table in step with a search bar. Starting to edit makes the search
 * active, cancel makes it inactive, and both, like each change of text, end in textChanged(),
 * which alone decides whether the table is on screen. The table asks this object for its rows, and
 * the answers come from the owner's blocks or, where none is set, from defaults.
 */
#include "Controllers/Groups/EMSearchDisplayController.h"

#include "Controllers/Groups/EMSearchBar.h"
#include "Controllers/Utils/Cells/BaseTableViewCell.h"
#include "Controllers/Utils/Text/LocalizedStrings.h"

EMSearchDisplayController::EMSearchDisplayController(EMSearchBar* searchBar, QWidget* contentsView, QObject* parent)
    : QObject(parent)
    , m_searchBar(searchBar)
    , m_contentsView(contentsView)
    , m_results(new platform::TableView(platform::TableView::Style::Plain, contentsView))
    , m_resultsTitle(LocalizedStrings::text(QStringLiteral("searchResults")))
{
    m_results->setAccessibleName(m_resultsTitle);
    m_results->setDataSource(this);
    m_results->setDelegate(this);
    m_results->hide();
    // The end of editing is deliberately not a trigger here: the results stay when the field loses
    // focus, for instance to a press in the table.
    connect(searchBar, &EMSearchBar::didBeginEditing, this, [this] { setActive(true); });
    connect(searchBar, &EMSearchBar::textDidChange, this, &EMSearchDisplayController::textChanged);
    connect(searchBar, &EMSearchBar::cancelButtonClicked, this, [this] { setActive(false); });
}

void EMSearchDisplayController::setEditingStyle(qint64 style)
{
    m_editingStyle = style;
    m_results->setAllowsMultipleSelectionDuringEditing(style == kEditingStyleSeveral);
}

void EMSearchDisplayController::setActive(bool active)
{
    m_active = active;
    // A bar that has been destroyed counts as having no text, so the table is hidden.
    textChanged(m_searchBar ? m_searchBar->text() : QString());
}

void EMSearchDisplayController::textChanged(const QString& text)
{
    const bool show = m_active && !text.isEmpty();
    // Only a change between shown and hidden goes further. Typing "a" and then "ab" notifies the
    // delegate and places the table once, at the "a".
    if (show == m_results->isVisible())
        return;
    if (show) {
        // The delegate is told while the table is still hidden, so it can prepare it before it is
        // seen. The table is placed anew at each showing, then raised above its siblings.
        if (m_delegate)
            m_delegate->willShowSearchResultsTableView(this, m_results);
        placeResults();
        m_results->show();
        m_results->raise();
    } else {
        m_results->hide();
    }
}

void EMSearchDisplayController::placeResults()
{
    if (!m_contentsView || !m_searchBar)
        return;
    // QRect::bottom() is the last row inside the rectangle, hence the 1: a bar at y = 0 with
    // height 44 has bottom 43, and the table starts at 44. The bar's position is taken as one in
    // the contents view's coordinates.
    const int top = m_searchBar->geometry().bottom() + 1;
    m_results->setGeometry(0, top, m_contentsView->width(), m_contentsView->height() - top);
}

int EMSearchDisplayController::numberOfRowsInSection(platform::TableView*, int)
{
    // The section is ignored: the whole source is one list of rows.
    return int(m_resultsSource.size());
}

platform::TableViewCell* EMSearchDisplayController::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    if (m_cell)
        return m_cell(tableView, indexPath);
    const QString identifier = QStringLiteral("ContactListCell");
    if (platform::TableViewCell* cell = tableView->dequeueReusableCell(identifier))
        return cell;
    return new BaseTableViewCell(platform::TableViewCell::Style::Default, identifier);
}

bool EMSearchDisplayController::canEditRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& ip)
{
    return m_canEdit ? m_canEdit(tableView, ip) : false;
}

int EMSearchDisplayController::heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& ip)
{
    return m_height ? m_height(tableView, ip) : 50;
}

void EMSearchDisplayController::didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& ip)
{
    if (m_didSelect)
        m_didSelect(tableView, ip);
}

void EMSearchDisplayController::didDeselectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& ip)
{
    if (m_didDeselect)
        m_didDeselect(tableView, ip);
}
