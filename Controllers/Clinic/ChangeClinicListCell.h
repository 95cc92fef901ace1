#pragma once

#include "Controllers/Clinic/ClinicCounters.h"
#include "Controllers/Clinic/ClinicDrawerRow.h"
#include "Controllers/Utils/Dialogs/SSActionSheet.h"
#include "Models/Clinic/ClinicModel.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"

#include <QLabel>

// A clinic of the manager's drawer: picture, name, last log-in time as the server wrote it, the three
// counters, the current clinic's check mark, and a settings button whose sheet opens the clinic's page.
class ChangeClinicListCell final : public platform::TableViewCell,
                                   public SSActionSheetDelegate,
                                   public ClinicDrawerRow {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "ChangeClinicListCell";
    static constexpr auto kLastLoginFormat = "上次登录时间：%1";
    static constexpr int kPictureSide = 60;

    explicit ChangeClinicListCell(QWidget* parent = nullptr);

    void fillDateWithInfo(const ClinicModel& clinic, const platform::IndexPath& indexPath);
    const ClinicModel& backClinicModel() const override { return m_clinic; }
    const platform::IndexPath& tempIndexPath() const override { return m_indexPath; }
    // The height the filled row needs.
    int fittedHeight() const { return m_fittedHeight; }

    QLabel* headImgView() const { return m_headImgView; }
    QLabel* clinName() const { return m_clinName; }
    QLabel* lastTimeLab() const { return m_lastTimeLab; }
    QLabel* markImgView() const override { return m_markImgView; }
    QLabel* accView() const { return m_accView; }
    const ClinicCounters& counters() const { return m_counters; }

    void setAction();
    void clickedButtonTitle(SSActionSheet* actionSheet, const QString& title) override;
    void layoutSubviews() override;

private:
    ClinicModel m_clinic;
    platform::IndexPath m_indexPath;
    QWidget* m_topLine;
    QWidget* m_bottomLine;
    QLabel* m_headImgView;
    QLabel* m_clinName;
    QLabel* m_lastTimeLab;
    QLabel* m_markImgView;
    QLabel* m_accView;
    ClinicCounters m_counters;
    int m_fittedHeight = 0;
};
