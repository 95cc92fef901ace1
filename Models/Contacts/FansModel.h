/*
 * Pairs the rows of one page with its paging numbers, which stay 0 until the mapper fills them
 * through the properties.
 */
#pragma once

#include "Models/Base/BaseInfo.h"
#include "Models/Contacts/ListModel.h"

#include <QList>

// One page of the doctor's fans.
class FansModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(FansModel)
    Q_PROPERTY(int pageindex MEMBER pageindex)
    Q_PROPERTY(int pagesize MEMBER pagesize)
    Q_PROPERTY(int pagecount MEMBER pagecount)
    Q_PROPERTY(QList<ListModel> list MEMBER list)

public:
    int pageindex = 0;
    int pagesize = 0;
    int pagecount = 0;
    QList<ListModel> list;
};
