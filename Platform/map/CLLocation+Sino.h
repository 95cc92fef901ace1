#pragma once

#include "Platform/map/Location.h"

#include <optional>

// Conversions of a location between the datums in use in China: WGS-84 (the location service),
// GCJ-02 (Chinese maps and place search) and BD-09 (some services, derived from GCJ-02). Each gives a
// new location with the converted coordinate; altitude, accuracies, course, speed and time are kept.
namespace Sino {

// WGS-84 to GCJ-02; outside China's bounding box the coordinate stays as it is.
platform::Location locationMarsFromEarth(const platform::Location& location);
// GCJ-02 to WGS-84: there is no published inverse, so there is no location.
std::optional<platform::Location> locationEarthFromMars(const platform::Location& location);
// GCJ-02 to BD-09 and back, anywhere.
platform::Location locationBearPawFromMars(const platform::Location& location);
platform::Location locationMarsFromBearPaw(const platform::Location& location);

platform::Coordinate marsFromEarth(const platform::Coordinate& wgs);

} // namespace Sino
