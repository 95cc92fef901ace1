/*
 * Declares a page that is its own table's data source and delegate. The caller creates it, copies
 * a request into the public model and pushes it; the table is built when the view loads and then
 * asks the page for its rows.
 */
#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Utils/Cells/OneLabelCell.h"
#include "Models/Account/DocGiftGetModel.h"
#include "Platform/ui/TableView.h"

#include <QPointer>
#include <QStringList>

// "查看详情": where a shipped desk card went and with which courier.
class GiftDetailInfoVC final : public BaseViewController,
                               public platform::TableViewDataSource,
                               public platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 44;
    static constexpr int kHeaderHeight = 35;
    // Section numbers in display order; the titles in the header list follow the same order.
    enum Section { kName, kMobile, kAddress, kGoodAt, kCourier };

    explicit GiftDetailInfoVC(QWidget* parent = nullptr);

    // Read anew at each table callback, so it has to be set before the page is pushed.
    DocGiftGetModel docGiftGetModel;
    // The section titles; like the list, they take their first value only.
    const QStringList& headerAry() const { return m_headerAry; }
    void setHeaderAry(const QStringList& titles);
    // Null until viewDidLoad has run.
    platform::TableView* baseTable() const { return m_baseTable; }

    int numberOfSectionsInTableView(platform::TableView* tableView) override;
    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    int heightForFooterInSection(platform::TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(platform::TableView* tableView, int section) override;

protected:
    void viewDidLoad() override;

private:
    // The left and right texts of a two-text row; nothing for a one-text row.
    std::optional<std::pair<QString, QString>> pairAt(const platform::IndexPath& indexPath) const;
    // The text of a one-text row, empty for a section without such rows.
    QString textAt(const platform::IndexPath& indexPath) const;

    QStringList m_headerAry;
    QPointer<platform::TableView> m_baseTable;
    // Hidden cell used only to measure the good-at row; null until that height is first asked for.
    QPointer<OneLabelCell> m_template;
};
