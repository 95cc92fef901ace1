/*
 * Declares a view that is filled in one call and can be filled again with another order. The
 * caption labels last as long as the view, while the split view is replaced on each layout. The
 * height is final once layoutWithModel returns.
 */
#pragma once

#include "Models/Wallet/ProfitDetailModel.h"
#include "Platform/ui/AttributedLabel.h"

#include <QPointer>
#include <QWidget>

#include "Controllers/Wallet/QRVProfitDivideView.h"

// An order's data, each line a grey caption and its value, with the split below "收益分配：".
class QRVProfitDetailView final : public QWidget {
    Q_OBJECT
public:
    explicit QRVProfitDetailView(QWidget* parent = nullptr);
    // The view returned is already laid out, so its height can be read at once. It is not shown
    // here; the caller does that.
    static QRVProfitDetailView* profitDetailViewWithModel(const ProfitDetailModel& model, QWidget* parent = nullptr);
    void layoutWithModel(const ProfitDetailModel& model);
    void addAttributedWith(platform::AttributedLabel* label, const QString& title, const QString& detail);

    // The phone with its 4th to 8th characters hidden, when it is longer than 8 characters.
    static QString maskedPhone(const QString& phone);

    // After a layout the phone in this model is the masked one, not the number that was passed in.
    const ProfitDetailModel& model() const { return m_model; }
    platform::AttributedLabel* orderNumLabel() const { return m_orderNumLabel; }
    platform::AttributedLabel* userNamelabel() const { return m_userNamelabel; }
    platform::AttributedLabel* phoneNumLabel() const { return m_phoneNumLabel; }
    platform::AttributedLabel* docNameLabel() const { return m_docNameLabel; }
    platform::AttributedLabel* serverNameLabel() const { return m_serverNameLabel; }
    platform::AttributedLabel* serverPriceLabel() const { return m_serverPriceLabel; }
    // Exists for paid orders too, but is hidden and takes no room unless the order's status is 2.
    platform::AttributedLabel* refundLabel() const { return m_refundLabel; }
    platform::AttributedLabel* profitDivideLabel() const { return m_profitDivideLabel; }
    platform::AttributedLabel* orderTimeLabel() const { return m_orderTimeLabel; }
    QRVProfitDivideView* profitDivideView() const { return m_profitDivideView; }

private:
    ProfitDetailModel m_model;
    // Plain pointers are enough for the nine labels: they are children of this view and are never
    // replaced.
    platform::AttributedLabel* m_orderNumLabel;
    platform::AttributedLabel* m_userNamelabel;
    platform::AttributedLabel* m_phoneNumLabel;
    platform::AttributedLabel* m_docNameLabel;
    platform::AttributedLabel* m_serverNameLabel;
    platform::AttributedLabel* m_serverPriceLabel;
    platform::AttributedLabel* m_refundLabel;
    platform::AttributedLabel* m_profitDivideLabel;
    platform::AttributedLabel* m_orderTimeLabel;
    // Points to the split of the latest layout. Do not keep the pointer across a call to
    // layoutWithModel, which schedules the old split for deletion.
    QPointer<QRVProfitDivideView> m_profitDivideView;
};
