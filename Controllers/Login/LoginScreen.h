#pragma once

#include "Controllers/Base/BaseNaviViewController.h"
#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Login/LoginSession.h"
#include "Controllers/Utils/Widgets/LoginTextField.h"
#include "Platform/ui/Animation.h"
#include "Platform/ui/Button.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <optional>

// What the log-in screens share: the phone and password form with its input rules, the checks before
// anything is sent, the trial account, the password grant, the role judgement, and the two roads from
// the judgement to a main UI, the doctor's and the manager's. Each screen picks its steps.
class LoginScreen : public BaseViewController, public BaseNaviPanBackDelegate {
    Q_OBJECT
public:
    static constexpr int kLoginButtonTag = 8888;
    // The log-in button rests this long after a tap, so a double tap starts one attempt.
    static constexpr qint64 kLoginButtonPauseMs = 500;
    static constexpr qint64 kKeyboardAnimationMs = 250;
    static constexpr int kPhoneLength = 11;

    static constexpr auto kPhoneEmptyText = "手机号码不能为空";
    static constexpr auto kPhoneFormatText = "您输入的手机号码格式不正确";
    static constexpr auto kPasswordEmptyText = "密码不能为空";
    static constexpr auto kPasswordFormatText = "密码输入有误";

    // Where the two screens differ in their form.
    struct Look {
        QString logo;
        QSize logoSize;
        int phoneRowGap = 30; // between the logo and the phone row
        int fieldGap = 10; // between an icon and its field
        QString loginTitle;
        bool hasRegister = true; // the white "注册" button under the log-in button
        QString enterTitle; // the small button on the right
        int enterWidth = 70;
        int keyboardShift = 100; // 0: the form stays where it is while the keyboard shows
        bool endsEditingOnAction = true; // the buttons end editing before they act
    };

    ~LoginScreen() override;

    // The pan-back is off on the log-in screens.
    bool enablePanBack(BaseNaviViewController* panNavigationController) override;

    qint64 senderEnter() const { return m_senderEnter; }
    LoginTextField* usernameTextField() const { return m_usernameTextField; }
    LoginTextField* pwdTextField() const { return m_pwdTextField; }
    platform::Button* loginButton() const { return m_loginButton; }
    // The credentials of the current attempt.
    QString userName() const { return m_userName; }
    QString userPwd() const { return m_userPwd; }

    // Button actions.
    void loginAc();
    void experienceBtnClick();
    // Opens the SMS page for the registration or the reset of this screen's role.
    void openSmsPage(qint64 regOrPwd);
    virtual void forgetBtnClick();
    virtual void registerClick();
    virtual void EnterBtnClick();

    // The phone field's input rule: at most 11 characters, digits only; deletions always pass.
    bool shouldChangeCharactersInRange(
        LoginTextField* textField, int location, int length, const QString& replacementString);

    // The keyboard: the whole screen moves up while it shows, so the form stays in sight.
    void keyBoardHideAndShow();
    void keyBoardShow();
    void keyBoardHide();

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    LoginScreen(qint64 senderEnter, Look look, QWidget* parent);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void setSenderEnter(qint64 senderEnter) { m_senderEnter = senderEnter; }
    // The live screens' form in its scroll view; a screen of another form builds its own and hands
    // its fields over.
    virtual void initUI();
    void setForm(LoginTextField* phone, LoginTextField* password, platform::Button* login);
    void endEditingOnAction();

    // The screen's own bar and edges.
    virtual void setUpNavigationBar() = 0;
    // The grant's client, and which trial account the trial entry uses.
    virtual bool isDoctorLogin() const = 0;
    // The password rule of the log-in checks: 6 to 20 letters and digits.
    virtual bool isValidPassword(const QString& password) const;
    // The token is stored; the screen goes on towards its main UI. By default the device is
    // registered at once, the account kept and the roles judged.
    virtual void tokenReceived();
    // The grant answered without a token; by default the text HUD says so.
    virtual void grantAnsweredWithoutToken();
    // The judgement was refused or failed; by default the text HUD says so.
    virtual void judgementRefused();
    // The agreement screen's status for an account that lacks this screen's role; none logs in.
    virtual std::optional<int> agreementStatusFor(const LoginSession::Judgement& judgement) const = 0;
    static std::optional<int> doctorAgreementStatus(const LoginSession::Judgement& judgement);
    static std::optional<int> managerAgreementStatus(const LoginSession::Judgement& judgement);
    virtual void user_login() = 0;
    // The two roads from the judgement to a main UI: the doctor's record, or the manager's record,
    // clinic list and log-in log.
    void doctorUserLogin();
    void managerUserLogin();
    // The trial account of this screen's role signs in.
    void startTrial();

    void getAccessToken(bool isDoc);
    void userJudge();
    // The grant failed.
    void tipWord(const TransportError& error);
    // A text in the status HUD's information form.
    void alertErrorMessage(const QString& text);
    // The phone number and password of a normal log-in, kept for the account switch.
    void storeAccount();
    // Opens the agreement screen for an account that lacks the role it logs in with.
    void openAgreement(int status, const std::optional<QString>& realName);

private:
    void pauseLoginButton();
    void moveForKeyboard(int shift);

    Look m_look;
    qint64 m_senderEnter = 0;
    QPointer<LoginTextField> m_usernameTextField;
    QPointer<LoginTextField> m_pwdTextField;
    QPointer<platform::Button> m_loginButton;
    QString m_userName;
    QString m_userPwd;
    // Whose records are stored when the attempt starts: another account's go once it has its token.
    QString m_previousUser;
    int m_keyboardOffset = 0;
    platform::Animation::Id m_keyboardAnimation = 0;
};
