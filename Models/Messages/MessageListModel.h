/*
 * Holds one page of MsgListModel notices together with its paging numbers.
 */
#pragma once

#include "Models/Base/BaseInfo.h"
#include "Models/Messages/MsgListModel.h"

#include <QList>

// One page of the message centre's notices.
class MessageListModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(MessageListModel)
    Q_PROPERTY(int pageindex MEMBER pageindex)
    Q_PROPERTY(int pagesize MEMBER pagesize)
    Q_PROPERTY(int pagecount MEMBER pagecount)
    Q_PROPERTY(QList<MsgListModel> list MEMBER list)
public:
    int pageindex = 0;
    int pagesize = 0;
    int pagecount = 0;
    // Empty until filled, with the paging numbers at 0, so a default-built page reads as having no
    // notices.
    QList<MsgListModel> list;
};
