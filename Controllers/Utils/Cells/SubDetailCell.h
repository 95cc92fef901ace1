#pragma once

#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Cells/BaseCell.h"
#include "Models/Clinic/ClinicModel.h"

#include <memory>

// A clinic's name over its address, both wrapping; the cell is as tall as they need.
class SubDetailCell : public BaseCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "SubDetailCell";
    static inline const QColor kTitleColor = Palette::kDark;
    static inline const QColor kSubTitleColor = Palette::kSecondaryText;

    explicit SubDetailCell(QWidget* parent = nullptr);

    // Fills the labels and sizes the cell: its height is then the row's height.
    void setClinicModel(const std::shared_ptr<ClinicModel>& clinicModel);
    std::shared_ptr<ClinicModel> clinicModel() const { return m_clinicModel; }

    QLabel* titleLab() const { return m_titleLab; }
    QLabel* subTitleLab() const { return m_subTitleLab; }

private:
    void initSubViews();

    QLabel* m_titleLab;
    QLabel* m_subTitleLab;
    std::shared_ptr<ClinicModel> m_clinicModel;
};
