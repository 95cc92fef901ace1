#pragma once

#include "Platform/kits/MeetingKit.h"

#include <QList>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace platform {

class LocalMeetingView;

// The meeting kit on this machine. No hosted meeting service exists here: a meeting is one the local
// stand-in service holds (its address is the configuration's second host), which the kit joins and
// then follows, so that the patient's side, driven on the stand-in, reaches the app as the kit's
// states. A joined meeting lays its view over the app's window: the camera's picture when there is a
// camera, else a drawn frame.
class LocalMeetingKit final : public MeetingKit {
    Q_OBJECT
public:
    // How often a joined meeting asks the stand-in whether it still runs.
    static constexpr int kFollowIntervalMs = 1000;

    explicit LocalMeetingKit(const QUrl& serviceBase = {});
    ~LocalMeetingKit() override;

    void applicationEvent(ApplicationEvent event) override;
    bool isApplicationActive() const { return m_active; }
    QList<ApplicationEvent> recordedEvents() const { return m_events; }

    bool hasMeetingService() const override { return m_ready; }
    MeetingSettings settings() const override { return m_settings; }
    void setSettings(const MeetingSettings& settings) override { m_settings = settings; }
    void joinMeeting(const QString& meetingNumber, const QString& displayName) override;
    QWidget* meetingView() const override;
    void pauseMeetingAudio(bool paused) override { m_audioPaused = paused; }
    bool isMeetingAudioPaused() const override { return m_audioPaused; }

    QString meetingNumber() const { return m_meetingNumber; }

private:
    QUrl urlFor(const QString& path) const;
    void onJoinAnswer(QNetworkReply* reply);
    void follow();
    void onFollowAnswer(QNetworkReply* reply);
    void leave();

    QUrl m_base;
    bool m_ready = false;
    bool m_active = false;
    bool m_joining = false;
    bool m_audioPaused = false;
    QList<ApplicationEvent> m_events;
    MeetingSettings m_settings;
    QString m_meetingNumber;
    QString m_displayName;
    QNetworkAccessManager* m_nam = nullptr;
    QTimer* m_followTimer = nullptr;
    QPointer<LocalMeetingView> m_view;
    QPointer<QNetworkReply> m_followReply;
};

} // namespace platform
