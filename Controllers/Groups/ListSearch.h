#pragma once

#include "Controllers/Groups/EMSearchBar.h"
#include "Controllers/Groups/EMSearchDisplayController.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

// The search of the group and chatroom lists: a search bar as the table's header and a results list
// filtered as the user types, case-insensitively, on each item's search key.
class ListSearch final : public QObject {
    Q_OBJECT
public:
    using Key = std::function<std::optional<QString>(const QVariant& item)>;
    using Cell = std::function<platform::TableViewCell*(platform::TableView*, const QVariant& item)>;
    using Open = std::function<void(const QVariant& item)>;

    // The bar is as wide as the screen's view and 44 high; the results go over the screen.
    ListSearch(QWidget* screen, Key key, Cell cell, Open open);

    EMSearchBar* searchBar() const { return m_searchBar; }
    EMSearchDisplayController* searchController() const { return m_searchController; }
    // The items searched from now on; a running search keeps the list it started with.
    void setSource(const QVariantList& source);
    void showResults(const QVariantList& results);

signals:
    // The bar's search button, after the keyboard went.
    void searchButtonClicked();

private:
    void search(const QString& text);

    QPointer<EMSearchBar> m_searchBar;
    EMSearchDisplayController* m_searchController;
    std::shared_ptr<const QVariantList> m_source = std::make_shared<QVariantList>();
    Key m_key;
    quint64 m_generation = 0;
};
