#pragma once

#include "Models/Base/BaseInfo.h"

// The patient's description of the symptoms; `img_hrefs` holds picture addresses joined by ",".
class SymptomModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(SymptomModel)
    Q_PROPERTY(QString descriptions MEMBER descriptions)
    Q_PROPERTY(QString img_href_ids MEMBER img_href_ids)
    Q_PROPERTY(QString img_hrefs MEMBER img_hrefs)
public:
    QString descriptions;
    QString img_href_ids;
    QString img_hrefs;
};
