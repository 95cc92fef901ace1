#pragma once

#include "Models/Base/BaseInfo.h"
#include "Models/Wallet/ProfitModel.h"

#include <QList>
// One page of income lines; the page numbers come as texts.
class ProfitListModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(ProfitListModel)
    Q_PROPERTY(QString pageindex MEMBER pageindex)
    Q_PROPERTY(QString pagesize MEMBER pagesize)
    Q_PROPERTY(QString pagecount MEMBER pagecount)
    Q_PROPERTY(QList<ProfitModel> list MEMBER list)

public:
    QString pageindex;
    QString pagesize;
    QString pagecount;
    QList<ProfitModel> list;
};
