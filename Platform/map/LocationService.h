#pragma once

#include "Platform/map/Location.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace platform {

enum class AuthorizationStatus { NotDetermined, Restricted, Denied, AuthorizedAlways, AuthorizedWhenInUse };

enum class LocationError { Unknown, Denied, Network };

class LocationManager;

// Told of what a location manager learns; every method is optional. Everything arrives on the GUI
// thread.
class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;
    // A new position, with the one before it (none for the first of this manager).
    virtual void didUpdateToLocation(
        LocationManager* manager, const Location& newLocation, const std::optional<Location>& oldLocation)
    {
        (void)manager;
        (void)newLocation;
        (void)oldLocation;
    }
    virtual void didFailWithError(LocationManager* manager, LocationError error)
    {
        (void)manager;
        (void)error;
    }
    virtual void didChangeAuthorizationStatus(LocationManager* manager, AuthorizationStatus status)
    {
        (void)manager;
        (void)status;
    }
};

// One client of the device's position: started and stopped by its owner, reporting to its delegate.
// Positions are WGS-84.
class LocationManager : public QObject {
    Q_OBJECT
public:
    static constexpr double kAccuracyBest = -1;
    static constexpr double kDistanceFilterNone = -1;

    using QObject::QObject;
    ~LocationManager() override = default;

    void setDelegate(LocationManagerDelegate* delegate) { m_delegate = delegate; }
    LocationManagerDelegate* delegate() const { return m_delegate; }
    void setDesiredAccuracy(double metres) { m_desiredAccuracy = metres; }
    double desiredAccuracy() const { return m_desiredAccuracy; }
    void setDistanceFilter(double metres) { m_distanceFilter = metres; }
    double distanceFilter() const { return m_distanceFilter; }

    // Asks the person once to let the app locate them, also in the background.
    virtual void requestAlwaysAuthorization() = 0;
    // Asks the person once to let the app locate them while it is in use.
    virtual void requestWhenInUseAuthorization() = 0;
    virtual void startUpdatingLocation() = 0;
    virtual void stopUpdatingLocation() = 0;
    virtual bool isUpdating() const = 0;
    // The newest position this manager has seen.
    virtual std::optional<Location> location() const = 0;

private:
    LocationManagerDelegate* m_delegate = nullptr;
    double m_desiredAccuracy = kAccuracyBest;
    double m_distanceFilter = kDistanceFilterNone;
};

// The device's location services: whether they are on, what the app may do, and new managers.
class LocationServices {
public:
    virtual ~LocationServices() = default;
    // The location services of this machine: QtLocationServices.
    static std::shared_ptr<LocationServices> createDefault();

    virtual bool locationServicesEnabled() = 0;
    virtual AuthorizationStatus authorizationStatus() = 0;
    virtual std::unique_ptr<LocationManager> createManager() = 0;
};

} // namespace platform
