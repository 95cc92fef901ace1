/*
 * Flattens a doctor's record and the access token into the ordered pairs of one save; there are no
 * branches, so the keys and their order are the same for every doctor.
 */
#include "Network/DoctorEditRequest.h"

RequestParams DoctorEditRequest::params(const DoctorInfoModel& d, const std::optional<QVariant>& token)
{
    RequestParams p;
    p.add(QStringLiteral("access_token"), token);
    // The stored state goes out unchanged, with no mapping like the one
    // ClinicEditRequest::auditPublish makes for a clinic's audit.
    p.add(QStringLiteral("publish"), QVariant(d.publish));
    p.add(QStringLiteral("doctor_id"), QVariant(d.id));
    p.add(QStringLiteral("realname"), d.realname);
    p.add(QStringLiteral("title"), d.title);
    p.add(QStringLiteral("hospital"), d.hospital);
    p.add(QStringLiteral("descriptions"), d.descriptions);
    p.add(QStringLiteral("projects"), d.projectid);
    p.add(QStringLiteral("enabled"), QVariant(d.enabled));
    p.add(QStringLiteral("winning"), d.winning);
    p.add(QStringLiteral("superioritys"), d.superioritys);
    p.add(QStringLiteral("country"), d.country);
    p.add(QStringLiteral("province"), d.province);
    p.add(QStringLiteral("city"), d.city);
    p.add(QStringLiteral("district"), d.district);
    p.add(QStringLiteral("address"), d.address);
    p.add(QStringLiteral("latitude"), d.latitude);
    p.add(QStringLiteral("longitude"), d.longitude);
    return p;
}
