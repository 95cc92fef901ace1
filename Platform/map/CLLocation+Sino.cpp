/*
 * Shifts coordinates between the datums with closed formulas and no shared state. The way from
 * WGS-84 to GCJ-02 computes an offset in metres and turns it into degrees at that latitude; the
 * BD-09 pair works on radius and angle about the point 0, 0. The Location functions copy their
 * input and replace only its coordinate.
 */
#include "Platform/map/CLLocation+Sino.h"

#include <cmath>
#include <numbers>

namespace Sino {

namespace {

using std::numbers::pi;

// The Krasovsky ellipsoid of the published transform.
constexpr double kSemiMajorAxis = 6378245.0;
constexpr double kEccentricitySquared = 0.006693421622965943;
// Applied to degrees, this makes the small sine and cosine terms below repeat every 0.12 degrees.
constexpr double kBaiduFactor = pi * 3000.0 / 180.0;

// A plain rectangle whose edges count as inside, so places in neighbouring countries within it are
// shifted too.
bool outsideChina(double lat, double lon)
{
    return lon < 72.004 || lon > 137.8347 || lat < 0.8293 || lat > 55.8271;
}

// The northward shift in metres, for x degrees east of 105 and y degrees north of 35. At x = y = 0
// the sines vanish and -100 remains. The fabs keeps the root real west of 105.
double latitudeOffset(double x, double y)
{
    double d = -100.0 + 2.0 * x + 3.0 * y + 0.2 * y * y + 0.1 * x * y + 0.2 * std::sqrt(std::fabs(x));
    d += (20.0 * std::sin(6.0 * x * pi) + 20.0 * std::sin(2.0 * x * pi)) * 2.0 / 3.0;
    d += (20.0 * std::sin(y * pi) + 40.0 * std::sin(y / 3.0 * pi)) * 2.0 / 3.0;
    d += (160.0 * std::sin(y / 12.0 * pi) + 320.0 * std::sin(y * pi / 30.0)) * 2.0 / 3.0;
    return d;
}

double longitudeOffset(double x, double y)
{
    double d = 300.0 + x + 2.0 * y + 0.1 * x * x + 0.1 * x * y + 0.1 * std::sqrt(std::fabs(x));
    d += (20.0 * std::sin(6.0 * x * pi) + 20.0 * std::sin(2.0 * x * pi)) * 2.0 / 3.0;
    d += (20.0 * std::sin(x * pi) + 40.0 * std::sin(x / 3.0 * pi)) * 2.0 / 3.0;
    d += (150.0 * std::sin(x / 12.0 * pi) + 300.0 * std::sin(x / 30.0 * pi)) * 2.0 / 3.0;
    return d;
}

platform::Location withCoordinate(const platform::Location& from, const platform::Coordinate& c)
{
    platform::Location out = from;
    out.coordinate = c;
    return out;
}

} // namespace

platform::Coordinate marsFromEarth(const platform::Coordinate& wgs)
{
    const double lat = wgs.latitude;
    const double lon = wgs.longitude;
    if (outsideChina(lat, lon))
        return wgs;
    const double x = lon - 105.0;
    const double y = lat - 35.0;
    const double r = lat / 180.0 * pi;
    const double m = 1.0 - kEccentricitySquared * std::sin(r) * std::sin(r);
    const double s = std::sqrt(m);
    // Metres are divided by the length of a degree along the meridian: at 35 N, 105 E about
    // 110,940 m, so -100 m becomes -0.0009 degrees. The longitude line uses the parallel's radius,
    // which shrinks with the cosine; the box test above keeps that away from zero.
    const double dLat = latitudeOffset(x, y) * 180.0 / ((kSemiMajorAxis * (1 - kEccentricitySquared)) / (m * s) * pi);
    const double dLon = longitudeOffset(x, y) * 180.0 / (kSemiMajorAxis / s * std::cos(r) * pi);
    return { lat + dLat, lon + dLon };
}

platform::Location locationMarsFromEarth(const platform::Location& location)
{
    return withCoordinate(location, marsFromEarth(location.coordinate));
}

std::optional<platform::Location> locationEarthFromMars(const platform::Location&)
{
    return std::nullopt;
}

platform::Location locationBearPawFromMars(const platform::Location& location)
{
    const double lon = location.coordinate.longitude;
    const double lat = location.coordinate.latitude;
    const double z = std::sqrt(lon * lon + lat * lat) + 0.00002 * std::sin(lat * kBaiduFactor);
    const double theta = std::atan2(lat, lon) + 0.000003 * std::cos(lon * kBaiduFactor);
    // Latitude comes first in Coordinate, so the sine part leads.
    return withCoordinate(location, { z * std::sin(theta) + 0.006, z * std::cos(theta) + 0.0065 });
}

platform::Location locationMarsFromBearPaw(const platform::Location& location)
{
    const double x = location.coordinate.longitude - 0.0065;
    const double y = location.coordinate.latitude - 0.006;
    // The wobble is taken at the BD-09 point less its fixed shift, not at the unknown GCJ-02
    // point, so a round trip comes back close but not exact.
    const double z = std::sqrt(x * x + y * y) - 0.00002 * std::sin(y * kBaiduFactor);
    const double theta = std::atan2(y, x) - 0.000003 * std::cos(x * kBaiduFactor);
    return withCoordinate(location, { z * std::sin(theta), z * std::cos(theta) });
}

} // namespace Sino
