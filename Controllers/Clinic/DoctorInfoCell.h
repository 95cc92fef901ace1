#pragma once

#include "Models/Account/DoctorInfoModel.h"
#include "Platform/ui/TableView.h"

#include <QLabel>

// The doctor row at the top of a clinic doctor's page: round picture, name and title, the audit
// badge and the hospital on one line. It sets its own height, which the page uses as the row height.
class DoctorInfoCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "DoctorInfoCell";
    static constexpr int kAvatarSide = 60;

    explicit DoctorInfoCell(QWidget* parent = nullptr);

    void fillDataWithModel(const DoctorInfoModel& doctor);

    QLabel* headImgView() const { return m_headImgView; }
    QLabel* doctorNameLab() const { return m_doctorNameLab; }
    QLabel* positionLab() const { return m_positionLab; }
    QLabel* whichHospitalLab() const { return m_whichHospitalLab; }
    QLabel* statusLab() const { return m_statusLab; }

private:
    QLabel* m_headImgView;
    QLabel* m_doctorNameLab;
    QLabel* m_positionLab;
    QLabel* m_whichHospitalLab;
    QLabel* m_statusLab;
};
