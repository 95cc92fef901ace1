#pragma once

#include "Controllers/Clinic/ClinicCounters.h"
#include "Controllers/Clinic/ClinicDrawerRow.h"
#include "Controllers/Utils/Dialogs/SSActionSheet.h"
#include "Models/Clinic/ClinicModel.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"

#include <QLabel>

// A clinic the doctor is bound to, in the doctor's drawer: picture, name, the manager's name and
// phone, the three counters, the current clinic's check mark, and a settings button whose sheet opens
// the clinic's page or the page that unbinds the doctor.
class ClinicAORCell final : public platform::TableViewCell, public SSActionSheetDelegate, public ClinicDrawerRow {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "ClinicAORCell";
    static constexpr auto kManagerFormat = "管理员：%1";
    static constexpr auto kPhoneFormat = "管理员电话：%1";
    static constexpr int kPictureSide = 80;

    explicit ClinicAORCell(QWidget* parent = nullptr);

    void fillDateWithInfo(const ClinicModel& row, const platform::IndexPath& indexPath);
    const ClinicModel& backClinicModel() const override { return m_row; }
    const platform::IndexPath& tempIndexPath() const override { return m_indexPath; }
    int fittedHeight() const { return m_fittedHeight; }

    QLabel* headImgView() const { return m_headImgView; }
    QLabel* clinName() const { return m_clinName; }
    QLabel* addressLab() const { return m_addressLab; }
    QLabel* telLab() const { return m_telLab; }
    QLabel* markImgView() const override { return m_markImgView; }
    const ClinicCounters& counters() const { return m_counters; }

    void setAction();
    void clickedButtonTitle(SSActionSheet* actionSheet, const QString& title) override;
    void layoutSubviews() override;

private:
    ClinicModel m_row;
    platform::IndexPath m_indexPath;
    QWidget* m_topLine;
    QWidget* m_bottomLine;
    QLabel* m_headImgView;
    QLabel* m_clinName;
    QLabel* m_addressLab;
    QLabel* m_telLab;
    QLabel* m_markImgView;
    QLabel* m_accView;
    ClinicCounters m_counters;
    int m_fittedHeight = 0;
};
