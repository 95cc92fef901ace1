// A clinic's membership as its managers handle it: deleting and adding managers, inviting doctors
// by mobile number, the invitations of people without an account, repeating and withdrawing a
// doctor's invitation, and whether a bound doctor manages his own services and profit shares.

#include "standin/DemoAnswers.h"
#include "standin/DemoService.h"

#include <QDateTime>

namespace standin {

namespace {

// The `state` of a membership row. The handlers below write only 0, for a new or repeated
// invitation; a repeat needs 10, a withdrawal takes 0 or 10, and the profit share setting needs
// 20.
constexpr qint64 kInvited = 0;
constexpr qint64 kRefused = 10;
constexpr qint64 kBound = 20;

// A missing key or a value that is no whole number reads as 0. So a row without `dividends` counts
// as switched off, and a row without `state` would count as invited.
qint64 numberOf(const QJsonObject& row, const char* key)
{
    return row.value(QLatin1String(key)).toInteger();
}

// Gives the first match only, so the callers rely on their keys being unique. The index holds
// until the array next changes: use it before any insertion or removal.
std::optional<qsizetype> indexWhere(const QJsonArray& rows, const std::function<bool(const QJsonObject&)>& match)
{
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (match(rows[i].toObject()))
            return i;
    return std::nullopt;
}

Answer invitationPage(const QString& title, const QString& text)
{
    // Both texts go in through one arg() call, which fills the places in a single pass, so a "%2"
    // inside the title stays as it is. Escaping comes first because the text can carry a piece of
    // the request's path.
    const QString html = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                                        "<meta name=\"viewport\" content=\"width=device-width\"><title>%1</title>"
                                        "<style>body{font-family:sans-serif;margin:16px;color:#333;line-height:1.6}"
                                        "h1{font-size:20px;color:#22ad38}p{font-size:15px}</style></head><body>"
                                        "<h1>%1</h1><p>%2</p></body></html>")
                             .arg(title.toHtmlEscaped(), text.toHtmlEscaped());
    return Answer::raw(html.toUtf8(), "text/html; charset=utf-8");
}

} // namespace

void DemoService::installMembership(StandInServer& server)
{
    route(server, QStringLiteral("/api/manager/delete"), &DemoService::managerDelete);
    route(server, QStringLiteral("/api/manager/add"), &DemoService::managerAdd);
    route(server, QStringLiteral("/api/manager/invite-admin"), &DemoService::managerInvite);
    route(server, QStringLiteral("/api/clinic/doctor/invite"), &DemoService::clinicDoctorInvite);
    route(server, QStringLiteral("/api/clinic/doctor/repeat-invite"), &DemoService::clinicDoctorRepeatInvite);
    route(server, QStringLiteral("/api/clinic/doctor/delete-invite"), &DemoService::clinicDoctorDeleteInvite);
    route(server, QStringLiteral("/api/doctor/service/dividends"), &DemoService::doctorDividends);
    // The two preview pages look at no session, since the person invited may have no account yet.
    // The number shown is whatever follows the last slash and is not looked up:
    // ".../invite-doctor/9001" shows 9001 whether or not such an invitation exists.
    server.onPrefix(QStringLiteral("/preview/invite/invite-doctor/"), [](const RecordedRequest& r) {
        return invitationPage(QStringLiteral("邀请您加盟云诊所"),
            QStringLiteral("下载ziz医生端并用收到邀请的手机号注册后，即可加入邀请您的云诊所（邀请编号%1）。")
                .arg(r.path.section(QLatin1Char('/'), -1)));
    });
    server.onPrefix(QStringLiteral("/preview/invite/invite-admin/"), [](const RecordedRequest& r) {
        return invitationPage(QStringLiteral("邀请您成为云诊所管理员"),
            QStringLiteral("下载ziz医生端并用收到邀请的手机号注册管理员账号后，即可管理邀请您的云诊所（邀请编号%1）。")
                .arg(r.path.section(QLatin1Char('/'), -1)));
    });
}

// The clinic of the request when the caller runs it.
std::optional<qint64> DemoService::runClinicOf(const Session& session, const RecordedRequest& request) const
{
    const std::optional<qint64> clinicId = numberField(request, QStringLiteral("clinic_id"));
    // The order of the tests matters: the clinic number is read only once it is known to be there,
    // and a doctor's session is turned away before its manager id is asked for. A missing number
    // and a clinic the caller does not run give the same empty result, so callers answer both
    // alike.
    if (!clinicId || session.asDoctor || !runsClinic(managerIdOf(session), *clinicId))
        return std::nullopt;
    return clinicId;
}

Answer DemoService::managerDelete(const Session& session, const RecordedRequest& request)
{
    const std::optional<qint64> clinicId = runClinicOf(session, request);
    const std::optional<qint64> managerId = numberField(request, QStringLiteral("manager_id"));
    if (!clinicId || !managerId)
        return refused(400, QStringLiteral("参数错误"));
    // Tested before the lookup, so the caller's own row stays and the clinic keeps at least the
    // manager who made the request.
    if (*managerId == managerIdOf(session))
        return refused(400, QStringLiteral("您不能删除您自己"));
    const auto row = indexWhere(m_admins, [&](const QJsonObject& a) {
        return numberOf(a, "clinic_id") == *clinicId && numberOf(a, "manager_id") == *managerId;
    });
    if (!row)
        return refused(400, QStringLiteral("管理员不存在"));
    // Only the link between clinic and manager goes. The account stays in m_managers, so
    // managerAdd can find it by mobile number and link it again.
    m_admins.removeAt(*row);
    return ok();
}

Answer DemoService::managerAdd(const Session& session, const RecordedRequest& request)
{
    const std::optional<qint64> clinicId = runClinicOf(session, request);
    if (!clinicId)
        return refused(400, QStringLiteral("参数错误"));
    const QString mobile = request.field(QStringLiteral("mobile"));
    // Adding works only for an account that already exists, and the number must match the stored
    // text exactly.
    const auto known = indexWhere(
        m_managers, [&](const QJsonObject& m) { return m.value(QStringLiteral("mobile")).toString() == mobile; });
    if (!known)
        return refused(400, QStringLiteral("管理员不存在"));
    const qint64 managerId = numberOf(m_managers[*known].toObject(), "id");
    // Keeps each pair of clinic and manager to one row. managerDelete removes just the first
    // match, so a second row would leave the manager in place after a deletion.
    if (indexWhere(m_admins, [&](const QJsonObject& a) {
            return numberOf(a, "clinic_id") == *clinicId && numberOf(a, "manager_id") == managerId;
        }))
        return refused(400, QStringLiteral("TA已是公司的管理员。"));
    m_admins.push_back(QJsonObject { { QStringLiteral("clinic_id"), *clinicId },
        { QStringLiteral("manager_id"), managerId }, { QStringLiteral("last_login"), QString() } });
    return ok();
}

Answer DemoService::managerInvite(const Session& session, const RecordedRequest& request)
{
    if (!runClinicOf(session, request))
        return refused(400, QStringLiteral("参数错误"));
    // Only the counter is kept, no invitation row. From 0 the first id is max(0, 9000) + 1 = 9001,
    // and the next is 9002.
    m_lastInviteId = std::max<qint64>(m_lastInviteId, 9000) + 1;
    return ok(QJsonObject { { QStringLiteral("id"), m_lastInviteId } });
}

Answer DemoService::clinicDoctorInvite(const Session& session, const RecordedRequest& request)
{
    const std::optional<qint64> clinicId = runClinicOf(session, request);
    if (!clinicId)
        return refused(400, QStringLiteral("参数错误"));
    const QString mobile = request.field(QStringLiteral("mobile"));
    const auto known = indexWhere(
        m_doctors, [&](const QJsonObject& d) { return d.value(QStringLiteral("mobile")).toString() == mobile; });
    if (!known)
        return refused(400, QStringLiteral("医生不存在"));
    const qint64 doctorId = numberOf(m_doctors[*known].toObject(), "id");
    const auto member = indexWhere(m_members, [&](const QJsonObject& m) {
        return numberOf(m, "clinic_id") == *clinicId && numberOf(m, "doctor_id") == doctorId;
    });
    // An open invitation or a bound doctor blocks a new one. A refused row does not: it is
    // replaced below, so a doctor has at most one row from here for each clinic.
    if (member && numberOf(m_members[*member].toObject(), "state") != kRefused)
        return refused(400, QStringLiteral("该医生已在您的云诊所中"));
    if (member)
        m_members.removeAt(*member);
    // One above the highest id left, and at least 9001: with no rows it gives 9001, with 9004 as
    // the highest it gives 9005. The refused row is already gone at this point, so its number can
    // be given out again.
    qint64 id = 9001;
    for (const QJsonValue& v : m_members)
        id = std::max(id, numberOf(v.toObject(), "id") + 1);
    const QJsonObject row { { QStringLiteral("id"), id }, { QStringLiteral("clinic_id"), *clinicId },
        { QStringLiteral("doctor_id"), doctorId }, { QStringLiteral("state"), kInvited },
        { QStringLiteral("created_at"), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) },
        { QStringLiteral("messagecount"), 0 }, { QStringLiteral("ordercount"), 0 },
        { QStringLiteral("servicecount"), 0 }, { QStringLiteral("waitservicecount"), 0 },
        { QStringLiteral("message_order_id"), QString() } };
    m_members.push_back(row);
    return ok(row);
}

// The invitation of the request, when it is of a clinic the caller runs and in one of the states.
std::optional<qsizetype> DemoService::invitationOf(
    const Session& session, const RecordedRequest& request, std::initializer_list<qint64> states) const
{
    const std::optional<qint64> inviteId = numberField(request, QStringLiteral("invite_id"));
    if (!inviteId || session.asDoctor)
        return std::nullopt;
    // Found by invitation id alone. The clinic is then taken from the row itself, so the request
    // needs no clinic_id and cannot claim a different clinic.
    const auto row = indexWhere(m_members, [&](const QJsonObject& m) { return numberOf(m, "id") == *inviteId; });
    if (!row)
        return std::nullopt;
    const QJsonObject member = m_members[*row].toObject();
    // Another clinic's invitation gives the same empty result as an unknown id, so the answer does
    // not reveal that it exists.
    if (!runsClinic(managerIdOf(session), numberOf(member, "clinic_id")))
        return std::nullopt;
    for (const qint64 state : states)
        if (numberOf(member, "state") == state)
            return row;
    return std::nullopt;
}

Answer DemoService::clinicDoctorRepeatInvite(const Session& session, const RecordedRequest& request)
{
    // Only a refused invitation can be repeated; one still open or already accepted is answered as
    // handled. The row keeps its id and its created_at.
    const std::optional<qsizetype> row = invitationOf(session, request, { kRefused });
    if (!row)
        return refused(400, QStringLiteral("邀请不存在或已处理"));
    QJsonObject member = m_members[*row].toObject();
    member.insert(QStringLiteral("state"), kInvited);
    // toObject() gave a copy, so the change takes effect only when the object is written back into
    // the array.
    m_members[*row] = member;
    return ok();
}

Answer DemoService::clinicDoctorDeleteInvite(const Session& session, const RecordedRequest& request)
{
    // A bound doctor's row is not among these states, so withdrawing an invitation cannot end a
    // membership.
    const std::optional<qsizetype> row = invitationOf(session, request, { kInvited, kRefused });
    if (!row)
        return refused(400, QStringLiteral("邀请不存在或已处理"));
    m_members.removeAt(*row);
    return ok();
}

// Read with `action` 1, set with `dividends`; kept on the doctor's membership of the clinic.
Answer DemoService::doctorDividends(const Session& session, const RecordedRequest& request)
{
    const std::optional<qint64> clinicId = runClinicOf(session, request);
    const std::optional<qint64> doctorId = numberField(request, QStringLiteral("doctor_id"));
    if (!clinicId || !doctorId)
        return refused(400, QStringLiteral("参数错误"));
    // The setting belongs to a bound membership: a doctor who is only invited, or who refused, is
    // answered as not bound.
    const auto row = indexWhere(m_members, [&](const QJsonObject& m) {
        return numberOf(m, "clinic_id") == *clinicId && numberOf(m, "doctor_id") == *doctorId
            && numberOf(m, "state") == kBound;
    });
    if (!row)
        return refused(400, QStringLiteral("该医生未绑定您的云诊所"));
    QJsonObject member = m_members[*row].toObject();
    // When `dividends` is present it decides and `action` is not looked at. Values other than 0
    // and 1 are refused before anything is written.
    if (const std::optional<qint64> dividends = numberField(request, QStringLiteral("dividends"))) {
        if (*dividends != 0 && *dividends != 1)
            return refused(400, QStringLiteral("参数错误"));
        member.insert(QStringLiteral("dividends"), *dividends);
        m_members[*row] = member;
    } else if (numberField(request, QStringLiteral("action")) != 1) {
        // An absent `action` also differs from 1, so a request with neither field ends here.
        return refused(400, QStringLiteral("参数错误"));
    }
    // Reading and setting share this answer. A membership on which nothing was ever set reports 0.
    return ok(QJsonObject { { QStringLiteral("dividends"), numberOf(member, "dividends") } });
}

} // namespace standin
