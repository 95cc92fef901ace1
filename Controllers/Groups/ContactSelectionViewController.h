#pragma once

#include "Controllers/Groups/EMChooseViewController.h"
#include "Controllers/Groups/EMSearchDisplayController.h"
#include "Platform/kits/MessagingTypes.h"

#include <QScrollArea>
#include <memory>

class EMSearchBar;

// Chooses among the buddies the user follows on the messaging service, with a live search and a
// strip of the chosen ones along the bottom. The blocked names (a group's members) are shown chosen
// and locked, and never reported. Records are platform::MessagingBuddy values.
class ContactSelectionViewController final : public EMChooseViewController, public EMSearchDisplayDelegate {
    Q_OBJECT
public:
    static constexpr int kFooterHeight = 50;
    static constexpr int kStripHeight = 45;

    explicit ContactSelectionViewController(QWidget* parent = nullptr);
    // The names that are already members.
    explicit ContactSelectionViewController(const QStringList& blockSelectedUsernames, QWidget* parent = nullptr);
    ~ContactSelectionViewController() override;

    static QString usernameOf(const QVariant& record);
    bool isBlockUsername(const QString& username) const;
    const QVariantList& contactsSource() const { return *m_contactsSource; }
    const QVariantList& selectedContacts() const { return m_selectedContacts; }
    EMSearchBar* searchBar();
    EMSearchDisplayController* searchController() const { return m_searchController; }
    QWidget* footerView() const { return m_footerView; }
    QScrollArea* footerScrollView() const { return m_footerScrollView; }
    platform::Button* doneButton() const { return m_doneButton; }

    void reloadFooterView();
    void loadDataSource() override;
    void doneAction() override;

    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    bool canEditRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    void didDeselectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    void willShowSearchResultsTableView(EMSearchDisplayController* controller, platform::TableView* tableView) override;

protected:
    void viewDidLoad() override;

private:
    void makeSearchController();
    void searchTextChanged(const QString& text);
    void showSearchResults(const QVariantList& results);
    void resultChosen(const platform::IndexPath& indexPath);
    void resultUnchosen(platform::TableView* tableView, const platform::IndexPath& indexPath);
    qsizetype indexOfSelected(const QVariant& record) const;
    // The record's row in the main list, if it is there.
    std::optional<platform::IndexPath> rowOfRecord(const QVariant& record);
    platform::TableViewCell* contactCell(platform::TableView* tableView, const QVariant& record);

    std::shared_ptr<QVariantList> m_contactsSource = std::make_shared<QVariantList>();
    QVariantList m_selectedContacts;
    std::optional<QStringList> m_blockSelectedUsernames;
    EMSearchBar* m_searchBar = nullptr;
    EMSearchDisplayController* m_searchController = nullptr;
    QWidget* m_footerView = nullptr;
    QScrollArea* m_footerScrollView = nullptr;
    platform::Button* m_doneButton = nullptr;
    quint64 m_searchGeneration = 0;
};
