#pragma once

#include "Models/Orders/OrderModel.h"
#include "Platform/ui/TableView.h"

#include <QLabel>

// The row of a video or voice consultation: the state text, the service, the order number and the
// patient with sex and age. It lays itself out while it is filled and takes the height that gives.
class QRVAudioVideoCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "QRVAudioVideoCell";

    explicit QRVAudioVideoCell(QWidget* parent = nullptr);

    void fillDataWithInfo(const Order_item& item, const OrderModel& order);

    // The state text by kind, status and whether the service was paid (empty where there is none).
    static QString stateText(int type, int status, double price);
    // "男" for 1, "女" for 0 (an empty or non-numeric text included), none for anything else.
    static QString sexText(const QString& sex);
    // "name/sex/age岁", or "name/sex" without a birthday; the age in calendar years.
    static QString patientText(const UserInfoModel& user, int currentYear);

    QLabel* clinicImg;
    QLabel* customerImg;
    QLabel* waitingLab;
    QWidget* orangeSpaceLine;
    QLabel* orderClinicLab;
    QLabel* priceLabel;
    QLabel* msgLab;
    QLabel* customerNameLab;
    QLabel* produceDateLab;
    QWidget* ucSpaceLine;
    QLabel* rightImg;
    QLabel* orderid_Lab;

    const Order_item& order_item() const { return m_item; }
    const OrderModel& orderMod() const { return m_order; }

protected:
    void layoutSubviews() override;

private:
    void layoutRows();

    Order_item m_item;
    OrderModel m_order;
};
