/*
 * Runs a map screen in one of two modes, chosen by the constructor. Without a coordinate it finds
 * the user's place: each position from the location manager is converted, shown on the map and
 * looked up as an address, and a successful lookup marks the place and enables the send button.
 * With a coordinate it marks that place at once and offers no sending. Both modes end in
 * removeToLocation, which sets the current coordinate, the map region and the single marker.
 * Sending hands coordinate and address to the delegate and leaves the screen.
 */
#include "Controllers/Chat/LocationViewController.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Dialogs/UIViewController+HUD.h"
#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Platform/Services.h"
#include "Platform/map/CLLocation+Sino.h"
#include "Platform/map/MapKit.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/NavigationItem.h"

using platform::Services;

LocationViewController::LocationViewController(QWidget* parent)
    : platform::ViewController(parent)
    , m_isSendLocation(true)
{
}

LocationViewController::LocationViewController(const platform::Coordinate& location, QWidget* parent)
    : platform::ViewController(parent)
    , m_isSendLocation(false)
    , m_currentLocationCoordinate(location)
{
}

LocationViewController::~LocationViewController()
{
    // There is a manager only if startLocation ran with location services enabled. Clearing its
    // delegate keeps later callbacks from reaching a destroyed controller.
    if (m_locationManager) {
        m_locationManager->stopUpdatingLocation();
        m_locationManager->setDelegate(nullptr);
    }
}

void LocationViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    setTitle(LocalizedStrings::text(QStringLiteral("location.messageType")));
    auto* back = new platform::Button;
    back->resize(44, 44);
    back->setImage(platform::imageNamed(QStringLiteral("back")));
    back->setAccessibleName(QStringLiteral("返回"));
    connect(back, &QAbstractButton::clicked, this, [this] {
        if (navigationController())
            navigationController()->popViewController(true);
    });
    navigationItem()->setLeftBarButtonItem(back);

    m_mapView = new platform::MapView(view());
    m_mapView->setGeometry(view()->rect());
    m_mapView->setDelegate(this);

    if (m_isSendLocation) {
        m_mapView->setShowsUserLocation(true);
        m_sendButton = new platform::Button;
        m_sendButton->resize(60, 44);
        m_sendButton->setTitle(LocalizedStrings::text(QStringLiteral("send")));
        m_sendButton->setTitleColor(Palette::kTeal);
        m_sendButton->setTitleColor(Palette::kWhite, platform::Button::State::Highlighted);
        // Stays disabled until removeToLocation has a place to send.
        m_sendButton->setEnabled(false);
        connect(m_sendButton, &QAbstractButton::clicked, this, [this] { sendLocation(); });
        navigationItem()->setRightBarButtonItem(m_sendButton);
        // Started last, because the location callbacks use the map view and the button created
        // above.
        startLocation();
    } else {
        // The given coordinate is used as it is, without the conversion that measured positions go
        // through.
        removeToLocation(m_currentLocationCoordinate);
    }
}

void LocationViewController::resizeEvent(QResizeEvent* event)
{
    platform::ViewController::resizeEvent(event);
    // A resize can arrive before viewDidLoad has created the map.
    if (!m_mapView)
        return;
    // Read before the new geometry is set, so that the region is framed only on the change from
    // empty to non-empty and later resizes leave it alone.
    const bool wasEmpty = m_mapView->size().isEmpty();
    m_mapView->setGeometry(view()->rect());
    // A place given before the screen had its size is framed once the map has one.
    if (wasEmpty && m_annotation && !m_mapView->size().isEmpty())
        m_mapView->setRegion(m_mapView->regionThatFits({ m_currentLocationCoordinate, { 0.01, 0.01 } }));
}

void LocationViewController::startLocation()
{
    auto& services = Services::get<platform::LocationServices>();
    if (services.locationServicesEnabled()) {
        m_locationManager = services.createManager();
        m_locationManager->setDelegate(this);
        m_locationManager->setDistanceFilter(5);
        m_locationManager->setDesiredAccuracy(platform::LocationManager::kAccuracyBest);
        if (services.authorizationStatus() == platform::AuthorizationStatus::NotDetermined)
            m_locationManager->requestWhenInUseAuthorization();
        // The map shows the user's place from what this manager finds.
        m_locationManager->startUpdatingLocation();
    }
    if (m_isSendLocation && m_sendButton)
        m_sendButton->setEnabled(false);
    // The indicator stays up until removeToLocation or didFailToLocateUserWithError hides it.
    UIViewControllerHUD::showHudInView(this, view(), LocalizedStrings::text(QStringLiteral("location.ongoning")));
}

void LocationViewController::didChangeAuthorizationStatus(
    platform::LocationManager* manager, platform::AuthorizationStatus status)
{
    if (status == platform::AuthorizationStatus::NotDetermined)
        manager->requestWhenInUseAuthorization();
}

void LocationViewController::didUpdateToLocation(
    platform::LocationManager*, const platform::Location& newLocation, const std::optional<platform::Location>&)
{
    // Converted once, here, so the user's dot, the address lookup, the marker and the coordinate
    // that is sent all agree.
    const platform::Location onMap = Sino::locationMarsFromEarth(newLocation);
    m_mapView->setUserLocation(onMap);
    didUpdateUserLocation(onMap);
}

void LocationViewController::didFailWithError(platform::LocationManager*, platform::LocationError error)
{
    // The location service's "unknown" is the phone's error 0: no place determined yet.
    didFailToLocateUserWithError(
        error == platform::LocationError::Unknown ? 0 : int(error), QStringLiteral("请稍后再试，或到开阔处重新定位。"));
}

void LocationViewController::didUpdateUserLocation(const platform::Location& userLocation)
{
    if (!m_geocoder)
        m_geocoder = Services::get<platform::MapKit>().createGeocoder();
    // A newer position replaces a lookup still under way, since one geocoder serves all of them.
    if (m_geocoder->isGeocoding())
        m_geocoder->cancelGeocode();
    // The coordinate is captured with the request, so the marker goes where the address was looked
    // up. On an error or an empty result the address, the marker and the button stay as they were.
    m_geocoder->reverseGeocodeLocation(userLocation,
        [this, coordinate = userLocation.coordinate](
            const QList<platform::Placemark>& placemarks, const std::optional<platform::GeocodeError>& error) {
            if (error || placemarks.isEmpty())
                return;
            // Stored before removeToLocation enables the button, so an address result is in place
            // by the time the user can send.
            m_addressString = placemarks.first().name;
            removeToLocation(coordinate);
        });
}

void LocationViewController::didFailToLocateUserWithError(int code, const QString& recoverySuggestion)
{
    UIViewControllerHUD::hideHud(this);
    if (code != 0)
        return;
    (new platform::AlertView(QString(), recoverySuggestion, nullptr, LocalizedStrings::text(QStringLiteral("ok"))))
        ->show();
}

void LocationViewController::removeToLocation(const platform::Coordinate& coordinate)
{
    UIViewControllerHUD::hideHud(this);
    m_currentLocationCoordinate = coordinate;
    // No region is set on a map without a size; resizeEvent does it later from
    // m_currentLocationCoordinate, which is why that is assigned first.
    if (!m_mapView->size().isEmpty())
        m_mapView->setRegion(m_mapView->regionThatFits({ coordinate, { 0.01, 0.01 } }), true);
    if (m_isSendLocation && m_sendButton)
        m_sendButton->setEnabled(true);
    createAnnotationWithCoords(coordinate);
}

void LocationViewController::createAnnotationWithCoords(const platform::Coordinate& coordinate)
{
    // One annotation object is reused and taken off the map before its coordinate changes, so
    // repeated updates leave a single marker. That it exists also tells resizeEvent that a place
    // is known.
    if (!m_annotation)
        m_annotation = std::make_shared<platform::PointAnnotation>();
    else
        m_mapView->removeAnnotation(m_annotation);
    m_annotation->setCoordinate(coordinate);
    m_mapView->addAnnotation(m_annotation);
}

void LocationViewController::sendLocation()
{
    // The delegate gets the values before the pop, while this screen is still on the navigation
    // stack. Without a delegate the screen just closes.
    if (delegate)
        delegate->sendLocationLatitude(
            m_currentLocationCoordinate.latitude, m_currentLocationCoordinate.longitude, m_addressString);
    if (navigationController())
        navigationController()->popViewController(true);
}
