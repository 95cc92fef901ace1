#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Login/SmsCountdown.h"
#include "Controllers/Login/SmsProof.h"
#include "Platform/Time.h"
#include "Platform/ui/Button.h"

#include <QDateTime>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

class DoctorInfoModel;
class LoginTextField;
class ManagerinfoModel;

// The SMS page: proves that the user owns a mobile number. It asks the service to send a code, lets
// a new one wait 60 seconds behind a countdown, and has the typed code verified; then it opens the
// password reset (forgotten password) or the manager registration's name and password page.
class RegisterVC final : public BaseViewController {
    Q_OBJECT
public:
    // `regOrPwd`: the forgotten password, or (0) a registration.
    static constexpr qint64 kRegistration = 0;
    static constexpr qint64 kForgottenPassword = 1;
    // `docOrManager`: whose endpoints the code is verified on.
    static constexpr qint64 kDoctor = 100;
    static constexpr qint64 kManager = 101;

    static constexpr int kCountdownSeconds = SmsCountdown::kCountdownSeconds;
    static constexpr int kFieldMaxLength = 11;
    // The code button rests this long after a tap, so a double tap asks for one code.
    static constexpr qint64 kCodeButtonPauseMs = 500;
    static constexpr qint64 kNextScreenDelayMs = 1000;
    // The first firing time of the countdown, by mode, kept so that the countdown resumes on a new
    // page; the registration's is shared with the doctor's own registration.
    static constexpr auto kForgetDateKey = "forgetDate";
    static constexpr auto kRegDateKey = "regDate";

    static constexpr auto kCodePhoneEmptyText = "手机号码不能为空";
    static constexpr auto kPhoneFormatText = "您输入的手机号码格式不正确";
    static constexpr auto kCodeSentText = "获取验证码成功";
    static constexpr auto kPhoneEmptyText = "手机号不能为空";
    static constexpr auto kCodeEmptyText = "验证码不能为空";
    static constexpr auto kNoCodeYetText = "尚未获取验证码";
    static constexpr auto kVerifiedText = "验证成功";
    static constexpr auto kGetCodeTitle = SmsCountdown::kGetCodeTitle;

    explicit RegisterVC(QWidget* parent = nullptr);
    ~RegisterVC() override;

    // Set by the opener before the screen loads.
    qint64 regOrPwd() const { return m_regOrPwd; }
    void setRegOrPwd(qint64 regOrPwd) { m_regOrPwd = regOrPwd; }
    qint64 docOrManager() const { return m_docOrManager; }
    void setDocOrManager(qint64 docOrManager) { m_docOrManager = docOrManager; }

    LoginTextField* telText() const { return m_telText; }
    LoginTextField* codeText() const { return m_codeText; }
    platform::Button* getCodeBtn() const { return m_getCodeBtn; }
    QLabel* showDtLab() const { return m_showDtLab; }
    platform::Button* nextBtn() const { return m_nextBtn; }
    bool isCountingDown() const { return m_countdown.isCountingDown(); }

    // Whether any SMS page of this run has had an answer to a code request. Only a new run of the
    // app starts without one; tests play a new run.
    static bool codeRequested();
    static void resetCodeRequestedMark();

    void codeAction();
    void nextAction();

    // The input rule of both fields: at most 11 characters; the phone field takes digits only.
    bool shouldChangeCharactersInRange(
        LoginTextField* textField, int location, int length, const QString& replacementString);

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    bool isForgottenPassword() const { return m_regOrPwd != kRegistration; }
    QString dateKey() const;
    void codeAnswered(const BaseInfoPtr& response, qint64 status, const std::optional<QString>& msg);
    void verificationAnswered(qint64 status, const std::optional<QString>& msg);
    void openNextScreen();

    qint64 m_regOrPwd = kForgottenPassword;
    qint64 m_docOrManager = 0;
    std::shared_ptr<DoctorInfoModel> m_doctorInfo;
    std::shared_ptr<ManagerinfoModel> m_managerInfo;
    int m_secondsLeft = kCountdownSeconds;
    SmsCountdown m_countdown { this, m_secondsLeft };
    // What the verification was sent with: the code and its number are the proof handed on.
    QString m_sentMobile;
    SmsProof m_sentProof;
    bool m_nextScreenDue = false;

    QPointer<LoginTextField> m_telText;
    QPointer<LoginTextField> m_codeText;
    QPointer<platform::Button> m_getCodeBtn;
    QPointer<QLabel> m_showDtLab;
    QPointer<platform::Button> m_nextBtn;
};
