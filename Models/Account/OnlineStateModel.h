#pragma once

#include "Models/Base/BaseInfo.h"

// One slot of the weekly online-time catalogue: `weeks` 1 (周一) to 7 (周日), `type` the part of the
// day (1 凌晨, 2 上午, 3 下午, 4 晚上). `is_select` is the doctor's choice, kept on this device only.
class OnlineStateModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(OnlineStateModel)
    Q_PROPERTY(qint64 id MEMBER id)
    Q_PROPERTY(qint64 weeks MEMBER weeks)
    Q_PROPERTY(qint64 type MEMBER type)
    Q_PROPERTY(qint64 start MEMBER start)
    Q_PROPERTY(qint64 end MEMBER end)
    Q_PROPERTY(QString descriptions MEMBER descriptions)
    Q_PROPERTY(QString created_at MEMBER created_at)
    Q_PROPERTY(QString updated_at MEMBER updated_at)

public:
    qint64 id = 0;
    qint64 weeks = 0;
    qint64 type = 0;
    qint64 start = 0;
    qint64 end = 0;
    QString descriptions;
    QString created_at;
    QString updated_at;
    bool is_select = false;
};
