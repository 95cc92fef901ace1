#pragma once

#include "Controllers/Orders/List/OrderCell.h"
#include "Models/Orders/OrderDetailModel.h"
#include "Models/Orders/OrderModel.h"
#include "Platform/ui/TableViewCell.h"

#include <QLabel>

namespace platform {
class Button;
}
class PreClinicCell;

// The head of an appointment: the service with its price, the clinic, the appointment's time and
// address, for managers the serving doctor, the order number, and the member who ordered with a
// call button. It lays itself out while it is filled and takes the height that gives.
class PreClinicCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "PreClinicCell";
    explicit PreClinicCell(QWidget* parent = nullptr);

    void fillDataWithCellInfo(const OrderModel& order, const OrderDetailModel& detail);
    void setDelegate(callDelegate* delegate) { m_delegate = delegate; }
    void telBtnAction();

    const OrderModel& orderModel() const { return m_order; }
    const OrderDetailModel& orderDetailModel() const { return m_detail; }

    QLabel* clinImg;
    QLabel* titleLab;
    QLabel* amountLab;
    QLabel* clinicName;
    QLabel* preTimeLab;
    QLabel* clinAddressLab;
    QLabel* docNamePhLab;
    QLabel* detailOrderIdLab;
    QWidget* ucLineImg;
    QLabel* userImg;
    QLabel* userNameLab;
    QLabel* productTimeLab;
    platform::Button* telPhone;
    QWidget* lineView;

private:
    OrderModel m_order;
    OrderDetailModel m_detail;
    callDelegate* m_delegate = nullptr;
};
