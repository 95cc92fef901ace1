#pragma once

#include "Models/Base/BaseInfo.h"

// The patient as a video consultation knows him: `sex` 1 male, 0 female; `age` in whole years.
class PatientMod final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(PatientMod)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(int sex MEMBER sex)
    Q_PROPERTY(int age MEMBER age)
public:
    QString name;
    int sex = 0;
    int age = 0;
};
