#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Platform/ui/Button.h"

#include <QPointer>
#include <QString>

class LoginTextField;

// A signed-in doctor or manager changes the account's password: the current one, the new one twice.
// The service checks the current one; after the change the app starts again from the doctor's log-in
// screen, and nothing stored on the device changes.
class ModifyPwdVC final : public BaseViewController {
    Q_OBJECT
public:
    static constexpr qint64 kLoginRootDelayMs = 1000;
    static constexpr auto kPasswordEmptyText = "密码不能为空";
    static constexpr auto kPasswordRuleText = "请设置6到20位的密码";
    static constexpr auto kPasswordsDifferText = "两次输入的密码不一致";
    static constexpr auto kChangedText = "操作成功";

    explicit ModifyPwdVC(QWidget* parent = nullptr);

    LoginTextField* oripwdF() const { return m_oripwdF; }
    LoginTextField* newpwdF() const { return m_newpwdF; }
    LoginTextField* verifypwdF() const { return m_verifypwdF; }
    platform::Button* saveBtn() const { return m_saveBtn; }

    void comitAction();

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;

private:
    void initUI();

    QPointer<LoginTextField> m_oripwdF;
    QPointer<LoginTextField> m_newpwdF;
    QPointer<LoginTextField> m_verifypwdF;
    QPointer<platform::Button> m_saveBtn;
};
