/*
 * Carries a page of IncomeListModel records together with its paging numbers, all reachable as
 * properties.
 */
#pragma once

#include "Models/Base/BaseInfo.h"
#include "Models/Wallet/IncomeListModel.h"

#include <QList>
// One page of wallet records.
class KDWReturnsDetailedModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(KDWReturnsDetailedModel)
    Q_PROPERTY(int pageindex MEMBER pageindex)
    Q_PROPERTY(int pagesize MEMBER pagesize)
    Q_PROPERTY(int pagecount MEMBER pagecount)
    Q_PROPERTY(QList<IncomeListModel> list MEMBER list)

public:
    // Paging values are integers here, while ProfitListModel keeps its own as texts.
    int pageindex = 0;
    int pagesize = 0;
    int pagecount = 0;
    QList<IncomeListModel> list;
};
