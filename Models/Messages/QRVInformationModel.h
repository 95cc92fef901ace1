#pragma once

#include "Models/Base/BaseInfo.h"
#include "Models/Messages/QRVChannelType.h"

#include <QList>

// One news channel as the chat tab lists it: its icon, its newest article and its unread articles.
class QRVInformationModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(QRVInformationModel)
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString file_url MEMBER file_url)
    Q_PROPERTY(QString article_title MEMBER article_title)
    Q_PROPERTY(QString article_time MEMBER article_time)
    Q_PROPERTY(QString created_at MEMBER created_at)
    Q_PROPERTY(QList<QRVChannelType> chann_type MEMBER chann_type)
    Q_PROPERTY(qint64 unreadCount MEMBER unreadCount)
public:
    int id = 0;
    QString name;
    QString file_url;
    QString article_title;
    // "yyyy-MM-dd HH:mm:ss", or empty when the channel has no article yet.
    QString article_time;
    QString created_at;
    QList<QRVChannelType> chann_type;
    qint64 unreadCount = 0; // unread articles of the channel
};
