/*
 * Holds one service row as a plain value record with no parsing code of its own. Each public
 * member is paired with a Q_PROPERTY of the same name, and that pairing is what lets the record
 * mapper reach it through the meta-object, so adding or renaming a field means changing both lines
 * together.
 */
#pragma once

#include "Models/Base/BaseInfo.h"
#include <QVariantList>

// A service a doctor offers in one clinic. `service_id` is a ServiceKind, `publish` a PublishState;
// `dividend` keeps the profit-share entries as the plain objects the server sends.
class DocSevListModel final : public BaseInfo {
    // A gadget has a meta-object but is no QObject, so records can be copied and give no change
    // signals.
    Q_GADGET
    QRV_RECORD(DocSevListModel)
    Q_PROPERTY(QString address MEMBER address)
    Q_PROPERTY(QString country MEMBER country)
    Q_PROPERTY(QString city MEMBER city)
    Q_PROPERTY(qint64 clinic_id MEMBER clinic_id)
    Q_PROPERTY(QString descriptions MEMBER descriptions)
    Q_PROPERTY(QString public_descriptions MEMBER public_descriptions)
    Q_PROPERTY(QString district MEMBER district)
    Q_PROPERTY(QVariantList dividend MEMBER dividend)
    Q_PROPERTY(qint64 doctor_id MEMBER doctor_id)
    Q_PROPERTY(qint64 id MEMBER id)
    Q_PROPERTY(QString images MEMBER images)
    Q_PROPERTY(QString latitude MEMBER latitude)
    Q_PROPERTY(QString longitude MEMBER longitude)
    Q_PROPERTY(qint64 price MEMBER price)
    Q_PROPERTY(QString province MEMBER province)
    Q_PROPERTY(qint64 service_id MEMBER service_id)
    Q_PROPERTY(QString service_name MEMBER service_name)
    Q_PROPERTY(QString service_avatar MEMBER service_avatar)
    Q_PROPERTY(qint64 show MEMBER show)
    Q_PROPERTY(QVariantList service_times MEMBER service_times)
    Q_PROPERTY(QString times MEMBER times)
    Q_PROPERTY(qint64 publish MEMBER publish)
    Q_PROPERTY(QString publish_remark MEMBER publish_remark)
    Q_PROPERTY(QString unit MEMBER unit)
    Q_PROPERTY(int online MEMBER online)
    Q_PROPERTY(int off_public MEMBER off_public)
    Q_PROPERTY(int dividends_open MEMBER dividends_open)
public:
    QString address;
    QString country;
    QString city;
    // Numbers start at 0, so a value that was never set cannot be told from a real 0.
    qint64 clinic_id = 0;
    QString descriptions;
    QString public_descriptions;
    QString district;
    // The entries are untyped, so readers look up the keys themselves.
    QVariantList dividend;
    qint64 doctor_id = 0;
    qint64 id = 0;
    QString images;
    // Coordinates are texts: convert them before calculating, and expect an empty one.
    QString latitude;
    QString longitude;
    qint64 price = 0;
    QString province;
    // The default 0 equals ServiceKind::Custom, so an unfilled record gets Page::Custom from
    // pageFor.
    qint64 service_id = 0;
    QString service_name;
    QString service_avatar;
    qint64 show = 0;
    QVariantList service_times;
    QString times;
    qint64 publish = 0;
    QString publish_remark;
    QString unit;
    int online = 0;
    int off_public = 0;
    int dividends_open = 0;
};
