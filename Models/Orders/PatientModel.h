/*
 * Combines a patient's personal data with the nested symptoms, and is shared by the order detail
 * and the referral.
 */
#pragma once

#include "Models/Base/BaseInfo.h"
#include "Models/Orders/SymptomModel.h"

// The patient of an appointment or consultation. `sex` is a number here (1 male, 0 female).
class PatientModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(PatientModel)
    Q_PROPERTY(QString realname MEMBER realname)
    Q_PROPERTY(QString mobile MEMBER mobile)
    Q_PROPERTY(QString id_number MEMBER id_number)
    Q_PROPERTY(int sex MEMBER sex)
    Q_PROPERTY(QString birthday MEMBER birthday)
    Q_PROPERTY(int height MEMBER height)
    Q_PROPERTY(int weight MEMBER weight)
    Q_PROPERTY(QString blood MEMBER blood)
    Q_PROPERTY(SymptomModel symptom MEMBER symptom)
public:
    QString realname;
    QString mobile;
    QString id_number;
    // A missing or null key leaves 0, the same number as female.
    int sex = 0;
    QString birthday;
    int height = 0;
    int weight = 0;
    QString blood;
    // Filled only from a JSON object; otherwise its descriptions and picture texts stay null.
    SymptomModel symptom;
};
