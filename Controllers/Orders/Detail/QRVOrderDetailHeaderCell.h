#pragma once

#include "Models/Orders/OrderModel.h"
#include "Platform/ui/TableViewCell.h"

#include <QDate>
#include <QLabel>

// The head of a video or voice order's detail: the state text, the service with its price, the
// patient, the call's length (only for an ended order), the order number and the member with the
// order's creation time. It lays itself out when given the order line and takes the height that gives.
class QRVOrderDetailHeaderCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "QRVOrderDetailHeaderCell";
    static constexpr int kLineHeight = 17;
    static constexpr int kLineSpace = 5;

    explicit QRVOrderDetailHeaderCell(QWidget* parent = nullptr);

    void setOrderModel(const OrderModel& orderModel);
    void setOrderItem(const Order_item& orderItem);

    // Whole years from the birth date to `today`; 0 for a birth year that is not before today's.
    static int ageOn(const QDate& birth, const QDate& today);
    // "%02d:%02d:%02d" of whole seconds given as text; a text that is not a number counts as 0.
    static QString talkTimeText(const QString& seconds);

    QLabel* orderStateLab;
    QWidget* firstOrangeLine;
    QLabel* headerImgView;
    QLabel* serviceLab;
    QLabel* priceLab;
    QLabel* rightArrow;
    QLabel* nameLab;
    QLabel* sexLab;
    QLabel* ageLab;
    QLabel* callTimesLab;
    QLabel* orderIDLab;
    QWidget* secondOrangeLine;
    QLabel* userImgView;
    QLabel* userNameLab;
    QLabel* creatAtLab;
    int noAgeSpaceH = 0;
    int ageConstantH = 0;
    int callTimeH = 0;
    int callTimeSpaceH = 0;

    const OrderModel& orderModel() const { return m_orderModel; }
    const Order_item& orderItem() const { return m_orderItem; }

private:
    void layoutRows();

    OrderModel m_orderModel;
    Order_item m_orderItem;
};
