#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Login/SmsProof.h"
#include "Platform/ui/Button.h"

#include <QLabel>
#include <QPointer>
#include <QString>

class LoginTextField;

// The registration's second page, after the SMS page has verified the number: the holder's name and
// a password create the account (or rename the number's account), the role's grant signs it in, and
// the judgement of its roles leads to the agreement screen, which creates the role.
class RegisterDetailVC final : public BaseViewController {
    Q_OBJECT
public:
    static constexpr int kNameFieldTag = 100;
    static constexpr int kPasswordFieldTag = 101;
    static constexpr int kNameMaxLength = 15;
    static constexpr qint64 kLoginRootDelayMs = 1000;

    static constexpr auto kNameEmptyText = "姓名不能为空";
    static constexpr auto kPasswordEmptyText = "密码不能为空";
    static constexpr auto kPasswordRuleText = "请设置6到20位的密码";
    static constexpr auto kRegisteredText = "注册成功";
    static constexpr auto kRoleHeldText = "该账号已开通此身份，请直接登录";

    explicit RegisterDetailVC(QWidget* parent = nullptr);

    // Set by the SMS page before the screen loads.
    QString mobileNum() const { return m_mobileNum; }
    void setMobileNum(const QString& mobileNum) { m_mobileNum = mobileNum; }
    qint64 docOrManager() const { return m_docOrManager; }
    void setDocOrManager(qint64 docOrManager) { m_docOrManager = docOrManager; }
    void setSmsProof(const SmsProof& proof) { m_proof = proof; }

    LoginTextField* nameField() const { return m_nameField; }
    LoginTextField* inputFld() const { return m_inputFld; }
    platform::Button* submitBtn() const { return m_submitBtn; }
    platform::Button* markBtn() const { return m_markBtn; }
    platform::Button* protocolBtn() const { return m_protocolBtn; }
    bool isAgreed() const { return m_agreed; }

    void btnClick();
    void agreeAction();
    void protocolAction();

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;

private:
    bool registersDoctor() const;
    void initUI();
    // The name field's rule: at most 15 characters; deletions always pass.
    bool shouldChangeCharactersInRange(
        LoginTextField* textField, int location, int length, const QString& replacementString);
    // What an input method put in beyond the limit is cut off.
    void inputText(LoginTextField* textField);
    void requestServer_setPwd();
    void getAccessToken();
    void judgementAnswered(const BaseInfoPtr& response, qint64 status, const std::optional<QJsonObject>& answer);

    QString m_mobileNum;
    qint64 m_docOrManager = 0;
    SmsProof m_proof;
    // The tick is the screen's own: it starts ticked, with "注册" enabled.
    bool m_agreed = true;

    QPointer<LoginTextField> m_nameField;
    QPointer<LoginTextField> m_inputFld;
    QPointer<platform::Button> m_submitBtn;
    QPointer<platform::Button> m_markBtn;
    QPointer<QLabel> m_titleLab;
    QPointer<platform::Button> m_protocolBtn;
};
