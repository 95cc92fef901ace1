#include "Network/ServiceEditRequest.h"

RequestParams ServiceEditRequest::params(Sender sender, const DocSevListModel& s, const std::optional<QVariant>& token)
{
    RequestParams p;
    p.add(QStringLiteral("access_token"), token);
    p.add(QStringLiteral("id"), QString::number(s.id));
    p.add(QStringLiteral("price"), QString::number(s.price));
    p.add(QStringLiteral("times"), s.times);
    if (sender == Sender::AddressForm)
        p.add(QStringLiteral("country"), s.country);
    p.add(QStringLiteral("province"), s.province);
    p.add(QStringLiteral("city"), s.city);
    p.add(QStringLiteral("district"), s.district);
    p.add(QStringLiteral("address"), s.address);
    p.add(QStringLiteral("longitude"), s.longitude);
    p.add(QStringLiteral("latitude"), s.latitude);
    p.add(QStringLiteral("descriptions"), s.descriptions);
    p.add(QStringLiteral("images"), s.images);
    p.add(QStringLiteral("show"), QString::number(s.show));
    p.add(QStringLiteral("publish"), QVariant(s.publish));
    if (sender != Sender::PinEditor) {
        p.add(QStringLiteral("unit"), s.unit);
        p.add(QStringLiteral("service_avatar"), s.service_avatar);
        p.add(QStringLiteral("service_name"), s.service_name);
    }
    p.add(QStringLiteral("online"), QVariant(s.online));
    return p;
}
