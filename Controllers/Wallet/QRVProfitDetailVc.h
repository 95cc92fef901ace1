/*
 * Declares a screen that has to be configured before it loads, because loading it sends the
 * request straight away. The chosen type selects the endpoint, and the stored list line supplies
 * both the request's ids and the heading.
 */
#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Models/Wallet/ProfitDetailModel.h"
#include "Models/Wallet/ProfitModel.h"

#include <QPointer>
#include <QScrollArea>

#include "Controllers/Wallet/QRVProfitDetailTitle.h"
#include "Controllers/Wallet/QRVProfitDetailView.h"

// An income line in full: paid or refunded, the signed amount, the order's data and its split. The
// profit list opens it with `myEnumType` 0, the wallet records with 1.
class QRVProfitDetailVc final : public BaseViewController {
    Q_OBJECT
public:
    static constexpr auto kTag = "income_detail";

    explicit QRVProfitDetailVc(QWidget* parent = nullptr);

    // Stores a copy. Call this and setMyEnumType before the view loads; neither setter sends a
    // request or redraws.
    void setProfitModel(const ProfitModel& model) { m_profitModel = model; }
    const ProfitModel& profitModel() const { return m_profitModel; }
    void setMyEnumType(uint type) { m_myEnumType = type; }
    uint myEnumType() const { return m_myEnumType; }
    QScrollArea* scrollView() const { return m_scrollView; }
    QRVProfitDetailTitle* titleView() const { return m_titleView; }
    QRVProfitDetailView* detailView() const { return m_detailView; }

    void requestDetailDate();
    // The guard against drawing twice is in onRequestFinished, not in this method.
    void ininUIWithModel(const ProfitDetailModel& model);

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;

private:
    ProfitModel m_profitModel;
    uint m_myEnumType = 0;
    QPointer<QScrollArea> m_scrollView;
    QPointer<QWidget> m_content;
    // Null until the first usable answer is drawn, so it also serves as the mark that the detail
    // is on screen.
    QPointer<QRVProfitDetailTitle> m_titleView;
    QPointer<QRVProfitDetailView> m_detailView;
};
