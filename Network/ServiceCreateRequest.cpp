/*
 * Builds the parameters for opening or creating a service; an absent token drops access_token,
 * while empty ids are still sent.
 */
#include "Network/ServiceCreateRequest.h"

RequestParams ServiceCreateRequest::params(
    const std::optional<QVariant>& token, const QString& doctorId, const QString& clinicId, const QString& serviceId)
{
    RequestParams p;
    p.add(QStringLiteral("access_token"), token);
    p.add(QStringLiteral("doctor_id"), doctorId);
    p.add(QStringLiteral("clinic_id"), clinicId);
    p.add(QStringLiteral("service_id"), serviceId);
    return p;
}
