#pragma once

#include "Models/Base/BaseInfo.h"

// A gift the service offers the signed-in doctor. `id` and `type` key every request about it; a
// non-zero `receive` means the doctor has claimed it.
class DocGiftModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(DocGiftModel)
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(QString avatar MEMBER avatar)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString descriptions MEMBER descriptions)
    Q_PROPERTY(int type MEMBER type)
    Q_PROPERTY(int receive MEMBER receive)

public:
    int id = 0;
    QString avatar;
    QString name;
    QString descriptions;
    int type = 0;
    int receive = 0;
};
