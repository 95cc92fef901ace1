/*
 * Lets a doctor accept or refuse a clinic's invitation and serves two small HTML pages, one
 * showing a clinic and one ending a doctor's tie to it. All but the clinic page work on the rows
 * of m_members: an answer moves a row from invited to bound or refused, and the leaving page
 * removes a bound row. The invitation answers know the doctor from the session, while the pages
 * read their ids from the path. Both pages are built by one frame function, which expects a body
 * that is already escaped.
 */
#include "standin/DemoAnswers.h"
#include "standin/DemoService.h"

#include <QJsonArray>
#include <QJsonObject>

// The clinic drawers: a doctor's answers to invitations, the clinic's page, and the page on which a
// doctor leaves a clinic.
namespace standin {

namespace {

// Values of a member row's state. answerInvite moves a row only out of the first one, and
// doctorCancelPage accepts only rows in the last.
constexpr qint64 kDrawerInvited = 0;
constexpr qint64 kDrawerRefused = 10;
constexpr qint64 kDrawerBound = 20;

// A missing or non-numeric field reads as 0, which for the state is the same as invited.
qint64 drawerNumber(const QJsonObject& o, const char* key)
{
    return o.value(QLatin1String(key)).toInteger();
}

// Escapes the title but inserts the body as it is, so callers must escape whatever data they put
// into the body. Both texts are filled in by one call, so a "%2" inside a title is not taken for
// the body's place.
QString drawerPage(const QString& title, const QString& body)
{
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                          "<meta name=\"viewport\" content=\"width=device-width\"><title>%1</title>"
                          "<style>body{font-family:sans-serif;margin:16px;color:#333;line-height:1.6}"
                          "h1{font-size:20px;color:#22ad38}p{font-size:15px}"
                          "button{width:100%;height:44px;font-size:18px;color:#fff;background:#ff3434;border:0;"
                          "border-radius:3px}</style></head><body>%2</body></html>")
        .arg(title.toHtmlEscaped(), body);
}

// The numbers after the prefix, as "<a>/<b>/"; none when a part is not a number.
std::optional<QList<qint64>> drawerIds(const QString& path, const QString& prefix, int count)
{
    // The path must start with the prefix, which is cut off by length alone. For
    // "/preview/clinic/12/" this leaves the single part "12"; parts beyond the count are ignored.
    const QStringList parts = path.mid(prefix.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.size() < count)
        return std::nullopt;
    QList<qint64> ids;
    for (int i = 0; i < count; ++i) {
        bool ok = false;
        const qint64 id = parts.at(i).toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        ids.push_back(id);
    }
    return ids;
}

// Shared by the registration and the parsing of the path, which must cut off exactly what was
// matched.
const QString kCancelPrefix = QStringLiteral("/preview/show/doctor-cancel/");

} // namespace

void DemoService::installClinicDrawers(StandInServer& server)
{
    route(server, QStringLiteral("/api/doctor/join"), &DemoService::doctorJoin);
    route(server, QStringLiteral("/api/doctor/reject"), &DemoService::doctorReject);
    server.onPrefix(QStringLiteral("/preview/clinic/"), [this](const RecordedRequest& r) { return clinicPreview(r); });
    server.onPrefix(kCancelPrefix, [this](const RecordedRequest& r) { return doctorCancelPage(r); });
}

Answer DemoService::doctorJoin(const Session& session, const RecordedRequest& request)
{
    return answerInvite(session, request, kDrawerBound);
}

Answer DemoService::doctorReject(const Session& session, const RecordedRequest& request)
{
    return answerInvite(session, request, kDrawerRefused);
}

// Both answers to an invitation come through here and differ only in the new state. The row must
// match the invitation id and the signed-in doctor, so another doctor's invitation is reported as
// not existing.
Answer DemoService::answerInvite(const Session& session, const RecordedRequest& request, qint64 newState)
{
    const std::optional<qint64> inviteId = numberField(request, QStringLiteral("invite_id"));
    const qint64 doctorId = doctorIdOf(session);
    // Without a valid invite_id the loop does not run at all, which leads to the refusal at the
    // end and keeps the reads of the id inside it valid.
    for (qsizetype i = 0; inviteId && i < m_members.size(); ++i) {
        QJsonObject member = m_members[i].toObject();
        if (drawerNumber(member, "id") != *inviteId || drawerNumber(member, "doctor_id") != doctorId)
            continue;
        // An invitation is answered once; a second answer is refused, even if it is the same one.
        if (drawerNumber(member, "state") != kDrawerInvited)
            return refused(400, QStringLiteral("该邀请已处理"));
        member.insert(QStringLiteral("state"), newState);
        // The row was changed as a copy and takes effect only when written back.
        m_members[i] = member;
        return ok();
    }
    return refused(400, QStringLiteral("邀请不存在"));
}

Answer DemoService::clinicPreview(const RecordedRequest& request) const
{
    const auto ids = drawerIds(request.path, QStringLiteral("/preview/clinic/"), 1);
    // The clinic is looked up only if the path held an id; a bad id and an unknown clinic both end
    // in the same 404.
    const std::optional<QJsonObject> record = ids ? clinic(ids->first()) : std::nullopt;
    if (!record)
        return Answer::raw("not found", "text/plain", 404);
    // Each field is escaped here because the body goes into the page unchanged. The title below is
    // passed raw, as drawerPage escapes it; escaping it twice would show the marks.
    const auto text = [&](const char* key) { return record->value(QLatin1String(key)).toString().toHtmlEscaped(); };
    const QString body = QStringLiteral("<h1>%1</h1><p>地址：%2%3%4%5</p><p>电话：%6</p><p>诊疗项目：%7</p><p>%8</p>")
                             .arg(text("name"), text("province"), text("city"), text("district"), text("address"),
                                 text("phone"), text("project"), text("descriptions"));
    return Answer::raw(
        drawerPage(record->value(QStringLiteral("name")).toString(), body).toUtf8(), "text/html; charset=utf-8");
}

// One address serves both steps: a POST ends the tie, and any other method shows the page with the
// button.
Answer DemoService::doctorCancelPage(const RecordedRequest& request)
{
    const auto ids = drawerIds(request.path, kCancelPrefix, 2);
    if (!ids)
        return Answer::raw("not found", "text/plain", 404);
    const qint64 clinicId = ids->at(0);
    const qint64 doctorId = ids->at(1);
    // Stays -1 when no bound row matches, so an invited or refused doctor gets the same page as a
    // stranger to the clinic.
    qsizetype bound = -1;
    for (qsizetype i = 0; i < m_members.size(); ++i) {
        const QJsonObject member = m_members[i].toObject();
        if (drawerNumber(member, "clinic_id") == clinicId && drawerNumber(member, "doctor_id") == doctorId
            && drawerNumber(member, "state") == kDrawerBound)
            bound = i;
    }
    const std::optional<QJsonObject> record = clinic(clinicId);
    if (!record || bound < 0)
        return Answer::raw(drawerPage(QStringLiteral("解除绑定"), QStringLiteral("<p>您未绑定该诊所。</p>")).toUtf8(),
            "text/html; charset=utf-8");
    const QString name = record->value(QStringLiteral("name")).toString().toHtmlEscaped();
    if (request.method == QLatin1String("POST")) {
        // The row is removed, not set to another state, so no trace of the membership stays in it.
        // The position is still valid, as nothing changes the list after the search.
        m_members.removeAt(bound);
        return Answer::raw(drawerPage(QStringLiteral("解除绑定"),
                               QStringLiteral("<h1>已解除绑定</h1><p>您已不再是%1的医生。</p>").arg(name))
                               .toUtf8(),
            "text/html; charset=utf-8");
    }
    // The form names no action, so the browser posts to the page's own address, and both ids come
    // back in the path.
    const QString body = QStringLiteral("<h1>%1</h1><p>解除绑定后，您将不再以该诊所医生的身份接诊。</p>"
                                        "<form method=\"post\"><button type=\"submit\">确认解除绑定</button></form>")
                             .arg(name);
    return Answer::raw(drawerPage(QStringLiteral("解除绑定"), body).toUtf8(), "text/html; charset=utf-8");
}

} // namespace standin
