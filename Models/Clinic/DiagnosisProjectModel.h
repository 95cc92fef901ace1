#pragma once

#include "Models/Base/BaseInfo.h"

// One treatment item of the service's catalogue; `is_Show` marks it chosen on this device only.
class DiagnosisProjectModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(DiagnosisProjectModel)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(bool is_Show MEMBER is_Show)
public:
    QString id;
    QString name;
    bool is_Show = false;
};
