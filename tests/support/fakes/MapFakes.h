#pragma once

#include "support/fakes/LocationFake.h"
#include "support/fakes/MapKitFake.h"

#include <memory>

namespace fakes {

// The location services and the map kit's fakes, installed in platform::Services.
struct FakeMaps {
    std::shared_ptr<LocationServicesFake> location;
    std::shared_ptr<MapKitFake> mapKit;
};

FakeMaps installFakeMaps();

// A position as the location service reports it (WGS-84), stamped with the virtual clock.
platform::Location fix(double latitude, double longitude);

} // namespace fakes
