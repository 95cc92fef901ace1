#pragma once

#include "Platform/kits/MessagingKit.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/ViewController.h"

#include <QList>
#include <QString>

class GettingMoreFooterView;
class ListSearch;

// The public groups of the messaging service, fetched 50 at a time as the list is scrolled to its
// end; the search button finds a public group by its exact id.
class PublicGroupListViewController final : public platform::ViewController,
                                            public platform::TableViewDataSource,
                                            public platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kPageSize = 50;

    explicit PublicGroupListViewController(QWidget* parent = nullptr);
    ~PublicGroupListViewController() override;

    const QList<platform::MessagingGroup>& dataSource() const { return m_dataSource; }
    platform::TableView* tableView() const { return m_tableView; }
    ListSearch* search() const { return m_search; }
    GettingMoreFooterView* footerView() const { return m_footerView; }
    const QString& cursor() const { return m_cursor; }
    bool isGettingMore() const { return m_isGettingMore; }

    // Fetches the first page again, in place of the rows shown.
    void reloadDataSource();
    // The search button: a group whose id is the bar's text exactly, from the rows or the service.
    void searchById();

    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    void willDisplayCell(
        platform::TableView* tableView, platform::TableViewCell* cell, const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void fetchNextPage();
    void openGroup(const platform::MessagingGroup& group);
    void sourceChanged();

    QList<platform::MessagingGroup> m_dataSource;
    platform::TableView* m_tableView = nullptr;
    ListSearch* m_search = nullptr;
    GettingMoreFooterView* m_footerView = nullptr;
    QString m_cursor;
    bool m_isGettingMore = false;
};
