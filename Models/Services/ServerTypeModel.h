#pragma once

#include "Models/Base/BaseInfo.h"

// A service type, as a choice of the profit filter.
class ServerTypeModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(ServerTypeModel)
    Q_PROPERTY(qint64 s_id MEMBER s_id)
    Q_PROPERTY(QString s_value MEMBER s_value)

public:
    qint64 s_id = 0;
    QString s_value;
};
