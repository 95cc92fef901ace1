#pragma once

#include "Models/Base/BaseInfo.h"

#include <QList>
#include <optional>

// One certification picture of a doctor or a clinic; `type` is an IdentityImageType.
// A screen takes the first document of the kind it wants.
class GetIdentityImageModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(GetIdentityImageModel)
    Q_PROPERTY(qint64 id MEMBER id)
    Q_PROPERTY(qint64 state MEMBER state)
    Q_PROPERTY(qint64 type MEMBER type)
    Q_PROPERTY(QString file_url MEMBER file_url)
    Q_PROPERTY(QString note MEMBER note)
    Q_PROPERTY(QString verify_time MEMBER verify_time)
public:
    qint64 id = 0;
    qint64 state = 0;
    qint64 type = 0;
    QString file_url;
    QString note;
    QString verify_time;

    // The first document of that kind in a list, as the screens take it.
    static std::optional<GetIdentityImageModel> firstOfType(const QList<GetIdentityImageModel>& documents, qint64 type);
};
