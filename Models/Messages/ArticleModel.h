/*
 * Holds one page of ListMod articles with its paging numbers, each article bringing its own list
 * of pictures.
 */
#pragma once

#include "Models/Base/BaseInfo.h"
#include "Models/Messages/ListMod.h"

#include <QList>

// One page of articles.
class ArticleModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(ArticleModel)
    Q_PROPERTY(int pageindex MEMBER pageindex)
    Q_PROPERTY(int pagesize MEMBER pagesize)
    Q_PROPERTY(int pagecount MEMBER pagecount)
    Q_PROPERTY(QList<ListMod> list MEMBER list)
public:
    int pageindex = 0;
    int pagesize = 0;
    int pagecount = 0;
    // Copies of the page share this list's storage until one of them changes it.
    QList<ListMod> list;
};
