#pragma once

#include "Controllers/Utils/Cells/BaseCell.h"
#include "Models/Orders/OrderModel.h"

#include <QLabel>

class OrderCell;
class PreClinicCell;

// Told of a tap on the phone icon of an OrderCell or of the appointment detail's head row.
class callDelegate {
public:
    virtual ~callDelegate() = default;
    virtual void callTelPhoneWith(OrderCell* cell) { (void)cell; }
    virtual void callTelPhoneWith(PreClinicCell* cell) { (void)cell; }
};

// An order row that shows what QRVOrderCell shows but places every element itself, by frame
// arithmetic, and reports the phone icon to a delegate. Its height is known once it is filled.
class OrderCell final : public BaseCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "OrderCell";
    static constexpr int kProduceDateWidth = 160;

    explicit OrderCell(QWidget* parent = nullptr);

    void fillDataWithInfo(const Order_item& item, const OrderModel& order);
    void callRing();

    void setDelegate(callDelegate* delegate) { m_delegate = delegate; }
    callDelegate* delegate() const { return m_delegate; }

    QLabel* clinicImg;
    QLabel* customerImg;
    QLabel* waitingLab;
    QWidget* orangeSpaceLine;
    QLabel* orderClinicLab;
    QLabel* priceLabel;
    QLabel* msgLab;
    QLabel* dateLab;
    QLabel* addressLab;
    QLabel* customerNameLab;
    QLabel* produceDateLab;
    QLabel* phoneImg;
    QWidget* ucSpaceLine;
    QLabel* rightImg;
    QLabel* doctorLabInfo;
    QWidget* bottomLine;

    const Order_item& order_item() const { return m_item; }
    const OrderModel& orderMod() const { return m_order; }

private:
    Order_item m_item;
    OrderModel m_order;
    callDelegate* m_delegate = nullptr;
};
