#pragma once

#include "Models/Base/BaseInfo.h"
#include "Models/Consultation/DrugModel.h"

// A drug category with its drugs, as an older catalogue answer carried it.
class ClassificationModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(ClassificationModel)
    Q_PROPERTY(QString classification MEMBER classification)
    Q_PROPERTY(QList<DrugModel> drugs MEMBER drugs)
public:
    QString classification;
    QList<DrugModel> drugs;
};
