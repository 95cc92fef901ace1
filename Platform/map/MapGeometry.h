#pragma once

#include "Platform/map/Location.h"

#include <QPointF>
#include <QRectF>

namespace platform {

// Web Mercator in the map kit's map points: the whole world is kWorldSize points square, x growing
// east from 180° W, y growing south from the projection's northern edge.
namespace MapGeometry {

inline constexpr double kWorldSize = 268435456.0; // 2^28
inline constexpr double kEarthRadius = 6378137.0;

QPointF mapPointForCoordinate(const Coordinate& coordinate);
Coordinate coordinateForMapPoint(const QPointF& point);
// Metres per map point at a latitude.
double metersPerMapPointAtLatitude(double latitude);

} // namespace MapGeometry

struct CoordinateSpan {
    double latitudeDelta = 0;
    double longitudeDelta = 0;
};

// A centre with the extents around it, in degrees.
struct CoordinateRegion {
    Coordinate center;
    CoordinateSpan span;

    // The region of `latitudinalMeters` north to south and `longitudinalMeters` east to west.
    static CoordinateRegion makeWithDistance(
        const Coordinate& center, double latitudinalMeters, double longitudinalMeters);
    QRectF mapRect() const;
    static CoordinateRegion fromMapRect(const QRectF& rect);
};

} // namespace platform
