#pragma once

#include "Models/Base/BaseInfo.h"

// A doctor's request for a gift: where it goes, the good-at text printed on the card, and how far the
// platform has got with it.
class DocGiftGetModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(DocGiftGetModel)
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString mobile MEMBER mobile)
    Q_PROPERTY(QString country MEMBER country)
    Q_PROPERTY(QString province MEMBER province)
    Q_PROPERTY(QString city MEMBER city)
    Q_PROPERTY(QString district MEMBER district)
    Q_PROPERTY(QString address MEMBER address)
    Q_PROPERTY(QString code MEMBER code)
    Q_PROPERTY(QString descriptions MEMBER descriptions)
    Q_PROPERTY(qint64 state MEMBER state)
    Q_PROPERTY(QString remark MEMBER remark)
    Q_PROPERTY(QString express_number MEMBER express_number)
    Q_PROPERTY(QString express_name MEMBER express_name)

public:
    // The states the platform sets; any other value has no meaning for the app.
    static constexpr qint64 kWaiting = 0;
    static constexpr qint64 kDeliveryFailed = 2;
    static constexpr qint64 kShipped = 4;

    int id = 0;
    QString name;
    QString mobile;
    QString country;
    QString province;
    QString city;
    QString district;
    QString address;
    QString code;
    QString descriptions;
    qint64 state = 0;
    QString remark;
    QString express_number;
    QString express_name;
};
