#pragma once

#include "Models/Orders/AdviceModel.h"
#include "Platform/ui/TableViewCell.h"

#include <QLabel>

// The doctor's advice on a video or voice order, or an orange note when there is none yet.
class QRVCommentsCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "QRVCommentsCell";
    static constexpr auto kNoAdviceText = "该医生暂未添加任何医嘱";

    explicit QRVCommentsCell(QWidget* parent = nullptr);

    void setAdviceModel(const AdviceModel& adviceModel);

    QLabel* chargedLab;
    QWidget* greenLine;
    QLabel* chargedInfoLab;
    QWidget* borderView;
};
