#pragma once

#include "Models/Base/BaseInfo.h"
#include "Models/Clinic/DocModel.h"
#include "Models/Services/ServerTypeModel.h"

#include <QList>
// The profit summary: the total income and the choices of the doctor and service filters.
class ProfitTitleModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(ProfitTitleModel)
    Q_PROPERTY(QList<DocModel> doc MEMBER doc)
    Q_PROPERTY(double total_price MEMBER total_price)
    Q_PROPERTY(QList<ServerTypeModel> server_type MEMBER server_type)

public:
    QList<DocModel> doc;
    double total_price = 0;
    QList<ServerTypeModel> server_type;
};
