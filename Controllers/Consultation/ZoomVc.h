#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Models/Consultation/ZoomMod.h"
#include "Platform/Time.h"
#include "Platform/kits/MeetingKit.h"

#include <QPointer>
#include <memory>

class QLabel;
namespace platform {
class AttributedLabel;
class Button;
} // namespace platform

// The video consultation invitation: it polls the request's state on the second host, lets the
// doctor accept or reject, joins the meeting through the meeting kit when the request is ready, runs
// the meeting clock and decides what follows the end of the meeting. Always the root of a presented
// navigation stack.
class ZoomVc final : public BaseViewController, public platform::MeetingServiceDelegate {
    Q_OBJECT
public:
    static constexpr auto kGetMeetingData = "getMeetingData";
    static constexpr auto kThroughVideo = "ThroughVideo";
    static constexpr auto kRejectVideo = "rejectVideo";
    static constexpr auto kExitVideo = "exitVideo";
    // The pharmacy whose invitations carry no text.
    static constexpr int kTenantWithoutText = 600322;
    static constexpr qint64 kPollDelayMs = 1000;
    static constexpr qint64 kAdviceDelayMs = 1000;
    // Seconds of meeting after which the advice follows (more than this).
    static constexpr qint64 kShortMeetingSeconds = 29;
    // How long the join waits for the meeting kit's service before giving up.
    static constexpr qint64 kServiceWaitMs = 20000;
    // Failed status answers tolerated after accepting, one second apart.
    static constexpr int kAcceptedStatusRetries = 30;

    ZoomVc();
    ~ZoomVc() override;

    void setRequsetToken(const QString& token) { m_requsetToken = token; }
    QString requsetToken() const { return m_requsetToken; }
    const std::shared_ptr<ZoomMod>& zoomMod() const { return m_zoomMod; }
    qint64 timeSecond() const { return m_timeSecond; }

    void requestMeetingState();
    void stateListener();
    void cancelAction();
    void confirmAction();
    void rejectVideoRequest();
    void disMiss();
    void iscomplete();

    void onMeetingReturn(int result, int internalError) override;
    void onMeetingStateChange(int state) override;

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

    platform::AttributedLabel* applyLab() const { return m_applyLab; }
    QLabel* targetLab() const { return m_targetLab; }
    platform::Button* cancelBtn() const { return m_cancelBtn; }
    platform::Button* confirmBtn() const { return m_confirmBtn; }
    bool isClosed() const { return m_closed; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void showInvitation();
    void joinMeeting();
    void joinWhenReady();
    void giveUpWaitingForService();
    void sendExitVideo();
    void pushAdvice();

    QString m_requsetToken;
    std::shared_ptr<ZoomMod> m_zoomMod;
    qint64 m_timeSecond = 0;
    platform::Scheduler::TimerId m_isCompleteTimer = 0;
    platform::Scheduler::TimerId m_pollTimer = 0;
    platform::Scheduler::TimerId m_serviceWait = 0;
    QMetaObject::Connection m_readyConnection;
    bool m_closed = false;
    bool m_accepted = false;
    bool m_polling = false;
    bool m_joined = false;
    int m_statusFailures = 0;

    QLabel* m_headimgView = nullptr;
    platform::AttributedLabel* m_applyLab = nullptr;
    QLabel* m_targetLab = nullptr;
    platform::Button* m_cancelBtn = nullptr;
    platform::Button* m_confirmBtn = nullptr;
};
