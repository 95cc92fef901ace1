#pragma once

#include "Models/Clinic/PercentDocModel.h"
#include "Models/Wallet/ProfitDetailModel.h"
#include "Platform/ui/AttributedLabel.h"
#include "Platform/ui/TableView.h"

#include <QLabel>
#include <QList>
#include <QPointer>

// An order's split: the doctors' part and the members sharing it, then the platform's part. All
// arithmetic is in double precision; only the two-decimal texts round.
class QRVProfitDivideView final : public QWidget,
                                  public platform::TableViewDataSource,
                                  public platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 44;

    explicit QRVProfitDivideView(QWidget* parent = nullptr);
    static QRVProfitDivideView* profitDivideViewWithModel(const ProfitDetailModel& model, QWidget* parent = nullptr);
    void layoutWithModel(const ProfitDetailModel& model);
    void initTableView();

    // The doctors' part D and the platform's part P of the order's price.
    static double doctorsPart(const ProfitDetailModel& model);
    static double platformPart(const ProfitDetailModel& model);

    platform::AttributedLabel* detailOneLabel() const { return m_detailOneLabel; }
    QLabel* detailTwoLabel() const { return m_detailTwoLabel; }
    platform::TableView* tableView() const { return m_tableView; }
    const QList<PercentDocModel>& dataList() const { return m_dataList; }

    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

private:
    platform::AttributedLabel* m_detailOneLabel;
    QLabel* m_detailTwoLabel;
    QPointer<platform::TableView> m_tableView;
    QList<PercentDocModel> m_dataList;
    ProfitDetailModel m_profitDetailModel;
};
