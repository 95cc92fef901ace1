#pragma once

#include "Models/Base/BaseInfo.h"

// One member's profit share of one service; `type` is a DividendMemberType. `percent` is kept as the
// decimal text the server sends, or as typed into the edit field.
class DivideModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(DivideModel)
    Q_PROPERTY(int doctor_service_id MEMBER doctor_service_id)
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(QString member_id MEMBER member_id)
    Q_PROPERTY(QString mobile MEMBER mobile)
    Q_PROPERTY(QString percent MEMBER percent)
    Q_PROPERTY(QString realname MEMBER realname)
    Q_PROPERTY(int type MEMBER type)
public:
    int doctor_service_id = 0;
    int id = 0;
    QString member_id;
    QString mobile;
    QString percent;
    QString realname;
    int type = 0;
    // Local only, never in the JSON: set from the service's `dividends_open` before the row is shown.
    bool canEditDivide = false;

    // A percent text read as the phone reads a number: its leading number, 0 when it starts with none.
    static double percentValue(const QString& text);
};
