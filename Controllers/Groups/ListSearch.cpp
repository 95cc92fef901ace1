/*
 * Ties a search bar to a results list and filters the source as the user types. Each text change
 * starts a search through RealtimeSearchUtil, whose results come on a worker and are queued to the
 * GUI thread before they reach the results table. A generation number, raised by each new search
 * and by cancelling, decides whether a result is still wanted. The caller's functions supply the
 * search key, the cell and what opening an item does.
 */
#include "Controllers/Groups/ListSearch.h"

#include "Controllers/Groups/Style.h"
#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Controllers/Utils/Text/RealtimeSearchUtil.h"

#include <QCoreApplication>

ListSearch::ListSearch(QWidget* screen, Key key, Cell cell, Open open)
    : QObject(screen)
    , m_searchBar(new EMSearchBar(screen))
    , m_key(std::move(key))
{
    // A screen that has no width yet gives the bar 375, so that it never starts with a width of
    // zero.
    m_searchBar->resize(screen->width() > 0 ? screen->width() : 375, 44);
    m_searchBar->setPlaceholder(LocalizedStrings::text(QStringLiteral("search")));
    m_searchBar->setBackgroundColor(GroupsStyle::kSearchBarBackground);
    connect(
        m_searchBar, &EMSearchBar::didBeginEditing, this, [this] { m_searchBar->setShowsCancelButton(true, true); });
    connect(m_searchBar, &EMSearchBar::textDidChange, this, &ListSearch::search);
    connect(m_searchBar, &EMSearchBar::searchButtonClicked, this, [this] {
        m_searchBar->textField()->clearFocus();
        emit searchButtonClicked();
    });
    connect(m_searchBar, &EMSearchBar::cancelButtonClicked, this, [this] {
        // Raised first, so that results already queued no longer match and can't fill the list
        // after the search was cancelled.
        ++m_generation;
        m_searchBar->setText(QString());
        RealtimeSearchUtil::currentUtil().realtimeSearchStop();
        m_searchBar->textField()->clearFocus();
        m_searchBar->setShowsCancelButton(false, true);
    });

    m_searchController = new EMSearchDisplayController(m_searchBar, screen, this);
    m_searchController->searchResultsTableView()->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    // The callbacks below are kept by the controller, so they hold a guarded pointer and do
    // nothing once this object is gone.
    const QPointer<ListSearch> self(this);
    m_searchController->setCellForRowAtIndexPathCompletion(
        [self, cell = std::move(cell)](platform::TableView* table, const platform::IndexPath& ip) {
            // A row past the end passes an invalid QVariant to the cell function, as it does to
            // the open function below.
            return self ? cell(table, self->m_searchController->resultsSource().value(ip.row)) : nullptr;
        });
    m_searchController->setHeightForRowAtIndexPathCompletion(
        [](platform::TableView*, const platform::IndexPath&) { return 50; });
    m_searchController->setDidSelectRowAtIndexPathCompletion(
        [self, open = std::move(open)](platform::TableView* table, const platform::IndexPath& ip) {
            if (!self)
                return;
            table->deselectRowAtIndexPath(ip, true);
            self->m_searchBar->textField()->clearFocus();
            open(self->m_searchController->resultsSource().value(ip.row));
        });
}

void ListSearch::setSource(const QVariantList& source)
{
    // Makes a new list and leaves the old one untouched, since a worker may still be reading it.
    m_source = std::make_shared<const QVariantList>(source);
}

void ListSearch::search(const QString& text)
{
    // Typing "a" and then "ab" makes generations 1 and 2; if the results for "a" come late, their
    // 1 no longer equals m_generation and they are dropped.
    const quint64 generation = ++m_generation;
    const QPointer<ListSearch> self(this);
    RealtimeSearchUtil::currentUtil().realtimeSearchWithSource(
        m_source, text, m_key, [self, generation](const std::optional<QVariantList>& results) {
            if (!results)
                return;
            // The results come on the search worker; the list is touched on the GUI thread only.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, generation, list = *results] {
                    // Tested only here, on the GUI thread, where m_generation is changed: the
                    // object may have gone or a newer search begun while the call was queued.
                    if (self && self->m_generation == generation)
                        self->showResults(list);
                },
                Qt::QueuedConnection);
        });
}

void ListSearch::showResults(const QVariantList& results)
{
    // The cell and selection callbacks read their items from this list by row, so it has to be
    // replaced before the table reloads.
    m_searchController->resultsSource() = results;
    m_searchController->searchResultsTableView()->reloadData();
}
