#pragma once

#include <QDateTime>
#include <QMetaType>

namespace platform {

// A point on the earth in degrees. Which datum it is in is up to whoever holds it: the location
// service gives WGS-84, the map kit and the place search work in GCJ-02.
struct Coordinate {
    double latitude = 0;
    double longitude = 0;

    bool operator==(const Coordinate&) const = default;
};

// One position as the location service reports it.
class Location final {
public:
    Location() = default;
    Location(Coordinate coordinate, const QDateTime& timestamp)
        : coordinate(coordinate)
        , timestamp(timestamp)
    {
    }

    // The distance in metres to the other location, on the WGS-84 ellipsoid's mean sphere.
    double distanceFromLocation(const Location& other) const;
    static double distanceBetween(const Coordinate& a, const Coordinate& b);

    Coordinate coordinate;
    double altitude = 0;
    double horizontalAccuracy = -1; // metres; negative: the coordinate is not valid
    double verticalAccuracy = -1;
    double course = -1; // degrees from north; negative: unknown
    double speed = -1; // metres per second; negative: unknown
    QDateTime timestamp;

    bool operator==(const Location&) const = default;
};

} // namespace platform

Q_DECLARE_METATYPE(platform::Coordinate)
