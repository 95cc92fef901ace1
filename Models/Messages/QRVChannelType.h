#pragma once

#include "Models/Base/BaseInfo.h"

// An article type of the service: a news channel (type 2) or a help topic (type 4).
// `last_public_time` is the time of the channel's newest article, compared as text.
class QRVChannelType final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(QRVChannelType)
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString sort MEMBER sort)
    Q_PROPERTY(QString last_public_time MEMBER last_public_time)
public:
    int id = 0;
    QString name;
    QString sort;
    QString last_public_time;
};
