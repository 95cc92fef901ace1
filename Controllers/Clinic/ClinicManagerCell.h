#pragma once

#include "Models/Account/ManagerinfoModel.h"
#include "Platform/ui/TableView.h"

#include <QLabel>

// A row of the clinic's manager list: round picture, name and mobile number side by side, and the
// last log-in under them. It sets its own height, which the list uses as the row height.
class ClinicManagerCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "ClinicManagerCell";
    static constexpr int kAvatarSide = 60;
    static constexpr int kPhoneWidth = 120;

    explicit ClinicManagerCell(QWidget* parent = nullptr);

    void fillDataWithInfo(const ManagerinfoModel& manager);

    QLabel* headImgView() const { return m_headImgView; }
    QLabel* titleLab() const { return m_titleLab; }
    QLabel* phoneLab() const { return m_phoneLab; }
    QLabel* subTitleLab() const { return m_subTitleLab; }

private:
    QLabel* m_headImgView;
    QLabel* m_titleLab;
    QLabel* m_phoneLab;
    QLabel* m_subTitleLab;
};
