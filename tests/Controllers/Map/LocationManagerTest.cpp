/*
 * Drives the shared LocationManager through a fake receiver, a fake geocoder and a clock that the
 * tests move by hand. A request starts the receiver, delivered fixes are judged by age and
 * distance, an accepted one goes to the geocoder, and its answer ends in the success or the
 * failure block, which the fixture counts. Because timeouts and the three-second wait run on that
 * clock, the order of deliver and advance calls decides what the manager does. The last test
 * covers the text and archiving of MapGeoLocation alone.
 */
#include "Controllers/Map/LocationManager.h"
#include "Controllers/Map/MapGeoLocation.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/map/CLLocation+Sino.h"
#include "Platform/ui/AlertView.h"
#include "support/Harness.h"
#include "support/fakes/MapFakes.h"

#include <QGeoCoordinate>

using platform::AuthorizationStatus;

namespace {

// Tokyo lies outside the datum's box, so the conversion leaves these positions alone and distances
// are exactly what the test makes them.
constexpr double kLat = 35.69;
constexpr double kLon = 139.69;

// A point `metres` north of (kLat, kLon), no farther than that by the platform's own measure.
platform::Location north(double metres)
{
    // The point computed here may measure a hair more than the distance asked for, which would
    // push the 150 metre case over its limit. The loop moves it south by 1e-12 degrees, about a
    // tenth of a micrometre, until the measured distance fits.
    const QGeoCoordinate c = QGeoCoordinate(kLat, kLon).atDistanceAndAzimuth(metres, 0);
    double lat = c.latitude();
    while (platform::Location::distanceBetween({ kLat, kLon }, { lat, kLon }) > metres)
        lat -= 1e-12;
    return fakes::fix(lat, kLon);
}

class LocationManagerTest : public harness::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        maps = fakes::installFakeMaps();
    }

    void request()
    {
        // The failure block must receive an empty optional, so any test that ends in a failure
        // also checks that no error text is passed.
        LocationManager::shared().doGetLocationOnSuccess([this] { ++successes; },
            [this](const std::optional<QString>& e) {
                EXPECT_FALSE(e.has_value());
                ++failures;
            });
    }
    // Dereferences the newest fake without a null check, so the tests call it after request().
    fakes::LocationManagerFake& device() { return *maps.location->latest(); }
    // The three fixes that make the first acceptable one: clock start, then 1 s and 3 s later.
    void deliverUntilJudged(const platform::Location& last)
    {
        device().deliver(fakes::fix(kLat, kLon));
        advance(1000);
        device().deliver(fakes::fix(kLat, kLon));
        advance(2000);
        platform::Location l = last;
        // The caller built this location before the clock moved on by three seconds, so it is
        // given the time at which it is really delivered.
        l.timestamp = platform::Services::clock().now();
        device().deliver(l);
    }

    fakes::FakeMaps maps;
    int successes = 0;
    int failures = 0;
};

TEST_F(LocationManagerTest, AcceptsTheThirdFixAfterThreeSecondsAndReportsItsAddress)
{
    const double lat = 39.908692;
    const double lon = 116.397477;
    request();
    device().deliver(fakes::fix(lat, lon));
    advance(1000);
    device().deliver(fakes::fix(lat, lon));
    advance(1999);
    device().deliver(fakes::fix(lat, lon)); // 2.999 s after the clock started: too early
    EXPECT_EQ(maps.mapKit->geocoders.size(), 0);
    // One more millisecond makes exactly 3000, so the limit is inclusive. This is the fourth fix
    // delivered: the one refused at 2999 ms does not spoil the request.
    advance(1);
    device().deliver(fakes::fix(lat, lon));
    ASSERT_NE(maps.mapKit->latestGeocoder(), nullptr);
    // In the maps' datum, not the device's.
    const platform::Location asked = maps.mapKit->latestGeocoder()->calls.first().location;
    EXPECT_NEAR(asked.coordinate.latitude, 39.910095494, 1e-8);
    platform::Placemark p;
    p.country = QStringLiteral("中国");
    p.administrativeArea = QStringLiteral("北京市");
    p.locality = QStringLiteral("北京市");
    p.subLocality = QStringLiteral("东城区");
    p.thoroughfare = QStringLiteral("东长安街");
    ASSERT_TRUE(maps.mapKit->answerGeocoder({ p }));
    EXPECT_EQ(successes, 1);
    auto& m = LocationManager::shared();
    // The parts are joined from country to street without separators, and 北京市 appears twice
    // because province and city are both kept even when equal.
    EXPECT_EQ(m.curLocatonStr(), QStringLiteral("中国北京市北京市东城区东长安街"));
    EXPECT_NEAR(m.curLocation()->coordinate.longitude, 116.403720567, 1e-8);
    // Longitude comes first and both values are rounded to five decimals: 39.910095494 becomes
    // 39.91010.
    EXPECT_EQ(m.getStringCoord(), QStringLiteral("经度：116.40372 纬度：39.91010"));
    EXPECT_EQ(failures, 0);
}

TEST_F(LocationManagerTest, AJumpOfExactly150MetresIsAcceptedAndOf151Dropped)
{
    for (const auto& [metres, accepted] : { std::pair { 150.0, true }, std::pair { 151.0, false } }) {
        // The first round's geocoder is left unanswered, so the list is emptied to let the second
        // round count from zero.
        maps.mapKit->geocoders.clear();
        request();
        deliverUntilJudged(north(metres));
        EXPECT_EQ(maps.mapKit->geocoders.size(), accepted ? 1 : 0) << metres;
    }
}

TEST_F(LocationManagerTest, AGeocoderErrorWaitsForTheNextFix)
{
    request();
    deliverUntilJudged(fakes::fix(kLat, kLon));
    ASSERT_TRUE(maps.mapKit->answerGeocoder({}, platform::GeocodeError::Network));
    // The sum is zero only if neither block ran: a failed lookup leaves the request open.
    EXPECT_EQ(successes + failures, 0);
    advance(1000);
    // A single further fix is enough for a new lookup; the three-second wait does not begin again.
    device().deliver(fakes::fix(kLat, kLon));
    platform::Placemark p;
    p.country = QStringLiteral("日本");
    ASSERT_TRUE(maps.mapKit->answerGeocoder({ p }));
    EXPECT_EQ(successes, 1);
}

TEST_F(LocationManagerTest, TimeoutRetriesOnlyWhenAuthorisedAlways)
{
    request();
    device().deliver(fakes::fix(kLat, kLon));
    // Taken after the first fix, so that the comparison below counts only the restart made by the
    // timeout.
    const int starts = device().starts;
    advance(LocationManager::kTimeoutMs);
    EXPECT_EQ(device().starts, starts + 1);
    EXPECT_TRUE(device().isUpdating());
    EXPECT_EQ(failures, 0);

    // The same silence now ends the request, because authorisation while in use does not earn
    // another try.
    maps.location->status = AuthorizationStatus::AuthorizedWhenInUse;
    device().deliver(fakes::fix(kLat, kLon));
    advance(LocationManager::kTimeoutMs);
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(device().isUpdating());
}

TEST_F(LocationManagerTest, AfterFourTimeoutsTheNextFixReportsFailure)
{
    request();
    // One round is a fix followed by silence for the full timeout. The manager counts these
    // silences across rounds, and the fixes in between do not reset the count.
    for (int i = 0; i < LocationManager::kMaxTimeouts; ++i) {
        device().deliver(fakes::fix(kLat, kLon));
        advance(LocationManager::kTimeoutMs);
    }
    EXPECT_EQ(LocationManager::shared().timeoutCount(), 4);
    EXPECT_EQ(failures, 0);
    // Reaching the maximum does not report anything by itself. The failure block runs only when
    // another fix arrives, so a receiver that stays silent after the fourth timeout would not
    // trigger it here.
    device().deliver(fakes::fix(kLat, kLon));
    EXPECT_EQ(failures, 1);
}

TEST_F(LocationManagerTest, AfterSuccessASilenceCallsNoBlock)
{
    request();
    deliverUntilJudged(fakes::fix(kLat, kLon));
    // A placemark with no fields filled in still counts as a success.
    ASSERT_TRUE(maps.mapKit->answerGeocoder({ platform::Placemark {} }));
    ASSERT_EQ(successes, 1);
    // This fix comes after the request has been answered. Neither it nor three timeout lengths of
    // silence may reach the old blocks.
    device().deliver(fakes::fix(kLat, kLon));
    advance(LocationManager::kTimeoutMs * 3);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);
}

TEST_F(LocationManagerTest, TheSixtySecondCapStopsUpdatesAndResetsTheFixCount)
{
    request();
    device().deliver(fakes::fix(kLat, kLon));
    // Thirteen rounds of five seconds take the clock to 65 s, past the cap. The lookups are
    // answered with an error so that no success ends the request first, and the null check covers
    // the rounds before a geocoder exists.
    for (int i = 0; i < 13; ++i) {
        advance(5000);
        device().deliver(fakes::fix(kLat, kLon));
        if (maps.mapKit->latestGeocoder())
            maps.mapKit->answerGeocoder({}, platform::GeocodeError::Network);
    }
    // 65 s after the clock started.
    EXPECT_EQ(LocationManager::shared().fixCount(), 0);
    EXPECT_FALSE(device().isUpdating());
    // With the delegate cleared, the receiver has nobody to report later fixes to.
    EXPECT_EQ(device().delegate(), nullptr);
}

TEST_F(LocationManagerTest, AlertsFollowFirstBootAndTheServicesState)
{
    struct Case {
        bool enabled;
        AuthorizationStatus status;
        QString alert; // on a request after the first
        bool fails;
    };
    // With services off, an alert appears only if authorisation is denied too, yet the request
    // fails either way. With services on, denial fails with a different text, while authorisation
    // in use lets the request go on.
    const Case cases[] = {
        { false, AuthorizationStatus::Denied, QStringLiteral("请开启定位服务"), true },
        { false, AuthorizationStatus::AuthorizedAlways, {}, true },
        { true, AuthorizationStatus::Denied, QStringLiteral("需开启定位授权"), true },
        { true, AuthorizationStatus::AuthorizedWhenInUse, {}, false },
    };
    for (const Case& c : cases) {
        // Without this key the next request counts as the first one, so round 0 shows no alert
        // even where the request fails. Round 1 is the repeat that may show it.
        platform::Services::defaults().removeObjectForKey(QStringLiteral("FirstBoot"));
        maps.location->enabled = c.enabled;
        maps.location->status = c.status;
        for (int round = 0; round < 2; ++round) {
            failures = 0;
            request();
            const QList<platform::AlertView*> alerts = platform::AlertView::visibleAlerts();
            if (round == 0 || c.alert.isEmpty()) {
                EXPECT_TRUE(alerts.isEmpty()) << c.alert.toStdString() << round;
            } else {
                ASSERT_EQ(alerts.size(), 1) << c.alert.toStdString();
                EXPECT_EQ(alerts.first()->title(), QStringLiteral("提示"));
                EXPECT_EQ(alerts.first()->message(), c.alert);
                EXPECT_EQ(alerts.first()->buttonTitleAtIndex(0), QStringLiteral("知道了"));
            }
            EXPECT_EQ(failures, c.fails ? 1 : 0);
            // Alerts left open would be counted in the next round, so they are dismissed and given
            // time to go.
            for (platform::AlertView* a : alerts)
                a->dismissWithClickedButtonIndex(0, false);
            settle(500);
        }
        EXPECT_EQ(platform::Services::defaults().stringForKey(QStringLiteral("FirstBoot")), QStringLiteral("1"));
    }
}

TEST_F(LocationManagerTest, CancelReportsFailureAndDropsTheDevice)
{
    request();
    // A QPointer turns null when its object is destroyed, so this shows that cancelling deletes
    // the receiver at once, without waiting for the event loop.
    QPointer<fakes::LocationManagerFake> manager = &device();
    LocationManager::shared().doCancel();
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(manager.isNull());
    // A second cancel finds no request to end and must not call the failure block again.
    LocationManager::shared().doCancel();
    EXPECT_EQ(failures, 1);
}

TEST_F(LocationManagerTest, AuthorisationChangesAndErrors)
{
    request();
    // The delegate method is called directly. An undecided status and full authorisation leave the
    // request waiting, while a change to in-use authorisation ends it as a failure.
    LocationManager::shared().didChangeAuthorizationStatus(&device(), AuthorizationStatus::NotDetermined);
    LocationManager::shared().didChangeAuthorizationStatus(&device(), AuthorizationStatus::AuthorizedAlways);
    EXPECT_EQ(failures, 0);
    LocationManager::shared().didChangeAuthorizationStatus(&device(), AuthorizationStatus::AuthorizedWhenInUse);
    EXPECT_EQ(failures, 1);
    // The previous request has ended, so a new one is needed. The counter is not reset and goes
    // from one to two.
    request();
    device().fail();
    EXPECT_EQ(failures, 2);
}

TEST(MapGeoLocationTest, TitleSubtitleAndArchive)
{
    platform::Placemark p;
    p.country = QStringLiteral("中国");
    p.administrativeArea = QStringLiteral("北京市");
    p.locality = QStringLiteral("北京市");
    p.subLocality = QStringLiteral("昌平区");
    p.thoroughfare = QStringLiteral("府学路");
    p.subThoroughfare = QStringLiteral("18号");
    const MapGeoLocation g({ 40.1486, 116.2251 }, p);
    // The constructor takes latitude first, but the title shows longitude first, padded to five
    // decimals.
    EXPECT_EQ(g.title(), QStringLiteral("当前坐标116.22510,40.14860"));
    EXPECT_EQ(g.subtitle(), QStringLiteral("中国北京市北京市昌平区府学路18号"));
    // The street number is compared on its own as well, since the joined subtitle alone would not
    // show which field it came back in.
    const MapGeoLocation back = MapGeoLocation::unarchive(g.archive());
    EXPECT_EQ(back.subtitle(), g.subtitle());
    EXPECT_EQ(back.subThoroughfare, QStringLiteral("18号"));
}

} // namespace
