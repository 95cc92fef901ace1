/*
 * Forms the root of an order's data: lines, messages, reviews and user are all held by value, so
 * copying an order needs no ownership rules. When RecordMapper maps a list of orders, it cleans
 * the order's own texts, turning missing, null or "null" values into empty texts. Nested records
 * are filled without that cleaning, so their texts may stay null or read "null".
 */
#pragma once

#include "Models/Account/UserInfoModel.h"
#include "Models/Base/BaseInfo.h"
#include "Models/Orders/ClinicComment.h"
#include "Models/Orders/DoctorComment.h"
#include "Models/Orders/MessageAdviceModel.h"
#include "Models/Orders/Order_item.h"
#include "Models/Orders/ServerComment.h"

#include <QList>

// One consultation order. Every screen goes by the first line of `order_item`; an order without
// lines shows no line data.
class OrderModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(OrderModel)
    Q_PROPERTY(qint64 amount MEMBER amount)
    Q_PROPERTY(QString created_at MEMBER created_at)
    Q_PROPERTY(int messagecount MEMBER messagecount)
    Q_PROPERTY(UserInfoModel user MEMBER user)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(qint64 status MEMBER status)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString updated_at MEMBER updated_at)
    Q_PROPERTY(qint64 user_id MEMBER user_id)
    Q_PROPERTY(ClinicComment clinic_comment MEMBER clinic_comment)
    Q_PROPERTY(DoctorComment doctor_comment MEMBER doctor_comment)
    Q_PROPERTY(ServerComment service_comment MEMBER service_comment)
    Q_PROPERTY(QList<Order_item> order_item MEMBER order_item)
    Q_PROPERTY(QList<MessageAdviceModel> common_message MEMBER common_message)
    Q_PROPERTY(QList<MessageAdviceModel> advice_message MEMBER advice_message)
public:
    qint64 amount = 0;
    QString created_at;
    int messagecount = 0;
    UserInfoModel user;
    QString id;
    // The order's own number; OrderItemStatus describes the `status` of a line instead.
    qint64 status = 0;
    QString title;
    QString updated_at;
    qint64 user_id = 0;
    ClinicComment clinic_comment;
    DoctorComment doctor_comment;
    ServerComment service_comment;
    // firstItem points into this list, so its result must not be kept once the list changes or the
    // order is gone.
    QList<Order_item> order_item;
    QList<MessageAdviceModel> common_message;
    QList<MessageAdviceModel> advice_message;

    // The first line, or none for an order without lines.
    const Order_item* firstItem() const { return order_item.isEmpty() ? nullptr : &order_item.first(); }
};
