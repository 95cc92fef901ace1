#pragma once

#include "Platform/ui/TableView.h"
#include "Platform/ui/ViewController.h"

#include <QVariantList>
#include <functional>

// The list of search results over a screen: one section of `resultsSource` rows, whose cells,
// heights, editing and selection its owner supplies as blocks. Without a cell block a row is an empty
// "ContactListCell"; without a height block it is 50 points high.
class QRVSearchViewController final : public platform::ViewController {
    Q_OBJECT
public:
    enum class EditingStyle { None = 0, Delete = 1, Insert = 2 };
    static constexpr int kDefaultRowHeight = 50;
    static constexpr int kHeaderHeight = 10;
    static inline const QString kCellIdentifier = QStringLiteral("ContactListCell");

    using CellBlock = std::function<platform::TableViewCell*(platform::TableView*, const platform::IndexPath&)>;
    using CanEditBlock = std::function<bool(platform::TableView*, const platform::IndexPath&)>;
    using HeightBlock = std::function<int(platform::TableView*, const platform::IndexPath&)>;
    using RowBlock = std::function<void(platform::TableView*, const platform::IndexPath&)>;
    using ScrollBlock = std::function<void(platform::TableView*)>;

    // The owner is not kept.
    explicit QRVSearchViewController(platform::ViewController* superController, QWidget* parent = nullptr);
    ~QRVSearchViewController() override;

    // The rows; the owner fills it and reloads the table.
    QVariantList resultsSource;
    EditingStyle editingStyle = EditingStyle::Delete;
    CellBlock cellForRowAtIndexPathCompletion;
    CanEditBlock canEditRowAtIndexPath;
    HeightBlock heightForRowAtIndexPathCompletion;
    RowBlock didSelectRowAtIndexPathCompletion;
    RowBlock didDeselectRowAtIndexPathCompletion;
    ScrollBlock scrollViewWillBeginDragging;

    platform::TableView* tableView() const { return m_tableView; }

    // The table's data source and delegate, passing each question to its block.
    class Table final : public platform::TableViewDataSource, public platform::TableViewDelegate {
    public:
        explicit Table(QRVSearchViewController& owner)
            : m_owner(owner)
        {
        }
        int numberOfRowsInSection(platform::TableView* tableView, int section) override;
        platform::TableViewCell* cellForRowAtIndexPath(
            platform::TableView* tableView, const platform::IndexPath& indexPath) override;
        int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
        int heightForHeaderInSection(platform::TableView* tableView, int section) override;
        void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
        void didDeselectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
        void scrollViewWillBeginDragging(platform::TableView* tableView) override;
        // The phone's editing questions; this table view has no editing of its own to ask them.
        bool canEditRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath);
        EditingStyle editingStyleForRowAtIndexPath(
            platform::TableView* tableView, const platform::IndexPath& indexPath);

    private:
        QRVSearchViewController& m_owner;
    };
    Table& table() { return m_table; }

private:
    Table m_table;
    platform::TableView* m_tableView;
};
