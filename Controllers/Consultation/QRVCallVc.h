#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Consultation/QRVAudioVc.h"
#include "Platform/NotificationCenter.h"
#include "Platform/kits/CallKit.h"

#include <QLineEdit>
#include <QPointer>
#include <functional>

namespace platform {
class Button;
}

// A test screen of the call service: log in with an account of the service and call a number by
// hand. An incoming call shows a red screen while the app is active.
class QRVCallVc final : public BaseViewController, public platform::CallKitLoginDelegate {
    Q_OBJECT
public:
    static constexpr auto kDevAccessEntrySetting = "kits/voice_call_dev_entry";

    // What the application delegate does once the call service took the log-in (it registers for the
    // call pushes); installed at start.
    static void setLoginSucceededHook(std::function<void()> hook);

    QRVCallVc();
    ~QRVCallVc() override;

    void logInAction();
    void callAction();
    void callWithVideo(bool video);
    void incomingCall(const platform::Notification& notification);

    void onLoginSucceeded() override;
    void onLoginFailed(int code) override;

    QLineEdit* myPhoneF = nullptr;
    QLineEdit* myPwdF = nullptr;
    QLineEdit* callPhoneF = nullptr;
    platform::Button* loginBtn = nullptr;
    platform::Button* callBtn = nullptr;
    QRVAudioVc* audioScreen() const { return m_audio; }

protected:
    void viewDidLoad() override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_active = true;
    QPointer<QRVAudioVc> m_audio;
};
