#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Login/SmsCountdown.h"
#include "Platform/Time.h"
#include "Platform/ui/Animation.h"
#include "Platform/ui/Button.h"

#include <QDateTime>
#include <QLabel>
#include <QPointer>
#include <cmath>
#include <memory>
#include <optional>

class DoctorInfoModel;
class LoginTextField;

// Step 1 of a doctor's own registration: the mobile number proved by an SMS code, a password and the
// doctor agreement. Next has the code verified, creates the account, logs in with the doctor's grant
// and opens step 2 with the new doctor record.
class KDWRegisteredOneVC final : public BaseViewController {
    Q_OBJECT
public:
    static constexpr int kCountdownSeconds = SmsCountdown::kCountdownSeconds;
    static constexpr int kPhoneLength = 11;
    static constexpr int kKeyboardShift = 120;
    static constexpr qint64 kKeyboardAnimationMs = 250;
    // Shared with the SMS page's registration, so a countdown started on either carries over.
    static constexpr auto kRegDateKey = "regDate";

    static constexpr auto kCodePhoneEmptyText = "手机号码不能为空";
    static constexpr auto kCodeSentText = "获取验证码成功";
    static constexpr auto kPhoneEmptyText = "手机号不能为空";
    static constexpr auto kCodeEmptyText = "验证码不能为空";
    static constexpr auto kNoCodeYetText = "尚未获取验证码";
    static constexpr auto kAgreementText = "请先同意医师协议";
    static constexpr auto kPasswordEmptyText = "密码不能为空";
    static constexpr auto kPasswordRuleText = "请设置6到20位的密码";
    static constexpr auto kGetCodeTitle = SmsCountdown::kGetCodeTitle;

    explicit KDWRegisteredOneVC(QWidget* parent = nullptr);
    ~KDWRegisteredOneVC() override;

    LoginTextField* mobileTextField() const { return m_mobileTextField; }
    LoginTextField* validationTextField() const { return m_validationTextField; }
    LoginTextField* pswTextField() const { return m_pswTextField; }
    QLabel* placeholder() const { return m_placeholder; }
    platform::Button* getCodeBtn() const { return m_getCodeBtn; }
    platform::Button* checkBtn() const { return m_checkBtn; }
    platform::Button* nextBtn() const { return m_nextBtn; }
    QLabel* showDtLab() const { return m_showDtLab; }
    bool isCheck() const { return m_isCheck; }
    bool isCountingDown() const { return m_countdown.isCountingDown(); }
    // The seconds left of the countdown, one counter for every instance of this screen.
    static int secondsLeft();

    void getCodeBtnClick();
    void checkBtnClick();
    void agreementBtnClick();
    void nextBtnClick();

    // The mobile field's input rule: at most 11 characters, digits only; deletions always pass.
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
    void initUI();
    void pswTextFieldChanged();
    void validationCode();
    void getRegistNumber();
    void getAccessToken();
    void stopWith(const QString& text);
    void keyBoardHideAndShow();
    void moveForKeyboard(int shift);

    bool m_isCheck = false;
    bool m_agreed = true;
    std::shared_ptr<DoctorInfoModel> m_doctorInfo;
    // What the chain after the checks was started with, so that a field edited meanwhile changes
    // nothing of the account being created.
    QString m_mobile;
    QString m_code;
    QString m_password;
    std::shared_ptr<DoctorInfoModel> m_createdDoctor;
    int m_keyboardOffset = 0;
    platform::Animation::Id m_keyboardAnimation = 0;

    QPointer<LoginTextField> m_mobileTextField;
    QPointer<LoginTextField> m_validationTextField;
    QPointer<LoginTextField> m_pswTextField;
    QPointer<QLabel> m_placeholder;
    QPointer<platform::Button> m_getCodeBtn;
    QPointer<QLabel> m_showDtLab;
    QPointer<platform::Button> m_checkBtn;
    QPointer<platform::Button> m_nextBtn;
    SmsCountdown m_countdown;
};
