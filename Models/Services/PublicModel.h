#pragma once

#include "Models/Base/BaseInfo.h"

// One service of the platform's catalogue; its `id` is the `service_id` of the doctors' services of
// that kind.
class PublicModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(PublicModel)
    Q_PROPERTY(qint64 id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString avatar MEMBER avatar)
    Q_PROPERTY(QString descriptions MEMBER descriptions)
public:
    qint64 id = 0;
    QString name;
    QString avatar;
    QString descriptions;
};
