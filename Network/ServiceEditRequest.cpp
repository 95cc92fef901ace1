/*
 * Builds the save of a whole service record for either kind of service. The runtime type of the
 * record selects the path, the answer's record class and the matching instance of one shared
 * template, so both kinds send the same fields. The sender changes the list in just two places:
 * the country rule and the three fields the pin editor leaves out.
 */
#include "Network/ServiceEditRequest.h"

#include "Network/Endpoints.h"

namespace {

// A text the record lacks goes as an empty text, never dropped.
QVariant text(const QString& value)
{
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}

// The template reads members by name, so both record types must keep every member used here; a
// field added here goes out for doctors' and clinics' services alike.
template <class Record>
RequestParams fields(ServiceEditRequest::Sender sender, const Record& s, const std::optional<QVariant>& token)
{
    using Sender = ServiceEditRequest::Sender;
    using Country = ServiceEditRequest::Country;
    RequestParams p;
    p.add(QStringLiteral("access_token"), token);
    p.add(QStringLiteral("id"), QString::number(s.id));
    p.add(QStringLiteral("price"), QString::number(s.price));
    p.add(QStringLiteral("times"), text(s.times));
    const Country country = ServiceEditRequest::countryRule(sender);
    // With an empty country, AddressForm still sends "country=", while PriceAndName leaves the
    // pair out; with a filled one both send it.
    if (country == Country::Always || (country == Country::WhenNonEmpty && !s.country.isEmpty()))
        p.add(QStringLiteral("country"), text(s.country));
    p.add(QStringLiteral("province"), text(s.province));
    p.add(QStringLiteral("city"), text(s.city));
    p.add(QStringLiteral("district"), text(s.district));
    p.add(QStringLiteral("address"), text(s.address));
    p.add(QStringLiteral("longitude"), text(s.longitude));
    p.add(QStringLiteral("latitude"), text(s.latitude));
    p.add(QStringLiteral("descriptions"), text(s.descriptions));
    p.add(QStringLiteral("images"), text(s.images));
    p.add(QStringLiteral("show"), QString::number(s.show));
    p.add(QStringLiteral("publish"), QString::number(s.publish));
    // The pin editor's save skips these three fields, so the service gets no value for them, not
    // even an empty one.
    if (sender != Sender::PinEditor) {
        p.add(QStringLiteral("unit"), text(s.unit));
        p.add(QStringLiteral("service_avatar"), text(s.service_avatar));
        p.add(QStringLiteral("service_name"), text(s.service_name));
    }
    p.add(QStringLiteral("online"), QString::number(s.online));
    return p;
}

} // namespace

ServiceEditRequest::Country ServiceEditRequest::countryRule(Sender sender)
{
    switch (sender) {
    case Sender::AddressForm:
    case Sender::PriceAndUnit:
    case Sender::CustomPicture:
        return Country::Always;
    case Sender::PriceAndName:
    case Sender::ServiceTime:
    case Sender::Description:
        return Country::WhenNonEmpty;
    case Sender::MapPicker:
    case Sender::PinEditor:
    case Sender::OnlineSwitch:
    case Sender::Audit:
        // These senders are listed instead of covered by a default, so a compiler that checks enum
        // switches can point out a new sender; until it is given a case it falls through to Never.
        break;
    }
    return Country::Never;
}

RequestParams ServiceEditRequest::params(Sender sender, const DocSevListModel& s, const std::optional<QVariant>& token)
{
    return fields(sender, s, token);
}

RequestParams ServiceEditRequest::params(Sender sender, const ClinicServeModel& s, const std::optional<QVariant>& token)
{
    return fields(sender, s, token);
}

std::optional<ServiceEditRequest::Save> ServiceEditRequest::build(
    Sender sender, const BaseInfo& service, const std::optional<QVariant>& token)
{
    // The path, the answer class and the fields are chosen in one branch, which keeps a record's
    // id together with the path it belongs to.
    if (const auto* doctors = dynamic_cast<const DocSevListModel*>(&service))
        return Save { endpoint::doctor::service::edit, RecordClass::of<DocSevListModel>(),
            fields(sender, *doctors, token) };
    if (const auto* clinics = dynamic_cast<const ClinicServeModel*>(&service))
        return Save { endpoint::clinic::service::edit, RecordClass::of<ClinicServeModel>(),
            fields(sender, *clinics, token) };
    return std::nullopt;
}
