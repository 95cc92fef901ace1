#pragma once

#include "Platform/map/LocationService.h"

#include <QList>
#include <QPointer>

namespace fakes {

// One location manager of the tests: the test delivers positions and errors.
class LocationManagerFake final : public platform::LocationManager {
public:
    void requestAlwaysAuthorization() override { ++authorizationRequests; }
    void requestWhenInUseAuthorization() override { ++whenInUseRequests; }
    void startUpdatingLocation() override
    {
        m_updating = true;
        ++starts;
    }
    void stopUpdatingLocation() override { m_updating = false; }
    bool isUpdating() const override { return m_updating; }
    std::optional<platform::Location> location() const override { return m_last; }

    // Hands a WGS-84 position to the delegate, with the one before it.
    void deliver(const platform::Location& location)
    {
        const std::optional<platform::Location> previous = m_last;
        m_last = location;
        if (delegate())
            delegate()->didUpdateToLocation(this, location, previous);
    }
    void fail(platform::LocationError error = platform::LocationError::Unknown)
    {
        if (delegate())
            delegate()->didFailWithError(this, error);
    }

    int authorizationRequests = 0;
    int whenInUseRequests = 0;
    int starts = 0;

private:
    bool m_updating = false;
    std::optional<platform::Location> m_last;
};

// The device's location services as the test sets them; keeps the managers it made.
class LocationServicesFake final : public platform::LocationServices {
public:
    bool locationServicesEnabled() override { return enabled; }
    platform::AuthorizationStatus authorizationStatus() override { return status; }
    std::unique_ptr<platform::LocationManager> createManager() override
    {
        auto m = std::make_unique<LocationManagerFake>();
        managers.append(m.get());
        return m;
    }
    // The newest manager still alive.
    LocationManagerFake* latest() const
    {
        for (auto it = managers.crbegin(); it != managers.crend(); ++it)
            if (*it)
                return it->data();
        return nullptr;
    }

    bool enabled = true;
    platform::AuthorizationStatus status = platform::AuthorizationStatus::AuthorizedAlways;
    QList<QPointer<LocationManagerFake>> managers;
};

} // namespace fakes
