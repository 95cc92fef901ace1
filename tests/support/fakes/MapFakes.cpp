/*
 * Installs the location and map fakes in platform::Services and makes positions for tests to
 * deliver.
 */
#include "support/fakes/MapFakes.h"

#include "Platform/Services.h"
#include "Platform/Time.h"

namespace fakes {

FakeMaps installFakeMaps()
{
    FakeMaps maps { std::make_shared<LocationServicesFake>(), std::make_shared<MapKitFake>() };
    platform::Services::install<platform::LocationServices>(maps.location);
    platform::Services::install<platform::MapKit>(maps.mapKit);
    return maps;
}

platform::Location fix(double latitude, double longitude)
{
    platform::Location l;
    l.coordinate = { latitude, longitude };
    l.horizontalAccuracy = 5;
    // Read from the installed clock, so a test wanting predictable stamps installs its own clock
    // first.
    l.timestamp = platform::Services::clock().now();
    return l;
}

} // namespace fakes
