#pragma once

#include "Models/Base/BaseInfo.h"

#include <QStringList>

// A medicine category of a pharmacy: its medicines by id, in display order (the server sends the
// ids as numbers or texts; both are read as texts, the keys of the medicine map).
class TypeListMod final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(TypeListMod)
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QStringList medicine_ids MEMBER medicine_ids)
public:
    int id = 0;
    QString name;
    QStringList medicine_ids;
};
