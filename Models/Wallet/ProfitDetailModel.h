#pragma once

#include "Models/Base/BaseInfo.h"
#include "Models/Clinic/PercentDocModel.h"

#include <QList>
// An order's income in full: its data, the platform's percent and the members sharing the rest.
// `status` 2 marks a refunded order.
class ProfitDetailModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(ProfitDetailModel)
    Q_PROPERTY(QString order_id MEMBER order_id)
    Q_PROPERTY(QString user_name MEMBER user_name)
    Q_PROPERTY(QString doctor_name MEMBER doctor_name)
    Q_PROPERTY(QString phone MEMBER phone)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(double price MEMBER price)
    Q_PROPERTY(int percent_quor MEMBER percent_quor)
    Q_PROPERTY(int status MEMBER status)
    Q_PROPERTY(QString reson MEMBER reson)
    Q_PROPERTY(QString updated_at MEMBER updated_at)
    Q_PROPERTY(QList<PercentDocModel> percent_doc MEMBER percent_doc)

public:
    QString order_id;
    QString user_name;
    QString doctor_name;
    QString phone;
    QString title;
    double price = 0;
    int percent_quor = 0;
    int status = 0;
    QString reson;
    QString updated_at;
    QList<PercentDocModel> percent_doc;
};
