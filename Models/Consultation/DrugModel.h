#pragma once

#include "Models/Base/BaseInfo.h"

// A drug with its maker and price, as an older catalogue answer carried it.
class DrugModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(DrugModel)
    Q_PROPERTY(QString drugName MEMBER drugName)
    Q_PROPERTY(QString madeIn MEMBER madeIn)
    Q_PROPERTY(double price MEMBER price)
public:
    QString drugName;
    QString madeIn;
    double price = 0;
};
