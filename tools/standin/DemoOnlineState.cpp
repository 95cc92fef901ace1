/*
 * Lets a signed-in doctor switch between serving and busy, turn push on or off, and read or
 * replace the weekly online slots. The installer seeds slots for doctor 101 and binds four paths
 * to the handlers, which take the doctor from the session and refuse with 403 when there is none.
 * Changes go into m_doctors and m_onlineTimes, so later requests to the same service object see
 * them.
 */
#include "standin/DemoAnswers.h"
#include "standin/DemoService.h"

#include <QJsonArray>
#include <QJsonObject>

namespace standin {

namespace {

// The demo doctor's weekly online slots, some ids as texts as the service sends them.
QJsonArray demoOnlineTimes()
{
    return QJsonArray { "101", 102, "305", 306, 511 };
}

qint64 onlineStateIdOf(const QJsonObject& o)
{
    return o.value(QStringLiteral("id")).toInteger();
}

} // namespace

void DemoService::installOnlineState(StandInServer& server)
{
    m_onlineTimes.insert(101, demoOnlineTimes());
    route(server, QStringLiteral("/api/doctor/online-status"), &DemoService::setOnlineStatus);
    route(server, QStringLiteral("/api/fast/push-on"), &DemoService::setPushOn);
    route(server, QStringLiteral("/api/imtime/imtime"), &DemoService::onlineTimes);
    route(server, QStringLiteral("/api/imtime/editimtime"), &DemoService::editOnlineTimes);
}

bool DemoService::changeOwnDoctor(const Session& session, const QString& key, const QJsonValue& value)
{
    // An id of 0 means the session has no doctor; the loop condition then fails at once and the
    // caller gets false.
    const qint64 own = doctorIdOf(session);
    for (qsizetype i = 0; own && i < m_doctors.size(); ++i) {
        QJsonObject d = m_doctors[i].toObject();
        if (onlineStateIdOf(d) != own)
            continue;
        d.insert(key, value);
        // toObject() gave a copy, so the changed record has to be put back into the array or the
        // edit would be lost.
        m_doctors[i] = d;
        return true;
    }
    return false;
}

// Serving (1) or busy (2); outside the slots (0) is the service's own to set.
Answer DemoService::setOnlineStatus(const Session& session, const RecordedRequest& r)
{
    const std::optional<qint64> state = numberField(r, QStringLiteral("im_online"));
    if (!state || (*state != 1 && *state != 2))
        return refused(400, QStringLiteral("参数错误"));
    if (!changeOwnDoctor(session, QStringLiteral("im_online"), *state))
        return refused(403, QStringLiteral("无权修改"));
    return ok();
}

Answer DemoService::setPushOn(const Session& session, const RecordedRequest& r)
{
    const std::optional<qint64> pushOn = numberField(r, QStringLiteral("push_on"));
    const std::optional<qint64> doctorId = numberField(r, QStringLiteral("doctor_id"));
    if (!pushOn || (*pushOn != 0 && *pushOn != 1))
        return refused(400, QStringLiteral("参数错误"));
    // The order of the tests matters: changeOwnDoctor() writes, so it may run only after doctor_id
    // has matched the session's own doctor.
    if (!doctorId || *doctorId != doctorIdOf(session) || !changeOwnDoctor(session, QStringLiteral("push_on"), *pushOn))
        return refused(403, QStringLiteral("无权修改"));
    return ok();
}

Answer DemoService::onlineTimes(const Session& session, const RecordedRequest&)
{
    const qint64 own = doctorIdOf(session);
    if (!own)
        return refused(403, QStringLiteral("无权查看"));
    return ok(QJsonObject { { QStringLiteral("time_id"), m_onlineTimes.value(own) } });
}

// The ids joined by ","; the empty text clears them.
Answer DemoService::editOnlineTimes(const Session& session, const RecordedRequest& r)
{
    const qint64 own = doctorIdOf(session);
    if (!own)
        return refused(403, QStringLiteral("无权修改"));
    // Ids gather in a local array, so one bad part refuses the request and leaves the stored slots
    // as they were. "101,,305" gives 101 and 305, while "101, ,305" is refused, because the blank
    // part is not empty until it is trimmed.
    QJsonArray ids;
    const QString text = r.field(QStringLiteral("time_id"));
    for (const QString& part : text.split(u',', Qt::SkipEmptyParts)) {
        bool isNumber = false;
        const qint64 id = part.trimmed().toLongLong(&isNumber);
        if (!isNumber)
            return refused(400, QStringLiteral("时段不存在"));
        ids.push_back(id);
    }
    m_onlineTimes.insert(own, ids);
    // Keeps the flag on the doctor's record in step with the list just stored: 0 for no slots, 1
    // otherwise.
    changeOwnDoctor(session, QStringLiteral("isset_imtime"), ids.isEmpty() ? 0 : 1);
    return ok();
}

} // namespace standin
