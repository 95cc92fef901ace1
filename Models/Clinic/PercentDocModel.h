#pragma once

#include "Models/Base/BaseInfo.h"

// A member sharing the doctors' part of an order, with their percent of it.
class PercentDocModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(PercentDocModel)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(int percent MEMBER percent)

public:
    QString name;
    int percent = 0;
};
