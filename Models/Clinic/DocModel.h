#pragma once

#include "Models/Base/BaseInfo.h"

// A doctor of the clinic, as a choice of the profit filter.
class DocModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(DocModel)
    Q_PROPERTY(qint64 doctor_id MEMBER doctor_id)
    Q_PROPERTY(QString realname MEMBER realname)

public:
    qint64 doctor_id = 0;
    QString realname;
};
