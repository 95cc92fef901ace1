#pragma once

#include "Models/Base/BaseInfo.h"
#include "Models/Messages/ImageMod.h"

#include <QList>

// An article of a news channel or help topic. `imgcount` chooses how its row looks; `public_at` is
// "yyyy-MM-dd HH:mm:ss" and anchors the next page.
class ListMod final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(ListMod)
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString source MEMBER source)
    Q_PROPERTY(QString public_at MEMBER public_at)
    Q_PROPERTY(int imgcount MEMBER imgcount)
    Q_PROPERTY(QList<ImageMod> image MEMBER image)
public:
    int id = 0;
    QString title;
    QString source;
    QString public_at;
    int imgcount = 0;
    QList<ImageMod> image;
};
