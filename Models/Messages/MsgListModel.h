#pragma once

#include "Models/Base/BaseInfo.h"

// A notice of the message centre; `read` is 1 once read.
class MsgListModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(MsgListModel)
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(QString content MEMBER content)
    Q_PROPERTY(QString created_at MEMBER created_at)
    Q_PROPERTY(int read MEMBER read)
public:
    int id = 0;
    QString content;
    QString created_at;
    int read = 0;
};
