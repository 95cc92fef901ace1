#include "Network/ClinicEditRequest.h"

RequestParams ClinicEditRequest::mapPickerParams(const ClinicModel& c, const std::optional<QVariant>& token)
{
    RequestParams p;
    p.add(QStringLiteral("access_token"), token);
    p.add(QStringLiteral("clinic_id"), QVariant(c.id));
    p.add(QStringLiteral("avatar"), c.avatar);
    p.add(QStringLiteral("name"), c.name);
    p.add(QStringLiteral("phone"), c.phone);
    p.add(QStringLiteral("descriptions"), c.descriptions);
    p.add(QStringLiteral("physical"), QString::number(c.physical));
    p.add(QStringLiteral("province"), c.province);
    p.add(QStringLiteral("city"), c.city);
    p.add(QStringLiteral("latitude"), c.latitude);
    p.add(QStringLiteral("longitude"), c.longitude);
    p.add(QStringLiteral("district"), c.district);
    p.add(QStringLiteral("address"), c.address);
    p.add(QStringLiteral("enabled"), QString::number(c.enabled));
    p.add(QStringLiteral("project"), c.project);
    p.add(QStringLiteral("publish"), QVariant(c.publish));
    return p;
}

RequestParams ClinicEditRequest::recordParams(const ClinicModel& c, const std::optional<QVariant>& token)
{
    RequestParams p;
    p.add(QStringLiteral("access_token"), token);
    p.add(QStringLiteral("avatar"), c.avatar);
    p.add(QStringLiteral("name"), c.name);
    p.add(QStringLiteral("phone"), c.phone);
    p.add(QStringLiteral("descriptions"), c.descriptions);
    p.add(QStringLiteral("physical"), QString::number(c.physical));
    p.add(QStringLiteral("country"), c.country);
    p.add(QStringLiteral("province"), c.province);
    p.add(QStringLiteral("city"), c.city);
    p.add(QStringLiteral("latitude"), c.latitude);
    p.add(QStringLiteral("longitude"), c.longitude);
    p.add(QStringLiteral("district"), c.district);
    p.add(QStringLiteral("address"), c.address);
    p.add(QStringLiteral("enabled"), QString::number(c.enabled));
    p.add(QStringLiteral("project"), c.project);
    p.add(QStringLiteral("publish"), QVariant(c.publish));
    p.add(QStringLiteral("clinic_id"), QVariant(c.id));
    return p;
}

RequestParams ClinicEditRequest::auditParams(const ClinicModel& c, const std::optional<QVariant>& token)
{
    RequestParams p = recordParams(c, token);
    p.remove(QStringLiteral("clinic_id"));
    RequestParams out;
    out.add(QStringLiteral("access_token"), token);
    out.add(QStringLiteral("clinic_id"), QVariant(c.id));
    for (const RequestParams::Pair& pair : p.pairs())
        if (pair.first != QLatin1String("access_token"))
            out.add(pair.first, pair.second);
    return out;
}
