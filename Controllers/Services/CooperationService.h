/*
 * Declares a page that is its own table data source and delegate, with one list of records behind
 * all rows. The request goes out under kTag and its answer is recognised by the same tag, so the
 * two uses must stay equal. The accessors expose the list and widgets for reading, while changes
 * to them go through the request cycle.
 */
#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Models/Clinic/CooperationDivideModel.h"

#include <QList>
#include <QPointer>

class QLabel;

namespace platform {
class RefreshHeader;
}

// "合作服务": the services of other clinics in whose profit shares the user is a member. A row opens
// the service's share members.
class CooperationService final : public BaseViewController,
                                 public platform::TableViewDataSource,
                                 public platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr auto kTitle = "合作服务";
    static constexpr auto kEmptyText = "暂无合作服务";
    static constexpr auto kSlowText = "网络过慢，请稍候重试";
    static constexpr auto kTag = "cooperative";
    // Posted after each answer to the list request, failed ones included. At that moment the list
    // and the empty state are already updated, but the table has not been reloaded.
    static constexpr auto kLoadedNotification = "k_Notyfication_Partner_Coorperation";

    explicit CooperationService(QWidget* parent = nullptr);

    // Refers to the live list, which the next answer clears and refills; copy it to keep the rows.
    const QList<CooperationDivideModel>& dataList() const { return m_dataList; }
    platform::TableView* baseTable() const { return m_baseTable; }
    QLabel* faceImgView() const { return m_faceImgView; }
    QLabel* statusLab() const { return m_statusLab; }

    void headerRereshing();

    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    int heightForFooterInSection(platform::TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void showEmptyState(bool empty);

    QList<CooperationDivideModel> m_dataList;
    // These pointers are null until viewDidLoad and become null again if the widget is destroyed,
    // hence the checks before use.
    QPointer<platform::TableView> m_baseTable;
    QPointer<QLabel> m_faceImgView;
    QPointer<QLabel> m_statusLab;
    QPointer<platform::RefreshHeader> m_header;
};
