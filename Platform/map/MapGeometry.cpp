/*
 * Converts between degrees and a flat, square Mercator map kWorldSize on a side, with y growing
 * southwards. Regions become map rectangles and back by converting their corners.
 */
#include "Platform/map/MapGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

using std::numbers::pi;

namespace {
// The projection stops where its y would run to infinity.
constexpr double kMaxLatitude = 85.05112878;
constexpr double kMetersPerDegree = MapGeometry::kEarthRadius * pi / 180.0;
} // namespace

QPointF MapGeometry::mapPointForCoordinate(const Coordinate& coordinate)
{
    const double lat = std::clamp(coordinate.latitude, -kMaxLatitude, kMaxLatitude) * pi / 180.0;
    // Longitude is not wrapped: 190 lands past the right edge, so a region across the 180th
    // meridian stays in one piece.
    const double x = (coordinate.longitude + 180.0) / 360.0 * kWorldSize;
    const double y = (1.0 - std::log(std::tan(lat) + 1.0 / std::cos(lat)) / pi) / 2.0 * kWorldSize;
    return { x, y };
}

Coordinate MapGeometry::coordinateForMapPoint(const QPointF& point)
{
    const double lon = point.x() / kWorldSize * 360.0 - 180.0;
    const double n = pi - 2.0 * pi * point.y() / kWorldSize;
    const double lat = 180.0 / pi * std::atan(std::sinh(n));
    return { lat, lon };
}

double MapGeometry::metersPerMapPointAtLatitude(double latitude)
{
    // Mercator stretches with latitude: at 60 degrees a map point covers half the metres it covers
    // at the equator.
    return 2.0 * pi * kEarthRadius / kWorldSize * std::cos(latitude * pi / 180.0);
}

CoordinateRegion CoordinateRegion::makeWithDistance(
    const Coordinate& center, double latitudinalMeters, double longitudinalMeters)
{
    // The floor keeps the division finite at the poles, where the cosine reaches zero.
    const double cosLat = std::max(1e-9, std::cos(center.latitude * pi / 180.0));
    return { center, { latitudinalMeters / kMetersPerDegree, longitudinalMeters / (kMetersPerDegree * cosLat) } };
}

QRectF CoordinateRegion::mapRect() const
{
    const QPointF topLeft = MapGeometry::mapPointForCoordinate(
        { center.latitude + span.latitudeDelta / 2, center.longitude - span.longitudeDelta / 2 });
    const QPointF bottomRight = MapGeometry::mapPointForCoordinate(
        { center.latitude - span.latitudeDelta / 2, center.longitude + span.longitudeDelta / 2 });
    return QRectF(topLeft, bottomRight);
}

CoordinateRegion CoordinateRegion::fromMapRect(const QRectF& rect)
{
    const Coordinate nw = MapGeometry::coordinateForMapPoint(rect.topLeft());
    const Coordinate se = MapGeometry::coordinateForMapPoint(rect.bottomRight());
    // The centre is the middle on the map, not the mean latitude: a rectangle from 0 to 60 N gets
    // about 35.3, not 30. Passing the result to mapRect therefore need not return the same
    // rectangle.
    const Coordinate c = MapGeometry::coordinateForMapPoint(rect.center());
    return { c, { nw.latitude - se.latitude, se.longitude - nw.longitude } };
}

} // namespace platform
