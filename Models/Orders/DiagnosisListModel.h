/*
 * Links subjects into a tree by number: a row belongs under the row whose `code` equals its
 * `parent_code`.
 */
#pragma once

#include "Models/Base/BaseInfo.h"

// A diagnosis subject with its parent's code.
class DiagnosisListModel final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(DiagnosisListModel)
    Q_PROPERTY(qint64 code MEMBER code)
    Q_PROPERTY(qint64 parent_code MEMBER parent_code)
    Q_PROPERTY(QString name MEMBER name)
public:
    qint64 code = 0;
    qint64 parent_code = 0;
    QString name;
};
