// The hosted voice call service as the local call kit reaches it: one account per doctor and
// manager ("doctor<id>"), a password per account made at start and handed only to its own
// signed-in user, and the events of each account's calls. The control paths play the patient:
// calling a doctor with a voice consultation's id, and hanging up.

#include "standin/DemoAnswers.h"
#include "standin/DemoService.h"

#include <QRandomGenerator>

namespace standin {

namespace {

// Strings together four 32-bit random numbers in base 36. Each takes up to seven characters and is
// not padded, so the length varies, with 28 as the maximum.
QString freshPassword()
{
    QString out;
    for (int i = 0; i < 4; ++i)
        out += QString::number(QRandomGenerator::system()->generate(), 36);
    return out;
}

} // namespace

// A call starts at call-doctor, which stores it in m_calls and queues "incoming"; the call kit
// fetches that through events and may send answer, which queues "talking". Either side's hang-up
// takes the call out of m_calls, after which its id is unknown to all of these paths.
void DemoService::installCallService(StandInServer& server)
{
    route(server, QStringLiteral("/api/request/voice-account"), &DemoService::voiceAccount);
    server.on(QStringLiteral("/callservice/login"), [this](const RecordedRequest& r) {
        return callAccountOf(r) ? ok() : refused(401, QStringLiteral("账号或密码错误"));
    });
    server.on(QStringLiteral("/callservice/events"), [this](const RecordedRequest& r) {
        const std::optional<QString> account = callAccountOf(r);
        if (!account)
            return refused(401, QStringLiteral("账号或密码错误"));
        // Taking the list also empties it, so an event is delivered once and a poll with nothing
        // new gets an empty list.
        return ok(QJsonObject { { QStringLiteral("events"), m_callEvents.take(*account) } });
    });
    server.on(QStringLiteral("/callservice/answer"), [this](const RecordedRequest& r) {
        const std::optional<QString> account = callAccountOf(r);
        // An unknown call id gives an empty object, whose empty account matches no real account
        // name and so ends in the refusal below.
        const QJsonObject call = m_calls.value(r.field(QStringLiteral("call_id"))).toObject();
        if (!account || call.value(QStringLiteral("account")).toString() != *account)
            return refused(404, QStringLiteral("通话不存在"));
        // The call stays in m_calls after the answer, because both ways of hanging up still have
        // to find it.
        queueCallEvent(*account, QStringLiteral("talking"), call);
        return ok();
    });
    server.on(QStringLiteral("/callservice/hangup"), [this](const RecordedRequest& r) {
        const std::optional<QString> account = callAccountOf(r);
        if (!account || !m_calls.contains(r.field(QStringLiteral("call_id"))))
            return refused(404, QStringLiteral("通话不存在"));
        // No event is queued for the doctor's own hang-up; only the patient's, below, reports
        // "ended".
        m_calls.remove(r.field(QStringLiteral("call_id")));
        return ok();
    });
    // Control: ?account=doctor101&voice_id=7041 rings the doctor; ?call_id=<id> hangs up.
    server.on(QStringLiteral("/standin/call-doctor"), [this](const RecordedRequest& r) {
        // Without an account the call goes to the doctor named in the meeting fixture.
        const QString account = r.field(QStringLiteral("account")).isEmpty()
            ? QStringLiteral("doctor%1")
                  .arg(fixture(QStringLiteral("meeting")).value(QStringLiteral("doctor")).toInteger())
            : r.field(QStringLiteral("account"));
        // Used here as a test that the account exists; it also creates the password if there is
        // none yet.
        if (!callPassword(account))
            return Answer::json({ { QStringLiteral("error"), QStringLiteral("no such account") } });
        // The key in m_calls is text because later requests send the id as a form field, while the
        // record itself carries it as a number.
        const QString id = QString::number(++m_lastCallId);
        const QJsonObject call { { QStringLiteral("call_id"), m_lastCallId }, { QStringLiteral("account"), account },
            { QStringLiteral("peer"), QStringLiteral("member_5002") },
            { QStringLiteral("user_data"), r.field(QStringLiteral("voice_id")) } };
        m_calls.insert(id, call);
        queueCallEvent(account, QStringLiteral("incoming"), call);
        return Answer::json(call);
    });
    server.on(QStringLiteral("/standin/hang-up"), [this](const RecordedRequest& r) {
        // Reads and removes in one step, so a repeated hang-up finds nothing, while the "ended"
        // event still carries the whole record.
        const QJsonObject call = m_calls.take(r.field(QStringLiteral("call_id"))).toObject();
        if (call.isEmpty())
            return Answer::json({ { QStringLiteral("error"), QStringLiteral("no such call") } });
        queueCallEvent(call.value(QStringLiteral("account")).toString(), QStringLiteral("ended"), call);
        return Answer::json(call);
    });
}

// Answers nothing for an account that belongs to no doctor or manager. Both kinds share the
// "doctor<id>" form, so a doctor and a manager with equal ids share one account.
std::optional<QString> DemoService::callPassword(const QString& account)
{
    bool known = false;
    for (const QJsonArray* people : { &m_doctors, &m_managers })
        for (const QJsonValue& p : *people)
            known = known
                || account == QStringLiteral("doctor%1").arg(p.toObject().value(QStringLiteral("id")).toInteger());
    if (!known)
        return std::nullopt;
    // The password is made at the first request for it and then kept, so a login after
    // voiceAccount compares with the same value.
    if (!m_callPasswords.contains(account))
        m_callPasswords.insert(account, freshPassword());
    return m_callPasswords.value(account);
}

// The account is returned only when it exists and the password matches; callers use the returned
// name as the key of the event list.
std::optional<QString> DemoService::callAccountOf(const RecordedRequest& request)
{
    const QString account = request.field(QStringLiteral("account"));
    const std::optional<QString> password = callPassword(account);
    if (!password || request.field(QStringLiteral("password")) != *password)
        return std::nullopt;
    return account;
}

// The type is added to a copy, so the call in m_calls stays free of it. The first event of an
// account creates its list.
void DemoService::queueCallEvent(const QString& account, const QString& type, const QJsonObject& call)
{
    QJsonObject event = call;
    event.insert(QStringLiteral("type"), type);
    m_callEvents[account].push_back(event);
}

// A signed-in user gets the password of their own call account only.
Answer DemoService::voiceAccount(const Session& session, const RecordedRequest& request)
{
    // Doctors and managers have separate ids in the session, but both lead to the same form of
    // account name.
    const qint64 id = session.asDoctor ? doctorIdOf(session) : managerIdOf(session);
    const QString own = QStringLiteral("doctor%1").arg(id);
    if (request.field(QStringLiteral("account")) != own)
        return refused(403, QStringLiteral("无权获取该账号"));
    const std::optional<QString> password = callPassword(own);
    if (!password)
        return refused(404, QStringLiteral("账号不存在"));
    return ok(QJsonObject { { QStringLiteral("account"), own }, { QStringLiteral("password"), *password } });
}

} // namespace standin
