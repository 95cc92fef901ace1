/*
 * Measures distances in metres through Qt's QGeoCoordinate, which yields 0 when either point is
 * invalid, such as latitude 91.
 */
#include "Platform/map/Location.h"

#include <QGeoCoordinate>

namespace platform {

double Location::distanceFromLocation(const Location& other) const
{
    return distanceBetween(coordinate, other.coordinate);
}

double Location::distanceBetween(const Coordinate& a, const Coordinate& b)
{
    return QGeoCoordinate(a.latitude, a.longitude).distanceTo(QGeoCoordinate(b.latitude, b.longitude));
}

} // namespace platform
