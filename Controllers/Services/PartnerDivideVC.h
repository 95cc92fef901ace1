/*
 * Holds one cooperation record and a separate list of its members, and implements the data source
 * and delegate interfaces through which a table asks for its sections, rows, heights and taps. The
 * setter fills the record, viewDidLoad is the hook for setting up the view, and the table
 * callbacks serve the rows afterwards.
 */
#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Models/Clinic/CooperationDivideModel.h"

#include <QList>
#include <QPointer>

// "分成": one cooperative service and its share members, largest share first. The service row opens
// the service's preview page.
class PartnerDivideVC final : public BaseViewController,
                              public platform::TableViewDataSource,
                              public platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr auto kTitle = "分成";
    static constexpr auto kPreviewTitle = "服务预览";

    explicit PartnerDivideVC(QWidget* parent = nullptr);

    // Stores a copy and does nothing more: neither the member list nor the table is refreshed
    // here, so call it before the view is set up.
    void setCooperationDivideModel(const CooperationDivideModel& model) { m_cooperationDivideModel = model; }
    const CooperationDivideModel& cooperationDivideModel() const { return m_cooperationDivideModel; }
    // The members sorted once the view is set up.
    const QList<DivideModel>& dataList() const { return m_dataList; }
    platform::TableView* baseTable() const { return m_baseTable; }

    // Takes the members by const reference and returns a new list, so the caller's order stays as
    // it was.
    static QList<DivideModel> sortedByPercent(const QList<DivideModel>& members);

    int numberOfSectionsInTableView(platform::TableView* tableView) override;
    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    int heightForFooterInSection(platform::TableView* tableView, int section) override;
    bool shouldHighlightRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    CooperationDivideModel m_cooperationDivideModel;
    QList<DivideModel> m_dataList;
    // Null until a table is assigned and again once that table is destroyed, so callers of
    // baseTable() must check it.
    QPointer<platform::TableView> m_baseTable;
};
