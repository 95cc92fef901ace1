#pragma once

#include "Models/Base/BaseInfo.h"
#include "Models/Orders/PrescriptionModel.h"

#include <QList>

// The doctor's advice and suggested medicines after a video or voice consultation.
class AdviceModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(AdviceModel)
    Q_PROPERTY(QString doctor_advice MEMBER doctor_advice)
    Q_PROPERTY(QList<PrescriptionModel> doctor_prescription MEMBER doctor_prescription)
public:
    QString doctor_advice;
    QList<PrescriptionModel> doctor_prescription;
};
