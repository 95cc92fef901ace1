/*
 * Builds the parameter list for saving a clinic, in two orders that share one block of record
 * fields. The sender decides the order: the record page and the phone editor get the list that
 * ends with `clinic_id`, the others get `clinic_id` straight after the token. Nothing is sent from
 * here; the list goes back to the caller.
 */
#include "Network/ClinicEditRequest.h"

#include "Models/Base/PublishState.h"

namespace {

// Fields 2 to 16 of the record, in the record page's order; `country` only where the sender sends it.
void addRecordFields(RequestParams& p, const ClinicModel& c, bool withCountry, std::optional<QVariant> publish)
{
    p.add(QStringLiteral("avatar"), c.avatar);
    p.add(QStringLiteral("name"), c.name);
    p.add(QStringLiteral("phone"), c.phone);
    p.add(QStringLiteral("descriptions"), c.descriptions);
    p.add(QStringLiteral("physical"), QString::number(c.physical));
    if (withCountry)
        p.add(QStringLiteral("country"), c.country);
    p.add(QStringLiteral("province"), c.province);
    p.add(QStringLiteral("city"), c.city);
    p.add(QStringLiteral("latitude"), c.latitude);
    p.add(QStringLiteral("longitude"), c.longitude);
    p.add(QStringLiteral("district"), c.district);
    p.add(QStringLiteral("address"), c.address);
    p.add(QStringLiteral("enabled"), QString::number(c.enabled));
    p.add(QStringLiteral("project"), c.project);
    p.add(QStringLiteral("publish"), std::move(publish));
}

} // namespace

QString ClinicEditRequest::auditPublish(qint64 publish)
{
    if (publish == PublishState::Approved)
        return QStringLiteral("18");
    if (publish == PublishState::ChangeAllowed)
        return QStringLiteral("20");
    return QStringLiteral("5");
}

// Being public, this can be called without passing through params, and then a null `project` goes
// in as it stands, because only params replaces it with an empty text.
RequestParams ClinicEditRequest::recordParams(const ClinicModel& c, const std::optional<QVariant>& token)
{
    RequestParams p;
    p.add(QStringLiteral("access_token"), token);
    addRecordFields(p, c, true, QVariant(c.publish));
    p.add(QStringLiteral("clinic_id"), QVariant(c.id));
    return p;
}

RequestParams ClinicEditRequest::params(Sender sender, const ClinicModel& clinic, const std::optional<QVariant>& token)
{
    // Works on a copy because `project` may be replaced below, and the caller's record must not
    // change.
    ClinicModel c = clinic;
    // The editors of the record's texts send a record without treatment items as having none.
    if (sender != Sender::MapPicker && sender != Sender::Audit && c.project.isNull())
        c.project = QLatin1String("");
    if (sender == Sender::RecordPage || sender == Sender::PhoneEditor)
        return recordParams(c, token);
    RequestParams p;
    p.add(QStringLiteral("access_token"), token);
    p.add(QStringLiteral("clinic_id"), QVariant(c.id));
    const bool audit = sender == Sender::Audit;
    // An audit of a record in PublishState::ChangeAllowed sends the text "20", while the map
    // picker and the introduction send the stored state itself.
    addRecordFields(p, c, sender != Sender::MapPicker, audit ? QVariant(auditPublish(c.publish)) : QVariant(c.publish));
    return p;
}
