#pragma once

#include "Models/Orders/AdviceModel.h"
#include "Platform/ui/TableViewCell.h"

#include <QLabel>

// The medicines the doctor suggested on a video or voice order: the names, and beside each its
// quantity as "x2"; an orange note when there are none. The maker is not shown.
class QRVChargedCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "QRVChargedCell";
    static constexpr auto kNoMedicineText = "该医生暂未添加任何建议用药";

    explicit QRVChargedCell(QWidget* parent = nullptr);

    void setAdviceModel(const AdviceModel& adviceModel);

    QLabel* chargedLab;
    QWidget* greenLine;
    QLabel* chargedInfoLab;
    QLabel* drugLab;
    QWidget* borderView;
};
