#include "Controllers/Map/LocationManager.h"

#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/map/CLLocation+Sino.h"
#include "Platform/map/MapKit.h"
#include "Platform/ui/AlertView.h"

using platform::AuthorizationStatus;
using platform::Services;

LocationManager::LocationManager() = default;

LocationManager::~LocationManager()
{
    // The timer and the delegate link both lead back to this object, so they are cut before its
    // members go.
    cancelTimeout();
    if (m_locationManager)
        m_locationManager->setDelegate(nullptr);
}

LocationManager& LocationManager::shared()
{
    return Services::get<LocationManager>();
}

std::shared_ptr<LocationManager> LocationManager::createDefault()
{
    return std::make_shared<LocationManager>();
}

double LocationManager::nowSeconds() const
{
    // The cast comes before the division, so fractions survive: 8500 ms gives 8.5, not 8.
    return double(Services::clock().nowMs()) / 1000.0;
}

void LocationManager::ensureManager()
{
    if (!m_locationManager)
        m_locationManager = Services::get<platform::LocationServices>().createManager();
}

void LocationManager::cancelTimeout()
{
    // Zero means that no timer is pending, which makes repeated calls harmless.
    if (m_timeout) {
        platform::cancelTimer(m_timeout);
        m_timeout = 0;
    }
}

void LocationManager::startUpdates()
{
    // Needs ensureManager to have run. The delegate is set again because the time cap in
    // didUpdateToLocation clears it, and it is set before starting so that the first fix has a
    // receiver.
    m_locationManager->setDelegate(this);
    m_locationManager->setDesiredAccuracy(platform::LocationManager::kAccuracyBest);
    m_locationManager->setDistanceFilter(platform::LocationManager::kDistanceFilterNone);
    m_locationManager->startUpdatingLocation();
}

void LocationManager::doGetLocationOnSuccess(SuccessBlock success, ErrorBlock fail)
{
    // A new request replaces the blocks of one still waiting, without calling them.
    m_success = std::move(success);
    m_fail = std::move(fail);
    cancelTimeout();
    ensureManager();
    m_locationManager->requestAlwaysAuthorization();
    m_firstFixTime = 0;
    m_timeoutCount = 0;
    m_locationManager->stopUpdatingLocation();
    m_locationManager->setDelegate(this);
    // The failure action runs inside this call, so the caller can be told of a failure before
    // doGetLocationOnSuccess returns.
    remindLocationServiceState([this] { callbackBlockWithLocationManagerFail(); });
    // The request may have been ended by the reminder's failure report; updates run all the same.
    if (m_locationManager)
        startUpdates();
}

void LocationManager::remindLocationServiceState(const std::function<void()>& action)
{
    auto& services = Services::get<platform::LocationServices>();
    auto& defaults = Services::defaults();
    // Must be read before the key is written at the end; otherwise the first call would already
    // count as seen and show an alert.
    const bool firstBootSeen = defaults.contains(kFirstBootKey);
    const AuthorizationStatus status = services.authorizationStatus();
    const auto alert = [](const QString& message) {
        platform::AlertView::show(QStringLiteral("提示"), message, QStringLiteral("知道了"), {});
    };
    if (!services.locationServicesEnabled()) {
        if (status == AuthorizationStatus::Denied && firstBootSeen)
            alert(QStringLiteral("请开启定位服务"));
        action();
    } else if (status == AuthorizationStatus::Denied) {
        if (firstBootSeen)
            alert(QStringLiteral("需开启定位授权"));
        action();
    }
    defaults.setObject(kFirstBootKey, QStringLiteral("1"));
    defaults.synchronize();
}

void LocationManager::callbackBlockWithLocationManagerFail()
{
    if (m_fail) {
        // The copy keeps the running function alive even if the member is cleared or replaced
        // meanwhile.
        ErrorBlock fail = m_fail;
        fail(std::nullopt);
    }
    doReleaseBlockWithGetLocation();
}

void LocationManager::doReleaseBlockWithGetLocation()
{
    m_success = nullptr;
    m_fail = nullptr;
}

void LocationManager::didUpdateToLocation(platform::LocationManager*, const platform::Location& newLocation,
    const std::optional<platform::Location>& oldLocation)
{
    // Counts across requests: a new request does not reset it, only the time cap below does.
    ++m_fixCount;
    // Both positions are converted, so the jump check compares points in the same datum.
    const platform::Location converted = Sino::locationMarsFromEarth(newLocation);
    std::optional<platform::Location> previous;
    if (oldLocation)
        previous = Sino::locationMarsFromEarth(*oldLocation);

    // Each fix restarts the 8-second wait, and the timer is armed nowhere else. Once four waits
    // have run out, the next fix reports failure instead of arming a fifth.
    cancelTimeout();
    if (m_timeoutCount < kMaxTimeouts)
        m_timeout = platform::after(kTimeoutMs, this, [this] {
            // The id is spent once the timer fires, so it is cleared before the retry.
            m_timeout = 0;
            todoWithTimeout();
        });
    else
        callbackBlockWithLocationManagerFail();

    const double now = nowSeconds();
    // Zero marks that no fix has come yet. The first one only starts the clock and is not used as
    // a result.
    if (m_firstFixTime == 0) {
        m_firstFixTime = now;
        return;
    }
    // Both conditions must hold. With the counter starting at zero and fixes at 0, 1, 2 and 3
    // seconds, the third has the count but is too early, and the fourth passes.
    if (now - m_firstFixTime < kMinSecondsAfterFirstFix || m_fixCount < kMinFixes)
        return;
    // Past 60 seconds updates stop, but the current fix still goes on to the checks below.
    if (now - m_firstFixTime > kCapSeconds && m_fixCount >= kCapMinFixes) {
        m_fixCount = 0;
        if (m_locationManager) {
            m_locationManager->setDelegate(nullptr);
            m_locationManager->stopUpdatingLocation();
        }
    }
    // A fix without one before it has nothing to be checked against.
    if (!previous || converted.distanceFromLocation(*previous) > kMaxJumpMeters)
        return;

    // Position and time are stored before the lookup, so they stay updated even if no address is
    // found.
    m_curLocation = converted;
    m_lastRefreshDate = now;
    // Kept as a member so that the geocoder outlives this method while the lookup runs.
    m_geocoder = Services::get<platform::MapKit>().createGeocoder();
    platform::Geocoder* geocoder = m_geocoder.get();
    geocoder->reverseGeocodeLocation(converted,
        [this](const QList<platform::Placemark>& placemarks, const std::optional<platform::GeocodeError>& error) {
            // A failed lookup reports nothing and leaves the blocks in place, so a later fix can
            // still complete the request.
            if (error || placemarks.isEmpty())
                return;
            fillCurLocationStringWith(placemarks.first());
            cancelTimeout();
            if (m_success) {
                SuccessBlock success = m_success;
                success();
            }
            doReleaseBlockWithGetLocation();
        });
}

void LocationManager::todoWithTimeout()
{
    // A retry keeps the blocks and the first-fix time; only permanent authorization allows the
    // restart.
    ++m_timeoutCount;
    ensureManager();
    m_locationManager->stopUpdatingLocation();
    auto& services = Services::get<platform::LocationServices>();
    if (services.locationServicesEnabled() && services.authorizationStatus() == AuthorizationStatus::AuthorizedAlways)
        startUpdates();
    else
        callbackBlockWithLocationManagerFail();
}

void LocationManager::didChangeAuthorizationStatus(platform::LocationManager*, AuthorizationStatus status)
{
    // The user has not answered yet, so the request keeps waiting.
    if (status == AuthorizationStatus::NotDetermined)
        return;
    if (!Services::get<platform::LocationServices>().locationServicesEnabled())
        return;
    if (status == AuthorizationStatus::AuthorizedAlways)
        return;
    callbackBlockWithLocationManagerFail();
}

void LocationManager::didFailWithError(platform::LocationManager*, platform::LocationError)
{
    callbackBlockWithLocationManagerFail();
}

void LocationManager::doCancel()
{
    // Stopped first so that no retry can start updates again. Cancelling counts as failure for a
    // caller still waiting.
    cancelTimeout();
    if (m_locationManager) {
        m_locationManager->stopUpdatingLocation();
        m_locationManager->setDelegate(nullptr);
        m_locationManager.reset();
    }
    if (m_fail)
        callbackBlockWithLocationManagerFail();
}

QString LocationManager::getStringCoord() const
{
    // Before any accepted fix, a default coordinate is printed instead.
    const platform::Coordinate c = m_curLocation ? m_curLocation->coordinate : platform::Coordinate {};
    return QString::asprintf("经度：%3.5f 纬度：%3.5f", c.longitude, c.latitude);
}

double LocationManager::distanceBetweenOrderBy(double lat1, double lat2, double lng1, double lng2)
{
    // The arguments come as two latitudes, then two longitudes, and are paired here: (31, 32, 121,
    // 122) measures from (31, 121) to (32, 122).
    return platform::Location::distanceBetween({ lat1, lng1 }, { lat2, lng2 });
}

void LocationManager::fillCurLocationStringWith(const platform::Placemark& placemark)
{
    m_curLocatonStr = QString() + placemark.country + placemark.administrativeArea + placemark.locality
        + placemark.subLocality + placemark.thoroughfare + placemark.subThoroughfare;
}
