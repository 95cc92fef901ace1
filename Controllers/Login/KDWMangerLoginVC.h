#pragma once

#include "Controllers/Login/LoginScreen.h"

// The cloud-clinic manager's log-in screen, the doctor's log-in screen's twin. After the token it
// registers the device for pushes and judges the account's roles; a manager's record is loaded, the
// clinic used last becomes the current clinic, its log-in is recorded, and the manager's main UI
// follows. An account that runs no clinic goes to the agreement screen to create one.
class KDWMangerLoginVC final : public LoginScreen {
    Q_OBJECT
public:
    static constexpr qint64 kSenderEnter = 101;

    explicit KDWMangerLoginVC(QWidget* parent = nullptr);

    void EnterBtnClick() override;

protected:
    void setUpNavigationBar() override;
    bool isDoctorLogin() const override { return false; }
    std::optional<int> agreementStatusFor(const LoginSession::Judgement& judgement) const override;
    void user_login() override;
};
