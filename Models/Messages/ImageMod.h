#pragma once

#include "Models/Base/BaseInfo.h"

// One picture of an article.
class ImageMod final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(ImageMod)
    Q_PROPERTY(QString file_url MEMBER file_url)
public:
    QString file_url;
};
