#pragma once

#include "Models/Base/BaseInfo.h"

// One contact as read from the address book, as the match request sends it.
class PeopleModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(PeopleModel)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString phone MEMBER phone)
public:
    QString name;
    QString phone;
};
