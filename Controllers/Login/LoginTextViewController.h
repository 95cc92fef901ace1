#pragma once

#include "Controllers/Login/LoginScreen.h"

class InsetsLabel;

// The phone-and-password log-in of the role chosen on the role choice (`senderEnter` 100 a doctor,
// any other value a manager). It runs the live screens' road with the manager screen's first steps
// for both roles: the device is registered right after the token, no record or registration step is
// read before the judgement, and the text HUD tells of a refusal. "注册" and "忘记密码" open the SMS
// page of the role; the trial entry signs in the trial account of either role.
class LoginTextViewController final : public LoginScreen {
    Q_OBJECT
public:
    static constexpr qint64 kDoctorLogin = 100;
    static constexpr int kMinPasswordLength = 6;
    static constexpr int kMaxPasswordLength = 20;

    explicit LoginTextViewController(QWidget* parent = nullptr);

    // Set by the opener before the screen shows.
    using LoginScreen::setSenderEnter;

    InsetsLabel* welcomeLabel() const { return m_welcome; }

    void userClick(QAbstractButton* button);
    void registerClick();

protected:
    void setUpNavigationBar() override;
    void initUI() override;
    bool isDoctorLogin() const override { return senderEnter() == kDoctorLogin; }
    // Only the length counts here: any character may be part of the password.
    bool isValidPassword(const QString& password) const override;
    std::optional<int> agreementStatusFor(const LoginSession::Judgement& judgement) const override;
    void user_login() override;

private:
    InsetsLabel* m_welcome = nullptr;
};
