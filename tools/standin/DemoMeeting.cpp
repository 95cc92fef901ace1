// The video consultations of the demo: meeting requests and their states on the second host, the
// meeting the local meeting kit joins and follows, the advice phrases, the quick consultation
// requests, and the control path under /standin/ by which a person (or a script) plays the patient.
// With a real meeting server (QUORDOCTOR_MEETING_SERVER, and the demo patient program in
// QUORDOCTOR_MEETING_PATIENT), the patient's joining starts that program in the meeting's room and the
// meeting's end stops it and closes the room, so that the doctor sees and hears a real patient and the
// doctor's meeting ends with the consultation even when the patient never came.

#include "standin/DemoAnswers.h"
#include "standin/DemoService.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>
#include <QTimer>
#include <QUrlQuery>

namespace standin {

namespace {

// These go out as `extras.type` in the pushes sent by invite, withdraw, push103 and push104.
constexpr int kInvitationPush = 101;
constexpr int kWithdrawalPush = 102;
constexpr int kNewQuickPush = 103;
constexpr int kCancelledQuickPush = 104;
// The consultation states of a video order: refund complete below 30 s of talk, complete from 30 s.
constexpr int kRefunded = 18;
constexpr int kCompleted = 8;
// Compared with whole seconds, the fraction cut off: 29999 ms counts as 29 and gives kRefunded,
// 30000 ms counts as 30 and gives kCompleted.
constexpr int kCompletedFromSeconds = 30;
constexpr int kEndedTab = 4;

// Used for the kit and control paths, where the outcome is told by the HTTP status and a bare JSON
// body. The app's handlers answer through ok and refused instead.
Answer control(int httpStatus, const QJsonObject& body)
{
    Answer a = Answer::json(body);
    a.httpStatus = httpStatus;
    return a;
}

} // namespace

// One meeting request and the meeting it leads to.
struct MeetingRequest {
    // The app and the control commands name a request by its token, while the kit and the patient
    // program know it only by meetingId.
    QString token;
    QString meetingId;
    // Holds one of the MeetingRequestState values; the initial 0 is Pending.
    int state = 0;
    // The app's handlers for a single request compare this with the doctor of the session before
    // they show or change it.
    qint64 doctorId = 0;
    int tenantId = 0;
    QJsonObject tenant;
    QJsonObject patient;
    // Set by agree and required by join: the patient cannot enter before the doctor has accepted.
    // The state stays Pending in between.
    bool agreed = false;
    bool joined = false; // the doctor's kit is in the meeting
    // Set once, by finish, and never cleared. It keeps a consultation from producing two orders.
    bool ended = false;
    // Started together with setting `joined`, so it may be read only when `joined` is true.
    QElapsedTimer talk;
};

// Holds the meeting requests and the quick requests in memory and moves them through their states.
// The app, the meeting kit and the control commands all work on the same lists, so a step taken on
// one side shows in the next answer to the others.
class DemoMeeting final {
public:
    DemoMeeting(DemoService& service, StandInServer& server)
        : m_service(service)
        , m_fixture(DemoService::fixture(QStringLiteral("meeting")))
    {
        // A working copy: sureOrder, push103 and push104 change it, while m_fixture stays as
        // loaded.
        m_quick = m_fixture.value(QStringLiteral("quick")).toArray();
        m_joinDelayMs = m_fixture.value(QStringLiteral("join_delay_ms")).toInt(2000);
        // Paths registered with `session` need a signed-in doctor; those registered with `plain`,
        // for the kit and the control commands, do not.
        session(server, QStringLiteral("/quordoc/meeting/meeting-status"), &DemoMeeting::status);
        session(server, QStringLiteral("/quordoc/meeting/agree"), &DemoMeeting::agree);
        session(server, QStringLiteral("/quordoc/meeting/reject"), &DemoMeeting::reject);
        session(server, QStringLiteral("/quordoc/meeting/end"), &DemoMeeting::endMeeting);
        session(server, QStringLiteral("/api/request/end"), &DemoMeeting::endWithStatus);
        session(server, QStringLiteral("/api/request/end-voice"), &DemoMeeting::endVoice);
        session(server, QStringLiteral("/quordoc/advice/list"), &DemoMeeting::adviceList);
        session(server, QStringLiteral("/api/clientrequest/notice"), &DemoMeeting::notice);
        session(server, QStringLiteral("/api/fast/fast-list"), &DemoMeeting::fastList);
        session(server, QStringLiteral("/api/fast/sure-order"), &DemoMeeting::sureOrder);
        plain(server, QStringLiteral("/standin/meeting/join"), &DemoMeeting::kitJoin);
        plain(server, QStringLiteral("/standin/meeting/state"), &DemoMeeting::kitState);
        plain(server, QStringLiteral("/standin/invite"), &DemoMeeting::invite);
        plain(server, QStringLiteral("/standin/cancel"), &DemoMeeting::cancel);
        plain(server, QStringLiteral("/standin/withdraw"), &DemoMeeting::withdraw);
        plain(server, QStringLiteral("/standin/join"), &DemoMeeting::join);
        plain(server, QStringLiteral("/standin/end"), &DemoMeeting::end);
        plain(server, QStringLiteral("/standin/push103"), &DemoMeeting::push103);
        plain(server, QStringLiteral("/standin/push104"), &DemoMeeting::push104);
    }

private:
    using SessionHandler = Answer (DemoMeeting::*)(qint64 doctorId, const RecordedRequest&);
    using PlainHandler = Answer (DemoMeeting::*)(const RecordedRequest&);

    // Wraps a handler so that it runs only with a valid session and receives the doctor's id, not
    // the session. The lambda keeps a bare `this`, so this object must live as long as the server
    // may call it.
    void session(StandInServer& server, const QString& path, SessionHandler handler)
    {
        server.on(path, [this, handler](const RecordedRequest& r) {
            const std::optional<DemoService::Session> s = m_service.sessionOf(r);
            if (!s)
                return refused(401, DemoService::kExpiredTokenText);
            return (this->*handler)(m_service.doctorIdOf(*s), r);
        });
    }
    void plain(StandInServer& server, const QString& path, PlainHandler handler)
    {
        server.on(path, [this, handler](const RecordedRequest& r) { return (this->*handler)(r); });
    }

    // The pointer leads into m_requests and may dangle once invite appends another request. Use it
    // within the current call; code that runs later must keep the token and look it up again, as
    // agree does.
    MeetingRequest* byToken(const QString& token)
    {
        // The test for an empty token makes a request with a missing field find nothing.
        for (MeetingRequest& m : m_requests)
            if (!token.isEmpty() && m.token == token)
                return &m;
        return nullptr;
    }
    // The kit's counterpart of byToken, with the same limit on how long the pointer may be kept.
    MeetingRequest* byMeeting(const QString& id)
    {
        for (MeetingRequest& m : m_requests)
            if (!id.isEmpty() && m.meetingId == id)
                return &m;
        return nullptr;
    }
    // The request a control command means: the one named by `token`, else the latest.
    MeetingRequest* target(const RecordedRequest& r)
    {
        // A token that is given but unknown yields null. It does not fall back to the latest
        // request, so a mistyped command cannot hit another consultation.
        const QString token = r.field(QStringLiteral("token"));
        if (!token.isEmpty())
            return byToken(token);
        // invite appends, so the last entry is the newest.
        return m_requests.isEmpty() ? nullptr : &m_requests.last();
    }

    static QJsonObject record(const MeetingRequest& m)
    {
        // The mask keeps the low 31 bits of the token's hash, so the id is never negative and fits
        // a signed 32-bit integer: 0x80000005 becomes 5. The same token gives the same id in each
        // answer.
        return QJsonObject { { QStringLiteral("id"), qint64(qHash(m.token) & 0x7fffffff) },
            { QStringLiteral("request_token"), m.token }, { QStringLiteral("meeting_id"), m.meetingId },
            { QStringLiteral("state"), m.state }, { QStringLiteral("tenant_id"), m.tenantId },
            { QStringLiteral("tenant"), m.tenant }, { QStringLiteral("patient"), m.patient },
            { QStringLiteral("device_id"), QString() }, { QStringLiteral("target_user_id"), QString() },
            { QStringLiteral("zoom_id"), QString() }, { QStringLiteral("start_url"), QString() },
            { QStringLiteral("join_url"), QString() }, { QStringLiteral("video_start_time"), QString() },
            { QStringLiteral("video_end_time"), QString() } };
    }

    void push(int type, const QString& alert, const QJsonObject& extra = {})
    {
        QJsonObject extras = extra;
        // Inserted after the caller's fields, so the `type` argument wins over a `type` among
        // them.
        extras.insert(QStringLiteral("type"), type);
        const QJsonObject payload { { QStringLiteral("aps"), QJsonObject { { QStringLiteral("alert"), alert } } },
            { QStringLiteral("extras"), extras } };
        // After the answer: handing it over may wait for the app's receipt.
        QTimer::singleShot(0, &m_context, [this, payload] { m_service.deliverPush(payload); });
    }

    // The meeting is over: the consultation becomes an ended video order of the doctor.
    void finish(MeetingRequest& m, std::optional<int> status)
    {
        // Both sides may end the same meeting. The first call decides the talk time and the
        // status; later ones change nothing.
        if (m.ended)
            return;
        m.ended = true;
        // Must be read before the state is overwritten in the next step. Only a Ready request has
        // a room to close; one that ends while Pending has none.
        const bool roomOpen = m.state == MeetingRequestState::Ready;
        m.state = MeetingRequestState::Closed;
        // closeRoom starts its program without waiting for it, while stopPatient can block for up
        // to three seconds, so the room's closing is under way first.
        if (roomOpen)
            closeRoom(m.meetingId);
        stopPatient(m.meetingId);
        // A meeting nobody joined counts as zero seconds, which also avoids reading a clock that
        // was never started.
        const qint64 seconds = m.joined ? m.talk.elapsed() / 1000 : 0;
        // A status named by the caller wins over the one derived from the talk time. With none
        // given, 45 s of talk gives 8 and 12 s gives 18.
        m_service.addVideoOrder(m.doctorId, m.token, m.tenant, m.patient, seconds,
            status.value_or(seconds >= kCompletedFromSeconds ? kCompleted : kRefunded));
    }

    struct MeetingRequestState {
        // Pending becomes Ready through agree's timer or the join command. Closed is set by
        // reject, withdraw and finish, Cancelled by the cancel command alone.
        static constexpr int Pending = 0, Closed = 1, Ready = 6, Cancelled = 8;
    };

    // The app's requests.
    Answer status(qint64 doctorId, const RecordedRequest& r)
    {
        MeetingRequest* m = byToken(r.field(QStringLiteral("request_token")));
        // Another doctor's request gets the same answer as an unknown one. The other handlers that
        // take a request token do likewise.
        if (!m || m->doctorId != doctorId)
            return refused(404, QStringLiteral("视频请求不存在"));
        return ok(record(*m));
    }
    Answer agree(qint64 doctorId, const RecordedRequest& r)
    {
        MeetingRequest* m = byToken(r.field(QStringLiteral("request_token")));
        if (!m || m->doctorId != doctorId)
            return refused(404, QStringLiteral("视频请求不存在"));
        // Agreement counts only while the request is Pending. After a cancellation or withdrawal
        // the doctor is told that it is no longer valid.
        if (m->state != MeetingRequestState::Pending)
            return refused(409, QStringLiteral("视频请求已失效"));
        m->agreed = true;
        const QString token = m->token;
        // Stands in for the patient entering after a short wait, so the demo runs without anyone
        // sending the join command. The token is captured rather than the pointer, since
        // m_requests may have grown by then.
        QTimer::singleShot(m_joinDelayMs, &m_context, [this, token] {
            // The state is checked again because the request may have been cancelled, withdrawn,
            // ended or already joined during the delay. A second agreement starts another timer,
            // which then finds the state changed and does nothing.
            if (MeetingRequest* later = byToken(token); later && later->state == MeetingRequestState::Pending) {
                later->state = MeetingRequestState::Ready;
                startPatient(*later);
            }
        });
        return ok();
    }
    Answer reject(qint64 doctorId, const RecordedRequest& r)
    {
        MeetingRequest* m = byToken(r.field(QStringLiteral("request_token")));
        if (!m || m->doctorId != doctorId)
            return refused(404, QStringLiteral("视频请求不存在"));
        // A rejection in a later state is still answered with success but changes nothing. No
        // order is made, as finish is not called.
        if (m->state == MeetingRequestState::Pending)
            m->state = MeetingRequestState::Closed;
        return ok();
    }
    Answer endMeeting(qint64 doctorId, const RecordedRequest& r)
    {
        MeetingRequest* m = byToken(r.field(QStringLiteral("request_token")));
        // Advice added later to an ended order ends its consultation again: nothing is left to do.
        if (!m && m_service.hasCallOrder(doctorId, r.field(QStringLiteral("request_token"))))
            return ok();
        if (!m || m->doctorId != doctorId)
            return refused(404, QStringLiteral("视频请求不存在"));
        // Without a status, finish chooses between complete and refunded by the talk time.
        finish(*m, std::nullopt);
        return ok();
    }
    Answer endWithStatus(qint64 doctorId, const RecordedRequest& r)
    {
        MeetingRequest* m = byToken(r.field(QStringLiteral("request_token")));
        if (!m || m->doctorId != doctorId)
            return refused(404, QStringLiteral("视频请求不存在"));
        // A missing or non-numeric field becomes 0, which is neither of the two permitted states
        // and is refused before the meeting is touched.
        const int status = r.field(QStringLiteral("status")).toInt();
        if (status != kRefunded && status != kCompleted)
            return refused(400, QStringLiteral("状态错误"));
        finish(*m, status);
        return ok();
    }
    // Voice consultations have no state here: the call only needs a voice id and is then
    // confirmed.
    Answer endVoice(qint64, const RecordedRequest& r)
    {
        if (r.field(QStringLiteral("voice_id")).isEmpty())
            return refused(400, QStringLiteral("缺少语音编号"));
        return ok();
    }
    Answer adviceList(qint64, const RecordedRequest&) { return ok(m_fixture.value(QStringLiteral("advice"))); }
    Answer notice(qint64 doctorId, const RecordedRequest&)
    {
        // Walks from the newest request back, so with several waiting the doctor gets the latest.
        // With none waiting the answer is still a success, without a record.
        for (auto it = m_requests.crbegin(); it != m_requests.crend(); ++it)
            if (it->doctorId == doctorId && it->state == MeetingRequestState::Pending)
                return ok(record(*it));
        return ok();
    }
    Answer fastList(qint64 doctorId, const RecordedRequest& r)
    {
        const QString host = hostOf(r);
        QJsonArray list;
        for (const QJsonValue& v : m_quick) {
            QJsonObject o = v.toObject();
            // The quick requests are one list shared by all doctors. The id of the one asking is
            // put into the copy being sent, not into m_quick.
            o.insert(QStringLiteral("doctor_id"), doctorId);
            const QString avatar = o.value(QStringLiteral("avatar")).toString();
            // An avatar with the placeholder is sent only when the host is known; otherwise it
            // becomes empty, so the app never gets an address with "{host}" in it. Avatars without
            // the placeholder pass unchanged.
            o.insert(QStringLiteral("avatar"),
                host.isEmpty() && avatar.contains(QLatin1String("{host}"))
                    ? QString()
                    : QString(avatar).replace(QLatin1String("{host}"), host));
            list.push_back(o);
        }
        return ok(QJsonObject { { QStringLiteral("list"), list } });
    }
    Answer sureOrder(qint64 doctorId, const RecordedRequest& r)
    {
        // A doctor can accept only in their own name. A missing field reads as 0 and so fails for
        // any real id.
        if (r.field(QStringLiteral("doctor_id")).toLongLong() != doctorId)
            return refused(403, QStringLiteral("不能替其他医生接诊"));
        const QString orderId = r.field(QStringLiteral("order_id"));
        for (int i = 0; i < m_quick.size(); ++i) {
            QJsonObject o = m_quick[i].toObject();
            if (o.value(QStringLiteral("order_id")).toString() != orderId)
                continue;
            int status = o.value(QStringLiteral("status")).toInt();
            // Only a waiting request, status 0, is taken and becomes 1. Otherwise the present
            // status is returned unchanged: a request that push104 has set to 4 answers 4, by
            // which the caller learns that it was not taken.
            if (status == 0) {
                status = 1;
                o.insert(QStringLiteral("status"), status);
                m_quick[i] = o;
            }
            return ok(QJsonObject { { QStringLiteral("status"), status } });
        }
        return refused(404, QStringLiteral("请求不存在"));
    }

    // The meeting kit.
    Answer kitJoin(const RecordedRequest& r)
    {
        MeetingRequest* m = byMeeting(r.field(QStringLiteral("meeting_id")));
        // The kit gets in only after the patient's side has made the request Ready. Before that,
        // and after the end, the meeting does not exist for it.
        if (!m || m->state != MeetingRequestState::Ready || m->ended)
            return control(404, { { QStringLiteral("state"), QStringLiteral("none") } });
        // Joining again must not restart the clock, or the earlier talk would be lost. The clock
        // may also be running already, started by startPatient.
        if (!m->joined) {
            m->joined = true;
            m->talk.start();
        }
        return control(200, { { QStringLiteral("state"), QStringLiteral("running") } });
    }
    Answer kitState(const RecordedRequest& r)
    {
        MeetingRequest* m = byMeeting(r.field(QStringLiteral("meeting_id")));
        if (!m)
            return control(404, { { QStringLiteral("state"), QStringLiteral("none") } });
        // The kit learns here that the consultation is over. The answer turns to "ended" only
        // through finish, whichever side called it.
        return control(
            200, { { QStringLiteral("state"), m->ended ? QStringLiteral("ended") : QStringLiteral("running") } });
    }

    // The patient's side.
    Answer invite(const RecordedRequest& r)
    {
        // Stays false when the field is missing or not a number; the invitation then goes to the
        // fixture's doctor.
        bool given = false;
        const qint64 doctor = r.field(QStringLiteral("doctor")).toLongLong(&given);
        const QJsonObject invitation = m_fixture.value(QStringLiteral("invitation")).toObject();
        MeetingRequest m;
        // Raised before use, so the first invitation has serial 1 and meeting id "860000001". In
        // the token the serial also keeps two invitations within one millisecond apart.
        ++m_serial;
        m.token = QStringLiteral("rq-demo-%1-%2").arg(QDateTime::currentMSecsSinceEpoch()).arg(m_serial);
        m.meetingId = QString::number(860000000 + m_serial);
        m.doctorId = given ? doctor : m_fixture.value(QStringLiteral("doctor")).toInteger();
        // Only the number can be overridden by the command; the tenant's record still comes from
        // the fixture.
        m.tenantId = r.has(QStringLiteral("tenant_id")) ? r.field(QStringLiteral("tenant_id")).toInt()
                                                        : invitation.value(QStringLiteral("tenant_id")).toInt();
        m.tenant = invitation.value(QStringLiteral("tenant")).toObject();
        m.patient = invitation.value(QStringLiteral("patient")).toObject();
        // The list stores a copy. The local one is used below just to read the token and the
        // meeting id.
        m_requests.push_back(m);
        push(kInvitationPush, QStringLiteral("Zoom视频邀请"), { { QStringLiteral("other_id"), m.token } });
        return control(
            200, { { QStringLiteral("request_token"), m.token }, { QStringLiteral("meeting_id"), m.meetingId } });
    }
    Answer cancel(const RecordedRequest& r)
    {
        MeetingRequest* m = target(r);
        if (!m)
            return control(404, { { QStringLiteral("error"), QStringLiteral("no request") } });
        // No push goes out, unlike in withdraw: the app finds the cancellation when it next asks
        // for the status. Neither command calls finish, so neither adds an order.
        m->state = MeetingRequestState::Cancelled;
        return control(200, { { QStringLiteral("state"), m->state } });
    }
    Answer withdraw(const RecordedRequest& r)
    {
        MeetingRequest* m = target(r);
        if (!m)
            return control(404, { { QStringLiteral("error"), QStringLiteral("no request") } });
        m->state = MeetingRequestState::Closed;
        push(kWithdrawalPush, QStringLiteral("视频邀请已撤回"), { { QStringLiteral("other_id"), m->token } });
        return control(200, { { QStringLiteral("state"), m->state } });
    }
    Answer join(const RecordedRequest& r)
    {
        MeetingRequest* m = target(r);
        // Lets a script bring the patient in before agree's delay has run out. Agreement is still
        // needed, and a request that is already Ready gets the 409 too.
        if (!m || !m->agreed || m->state != MeetingRequestState::Pending)
            return control(409, { { QStringLiteral("error"), QStringLiteral("not agreed by the doctor") } });
        m->state = MeetingRequestState::Ready;
        startPatient(*m);
        return control(200, { { QStringLiteral("state"), m->state } });
    }
    Answer end(const RecordedRequest& r)
    {
        MeetingRequest* m = target(r);
        if (!m)
            return control(404, { { QStringLiteral("error"), QStringLiteral("no request") } });
        // The same ending as endMeeting but from the patient's side, so it needs no session and
        // works on the latest request when no token is given.
        finish(*m, std::nullopt);
        return control(200, { { QStringLiteral("state"), m->state } });
    }
    Answer push103(const RecordedRequest& r)
    {
        const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // Three cases: no `time` field means now, a value is passed on as it is, and an empty
        // field leaves `time` out of the push, which allows trying a push without it.
        const QString time = r.has(QStringLiteral("time")) ? r.field(QStringLiteral("time")) : now;
        // The counter is shared with invite, so order numbers may skip: after one invitation the
        // first quick request is "Q-demo-2", with user id 5202.
        ++m_serial;
        // Placed at the front, so fastList shows the newest first and push104 cancels the newest
        // waiting one.
        m_quick.prepend(QJsonObject { { QStringLiteral("order_id"), QStringLiteral("Q-demo-%1").arg(m_serial) },
            { QStringLiteral("user_id"), 5200 + m_serial }, { QStringLiteral("status"), 0 },
            { QStringLiteral("name"), QStringLiteral("郑华") }, { QStringLiteral("sex"), 1 },
            { QStringLiteral("age"), 40 }, { QStringLiteral("avatar"), QString() },
            { QStringLiteral("created_at"), now } });
        QJsonObject extras;
        if (!time.isEmpty())
            extras.insert(QStringLiteral("time"), time);
        push(kNewQuickPush, QStringLiteral("您有新的快速接诊请求"), extras);
        return control(200, { { QStringLiteral("time"), time } });
    }
    Answer push104(const RecordedRequest&)
    {
        for (int i = 0; i < m_quick.size(); ++i) {
            QJsonObject o = m_quick[i].toObject();
            if (o.value(QStringLiteral("status")).toInt() == 0) {
                // Marks the first waiting request as cancelled and stops there. The push below is
                // sent even when none was waiting.
                o.insert(QStringLiteral("status"), 4);
                m_quick[i] = o;
                break;
            }
        }
        push(kCancelledQuickPush, QStringLiteral("用户已取消服务请求"));
        return control(200, {});
    }

    // The demo patient program joins the meeting's room on the real meeting server, when there is one;
    // the talk runs from then on, as the hosted service counts it from both parties being in.
    static QString patientProgram() { return qEnvironmentVariable("QUORDOCTOR_MEETING_PATIENT"); }
    // Both variables are read at each use. If either is empty, startPatient and closeRoom do
    // nothing and the demo runs without a real meeting.
    static QString meetingServer() { return qEnvironmentVariable("QUORDOCTOR_MEETING_SERVER"); }

    void startPatient(MeetingRequest& m)
    {
        const QString program = patientProgram();
        const QString server = meetingServer();
        // Also keeps to one patient program per room. On this early return the talk clock is left
        // alone and starts when the kit joins.
        if (program.isEmpty() || server.isEmpty() || m_patients.contains(m.meetingId))
            return;
        // The parent m_context deletes the process object at the latest when this service goes,
        // even if the meeting was never ended.
        auto* patient = new QProcess(&m_context);
        QStringList arguments { QStringLiteral("--server"), server, QStringLiteral("--room"), m.meetingId };
        if (const QString name = m.patient.value(QStringLiteral("name")).toString(); !name.isEmpty())
            arguments << QStringLiteral("--name") << name;
        // The patient's window is asked for only where an X11 or Wayland display is set; on a
        // machine without one the program runs without the option.
        if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            arguments << QStringLiteral("--window");
        // The program's error output appears in this process's own, while its standard output is
        // dropped, so it does not mix with the pushes that deliverPush prints there.
        patient->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        patient->setStandardOutputFile(QProcess::nullDevice());
        patient->start(program, arguments);
        m_patients.insert(m.meetingId, patient);
        // Marks the meeting as joined before the kit comes in, so that kitJoin later leaves the
        // running clock as it is.
        if (!m.joined) {
            m.joined = true;
            m.talk.start();
        }
    }
    // Whoever is still in the room is told that the meeting is over, the doctor above all.
    void closeRoom(const QString& meetingId)
    {
        const QString program = patientProgram();
        const QString server = meetingServer();
        if (program.isEmpty() || server.isEmpty())
            return;
        // Runs the patient program a second time, with the option to close the room in place of a
        // name. Nothing waits for it, so it has to delete itself when done.
        auto* closer = new QProcess(&m_context);
        closer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        closer->setStandardOutputFile(QProcess::nullDevice());
        QObject::connect(closer, &QProcess::finished, closer, &QObject::deleteLater);
        // A program that cannot be started never emits `finished`, so the object is released here.
        // Other errors are left alone, since a crash is followed by `finished`, which already
        // deletes it.
        QObject::connect(closer, &QProcess::errorOccurred, closer, [closer](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                closer->deleteLater();
        });
        closer->start(program,
            { QStringLiteral("--server"), server, QStringLiteral("--room"), meetingId,
                QStringLiteral("--close-room") });
    }
    void stopPatient(const QString& meetingId)
    {
        // take removes the entry along with returning it, so the map keeps no pointer to the
        // deleted process. A meeting without a patient program gives null and is skipped.
        if (QProcess* patient = m_patients.take(meetingId)) {
            patient->terminate();
            // Gives the program up to three seconds to leave in an orderly way, during which this
            // thread is blocked. Deleting a QProcess that still runs kills it.
            patient->waitForFinished(3000);
            delete patient;
        }
    }

    DemoService& m_service;
    // Running patient programs by meeting id. The pointers do not own: m_context is the parent,
    // and stopPatient deletes earlier.
    QHash<QString, QProcess*> m_patients;
    // What the delayed steps are bound to: they do not outlive the service.
    QObject m_context;
    QJsonObject m_fixture;
    // Newest first, and shared by all doctors.
    QJsonArray m_quick;
    // Oldest first, which target and notice rely on. Finished requests stay in the list, so the
    // status can still be asked and a repeated end is recognised.
    QList<MeetingRequest> m_requests;
    int m_joinDelayMs = 2000;
    int m_serial = 0;
};

void DemoService::installMeeting(StandInServer& server)
{
    // The server's handlers point to this object without owning it; m_meeting is what keeps it
    // alive.
    m_meeting = std::make_shared<DemoMeeting>(*this, server);
}

void DemoService::deliverPush(const QJsonObject& payload)
{
    // With an outlet set, the push goes there alone. Without one it is printed as a single line of
    // JSON and flushed at once, so a person or script reading the output can follow it.
    if (m_pushOutlet) {
        m_pushOutlet(payload);
        return;
    }
    QTextStream(stdout) << "push: " << QJsonDocument(payload).toJson(QJsonDocument::Compact) << Qt::endl;
}

void DemoService::addVideoOrder(qint64 doctorId, const QString& token, const QJsonObject& tenant,
    const QJsonObject& patient, qint64 talkSeconds, int status)
{
    const QJsonObject fixture = DemoService::fixture(QStringLiteral("meeting"));
    // The clinic is taken from the doctor's first order in the list; the fixture's clinic serves
    // only a doctor who has no order yet.
    qint64 clinicId = fixture.value(QStringLiteral("clinic")).toInteger();
    for (const QJsonValue& v : std::as_const(m_orders))
        if (v.toObject().value(QStringLiteral("_doctor")).toInteger() == doctorId) {
            clinicId = v.toObject().value(QStringLiteral("_clinic")).toInteger();
            break;
        }
    const QDateTime now = QDateTime::currentDateTime();
    const QString id = now.toString(QStringLiteral("yyyyMMddHHmmss"));
    const QString created = now.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    QJsonObject doctorRecord { { QStringLiteral("id"), doctorId } };
    // A doctor who is not found leaves a record with the id alone, and the order is still made.
    if (const std::optional<QJsonObject> d = doctor(doctorId)) {
        doctorRecord.insert(QStringLiteral("realname"), d->value(QStringLiteral("realname")));
        doctorRecord.insert(QStringLiteral("mobile"), d->value(QStringLiteral("mobile")));
    }
    // The appointment inside the item carries the talk time, as text, and the request token. It is
    // also the object into which addAdvice later puts the doctor's advice.
    const QJsonObject item { { QStringLiteral("id"), now.toMSecsSinceEpoch() % 1000000 },
        { QStringLiteral("order_id"), id }, { QStringLiteral("service_name"), QStringLiteral("视频问诊") },
        { QStringLiteral("service_avatar"), QStringLiteral("{host}/demo-images/service-video.png") },
        { QStringLiteral("unit"), QStringLiteral("次") }, { QStringLiteral("clinic_id"), clinicId },
        { QStringLiteral("doctor_id"), doctorId }, { QStringLiteral("price"), 50 },
        { QStringLiteral("status"), status }, { QStringLiteral("type"), kVideoItem },
        { QStringLiteral("created_at"), created }, { QStringLiteral("item_details"), QString() },
        { QStringLiteral("service_address"), QString() }, { QStringLiteral("service_time"), QString() },
        { QStringLiteral("doctor"), doctorRecord },
        { QStringLiteral("appointment"),
            QJsonObject { { QStringLiteral("talk_time"), QString::number(talkSeconds) },
                { QStringLiteral("request_token"), token }, { QStringLiteral("tenant"), tenant },
                { QStringLiteral("patient"), patient } } } };
    // `_doctor` and `_clinic` are what later lookups in m_orders read, such as the clinic search
    // above and the doctor check in addAdvice. The status is stored in both the order and its
    // item.
    const QJsonObject order { { QStringLiteral("_state"), kEndedTab }, { QStringLiteral("_clinic"), clinicId },
        { QStringLiteral("_doctor"), doctorId }, { QStringLiteral("id"), id }, { QStringLiteral("amount"), 50 },
        { QStringLiteral("created_at"), created }, { QStringLiteral("updated_at"), created },
        { QStringLiteral("messagecount"), 0 }, { QStringLiteral("status"), status },
        { QStringLiteral("title"), QStringLiteral("视频问诊") }, { QStringLiteral("user_id"), 5001 },
        { QStringLiteral("user"), fixture.value(QStringLiteral("order_user")) },
        { QStringLiteral("common_message"), QJsonArray() }, { QStringLiteral("advice_message"), QJsonArray() },
        { QStringLiteral("order_item"), QJsonArray { item } } };
    // Put at the front, so the order just ended is the first that a search through m_orders meets.
    m_orders.prepend(order);
}

} // namespace standin
