#pragma once

#include "Platform/map/Geocoder.h"
#include "Platform/map/LocationService.h"
#include "Platform/map/MapView.h"
#include "Platform/ui/ViewController.h"

#include <memory>
#include <optional>

namespace platform {
class Button;
}

class LocationViewDelegate {
public:
    virtual ~LocationViewDelegate() = default;
    virtual void sendLocationLatitude(double latitude, double longitude, const QString& address) = 0;
};

// A map with one pin. Display mode shows a received place; send mode finds the user's place, names it
// and hands it to the delegate.
class LocationViewController : public platform::ViewController,
                               private platform::MapViewDelegate,
                               private platform::LocationManagerDelegate {
    Q_OBJECT
public:
    // Send mode.
    explicit LocationViewController(QWidget* parent = nullptr);
    // Display mode, centred on the coordinate.
    explicit LocationViewController(const platform::Coordinate& location, QWidget* parent = nullptr);
    ~LocationViewController() override;

    LocationViewDelegate* delegate = nullptr;

    platform::MapView* mapView() const { return m_mapView; }
    platform::Button* sendButton() const { return m_sendButton; }
    bool isSendLocation() const { return m_isSendLocation; }
    platform::Coordinate currentLocationCoordinate() const { return m_currentLocationCoordinate; }
    QString addressString() const { return m_addressString; }

    void startLocation();
    void removeToLocation(const platform::Coordinate& coordinate);
    void createAnnotationWithCoords(const platform::Coordinate& coordinate);
    void sendLocation();

    // The map's report of the user's place (GCJ-02, as the map draws it) and of a failure to find it;
    // `code` 0 means no place could be determined yet.
    void didUpdateUserLocation(const platform::Location& userLocation);
    void didFailToLocateUserWithError(int code, const QString& recoverySuggestion);

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void didUpdateToLocation(platform::LocationManager* manager, const platform::Location& newLocation,
        const std::optional<platform::Location>& oldLocation) override;
    void didFailWithError(platform::LocationManager* manager, platform::LocationError error) override;
    void didChangeAuthorizationStatus(
        platform::LocationManager* manager, platform::AuthorizationStatus status) override;

    bool m_isSendLocation;
    platform::Coordinate m_currentLocationCoordinate;
    QString m_addressString;
    platform::MapView* m_mapView = nullptr;
    platform::Button* m_sendButton = nullptr;
    std::shared_ptr<platform::PointAnnotation> m_annotation;
    std::unique_ptr<platform::LocationManager> m_locationManager;
    std::unique_ptr<platform::Geocoder> m_geocoder;
};
