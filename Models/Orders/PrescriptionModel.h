/*
 * Keeps all three values as text, so a JSON number 2 in `number` arrives as "2".
 */
#pragma once

#include "Models/Base/BaseInfo.h"

// One suggested medicine of an advice.
class PrescriptionModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(PrescriptionModel)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString number MEMBER number)
    Q_PROPERTY(QString company MEMBER company)
public:
    QString name;
    QString number;
    QString company;
};
