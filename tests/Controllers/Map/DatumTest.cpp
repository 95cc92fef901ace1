/*
 * Checks the conversions between the device's datum and the two map datums against fixed
 * coordinate pairs, at the edges of the converted box, and for smoothness. The tests build a
 * location with a small helper, pass it through the Sino functions and compare the result, mostly
 * within 1e-8 degrees. They share no state and can run in any order.
 */
#include "Platform/map/CLLocation+Sino.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

platform::Location at(double lat, double lon)
{
    platform::Location l;
    l.coordinate = { lat, lon };
    return l;
}

struct Case {
    double lat, lon, expLat, expLon;
};

TEST(Datum, EarthToMarsMatchesThePublishedTransform)
{
    const Case cases[] = {
        { 39.908692, 116.397477, 39.910095494, 116.403720567 },
        { 31.230416, 121.473701, 31.228473742, 121.478224057 },
        // Outside the box: unchanged.
        { 35.69, 139.69, 35.69, 139.69 },
    };
    for (const Case& c : cases) {
        const platform::Location out = Sino::locationMarsFromEarth(at(c.lat, c.lon));
        EXPECT_NEAR(out.coordinate.latitude, c.expLat, 1e-8) << c.lat << "," << c.lon;
        EXPECT_NEAR(out.coordinate.longitude, c.expLon, 1e-8) << c.lat << "," << c.lon;
    }
}

TEST(Datum, MarsToBearPawAndBack)
{
    const platform::Location bd = Sino::locationBearPawFromMars(at(39.910095494, 116.403720567));
    EXPECT_NEAR(bd.coordinate.latitude, 39.916434828, 1e-8);
    EXPECT_NEAR(bd.coordinate.longitude, 116.410093560, 1e-8);

    // The worst error over the whole grid is kept and checked once, so a failure gives one figure
    // instead of thousands of messages. The grid has roughly 3,600 points. The limit of 3e-6
    // degrees is about a third of a metre of latitude, so the way back is close but not exact.
    double worst = 0;
    for (double lat = 1; lat <= 55; lat += 0.9)
        for (double lon = 73; lon <= 137; lon += 1.1) {
            const platform::Location back = Sino::locationMarsFromBearPaw(Sino::locationBearPawFromMars(at(lat, lon)));
            worst = std::max(
                { worst, std::fabs(back.coordinate.latitude - lat), std::fabs(back.coordinate.longitude - lon) });
        }
    EXPECT_LT(worst, 3e-6);
}

TEST(Datum, ExactBoundsAreConvertedAndJustOutsideIsNot)
{
    // The edges themselves belong to the box. Only a difference from the input is checked, so the
    // two expected fields are just filled with zeros.
    const Case inside[]
        = { { 30, 72.004, 0, 0 }, { 30, 137.8347, 0, 0 }, { 0.8293, 110, 0, 0 }, { 55.8271, 110, 0, 0 } };
    for (const Case& c : inside) {
        const platform::Location out = Sino::locationMarsFromEarth(at(c.lat, c.lon));
        EXPECT_NE(out.coordinate, (platform::Coordinate { c.lat, c.lon })) << c.lat << "," << c.lon;
    }
    // One ten-thousandth of a degree west of the 72.004 edge, the input must come back unchanged.
    const platform::Location out = Sino::locationMarsFromEarth(at(30, 72.0039));
    EXPECT_EQ(out.coordinate, (platform::Coordinate { 30, 72.0039 }));
}

TEST(Datum, ShiftHasNoJumpWhereTheOffsetCrossesWholeNumbers)
{
    // Around λ = 106 (x = 1) and λ = 105 (x = 0, the square root's kink), steps of 1e-6° move the
    // shift by far less than a metre.
    for (const double centre : { 105.0, 106.0, 110.0 }) {
        // NAN marks that there is no earlier sample, so the first longitude of a centre is not
        // compared with the last one of the previous centre.
        double previous = NAN;
        for (double lon = centre - 1e-5; lon <= centre + 1e-5; lon += 1e-6) {
            const platform::Location out = Sino::locationMarsFromEarth(at(35, lon));
            const double shift = out.coordinate.longitude - lon;
            if (!std::isnan(previous)) {
                EXPECT_LT(std::fabs(shift - previous), 1e-7) << lon;
            }
            previous = shift;
        }
    }
}

TEST(Datum, EverythingButTheCoordinateSurvives)
{
    platform::Location l = at(39.9, 116.4);
    l.altitude = 52.5;
    l.horizontalAccuracy = 8;
    l.verticalAccuracy = 12;
    l.course = 271;
    l.speed = 1.5;
    l.timestamp = QDateTime::fromMSecsSinceEpoch(1700000000000);
    for (const platform::Location& out :
        { Sino::locationMarsFromEarth(l), Sino::locationBearPawFromMars(l), Sino::locationMarsFromBearPaw(l) }) {
        EXPECT_EQ(out.altitude, l.altitude);
        EXPECT_EQ(out.horizontalAccuracy, l.horizontalAccuracy);
        EXPECT_EQ(out.verticalAccuracy, l.verticalAccuracy);
        EXPECT_EQ(out.course, l.course);
        EXPECT_EQ(out.speed, l.speed);
        EXPECT_EQ(out.timestamp, l.timestamp);
    }
    // The way from Mars back to Earth gives an empty optional for this position, so a caller must
    // be ready to get no location.
    EXPECT_FALSE(Sino::locationEarthFromMars(l).has_value());
}

} // namespace
