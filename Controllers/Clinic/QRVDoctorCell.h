#pragma once

#include "Models/Account/DoctorInfoModel.h"
#include "Platform/ui/TableView.h"

#include <QLabel>

// The row of one doctor of the clinic: picture, name and position, the audit and membership badges,
// hospital and department, and the names of the doctor's services. Its height follows its content.
class QRVDoctorCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "QRVDoctorCell";
    static constexpr auto kServicesCaption = "服务项目:";

    explicit QRVDoctorCell(QWidget* parent = nullptr);

    void setDoctorInfoModel(const DoctorInfoModel& doctor);
    const DoctorInfoModel& doctorInfoModel() const { return m_doctor; }
    // The height the filled row needs.
    int fittedHeight() const { return m_fittedHeight; }

    QLabel* headImage() const { return m_headImage; }
    QLabel* nameLabel() const { return m_nameLabel; }
    QLabel* positionLabel() const { return m_positionLabel; }
    QWidget* checkView() const { return m_checkView; }
    QLabel* checkLabel() const { return m_checkLabel; }
    QLabel* inviteLabel() const { return m_inviteLabel; }
    QLabel* hospitalLabel() const { return m_hospitalLabel; }
    QLabel* officesLabel() const { return m_officesLabel; }
    QLabel* serveLabel() const { return m_serveLabel; }

    void layoutSubviews() override;

private:
    DoctorInfoModel m_doctor;
    QLabel* m_headImage;
    QLabel* m_arrow;
    QLabel* m_nameLabel;
    QLabel* m_positionLabel;
    QWidget* m_checkView;
    QLabel* m_checkLabel;
    QLabel* m_inviteLabel;
    QLabel* m_hospitalLabel;
    QLabel* m_officesLabel;
    QLabel* m_serveCaption;
    QLabel* m_serveLabel;
    int m_fittedHeight = 0;
};
