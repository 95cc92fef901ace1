#pragma once

#include "Platform/kits/MeetingKit.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QWidget>

namespace fakes {

// The meeting kit of the tests: records the life-cycle events, the settings, the joins and the audio
// switch it is told, and lets a test make the service ready and report join results and states.
class MeetingKitFake final : public platform::MeetingKit {
public:
    ~MeetingKitFake() override { delete m_view; }

    void applicationEvent(platform::ApplicationEvent event) override { events << event; }

    bool hasMeetingService() const override { return serviceReady; }
    platform::MeetingSettings settings() const override { return currentSettings; }
    void setSettings(const platform::MeetingSettings& s) override { currentSettings = s; }
    void joinMeeting(const QString& meetingNumber, const QString& displayName) override
    {
        joins << qMakePair(meetingNumber, displayName);
    }
    QWidget* meetingView() const override { return m_view; }
    void pauseMeetingAudio(bool paused) override { audioPauses << paused; }
    bool isMeetingAudioPaused() const override { return !audioPauses.isEmpty() && audioPauses.last(); }

    // The service comes up: `ready()` is announced.
    void becomeReady()
    {
        serviceReady = true;
        emit ready();
    }
    // The join's result; on success the meeting view is laid over `window`, as the kit does.
    void answerJoin(int result, QWidget* window = nullptr)
    {
        if (result == platform::MeetingJoinResult::Success && !m_view) {
            m_view = new QWidget(window);
            m_view->setObjectName(QStringLiteral("meetingView"));
            QPalette dark = m_view->palette();
            dark.setColor(QPalette::Window, QColor(38, 50, 56));
            m_view->setPalette(dark);
            m_view->setAutoFillBackground(true);
            if (window) {
                m_view->setGeometry(window->rect());
                m_view->show();
                m_view->raise();
            }
        }
        tellReturn(result, 0);
    }
    void reportState(int state)
    {
        if (state == platform::MeetingStatus::Idle && m_view) {
            delete m_view;
        }
        tellState(state);
    }

    QList<platform::ApplicationEvent> events;
    bool serviceReady = false;
    platform::MeetingSettings currentSettings;
    QList<QPair<QString, QString>> joins;
    QList<bool> audioPauses;

private:
    QPointer<QWidget> m_view;
};

} // namespace fakes
