#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Clinic/ClinicModel.h"

#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

class QScrollArea;

namespace platform {
class Button;
}

// "提交审核": the audit state of a service, a clinic or the doctor's own information in words and,
// where the state allows it, the button that checks the record, asks for confirmation and sends it
// whole with the next audit code. The answer is announced under the record's kind.
class ReviewDetailsViC final : public BaseViewController {
    Q_OBJECT
public:
    static constexpr auto kTitle = "提交审核";
    static constexpr auto kClinicKind = "changeClinic";
    static constexpr auto kServiceKind = "changeDocService";
    static constexpr auto kDoctorKind = "changeDocInfo";
    static constexpr int kAppointType = 1001;
    static constexpr qint64 kCloseDelayMs = 1000;

    static constexpr auto kDoneText = "提交成功";
    static constexpr auto kFailedText = "提交失败";
    static constexpr auto kCancelTitle = "取消";
    static constexpr auto kConfirmTitle = "确认";
    static constexpr auto kReasonTitle = "原因如下：";
    static constexpr auto kClinicQuestion = "您确认要提交审核吗？提交后除诊所简介，地址,其他资料无法修改";
    static constexpr auto kServiceQuestion = "您确定要提交审核吗？提交后服务描述无法修改。";
    static constexpr auto kDoctorQuestion = "您确认要提交审核吗？提交后除个人简介，地址，修改密码，其他资料无法修改";
    static constexpr auto kChangeQuestion
        = "您的资料当前已经通过审核，申请修改资料需要平台重新进行审核，是否确认申请修改资料？";

    // What the screen shows for a state: its text, the button's title and the hint under it (both
    // empty where no submission is possible).
    struct StateTexts {
        const char* state;
        const char* button;
        const char* hint;
    };
    static StateTexts textsFor(qint64 flag);
    // The code a submission sends for a record at `publish`.
    static QString nextCode(qint64 publish);
    // The message of the first check the record fails, or none when it may be submitted.
    static std::optional<QString> clinicProblem(const ClinicModel& clinic);
    static std::optional<QString> serviceProblem(const BaseInfo& service, bool appointment);
    static std::optional<QString> doctorProblem(const DoctorInfoModel& doctor);

    explicit ReviewDetailsViC(QWidget* parent = nullptr);

    void setIsFlags(const QString& kind) { m_isFlags = kind; }
    QString isFlags() const { return m_isFlags; }
    void setFlag(qint64 flag) { m_flag = flag; }
    qint64 flag() const { return m_flag; }
    void setAppointType(int type) { m_appointType = type; }
    int appointType() const { return m_appointType; }
    // The opener's records: the screen reads them and changes none.
    void setClinicModel(const std::shared_ptr<ClinicModel>& clinic) { m_clinicModel = clinic; }
    // A doctor's DocSevListModel or a clinic's own ClinicServeModel.
    void setDocServiceModel(const BaseInfoPtr& service) { m_docServiceModel = service; }
    // The screen keeps its own copy.
    void setDocInfoModel(const DoctorInfoModel& doctor) { m_docInfoModel = doctor; }

    platform::Button* submitButton() const { return m_button; }
    QLabel* stateLabel() const { return m_stateLab; }
    QLabel* reasonLabel() const { return m_reasonLab; }
    QScrollArea* scrollView() const { return m_scroll; }

    // The button: checks, then asks; "确认" sends.
    void submit();

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;

private:
    void buildViews();
    std::optional<qint64> recordPublish() const;
    QString publishRemark() const;
    void ask(const QString& question, const QString& code);
    void send(const QString& code);

    QString m_isFlags;
    qint64 m_flag = 0;
    int m_appointType = 0;
    std::shared_ptr<ClinicModel> m_clinicModel;
    BaseInfoPtr m_docServiceModel;
    std::optional<DoctorInfoModel> m_docInfoModel;
    QPointer<QScrollArea> m_scroll;
    QPointer<QLabel> m_stateLab;
    QPointer<QLabel> m_reasonLab;
    QPointer<platform::Button> m_button;
};
