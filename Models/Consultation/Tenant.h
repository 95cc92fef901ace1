#pragma once

#include "Models/Base/BaseInfo.h"

// The partner pharmacy where a patient held a video consultation.
class Tenant final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(Tenant)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString address MEMBER address)
    Q_PROPERTY(QString phone MEMBER phone)
public:
    QString name;
    QString address;
    QString phone;
};
