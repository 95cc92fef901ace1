#pragma once

#include "Models/Account/DoctorInfoModel.h"
#include "Platform/ui/TableView.h"

#include <QLabel>

// A doctor's row on the clinic home: the first row opens with the "诊所医生" title; then the round
// picture, name and position, the audit and membership badges, hospital and department, and the
// doctor's services. It can also be filled from loose values, showing whether the doctor's account
// is opened and the doctor's two certifications instead of the audit badge.
class ClinicManageTableViewCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "ClinicManageTableViewCell";
    static constexpr auto kFirstRowTitle = "诊所医生";
    static constexpr auto kServicesCaption = "服务项目:";
    static constexpr int kFirstRowHeight = 150;
    static constexpr int kRowHeight = 110;

    explicit ClinicManageTableViewCell(QWidget* parent = nullptr);

    // `firstRow` is 0 for the list's first row, 1 for the others. A `title`, `hospital` or
    // `projects` of "null" becomes the empty text in the doctor itself.
    void setDoctorInfoModel(DoctorInfoModel& doctor, const QString& serverProject, int firstRow);
    void fillDataWithSenderRow(int senderRow, bool isEnable, qint64 inviteStatus, const QString& img,
        const QString& name, const QString& position, qint64 idIdentity, qint64 dorIdentity, const QString& hospital,
        const QString& office, const QString& serverProject);

    // The texts of the two certification badges for a certification state.
    static QString identityText(qint64 state);
    static QString licenceText(qint64 state);

    int firstRow() const { return m_firstRow; }
    qint64 publish() const { return m_publish; }
    qint64 inviteState() const { return m_inviteState; }
    QLabel* titleLabel() const { return m_title; }
    QWidget* titleLine() const { return m_titleLine; }
    QLabel* headImage() const { return m_headImage; }
    QLabel* nameLabel() const { return m_name; }
    QLabel* positionLabel() const { return m_position; }
    QWidget* checkView() const { return m_checkView; }
    QLabel* checkLabel() const { return m_checkLabel; }
    QLabel* inviteLabel() const { return m_invite; }
    QLabel* openLabel() const { return m_open; }
    QLabel* identityLabel() const { return m_identity; }
    QLabel* licenceLabel() const { return m_licence; }
    QLabel* hospitalLabel() const { return m_hospital; }
    QLabel* officeLabel() const { return m_office; }
    QLabel* servicesLabel() const { return m_services; }

private:
    // Places the parts for a row whose picture starts at `top`; the loose fill puts its opening and
    // certification badges where the audit badge goes.
    void layoutRow(bool loose);

    int m_firstRow = 0;
    qint64 m_publish = 0;
    qint64 m_inviteState = 0;
    QLabel* m_title;
    QWidget* m_titleLine;
    QLabel* m_headImage;
    QLabel* m_arrow;
    QLabel* m_name;
    QLabel* m_position;
    QWidget* m_checkView;
    QLabel* m_checkLabel;
    QLabel* m_invite;
    QLabel* m_open;
    QLabel* m_identity;
    QLabel* m_licence;
    QLabel* m_hospital;
    QLabel* m_office;
    QLabel* m_caption;
    QLabel* m_services;
};
