#pragma once

#include "Models/Orders/OrderModel.h"
#include "Platform/ui/TableView.h"

#include <QLabel>
#include <QPointer>
#include <functional>

class QRVOrderCell;

// The row of an appointment, a text and picture consultation, a referral, or an order of a kind
// without a row of its own: the state text, the service, the appointment's time and address, for
// managers the serving doctor, and the patient with a phone icon. The row lays itself out while it
// is filled and takes the height that gives.
class QRVOrderCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "QRVOrderCell";
    using CallBlock = std::function<void(const OrderModel& order)>;

    explicit QRVOrderCell(QWidget* parent = nullptr);

    void fillDataWithInfo(const Order_item& item, const OrderModel& order);
    // Filling a row without an order line: every text and line is emptied.
    void fillEmpty(const OrderModel& order);

    void setCallBlock(CallBlock block) { m_callBlock = std::move(block); }
    CallBlock callBlock() const { return m_callBlock; }
    void callRing();

    // The state text of an order line (empty for a kind or status without one).
    static QString stateText(const Order_item& item, const OrderModel& order);

    QLabel* clinicImg;
    QLabel* customerImg;
    QLabel* waitingLab;
    QWidget* orangeSpaceLine;
    QLabel* orderClinicLab;
    QLabel* priceLabel;
    QLabel* msgLab;
    QLabel* dateLab;
    QLabel* addressLab;
    QLabel* doctorLabInfo;
    QLabel* customerNameLab;
    QLabel* produceDateLab;
    QLabel* phoneImg;
    QWidget* ucSpaceLine;
    QLabel* rightImg;

    // The spacing above and the heights of the date, address and doctor lines, one under the other.
    int dateLabTopConstant = 10;
    int addressLabTopConstant = 10;
    int doctorLabTopConstant = 10;
    int dateLabHeight = 14;
    int addressLabHeight = 14;
    int doctorLabHeight = 14;
    qreal orangeLineHeight = 1;
    qreal ucSpaceLineHeight = 0.5;

    const Order_item& order_item() const { return m_item; }
    const OrderModel& orderMod() const { return m_order; }

    static constexpr int kLineSpacing = 10;
    static constexpr int kLineHeight = 14;

protected:
    void layoutSubviews() override;

private:
    void layoutRows();

    Order_item m_item;
    OrderModel m_order;
    CallBlock m_callBlock;
};
