/*
 * Drives LocationViewController in its two modes with fake location and map services. Built with a
 * coordinate, the screen shows that place; built without one, it locates the user, looks up an
 * address and sends the place to its delegate. The tests act as the outside world: they deliver
 * position fixes, answer the geocoder or raise errors, and then check the button, the HUD, the pin
 * and the alerts.
 */
#include "Controllers/Base/BaseNaviViewController.h"
#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Chat/LocationViewController.h"
#include "Controllers/Utils/Dialogs/UIViewController+HUD.h"
#include "Platform/map/CLLocation+Sino.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ProgressHud.h"
#include "support/Harness.h"
#include "support/fakes/MapFakes.h"

using namespace platform;

namespace {

// Keeps every call in a list, so a place sent twice would show.
struct Sender : LocationViewDelegate {
    QList<std::tuple<double, double, QString>> sent;
    void sendLocationLatitude(double latitude, double longitude, const QString& address) override
    {
        sent.append({ latitude, longitude, address });
    }
};

Placemark named(const QString& name)
{
    Placemark p;
    p.name = name;
    return p;
}

class LocationScreen : public harness::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The fakes go in before any location screen is made, so the screens under test find them
        // instead of the real services.
        maps = fakes::installFakeMaps();
        nav = showInNavigation(new BaseViewController);
        harness::processEvents();
    }
    void push(ViewController* screen)
    {
        nav->pushViewController(screen, false);
        harness::processEvents();
    }
    bool hudShown(ViewController* screen) const
    {
        ProgressHud* hud = UIViewControllerHUD::HUD(screen);
        // A HUD that was never created counts as not shown. isHidden() looks at the HUD's own
        // state, so a parent that is not visible does not change the answer.
        return hud && !hud->isHidden();
    }

    fakes::FakeMaps maps;
    BaseNaviViewController* nav = nullptr;
};

TEST_F(LocationScreen, DisplayModeShowsOnePinInASmallRegion)
{
    const Coordinate place { 39.9087, 116.3975 };
    auto* screen = new LocationViewController(place);
    push(screen);
    settle(MapView::kAnimationMs + 20);
    ASSERT_EQ(screen->mapView()->annotations().size(), 1);
    EXPECT_EQ(screen->mapView()->annotations().first()->coordinate(), place);
    const CoordinateRegion region = screen->mapView()->region();
    EXPECT_NEAR(region.center.latitude, place.latitude, 1e-6);
    EXPECT_NEAR(region.center.longitude, place.longitude, 1e-6);
    // Fitted to the view's shape: the narrower extent is the one asked for.
    EXPECT_NEAR(std::min(region.span.latitudeDelta, region.span.longitudeDelta), 0.01, 0.002);
    EXPECT_EQ(screen->sendButton(), nullptr);
    EXPECT_FALSE(hudShown(screen));
    // Showing a given place needs no position, so no location manager is created.
    EXPECT_EQ(maps.location->latest(), nullptr);
    harness::screenshot(window, QStringLiteral("chat_location_display"));
}

TEST_F(LocationScreen, SendModeWaitsForAnAddressThenSendsTheLastPlaceAndCloses)
{
    // Not asked yet: the screen asks to locate while the app is in use, not always.
    maps.location->status = platform::AuthorizationStatus::NotDetermined;
    Sender sender;
    auto* screen = new LocationViewController;
    screen->delegate = &sender;
    push(screen);
    ASSERT_NE(screen->sendButton(), nullptr);
    EXPECT_FALSE(screen->sendButton()->isEnabled());
    EXPECT_TRUE(hudShown(screen));

    fakes::LocationManagerFake* gps = maps.location->latest();
    ASSERT_NE(gps, nullptr);
    EXPECT_EQ(gps->whenInUseRequests, 1);
    EXPECT_EQ(gps->authorizationRequests, 0);
    gps->deliver(fakes::fix(39.9, 116.4));
    // A position without an address is not enough to send: the button stays disabled and the HUD
    // stays up until a lookup succeeds.
    ASSERT_TRUE(maps.mapKit->answerGeocoder({}, GeocodeError::NotFound));
    EXPECT_FALSE(screen->sendButton()->isEnabled());
    EXPECT_TRUE(hudShown(screen));

    gps->deliver(fakes::fix(39.91, 116.41));
    ASSERT_TRUE(maps.mapKit->answerGeocoder({ named(QStringLiteral("天安门广场")) }));
    settle(1000);
    EXPECT_TRUE(screen->sendButton()->isEnabled());
    EXPECT_FALSE(hudShown(screen));
    // A later fix replaces the earlier place: the pin count stays at one, and this is the place
    // and address the tap sends.
    gps->deliver(fakes::fix(39.92, 116.42));
    ASSERT_TRUE(maps.mapKit->answerGeocoder({ named(QStringLiteral("景山公园")) }));
    settle(MapView::kAnimationMs + 20);
    EXPECT_EQ(screen->mapView()->annotations().size(), 1);
    harness::screenshot(window, QStringLiteral("chat_location_send"));

    // What is sent is the position after marsFromEarth, not the raw fix, so the expected values go
    // through the same conversion.
    const Coordinate expected = Sino::marsFromEarth({ 39.92, 116.42 });
    harness::tap(screen->sendButton());
    ASSERT_EQ(sender.sent.size(), 1);
    EXPECT_DOUBLE_EQ(std::get<0>(sender.sent.first()), expected.latitude);
    EXPECT_DOUBLE_EQ(std::get<1>(sender.sent.first()), expected.longitude);
    EXPECT_EQ(std::get<2>(sender.sent.first()), QStringLiteral("景山公园"));
    settle(1000);
    // The screen may be deleted by now; its pointer is compared but not followed.
    EXPECT_NE(nav->topViewController(), screen);
}

TEST_F(LocationScreen, WithLocationServicesOffTheHudStays)
{
    maps.location->enabled = false;
    auto* screen = new LocationViewController;
    push(screen);
    // A long wait, to show that no timer takes the HUD down or starts a lookup later.
    settle(30000);
    EXPECT_TRUE(maps.location->managers.isEmpty());
    EXPECT_TRUE(hudShown(screen));
    EXPECT_FALSE(screen->sendButton()->isEnabled());
    EXPECT_TRUE(maps.mapKit->geocoders.isEmpty());
}

TEST_F(LocationScreen, OnlyErrorZeroRaisesTheAlert)
{
    // Either error removes the HUD, but Unknown alone raises an alert. Network goes first because
    // the loop dismisses no alert, and one left over from Unknown could spoil the expected count
    // of 0.
    for (const LocationError error : { LocationError::Network, LocationError::Unknown }) {
        auto* screen = new LocationViewController;
        push(screen);
        // Every pass pushes a new screen, and latest() is the manager that this screen created.
        maps.location->latest()->fail(error);
        settle(1000);
        EXPECT_FALSE(hudShown(screen));
        EXPECT_EQ(AlertView::visibleAlerts().size(), error == LocationError::Unknown ? 1 : 0);
        nav->popViewController(false);
        settle(1000);
    }
}

} // namespace
