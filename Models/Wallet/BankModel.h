#pragma once

#include "Models/Base/BaseInfo.h"

// A bank a withdrawal can go to: the code the server takes and the name people read.
class BankModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(BankModel)
    Q_PROPERTY(QString bank_code MEMBER bank_code)
    Q_PROPERTY(QString bank_name MEMBER bank_name)

public:
    QString bank_code;
    QString bank_name;
};
