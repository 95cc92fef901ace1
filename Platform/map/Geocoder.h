#pragma once

#include "Platform/map/Location.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace platform {

// A place the geocoder knows. Absent components are empty texts.
struct Placemark {
    Location location;
    QString name;
    QString country;
    QString administrativeArea; // province
    QString locality; // city
    QString subLocality; // district
    QString thoroughfare; // street
    QString subThoroughfare; // house number
};

enum class GeocodeError { Network, NotFound, Cancelled, Refused };

// The platform geocoder: a position to the placemarks there, an address text to the places it names.
// One request at a time; the completion runs once, on the GUI thread. Coordinates are those of the
// maps (GCJ-02).
class Geocoder : public QObject {
    Q_OBJECT
public:
    using Completion
        = std::function<void(const QList<Placemark>& placemarks, const std::optional<GeocodeError>& error)>;

    using QObject::QObject;
    ~Geocoder() override = default;

    virtual void reverseGeocodeLocation(const Location& location, Completion completion) = 0;
    virtual void geocodeAddressString(const QString& address, Completion completion) = 0;
    // The running request ends with the Cancelled error.
    virtual void cancelGeocode() = 0;
    virtual bool isGeocoding() const = 0;
};

} // namespace platform
