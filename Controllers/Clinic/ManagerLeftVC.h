#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Models/ClinicModel.h"
#include "Platform/ui/RefreshHeader.h"
#include "Platform/ui/TableView.h"

#include <QPointer>

class ChangeClinicListCell;

// The manager's clinic drawer ("云诊所列表"): the clinics the manager runs with their counters and
// the current one's check mark. A choice makes a clinic current for the whole app; a counter makes its
// clinic current and leads to the matching orders; a row's sheet opens the clinic's page.
class ManagerLeftVC final : public BaseViewController,
                            public platform::TableViewDataSource,
                            public platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr auto kClinicListTag = "clinicList";
    static constexpr auto kLoginLogTag = "loginLog";
    static constexpr auto kTitle = "云诊所列表";
    static constexpr auto kPackupTitle = "收起";
    static constexpr auto kPreviewTitle = "预览";

    explicit ManagerLeftVC(QWidget* parent = nullptr);
    ~ManagerLeftVC() override;

    const QList<ClinicModel>& dataList() const { return m_dataList; }
    int index() const { return m_index; }
    int clickIndex() const { return m_clickIndex; }
    platform::TableView* baseTable() const { return m_table; }
    platform::RefreshHeader* refreshHeader() const { return m_header; }

    void requestFromSever();
    void headerRereshing();
    void packup();
    void defaltSelectOrderVC();
    void click_For_Msg(const QVariant& row);
    void click_NewOrder(const QVariant& row);
    void click_For_Server(const QVariant& row);
    void viewClinicDetail(const QVariant& clinic);

    int numberOfSectionsInTableView(platform::TableView* tableView) override;
    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    int heightForFooterInSection(platform::TableView* tableView, int section) override;
    bool shouldHighlightRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    // A counter of a row: chosen through it when its count is above 0.
    void clickCounter(const QVariant& row, int via, int ClinicModel::*count);
    void markCurrent();
    ChangeClinicListCell* measuringCell();

    QList<ClinicModel> m_dataList;
    int m_index = 0;
    int m_clickIndex = 0;
    QPointer<platform::TableView> m_table;
    QPointer<platform::RefreshHeader> m_header;
    QPointer<ChangeClinicListCell> m_template;
};
