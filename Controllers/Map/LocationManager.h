#pragma once

#include "Platform/Time.h"
#include "Platform/map/Geocoder.h"
#include "Platform/map/LocationService.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// Gets one trustworthy position of the device in the maps' datum (GCJ-02) with its street address,
// and reports through a success or a failure block. Warns when location is off or refused (not on
// the very first request), retries after 8-second silences, gives up after four of them.
class LocationManager final : public QObject, public platform::LocationManagerDelegate {
    Q_OBJECT
public:
    using SuccessBlock = std::function<void()>;
    // Always called without an error.
    using ErrorBlock = std::function<void(const std::optional<QString>& error)>;

    static constexpr qint64 kTimeoutMs = 8000;
    static constexpr int kMaxTimeouts = 4;
    static constexpr double kMinSecondsAfterFirstFix = 3;
    static constexpr int kMinFixes = 3;
    static constexpr double kCapSeconds = 60;
    static constexpr int kCapMinFixes = 4;
    static constexpr double kMaxJumpMeters = 150;
    static constexpr auto kFirstBootKey = "FirstBoot";

    LocationManager();
    ~LocationManager() override;

    // The single instance, created at first use (kept in platform::Services).
    static LocationManager& shared();
    static std::shared_ptr<LocationManager> createDefault();

    void doGetLocationOnSuccess(SuccessBlock success, ErrorBlock fail);
    void doCancel();

    std::optional<platform::Location> curLocation() const { return m_curLocation; }
    QString curLocatonStr() const { return m_curLocatonStr; }
    double lastRefreshDate() const { return m_lastRefreshDate; }
    // "经度：%3.5f 纬度：%3.5f".
    QString getStringCoord() const;
    static double distanceBetweenOrderBy(double lat1, double lat2, double lng1, double lng2);
    bool hasRefreshLocation() const { return true; }
    void fillCurLocationStringWith(const platform::Placemark& placemark);

    void remindLocationServiceState(const std::function<void()>& action);
    void callbackBlockWithLocationManagerFail();
    void doReleaseBlockWithGetLocation();
    void todoWithTimeout();

    // The process-wide counters, for tests.
    int fixCount() const { return m_fixCount; }
    int timeoutCount() const { return m_timeoutCount; }
    platform::LocationManager* platformManager() const { return m_locationManager.get(); }

    void didUpdateToLocation(platform::LocationManager* manager, const platform::Location& newLocation,
        const std::optional<platform::Location>& oldLocation) override;
    void didFailWithError(platform::LocationManager* manager, platform::LocationError error) override;
    void didChangeAuthorizationStatus(
        platform::LocationManager* manager, platform::AuthorizationStatus status) override;

private:
    void ensureManager();
    void cancelTimeout();
    void startUpdates();
    double nowSeconds() const;

    std::unique_ptr<platform::LocationManager> m_locationManager;
    SuccessBlock m_success;
    ErrorBlock m_fail;
    std::optional<platform::Location> m_curLocation;
    QString m_curLocatonStr;
    double m_lastRefreshDate = 0;
    platform::Scheduler::TimerId m_timeout = 0;
    std::unique_ptr<platform::Geocoder> m_geocoder;

    int m_fixCount = 0;
    int m_timeoutCount = 0;
    double m_firstFixTime = 0;
};
