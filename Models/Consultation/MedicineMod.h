#pragma once

#include "Models/Base/BaseInfo.h"

// A medicine of a pharmacy's catalogue, with the doctor's choice of it while suggesting medicines.
class MedicineMod final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(MedicineMod)
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString pinyin_name MEMBER pinyin_name)
    Q_PROPERTY(QString company MEMBER company)
    Q_PROPERTY(QString descriptions MEMBER descriptions)
public:
    int id = 0;
    QString name;
    QString pinyin_name;
    QString company;
    QString descriptions;
    // The choice is the app's own: never read from an answer nor archived.
    bool isChecked = false;
    int goodsCount = 0;
};
