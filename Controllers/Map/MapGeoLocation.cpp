/*
 * Moves the six address parts of a pin between a placemark, the callout text and a compact JSON
 * archive. The archive and unarchive methods share the key constants below, so the two sides must
 * change together.
 */
#include "Controllers/Map/MapGeoLocation.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
// These strings are the stored format: after renaming one, existing archives read back without
// that part.
constexpr auto kCountry = "country";
constexpr auto kAdministrativeArea = "administrativeArea";
constexpr auto kLocality = "locality";
constexpr auto kSubLocality = "subLocality";
constexpr auto kThoroughfare = "thoroughfare";
constexpr auto kSubThoroughfare = "subThoroughfare";
} // namespace

MapGeoLocation::MapGeoLocation(const platform::Coordinate& coordinate, const platform::Placemark& placemark)
    : m_coordinate(coordinate)
{
    setPlacemark(placemark);
}

void MapGeoLocation::setPlacemark(const platform::Placemark& placemark)
{
    // All six parts are overwritten, so nothing of the previous place remains. The coordinate is
    // untouched and has to be moved separately.
    country = placemark.country;
    administrativeArea = placemark.administrativeArea;
    locality = placemark.locality;
    subLocality = placemark.subLocality;
    thoroughfare = placemark.thoroughfare;
    subThoroughfare = placemark.subThoroughfare;
}

QString MapGeoLocation::title() const
{
    // Five decimals are always printed: longitude 121.4737 and latitude 31.2304 end the title with
    // 121.47370,31.23040.
    return QString::asprintf("当前坐标%3.5f,%3.5f", m_coordinate.longitude, m_coordinate.latitude);
}

QString MapGeoLocation::subtitle() const
{
    return country + administrativeArea + locality + subLocality + thoroughfare + subThoroughfare;
}

QByteArray MapGeoLocation::archive() const
{
    QJsonObject o;
    const auto put = [&o](const char* key, const QString& value) {
        // A null part gets no key, and unarchive turns a missing key back into a null string.
        if (!value.isNull())
            o.insert(QLatin1String(key), value);
    };
    put(kCountry, country);
    put(kAdministrativeArea, administrativeArea);
    put(kLocality, locality);
    put(kSubLocality, subLocality);
    put(kThoroughfare, thoroughfare);
    put(kSubThoroughfare, subThoroughfare);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

MapGeoLocation MapGeoLocation::unarchive(const QByteArray& data)
{
    // Data that is not a JSON object gives an empty object here, so the result is a pin with six
    // null parts and no error.
    const QJsonObject o = QJsonDocument::fromJson(data).object();
    MapGeoLocation g;
    g.country = o.value(QLatin1String(kCountry)).toString();
    g.administrativeArea = o.value(QLatin1String(kAdministrativeArea)).toString();
    g.locality = o.value(QLatin1String(kLocality)).toString();
    g.subLocality = o.value(QLatin1String(kSubLocality)).toString();
    g.thoroughfare = o.value(QLatin1String(kThoroughfare)).toString();
    g.subThoroughfare = o.value(QLatin1String(kSubThoroughfare)).toString();
    return g;
}
