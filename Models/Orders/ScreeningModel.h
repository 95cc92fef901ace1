#pragma once

#include "Models/Base/BaseInfo.h"

// One entry of the manager's order filter: `id` is sent as `doctor_id`, `type` as `type`.
class ScreeningModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(ScreeningModel)
    Q_PROPERTY(qint64 id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(qint64 type MEMBER type)
public:
    qint64 id = 0;
    QString name;
    qint64 type = 0;
};
