#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Platform/ui/TableView.h"

#include <QPointer>

// "医生服务": a skeletal list of a doctor's services with an add button that opens the service
// catalogue. Its ten rows are never filled; a tap opens the service detail page without a service.
class DoctorServerVC final : public BaseViewController,
                             public platform::TableViewDataSource,
                             public platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr auto kTitle = "医生服务";
    static constexpr auto kAddTitle = "添加";
    static constexpr int kRows = 10;

    explicit DoctorServerVC(QWidget* parent = nullptr);

    platform::TableView* baseTable() const { return m_table; }

    void addBarAction();
    void initUI();
    void refreshTable();

    int numberOfSectionsInTableView(platform::TableView* tableView) override;
    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<platform::TableView> m_table;
};
