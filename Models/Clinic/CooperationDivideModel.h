/*
 * Carries a service, its clinic and doctor, and the profit shares of its members in one flat
 * record. The record mapper fills it through the Q_PROPERTY entries, and the shares arrive as
 * nested DivideModel records in the same pass. Numbers start at 0 and texts empty, so a value of 0
 * does not tell a missing key from a real zero.
 */
#pragma once

#include "Models/Base/BaseInfo.h"
#include "Models/Clinic/DivideModel.h"

#include <QList>
#include <QVariantList>

// A cooperative service: a service of some clinic in whose profit shares the signed-in user is a
// member, with all of its share members.
class CooperationDivideModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(CooperationDivideModel)
    Q_PROPERTY(QString address MEMBER address)
    Q_PROPERTY(QString country MEMBER country)
    Q_PROPERTY(QString city MEMBER city)
    Q_PROPERTY(qint64 clinic_id MEMBER clinic_id)
    Q_PROPERTY(QString descriptions MEMBER descriptions)
    Q_PROPERTY(QString district MEMBER district)
    Q_PROPERTY(qint64 doctor_id MEMBER doctor_id)
    Q_PROPERTY(qint64 id MEMBER id)
    Q_PROPERTY(QString images MEMBER images)
    Q_PROPERTY(QString latitude MEMBER latitude)
    Q_PROPERTY(QString longitude MEMBER longitude)
    Q_PROPERTY(double price MEMBER price)
    Q_PROPERTY(QString province MEMBER province)
    Q_PROPERTY(qint64 service_id MEMBER service_id)
    Q_PROPERTY(QString service_name MEMBER service_name)
    Q_PROPERTY(QString service_avatar MEMBER service_avatar)
    Q_PROPERTY(qint64 show MEMBER show)
    Q_PROPERTY(QVariantList service_times MEMBER service_times)
    Q_PROPERTY(QString times MEMBER times)
    Q_PROPERTY(QString clinic_name MEMBER clinic_name)
    Q_PROPERTY(QString doctor_name MEMBER doctor_name)
    Q_PROPERTY(QList<DivideModel> dividend MEMBER dividend)
    Q_PROPERTY(int publish MEMBER publish)

public:
    QString address;
    QString country;
    QString city;
    qint64 clinic_id = 0;
    QString descriptions;
    QString district;
    qint64 doctor_id = 0;
    qint64 id = 0;
    QString images;
    QString latitude;
    QString longitude;
    double price = 0;
    QString province;
    qint64 service_id = 0;
    QString service_name;
    QString service_avatar;
    qint64 show = 0;
    // Kept as untyped variants, so a reader has to check and convert each element itself.
    QVariantList service_times;
    QString times;
    QString clinic_name;
    QString doctor_name;
    // Each share's `percent` is text, to be read with DivideModel::percentValue before
    // calculating. Its `canEditDivide` is no property, so it stays false after filling.
    QList<DivideModel> dividend;
    int publish = 0;
};
