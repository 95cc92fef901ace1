#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Login/SmsProof.h"
#include "Platform/ui/Button.h"

#include <QPointer>
#include <QString>

class LoginTextField;

// The password reset after the SMS page has verified the number: the new password twice, set on the
// doctor's or the clinic's endpoint with the verified code; then the app starts again from the
// doctor's log-in screen.
class ForgetDetaiVC final : public BaseViewController {
    Q_OBJECT
public:
    static constexpr qint64 kLoginRootDelayMs = 1000;
    static constexpr auto kPasswordEmptyText = "密码不能为空";
    static constexpr auto kPasswordRuleText = "请设置6到20位的密码";
    static constexpr auto kPasswordsDifferText = "两次输入的密码不一致";
    static constexpr auto kPasswordSetText = "设置成功";

    explicit ForgetDetaiVC(QWidget* parent = nullptr);

    // Set by the SMS page before the screen loads.
    QString mobileNum() const { return m_mobileNum; }
    void setMobileNum(const QString& mobileNum) { m_mobileNum = mobileNum; }
    qint64 docOrManager() const { return m_docOrManager; }
    void setDocOrManager(qint64 docOrManager) { m_docOrManager = docOrManager; }
    void setSmsProof(const SmsProof& proof) { m_proof = proof; }

    LoginTextField* oripwdF() const { return m_oripwdF; }
    LoginTextField* verifypwdF() const { return m_verifypwdF; }
    platform::Button* comitBtn() const { return m_comitBtn; }

    void comitAction();

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;

private:
    void requestServer_ModyfyPwd();

    QString m_mobileNum;
    qint64 m_docOrManager = 0;
    SmsProof m_proof;

    QPointer<LoginTextField> m_oripwdF;
    QPointer<LoginTextField> m_verifypwdF;
    QPointer<platform::Button> m_comitBtn;
};
