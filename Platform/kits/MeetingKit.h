#pragma once

#include "Platform/kits/ApplicationEvent.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class QWidget;

namespace platform {

// The states a meeting service reports to its delegate. Only these two are acted on by the app; the
// kit may report others (connecting, reconnecting) on the way.
struct MeetingStatus final {
    enum : int { Idle = 0, Connecting = 1, InMeeting = 2 };
};

// The join results: 0 is success, anything else a failure of the kit's own.
struct MeetingJoinResult final {
    enum : int { Success = 0, MeetingNotExist = 1, NetworkError = 2, AlreadyInMeeting = 3 };
};

// How the kit's own meeting screen looks and starts.
struct MeetingSettings {
    bool topBarHidden = false;
    bool bottomBarHidden = false;
    bool audioMutedOnJoin = true;
    bool videoMutedOnJoin = true;
    bool drivingMode = true;
    bool dialInEnabled = true;
    bool callOutEnabled = true;

    bool operator==(const MeetingSettings&) const = default;
};

// What the meeting service tells the one delegate it holds.
class MeetingServiceDelegate {
public:
    virtual ~MeetingServiceDelegate() = default;
    virtual void onMeetingReturn(int result, int internalError) = 0;
    virtual void onMeetingStateChange(int state) = 0;
};

// The hosted video-meeting service's client kit. Its meeting service exists only once the kit is
// ready for use, which it announces with `ready()`; it follows the application's life cycle, which a
// running meeting needs. Everything is called and calls back on the GUI thread.
class MeetingKit : public QObject {
    Q_OBJECT
public:
    ~MeetingKit() override = default;
    // The kit on this machine: meetings of the local stand-in service, the camera for the picture.
    static std::shared_ptr<MeetingKit> createDefault();

    virtual void applicationEvent(ApplicationEvent event) = 0;
    void applicationDidBecomeActive() { applicationEvent(ApplicationEvent::DidBecomeActive); }
    void applicationWillResignActive() { applicationEvent(ApplicationEvent::WillResignActive); }
    void applicationDidEnterBackground() { applicationEvent(ApplicationEvent::DidEnterBackground); }
    void applicationWillTerminate() { applicationEvent(ApplicationEvent::WillTerminate); }

    // Whether the meeting service exists; when not, `ready()` follows once it does.
    virtual bool hasMeetingService() const = 0;

    virtual MeetingSettings settings() const = 0;
    virtual void setSettings(const MeetingSettings& settings) = 0;

    // The delegate is held weakly: a delegate that is gone is told nothing.
    void setDelegate(MeetingServiceDelegate* delegate, QObject* owner)
    {
        m_delegate = delegate;
        m_delegateOwner = owner;
    }
    MeetingServiceDelegate* delegate() const { return m_delegateOwner ? m_delegate : nullptr; }

    // The result reaches the delegate's onMeetingReturn, later, never from inside this call.
    virtual void joinMeeting(const QString& meetingNumber, const QString& displayName) = 0;
    // The view of the running meeting, on which the app lays its own subviews; null without one.
    virtual QWidget* meetingView() const = 0;
    virtual void pauseMeetingAudio(bool paused) = 0;
    virtual bool isMeetingAudioPaused() const = 0;

signals:
    void ready();

protected:
    void tellReturn(int result, int internalError)
    {
        if (MeetingServiceDelegate* d = delegate())
            d->onMeetingReturn(result, internalError);
    }
    void tellState(int state)
    {
        if (MeetingServiceDelegate* d = delegate())
            d->onMeetingStateChange(state);
    }

private:
    MeetingServiceDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateOwner;
};

} // namespace platform
