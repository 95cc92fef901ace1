#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Models/Orders/OrderModel.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>

// A text-only message on an order, or the reason that goes with cancelling it or refusing a refund.
// A cancel or refusal that went through is remembered, so a retry sends only the message.
class LeaveMessage final : public BaseViewController {
    Q_OBJECT
public:
    enum Kind : int { Message = 5, Cancel = 10, RefuseRefund = 15 };
    static constexpr auto kConfirmCancel = "confirm_cancel";
    static constexpr auto kRefuseReimburse = "doctor_refuse_reimburse";
    static constexpr auto kLeaveMsg = "leaveMsg";
    static constexpr auto kSuccessText = "留言成功";

    explicit LeaveMessage(QWidget* parent = nullptr);

    int identyIndex() const { return m_identyIndex; }
    void setIdentyIndex(int kind) { m_identyIndex = kind; }
    const OrderModel& orderModel() const { return m_orderModel; }
    void setOrderModel(const OrderModel& order) { m_orderModel = order; }
    bool isOnlyMsg() const { return m_isOnlyMsg; }

    QPlainTextEdit* msgTextView() const { return m_msgTextView; }
    QLabel* placeHLab() const { return m_placeHLab; }
    QWidget* lineImg() const { return m_lineImg; }

    void sendActon();

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;

private:
    void textViewDidChange();
    void sendMessage();

    int m_identyIndex = 0;
    OrderModel m_orderModel;
    bool m_isOnlyMsg = true;
    bool m_busy = false;
    QPointer<QPlainTextEdit> m_msgTextView;
    QPointer<QLabel> m_placeHLab;
    QPointer<QWidget> m_lineImg;
};
