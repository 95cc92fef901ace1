#pragma once

#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Dialogs/SSActionSheet.h"
#include "Models/Clinic/ClinicModel.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/TableViewCell.h"

#include <QLabel>

// Told the answer to an invitation: tag 1 accepts, 0 refuses.
class refuseAccDedegate {
public:
    virtual ~refuseAccDedegate() = default;
    virtual void clickedWithTag(int tag, const ClinicModel& model) = 0;
};

// An invitation of a clinic in the doctor's drawer: who invites, the clinic's picture, name, manager
// and phone, a refuse and an accept button, and a settings button whose sheet opens the clinic's page.
class ClinicCell final : public platform::TableViewCell, public SSActionSheetDelegate {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "ClinicCell";
    static constexpr auto kInviteFormat = "%1向您发送了绑定邀请";
    static constexpr auto kManagerFormat = "管理员：%1";
    static constexpr auto kPhoneFormat = "管理员电话：%1";
    static constexpr auto kRefuseTitle = "拒绝";
    static constexpr auto kAcceptTitle = "接受";
    static constexpr int kRefuseTag = 1999;
    static constexpr int kAcceptTag = 2000;
    static constexpr int kPictureSide = 80;
    static inline const QColor kRed = Palette::kRed;

    explicit ClinicCell(QWidget* parent = nullptr);

    void fillDateWithInfo(const ClinicModel& row);
    const ClinicModel& backClinicModel() const { return m_row; }
    const ClinicModel& cliniModel() const { return m_cliniModel; }
    void setRaDelegate(refuseAccDedegate* delegate) { m_raDelegate = delegate; }
    int fittedHeight() const { return m_fittedHeight; }

    QLabel* bindLab() const { return m_bindLab; }
    QLabel* clinicName() const { return m_clinicName; }
    QLabel* addLabel() const { return m_addLabel; }
    QLabel* clinTelLab() const { return m_clinTelLab; }
    platform::Button* refusedBtn() const { return m_refusedBtn; }
    platform::Button* acceptBtn() const { return m_acceptBtn; }
    platform::Button* setBtn() const { return m_setBtn; }

    void btnClick(int tag);
    void setAction();
    void clickedButtonTitle(SSActionSheet* actionSheet, const QString& title) override;
    void layoutSubviews() override;

private:
    ClinicModel m_row;
    ClinicModel m_cliniModel;
    refuseAccDedegate* m_raDelegate = nullptr;
    QWidget* m_topLine;
    QWidget* m_bottonLine;
    QLabel* m_bindLab;
    QWidget* m_lineView;
    QLabel* m_headImgView;
    QLabel* m_clinicName;
    QLabel* m_rightImg;
    QLabel* m_addLabel;
    QLabel* m_clinTelLab;
    platform::Button* m_refusedBtn;
    platform::Button* m_acceptBtn;
    platform::Button* m_setBtn;
    int m_fittedHeight = 0;
};
