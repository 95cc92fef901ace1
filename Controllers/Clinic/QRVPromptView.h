#pragma once

#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Widgets/InsetsLabel.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Clinic/ClinicModel.h"

#include <QList>
#include <QWidget>

// The audit prompts under the clinic header: one when the clinic itself is not approved, one when
// it has no approved doctor or some doctor not yet approved. Laid out by judgementWithClinic, which
// gives the height the view needs.
class QRVPromptView final : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "QRVPromptView";
    static constexpr auto kClinicPrompt
        = "您的云诊所还没有审核通过，云诊所将无法对外显示，请尽快提交审核资料并添加医生、"
          "协助医生提交审核资料。";
    static constexpr auto kNoDoctorPrompt
        = "您的云诊所还没有审核通过的医生，云诊所将无法对外显示，请尽快添加医生并协助医"
          "生提交审核资料。";
    static constexpr auto kSomeDoctorsPrompt
        = "您的云诊所有尚未审核通过的医生，未审核通过的医生将无法对外显示，请尽快协助"
          "这些医生提交审核资料。";
    static inline const QColor kPromptOrange = Palette::kOrange;

    explicit QRVPromptView(QWidget* parent = nullptr);

    double judgementWithClinic(const ClinicModel& clinic, const QList<DoctorInfoModel>& docArray);
    // No doctor is approved (15) or approved with a change under review (20).
    static bool noOneExamineSuccess(const QList<DoctorInfoModel>& docArray);
    // Some doctor is still to be approved (0, 5, 10 or 18).
    static bool isExistNoEnableDoctor(const QList<DoctorInfoModel>& docArray);
    // A clinic at this audit state shows the clinic prompt.
    static bool clinicNeedsPrompt(qint64 publish);

    InsetsLabel* promptClinicLabel() const { return m_promptClinicLabel; }
    InsetsLabel* promptDoclabel() const { return m_promptDoclabel; }
    double footerHeight() const { return m_footerHeight; }

private:
    InsetsLabel* makeLabel();

    InsetsLabel* m_promptClinicLabel;
    InsetsLabel* m_promptDoclabel;
    double m_footerHeight = 0;
};
