#pragma once

#include "Models/BaseInfo.h"

// A news channel (an article type) of the service.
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
    // The publication time of the channel's newest article, "yyyy-MM-dd HH:mm:ss".
    QString last_public_time;
};
