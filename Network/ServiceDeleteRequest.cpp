/*
 * Builds the deletion of a service from a record known only by its base type. The record's runtime
 * type picks the path, and its id goes with it as decimal text.
 */
#include "Network/ServiceDeleteRequest.h"

#include "Models/Clinic/ClinicServeModel.h"
#include "Models/Services/DocSevListModel.h"
#include "Network/Endpoints.h"

RequestParams ServiceDeleteRequest::params(const std::optional<QVariant>& token, qint64 id)
{
    RequestParams p;
    p.add(QStringLiteral("access_token"), token);
    p.add(QStringLiteral("id"), QString::number(id));
    return p;
}

std::optional<ServiceDeleteRequest::Delete> ServiceDeleteRequest::build(
    const BaseInfo& service, const std::optional<QVariant>& token)
{
    if (const auto* doctors = dynamic_cast<const DocSevListModel*>(&service))
        return Delete { endpoint::doctor::service::delete_, params(token, doctors->id) };
    if (const auto* clinics = dynamic_cast<const ClinicServeModel*>(&service))
        return Delete { endpoint::clinic::service::delete_, params(token, clinics->id) };
    // Callers must check for this empty result, since there is no path to send another record to.
    return std::nullopt;
}
