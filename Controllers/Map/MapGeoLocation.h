#pragma once

#include "Platform/map/Geocoder.h"
#include "Platform/map/MapAnnotation.h"

#include <QByteArray>

// A pin that carries the address of a reverse-geocoded place. Its callout shows the coordinate as
// the title and the address as the subtitle.
class MapGeoLocation final : public platform::MapAnnotation {
public:
    MapGeoLocation() = default;
    MapGeoLocation(const platform::Coordinate& coordinate, const platform::Placemark& placemark);

    platform::Coordinate coordinate() const override { return m_coordinate; }
    void setCoordinate(const platform::Coordinate& coordinate) override { m_coordinate = coordinate; }
    // "当前坐标%3.5f,%3.5f", the longitude first.
    QString title() const override;
    // The components run together, country first, each only when present.
    QString subtitle() const override;

    // Takes the placemark's six components.
    void setPlacemark(const platform::Placemark& placemark);

    // Keyed archiving of the six components; coordinate and pin colour are not kept.
    QByteArray archive() const;
    static MapGeoLocation unarchive(const QByteArray& data);

    QString country;
    QString administrativeArea;
    QString locality;
    QString subLocality;
    QString thoroughfare;
    QString subThoroughfare;
    uint pinColor = 0;

private:
    platform::Coordinate m_coordinate;
};
