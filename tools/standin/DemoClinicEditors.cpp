/*
 * Lets a manager change the type and treatment items of a clinic and file the manager's identity
 * picture. The three changing requests first go through managedClinicIndex, which ties the session
 * to a clinic the manager runs and gives its position in m_clinics. Type and items are then
 * written into a copy of that record, which is stored back at the position. Pictures are kept
 * apart in m_clinicDocuments, linked by clinic id. A refused request returns before anything is
 * stored.
 */
#include "standin/DemoAnswers.h"
#include "standin/DemoPictures.h"
#include "standin/DemoService.h"

#include <QColor>

// The clinic's editors: its type, its treatment items and the certification picture of its manager.
namespace standin {

namespace {

// The one document type clinicVerify accepts, and the only one it replaces or removes.
constexpr qint64 kManagerIdentityType = 8;

} // namespace

void DemoService::installClinicEditors(StandInServer& server)
{
    // A manager's identity card, so that the document screen shows one.
    const QByteArray identity = drawnCardJpeg({ QStringLiteral("管理员身份证"), QColor(240, 246, 250),
        QColor(40, 90, 150), QColor(190, 200, 210), 250, true });
    // Needs m_clinicDocuments to be filled before installation. Only documents whose address is a
    // path on this service get the drawn card; those with a full address are skipped. All of them
    // share the same picture.
    for (const QJsonValue& v : std::as_const(m_clinicDocuments)) {
        const QString path = v.toObject().value(QStringLiteral("file_url")).toString();
        if (path.startsWith(QLatin1Char('/')))
            server.on(path, [identity](const RecordedRequest&) { return Answer::raw(identity, "image/jpeg"); });
    }
    route(server, QStringLiteral("/api/clinic/type-list"), &DemoService::clinicTypeList);
    route(server, QStringLiteral("/api/clinic/edit-type"), &DemoService::clinicEditType);
    route(server, QStringLiteral("/api/clinic/edit-project"), &DemoService::clinicEditProject);
    route(server, QStringLiteral("/api/clinic/verify"), &DemoService::clinicVerify);
}

Answer DemoService::clinicTypeList(const Session&, const RecordedRequest&)
{
    return ok(QJsonArray {
        QJsonObject { { QStringLiteral("id"), 1 }, { QStringLiteral("name"), QStringLiteral("诊所") } },
        QJsonObject { { QStringLiteral("id"), 2 }, { QStringLiteral("name"), QStringLiteral("医院") } },
        QJsonObject { { QStringLiteral("id"), 3 }, { QStringLiteral("name"), QStringLiteral("社区卫生服务中心") } } });
}

// Gives a position and not the record, because callers have to write their changed copy back into
// m_clinics. A missing id, a clinic the manager does not run and one absent from the list all come
// back empty, and callers answer each with the same 403.
std::optional<qsizetype> DemoService::managedClinicIndex(const Session& session, const RecordedRequest& request) const
{
    const std::optional<qint64> clinicId = numberField(request, QStringLiteral("clinic_id"));
    if (!clinicId || !runsClinic(managerIdOf(session), *clinicId))
        return std::nullopt;
    for (qsizetype i = 0; i < m_clinics.size(); ++i)
        if (m_clinics[i].toObject().value(QStringLiteral("id")).toInteger() == *clinicId)
            return i;
    return std::nullopt;
}

Answer DemoService::clinicEditType(const Session& session, const RecordedRequest& request)
{
    const std::optional<qsizetype> index = managedClinicIndex(session, request);
    if (!index)
        return refused(403, QStringLiteral("您不是该诊所的管理员"));
    const std::optional<qint64> type = numberField(request, QStringLiteral("type_id"));
    if (!type || *type < 0 || *type > 2)
        return refused(400, QStringLiteral("参数错误"));
    QJsonObject clinic = m_clinics[*index].toObject();
    clinic.insert(QStringLiteral("type"), int(*type));
    clinic.insert(QStringLiteral("type_name"), request.field(QStringLiteral("type_name")));
    // The changes above were made to a copy; without this line they would be lost.
    m_clinics[*index] = clinic;
    return ok();
}

// The clinic keeps its items as the catalogue's names; an id the catalogue does not hold is refused.
Answer DemoService::clinicEditProject(const Session& session, const RecordedRequest& request)
{
    const std::optional<qsizetype> index = managedClinicIndex(session, request);
    if (!index)
        return refused(403, QStringLiteral("您不是该诊所的管理员"));
    const QJsonArray catalogue = fixture(QStringLiteral("registration")).value(QStringLiteral("projects")).toArray();
    QStringList names;
    QJsonArray items;
    // Empty parts are skipped, so "3,,5" reads as two ids, and an empty field passes through
    // without a refusal and clears the clinic's items.
    for (const QString& id : request.field(QStringLiteral("projects")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Ids are compared as text after trimming: " 7" finds item 7, but "07" does not. The name
        // stays empty when nothing matches, which is the sign for the refusal below.
        QString name;
        for (const QJsonValue& v : catalogue)
            if (QString::number(v.toObject().value(QStringLiteral("id")).toInteger()) == id.trimmed())
                name = v.toObject().value(QStringLiteral("name")).toString();
        // One unknown id refuses the whole request. The clinic is written only after the loop, so
        // the items before it are not kept either.
        if (name.isEmpty())
            return refused(400, QStringLiteral("诊疗项目不存在"));
        names << name;
        items.push_back(QJsonObject { { QStringLiteral("id"), id.trimmed() }, { QStringLiteral("name"), name },
            { QStringLiteral("parent_code"), QStringLiteral("0") } });
    }
    QJsonObject clinic = m_clinics[*index].toObject();
    // The items are kept in two forms that must change together: the names joined by commas, which
    // the clinic's page shows, and the list of records with their ids.
    clinic.insert(QStringLiteral("project"), names.join(QLatin1Char(',')));
    clinic.insert(QStringLiteral("projects"), items);
    m_clinics[*index] = clinic;
    return ok(clinicWithAdmins(clinic));
}

// Files, replaces or (an empty address) withdraws the identity picture of the clinic's manager.
Answer DemoService::clinicVerify(const Session& session, const RecordedRequest& request)
{
    const std::optional<qsizetype> index = managedClinicIndex(session, request);
    if (!index)
        return refused(403, QStringLiteral("您不是该诊所的管理员"));
    // An absent number is unequal to any value, so this one comparison also refuses a missing or
    // non-numeric type.
    if (numberField(request, QStringLiteral("file_type")) != kManagerIdentityType)
        return refused(400, QStringLiteral("参数错误"));
    const QString address = request.field(QStringLiteral("file"));
    // Only pictures this service keeps are filed: anything else would be shown to reviewers as is.
    if (!address.isEmpty() && !address.startsWith(m_pictureHost + QStringLiteral("/uploads/")))
        return refused(400, QStringLiteral("图片地址无效"));
    const qint64 clinicId = m_clinics[*index].toObject().value(QStringLiteral("id")).toInteger();
    QJsonArray documents;
    // Builds the list anew without this clinic's identity picture, so that a clinic has at most
    // one afterwards. A document is kept if either its clinic or its type differs.
    for (const QJsonValue& v : std::as_const(m_clinicDocuments)) {
        const QJsonObject d = v.toObject();
        if (d.value(QStringLiteral("clinic_id")).toInteger() != clinicId
            || d.value(QStringLiteral("type")).toInteger() != kManagerIdentityType)
            documents.push_back(d);
    }
    // With an empty address nothing is added, and leaving out the old picture above is the whole
    // withdrawal.
    if (!address.isEmpty()) {
        // The counter goes up first and 9000 is added only to the id: a count of 0 becomes 1 and
        // gives 9001.
        documents.push_back(QJsonObject { { QStringLiteral("clinic_id"), clinicId },
            { QStringLiteral("id"), ++m_documentCount + 9000 }, { QStringLiteral("state"), 5 },
            { QStringLiteral("type"), kManagerIdentityType }, { QStringLiteral("file_url"), address },
            { QStringLiteral("note"), QString() }, { QStringLiteral("verify_time"), QString() } });
    }
    // Stored only now, because the loop above was still reading the old list.
    m_clinicDocuments = documents;
    return ok();
}

} // namespace standin
