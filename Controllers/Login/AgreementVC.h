#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Platform/ui/Button.h"

#include <QLabel>
#include <QPointer>
#include <QString>
#include <optional>

// What the agreement screen offers and creates.
enum AgreementStatus : int {
    // An account with neither role becomes a doctor.
    AgreementStatusNewDoctor = 0,
    // An account with neither role creates a clinic and becomes its manager.
    AgreementStatusNewClinic = 5,
    // A doctor creates a clinic: from the manager's log-in, or a logged-in doctor (binding).
    AgreementStatusDoctorCreatesClinic = 10,
    // A clinic manager becomes a doctor too.
    AgreementStatusManagerBecomesDoctor = 15,
};

// What the agreement screen says and which agreement it opens, by the role it creates.
struct AgreementTexts;

// Posted two seconds after a logged-in doctor's own clinic was created; the orders screen welcomes
// the new clinic on it.
inline constexpr auto k_Notyfication_bandingSuccess = "k_Notyfication_bandingSuccess";

// The screen on which an account that lacks the role it is about to use accepts that role's
// agreement and has the role created; on success the user's record for the new role is stored and
// the main UI follows. Opened by the log-in screens when the judgement finds the role missing, and
// by a logged-in doctor who creates a clinic of his own (binding).
class AgreementVC final : public BaseViewController {
    Q_OBJECT
public:
    static constexpr qint64 kBindingBackDelayMs = 1000;
    static constexpr qint64 kBandingSuccessDelayMs = 2000;

    explicit AgreementVC(QWidget* parent = nullptr);

    // The tabs' "立即开通我的云诊所": the doctor's own clinic begins with this agreement, pushed onto
    // the opener's navigation (nowhere without one).
    static void pushForCreatingClinic(platform::ViewController* opener, const std::optional<QString>& realName);

    // Set by the opener before the screen loads.
    int status() const { return m_status; }
    void setStatus(int status) { m_status = status; }
    std::optional<QString> realName() const { return m_realName; }
    void setRealName(const std::optional<QString>& realName) { m_realName = realName; }
    QString telNumber() const { return m_telNumber; }
    void setTelNumber(const QString& telNumber) { m_telNumber = telNumber; }
    QString userPwd() const { return m_userPwd; }
    void setUserPwd(const QString& userPwd) { m_userPwd = userPwd; }
    bool isFrombanding() const { return m_isFrombanding; }
    void setIsFrombanding(bool binding) { m_isFrombanding = binding; }

    QLabel* desLabel() const { return m_desLabel; }
    platform::Button* markBtn() const { return m_markBtn; }
    platform::Button* submitBtn() const { return m_submitBtn; }
    platform::Button* protocolBtn() const { return m_protocolBtn; }
    bool isAgreed() const { return m_agreed; }

    void leftAc() override;
    void agreeAction();
    void protocolAction();
    void btnClick();

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    bool createsDoctor() const;
    bool createsClinic() const;
    void roleCreated();

    int m_status = AgreementStatusNewDoctor;
    std::optional<QString> m_realName;
    QString m_telNumber;
    QString m_userPwd;
    bool m_isFrombanding = false;
    bool m_agreed = true;
    const AgreementTexts* m_texts = nullptr;

    QPointer<QLabel> m_desLabel;
    QPointer<platform::Button> m_markBtn;
    QPointer<platform::Button> m_protocolBtn;
    QPointer<platform::Button> m_submitBtn;
};
