/*
 * Ties a search bar to a table of results by acting as the table's data source and delegate. The
 * owner supplies the list and optional callbacks, and the controller decides when the table is
 * seen. The bar and the contents view are watched through weak pointers, while the display
 * delegate is a bare pointer whose lifetime the owner looks after.
 */
#pragma once

#include "Controllers/Groups/EMSearchBar.h"
#include "Platform/ui/TableView.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <functional>

class EMSearchDisplayController;

// Hears that the results table is about to appear. The default does nothing, so an implementer
// overrides it only when it has something to prepare.
class EMSearchDisplayDelegate {
public:
    virtual ~EMSearchDisplayDelegate() = default;
    // Called before the table is placed, so a geometry set here is replaced by the controller's
    // own.
    virtual void willShowSearchResultsTableView(EMSearchDisplayController* controller, platform::TableView* tableView)
    {
        (void)controller;
        (void)tableView;
    }
};

// The results of a search bar, laid over the screen below the bar while the search is active and
// has a text. The owner fills resultsSource, reloads the results table, and answers its rows with
// the blocks; without them the rows are empty "ContactListCell" rows of 50 points that cannot be
// edited. Editing style 3 is several-choice.
class EMSearchDisplayController final : public QObject,
                                        public platform::TableViewDataSource,
                                        public platform::TableViewDelegate {
    Q_OBJECT
public:
    using CellBlock = std::function<platform::TableViewCell*(platform::TableView*, const platform::IndexPath&)>;
    using CanEditBlock = std::function<bool(platform::TableView*, const platform::IndexPath&)>;
    using HeightBlock = std::function<int(platform::TableView*, const platform::IndexPath&)>;
    using RowBlock = std::function<void(platform::TableView*, const platform::IndexPath&)>;
    static constexpr qint64 kEditingStyleDelete = 1;
    static constexpr qint64 kEditingStyleSeveral = 3;

    // The results table goes into the contents view, under the bar.
    EMSearchDisplayController(EMSearchBar* searchBar, QWidget* contentsView, QObject* parent = nullptr);

    EMSearchBar* searchBar() const { return m_searchBar; }
    platform::TableView* searchResultsTableView() const { return m_results; }
    QString searchResultsTitle() const { return m_resultsTitle; }
    // Gives the list itself, not a copy. A change alters the row count at once but does not notify
    // the table, so the reload has to follow before the table asks for rows by its old count.
    QVariantList& resultsSource() { return m_resultsSource; }
    qint64 editingStyle() const { return m_editingStyle; }
    // Also switches the table's multiple selection while editing: on for kEditingStyleSeveral, off
    // for any other value.
    void setEditingStyle(qint64 style);
    // Not owned. Null is allowed and means nobody is told; reset it before the delegate is
    // destroyed.
    void setDelegate(EMSearchDisplayDelegate* delegate) { m_delegate = delegate; }

    // The blocks are looked up each time the table asks, so one can be replaced at any time, and
    // an empty one brings the default back. What a block captures must live as long as the block
    // is set.
    void setCellForRowAtIndexPathCompletion(CellBlock block) { m_cell = std::move(block); }
    void setCanEditRowAtIndexPath(CanEditBlock block) { m_canEdit = std::move(block); }
    void setHeightForRowAtIndexPathCompletion(HeightBlock block) { m_height = std::move(block); }
    void setDidSelectRowAtIndexPathCompletion(RowBlock block) { m_didSelect = std::move(block); }
    void setDidDeselectRowAtIndexPathCompletion(RowBlock block) { m_didDeselect = std::move(block); }

    bool isActive() const { return m_active; }
    // Activating alone shows nothing while the bar is empty; the table appears with the first
    // character. Deactivating hides the table but leaves the bar's text as it is.
    void setActive(bool active);
    // Asks the widget, so it differs from isActive(): an active search with an empty text is not
    // showing results.
    bool isShowingResults() const { return m_results->isVisible(); }

    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    bool canEditRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    void didDeselectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

private:
    void textChanged(const QString& text);
    void placeResults();

    // These become null when the widgets are destroyed elsewhere, which setActive() and
    // placeResults() check for.
    QPointer<EMSearchBar> m_searchBar;
    QPointer<QWidget> m_contentsView;
    // A child of the contents view, which therefore owns it.
    platform::TableView* m_results;
    EMSearchDisplayDelegate* m_delegate = nullptr;
    QVariantList m_resultsSource;
    qint64 m_editingStyle = kEditingStyleDelete;
    QString m_resultsTitle;
    bool m_active = false;
    CellBlock m_cell;
    CanEditBlock m_canEdit;
    HeightBlock m_height;
    RowBlock m_didSelect;
    RowBlock m_didDeselect;
};
