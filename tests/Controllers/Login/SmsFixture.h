#pragma once

#include "LoginFixture.h"

#include "Controllers/Login/ForgetDetaiVC.h"
#include "Controllers/Login/RegisterDetailVC.h"
#include "Controllers/Login/RegisterVC.h"
#include "Platform/ui/AlertView.h"

#include <QKeyEvent>

namespace logintest {

// The SMS page and the screens after it. Each test plays a fresh run of the app: no code has been
// asked for yet. Codes the demo service sends land in `sms`, as on the user's phone.
class SmsTest : public LoginTest {
protected:
    void SetUp() override
    {
        LoginTest::SetUp();
        RegisterVC::resetCodeRequestedMark();
    }
    void TearDown() override
    {
        RegisterVC::resetCodeRequestedMark();
        LoginTest::TearDown();
    }

    void useDemoSms()
    {
        useDemoService();
        demo->setSmsOutlet([this](const QString& mobile, const QString& code) { sms[mobile] = code; });
    }

    RegisterVC* smsPage() const { return qobject_cast<RegisterVC*>(top()); }

    // "忘记密码" on the doctor's or the manager's log-in, or "注册云诊所".
    RegisterVC* openForget(bool fromManager)
    {
        LoginScreen* screen = fromManager ? static_cast<LoginScreen*>(openManagerLogin()) : doctorLogin();
        if (!screen)
            return nullptr;
        harness::tap(harness::findByText(screen, QStringLiteral("忘记密码")));
        settle(400);
        return smsPage();
    }
    RegisterVC* openClinicRegistration()
    {
        KDWMangerLoginVC* manager = openManagerLogin();
        if (!manager)
            return nullptr;
        harness::tap(harness::findByText(manager, QStringLiteral("注册云诊所")));
        settle(400);
        return smsPage();
    }
    // The page in a mode no log-in screen opens (a doctor's registration), pushed on the log-in stack.
    RegisterVC* pushSmsPage(qint64 regOrPwd, qint64 docOrManager)
    {
        auto* page = new RegisterVC;
        page->setRegOrPwd(regOrPwd);
        page->setDocOrManager(docOrManager);
        loginStack()->pushViewController(page, false);
        return smsPage();
    }

    // Types the number and taps the code button; waits until the answer has been handled: the
    // countdown runs, or (`sent` false) the first code answer of the run has come.
    void requestCode(RegisterVC* page, const QString& phone, bool sent = true)
    {
        page->telText()->clear();
        harness::typeText(page->telText(), phone);
        const int before = int(server().requestsTo("/api/sms/code").size());
        harness::tap(page->getCodeBtn());
        ASSERT_TRUE(waitForRequest("/api/sms/code", before + 1));
        if (sent)
            ASSERT_TRUE(harness::waitUntil([&] { return page->isCountingDown(); }));
        else
            ASSERT_TRUE(harness::waitUntil([] { return RegisterVC::codeRequested(); }));
    }

    // Types the code and taps Next; waits for the verification's answer to be handled.
    void enterCode(RegisterVC* page, const QString& code)
    {
        page->codeText()->clear();
        harness::typeText(page->codeText(), code);
        harness::tap(page->nextBtn());
    }

    // From the number to the page after the verified code.
    void verifyNumber(RegisterVC* page, const QString& phone)
    {
        requestCode(page, phone);
        ASSERT_TRUE(harness::waitUntil([&] { return sms.contains(phone); }));
        enterCode(page, sms.value(phone));
        ASSERT_TRUE(harness::waitUntil([] { return textHuds().contains(QStringLiteral("验证成功")); }));
        settle(RegisterVC::kNextScreenDelayMs + 400);
    }

    static QString countdownText(RegisterVC* page)
    {
        return page->showDtLab()->isHidden() ? QString() : page->showDtLab()->text();
    }

    // The message of the alert on screen, dismissed.
    QString takeAlert()
    {
        const QList<platform::AlertView*> alerts = platform::AlertView::visibleAlerts();
        if (alerts.isEmpty())
            return {};
        platform::AlertView* alert = alerts.last();
        const QString message = alert->message();
        alert->dismissWithClickedButtonIndex(0, false);
        settle(platform::AlertView::kAnimationMs + 50);
        return message;
    }

    // Types the text key by key; Qt Test's key clicks know only Latin-1 text.
    static void typeChars(QWidget* field, const QString& text)
    {
        field->setFocus();
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &release);
        }
    }
    static void typeInto(LoginTextField* field, const QString& text)
    {
        field->clear();
        typeChars(field, text);
    }

    QHash<QString, QString> sms;
};

} // namespace logintest
