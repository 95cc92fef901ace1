#pragma once

#include "Controllers/Base/Palette.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Platform/ui/TableView.h"

#include <QLabel>
#include <algorithm>

// An expert row: picture, name with the professional title after it, the two verification marks
// (grey until the expert's record has been submitted for audit), hospital and subjects.
class ChooseExpertCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "ChooseExpertCell";
    static inline const QColor kMarkColor = Palette::kGreen;
    static inline const QColor kUnsubmittedMarkColor = Palette::kLightGrey;
    static constexpr int kAvatarSide = 65;
    // The lower of the picture's and the hospital line's bottoms, plus 10.
    static constexpr int kRowHeight = std::max(10 + kAvatarSide, 58 + 20) + 10;

    explicit ChooseExpertCell(QWidget* parent = nullptr);
    void fillDataWithInfo(const DoctorInfoModel& doctor);

    QLabel* headImgView;
    QLabel* nameLab;
    QLabel* positionLab;
    QLabel* identityLab;
    QLabel* physiciansLab;
    QLabel* hospitalLab;
    QLabel* departmentLab;
};
