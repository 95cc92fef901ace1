/*
 * Opens a clinic service that already has a stored row: the request must name a known clinic that
 * the session's manager runs, and the row is then found by clinic id and service id together. No
 * row is created here; opening only turns its off_public flag from 1 to 0 in m_clinicServices.
 */
#include "standin/DemoAnswers.h"
#include "standin/DemoService.h"

// The manager's clinic tab: opening a catalogue service the clinic offers but has not opened yet.
namespace standin {

namespace {

qint64 clinicTabNumber(const QJsonObject& o, const char* key)
{
    return o.value(QLatin1String(key)).toInteger();
}

} // namespace

void DemoService::installClinicTab(StandInServer& server)
{
    route(server, QStringLiteral("/api/clinic/service/create"), &DemoService::createClinicService);
}

Answer DemoService::createClinicService(const Session& session, const RecordedRequest& request)
{
    const std::optional<qint64> clinicId = numberField(request, QStringLiteral("clinic_id"));
    const std::optional<qint64> kind = numberField(request, QStringLiteral("service_id"));
    if (!clinicId || !kind)
        return refused(400, QStringLiteral("参数错误"));
    if (!clinic(*clinicId))
        return refused(400, QStringLiteral("诊所不存在"));
    if (!runsClinic(managerIdOf(session), *clinicId))
        return refused(403, QStringLiteral("无权为该诊所添加服务"));
    for (qsizetype i = 0; i < m_clinicServices.size(); ++i) {
        QJsonObject s = m_clinicServices[i].toObject();
        if (clinicTabNumber(s, "clinic_id") != *clinicId || clinicTabNumber(s, "service_id") != *kind)
            continue;
        // A repeated request finds 0 here and is refused, so the same service cannot be opened
        // twice.
        if (clinicTabNumber(s, "off_public") != 1)
            return refused(400, QStringLiteral("该服务已开通，请勿重复添加"));
        s.insert(QStringLiteral("off_public"), 0);
        // s is a copy of the array element, so the change counts only once it is written back.
        m_clinicServices[i] = s;
        return ok(doctorService(s));
    }
    return refused(400, QStringLiteral("服务不存在"));
}

} // namespace standin
