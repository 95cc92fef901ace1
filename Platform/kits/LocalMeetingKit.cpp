/*
 * Joins a meeting held by an HTTP service and follows it until it ends. joinMeeting() sends the
 * request, and onJoinAnswer() either reports a failure or lays the view over the window, starts
 * the poll timer and reports the states. From then on follow() asks once a second and
 * onFollowAnswer() calls leave() when the meeting is over. m_joining and m_view together mark the
 * kit as occupied, from the request until leave().
 */
#include "Platform/kits/LocalMeetingKit.h"

#include "Platform/Config.h"
#include "Platform/Services.h"
#include "Platform/net/UrlPolicy.h"
#include "Platform/ui/OverlayHost.h"
#include "Platform/ui/Palette.h"

#include <QCamera>
#include <QCameraDevice>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPainter>
#include <QTimer>
#include <QUrlQuery>
#include <QVideoWidget>

namespace platform {

// The running meeting's picture over the whole window: the local camera when one exists, else a
// drawn frame, so that a machine without a camera still shows where the meeting is.
class LocalMeetingView final : public QWidget {
public:
    LocalMeetingView(QWidget* window, const QString& displayName)
        : QWidget(window)
        , m_displayName(displayName)
    {
        setObjectName(QStringLiteral("meetingView"));
        // Qt then skips erasing the background, so paintEvent() has to cover the whole widget; its
        // gradient fill does.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // The size is taken once, here. Without a window the view is a 375 by 667 widget of its
        // own.
        setGeometry(window ? window->rect() : QRect(0, 0, 375, 667));
        const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
        if (!cameras.isEmpty()) {
            m_video = new QVideoWidget(this);
            m_video->setGeometry(rect());
            m_video->lower();
            m_camera = new QCamera(cameras.first(), this);
            m_session = new QMediaCaptureSession(this);
            m_session->setCamera(m_camera);
            m_session->setVideoOutput(m_video);
            m_camera->start();
        }
    }

    ~LocalMeetingView() override
    {
        if (m_camera)
            m_camera->stop();
    }

    bool showsCamera() const { return m_video != nullptr; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient sky(0, 0, 0, height());
        sky.setColorAt(0, platform::palette::kDeeperSlate);
        sky.setColorAt(1, platform::palette::kNightSlate);
        p.fillRect(rect(), sky);
        // The other party, drawn: a head and shoulders in the middle of the frame.
        const QPointF centre(width() / 2.0, height() * 0.42);
        p.setPen(Qt::NoPen);
        p.setBrush(platform::palette::kMidSlate);
        p.drawEllipse(centre, 46, 46);
        // Angles are in sixteenths of a degree, so 180 * 16 spans the upper half of the ellipse.
        // The shoulders reach from 60 to 145 below the centre, just above the name at 150.
        p.drawChord(QRectF(centre.x() - 95, centre.y() + 60, 190, 170), 0, 180 * 16);
        p.setPen(platform::palette::kPaleSlate);
        QFont f = font();
        f.setPixelSize(15);
        p.setFont(f);
        p.drawText(QRectF(0, centre.y() + 150, width(), 24), Qt::AlignCenter, m_displayName);
        p.drawText(QRectF(0, centre.y() + 176, width(), 24), Qt::AlignCenter, QStringLiteral("本机无摄像头"));
        // The local preview's corner, where a camera's picture would be.
        const QRectF corner(width() - 106, height() - 166, 90, 120);
        p.setBrush(platform::palette::kDarkSlate);
        p.setPen(platform::palette::kSlate);
        p.drawRoundedRect(corner, 6, 6);
    }

private:
    QString m_displayName;
    QVideoWidget* m_video = nullptr;
    QCamera* m_camera = nullptr;
    QMediaCaptureSession* m_session = nullptr;
};

namespace {
const QString kJoinPath = QStringLiteral("/standin/meeting/join");
const QString kStatePath = QStringLiteral("/standin/meeting/state");
} // namespace

LocalMeetingKit::LocalMeetingKit(const QUrl& serviceBase)
    : m_base(serviceBase)
    , m_nam(new QNetworkAccessManager(this))
    , m_followTimer(new QTimer(this))
{
    // Requests go straight to the host, whatever proxy the system has set.
    m_nam->setProxy(QNetworkProxy::NoProxy);
    m_nam->setTransferTimeout(10000);
    m_followTimer->setInterval(kFollowIntervalMs);
    connect(m_followTimer, &QTimer::timeout, this, &LocalMeetingKit::follow);
    // The service comes up once the event loop runs, as the hosted kit's does after its start.
    QTimer::singleShot(0, this, [this] {
        // Set before the signal, so that a slot on ready() already finds hasMeetingService() true.
        m_ready = true;
        emit ready();
    });
}

LocalMeetingKit::~LocalMeetingKit()
{
    // The view is a child of the app's window, not of the kit, so the kit has to delete it. If the
    // window went first, the QPointer is already null.
    if (m_view)
        delete m_view;
}

void LocalMeetingKit::applicationEvent(ApplicationEvent event)
{
    // Only the last few events are worth keeping: the life cycle repeats for the whole run.
    constexpr qsizetype kKept = 50;
    // The 51st event pushes out the oldest.
    m_events << event;
    if (m_events.size() > kKept)
        m_events.removeFirst();
    if (event == ApplicationEvent::DidBecomeActive)
        m_active = true;
    else if (event == ApplicationEvent::WillResignActive || event == ApplicationEvent::DidEnterBackground
        || event == ApplicationEvent::WillTerminate)
        m_active = false;
}

// A base given to the constructor wins; otherwise the configured host is read on each call. The
// path is joined as plain text and brings its own slash, so the base should not end in one.
QUrl LocalMeetingKit::urlFor(const QString& path) const
{
    QUrl base = m_base;
    if (base.isEmpty())
        base = QUrl(Services::config().value(QStringLiteral("hosts/second")));
    QUrl url(base.toString() + path);
    return url;
}

QWidget* LocalMeetingKit::meetingView() const
{
    // Defined here because the header only forward-declares the view, and the conversion to
    // QWidget needs the full class.
    return m_view;
}

// Refusals are told from the event loop, so the caller gets its result after this call has
// returned, just as with an answer from the service.
void LocalMeetingKit::joinMeeting(const QString& meetingNumber, const QString& displayName)
{
    if (m_joining || m_view) {
        QTimer::singleShot(0, this, [this] { tellReturn(MeetingJoinResult::AlreadyInMeeting, 0); });
        return;
    }
    QUrl url = urlFor(kJoinPath);
    if (meetingNumber.isEmpty() || !url.isValid() || !isAllowedServiceUrl(url)) {
        QTimer::singleShot(0, this, [this] { tellReturn(MeetingJoinResult::MeetingNotExist, 0); });
        return;
    }
    QUrlQuery query;
    // Encoded beforehand so that characters such as "+" or "&" in the number reach the service as
    // part of the value.
    query.addQueryItem(QStringLiteral("meeting_id"), QString::fromLatin1(QUrl::toPercentEncoding(meetingNumber)));
    url.setQuery(query);
    m_joining = true;
    m_meetingNumber = meetingNumber;
    m_displayName = displayName;
    QNetworkReply* reply = m_nam->get(QNetworkRequest(url));
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onJoinAnswer(reply); });
}

void LocalMeetingKit::onJoinAnswer(QNetworkReply* reply)
{
    reply->deleteLater();
    m_joining = false;
    const int http = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An HTTP error such as 404 sets error() too, so a zero HTTP status is what tells an
    // unreachable service from one that refused.
    if (reply->error() != QNetworkReply::NoError && http == 0) {
        tellReturn(MeetingJoinResult::NetworkError, int(reply->error()));
        return;
    }
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    // With a 200, only the state "ended" refuses the join; another state, or none, counts as a
    // running meeting.
    if (http != 200 || answer.value(QStringLiteral("state")).toString() == QLatin1String("ended")) {
        tellReturn(MeetingJoinResult::MeetingNotExist, http);
        return;
    }
    m_audioPaused = false;
    // The view exists before Success is told, so a listener can already fetch it through
    // meetingView().
    m_view = new LocalMeetingView(OverlayHost::window(), m_displayName);
    m_view->show();
    m_view->raise();
    m_followTimer->start();
    tellReturn(MeetingJoinResult::Success, 0);
    tellState(MeetingStatus::Connecting);
    tellState(MeetingStatus::InMeeting);
}

void LocalMeetingKit::follow()
{
    // The pointer clears itself once the finished reply is deleted, so no reset is needed. While a
    // request is pending, the timer's ticks do nothing.
    if (m_followReply)
        return;
    QUrl url = urlFor(kStatePath);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("meeting_id"), QString::fromLatin1(QUrl::toPercentEncoding(m_meetingNumber)));
    url.setQuery(query);
    m_followReply = m_nam->get(QNetworkRequest(url));
    QNetworkReply* reply = m_followReply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onFollowAnswer(reply); });
}

void LocalMeetingKit::onFollowAnswer(QNetworkReply* reply)
{
    reply->deleteLater();
    const int http = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A stand-in that cannot be reached for a moment is not the meeting's end: the next turn asks again.
    if (http == 0)
        return;
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    // Unlike a missing answer, an HTTP status other than 200 ends the meeting here.
    if (http != 200 || answer.value(QStringLiteral("state")).toString() == QLatin1String("ended"))
        leave();
}

void LocalMeetingKit::leave()
{
    m_followTimer->stop();
    if (m_view)
        m_view->deleteLater();
    // Cleared at once although the widget is deleted later: a listener to Idle then finds no view
    // and can join again straight away.
    m_view = nullptr;
    m_meetingNumber.clear();
    tellState(MeetingStatus::Idle);
}

} // namespace platform
