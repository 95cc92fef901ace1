#pragma once

#include "Models/Base/BaseInfo.h"

// One treatment item of a clinic (ClinicModel::projects).
class projectModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(projectModel)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString parent_code MEMBER parent_code)
public:
    QString id;
    QString name;
    QString parent_code;
};
