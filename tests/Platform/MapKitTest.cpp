/*
 * Exercises place search, geocoding and the map's place source over HTTP, with a demo service
 * answering on the harness server. The fixture is itself the search delegate: answers arrive
 * through the event loop and pile up in its lists, and a test sends a request, waits for the list
 * or the failure count to grow, and then checks what came. The geocoder and the place source
 * answer through callbacks instead, which set a local flag that the test waits for.
 */
#include "Platform/map/MapKit.h"
#include "standin/DemoService.h"
#include "support/Harness.h"

#include <QSignalSpy>

namespace {

using namespace platform;

// The real search kit and geocoder against the demo service's gazetteer.
class MapKitTest : public harness::AppTest, public PlaceSearchDelegate {
protected:
    void SetUp() override
    {
        // The base set-up comes first, and the demo service is installed on the server before a
        // kit is pointed at its address.
        AppTest::SetUp();
        demo.install(server());
        kit = std::make_unique<HttpMapKit>(server().baseUrl(), QStringLiteral("standin-map"));
        search = kit->createSearch(kit->apiKey());
        search->setDelegate(this);
    }
    void TearDown() override
    {
        // Taken down in reverse: the search goes before the kit that made it, and both go while
        // the base fixture is still up.
        search.reset();
        kit.reset();
        AppTest::TearDown();
    }

    void onPlaceSearchDone(
        PlaceSearch*, const PlaceSearchRequest& request, const PlaceSearchResponse& response) override
    {
        // The request is kept with its answer, because two searches may be under way at once and a
        // test then has to tell which answer belongs to which.
        placeAnswers.append({ request, response });
    }
    void onReGeocodeSearchDone(PlaceSearch*, const ReGeocodeRequest&, const ReGeocodeResponse& response) override
    {
        regeoAnswers.append(response);
    }
    void searchRequestDidFail(PlaceSearch*, const QString&) override { ++failures; }

    PlaceSearchResponse around(Coordinate at, int sortrule)
    {
        PlaceSearchRequest r;
        r.searchType = PlaceSearchType::Around;
        r.location = at;
        r.radius = 500;
        r.sortrule = sortrule;
        r.requireExtension = true;
        // The answer awaited will land at this index, whatever earlier searches have left in the
        // list.
        const qsizetype before = placeAnswers.size();
        search->placeSearch(r);
        EXPECT_TRUE(harness::waitUntil([&] { return placeAnswers.size() > before; }));
        // If the wait ran out, value() gives an empty response instead of reading past the end,
        // and the caller's own checks fail.
        return placeAnswers.value(before).second;
    }

    // Runs one geocoder call to its end. The caller's ask picks the method and passes on the
    // completion, which writes into locals of this function; the geocoder lives here too, so it
    // lasts until the answer has come or the wait has run out.
    QList<Placemark> geocode(
        const std::function<void(Geocoder&, Geocoder::Completion)>& ask, std::optional<GeocodeError>* error = nullptr)
    {
        std::unique_ptr<Geocoder> g = kit->createGeocoder();
        bool done = false;
        QList<Placemark> out;
        ask(*g, [&](const QList<Placemark>& p, const std::optional<GeocodeError>& e) {
            done = true;
            out = p;
            // Written on success as well, where it is empty, so a caller's old value does not
            // linger.
            if (error)
                *error = e;
        });
        EXPECT_TRUE(harness::waitUntil([&] { return done; }));
        return out;
    }

    standin::DemoService demo;
    std::unique_ptr<HttpMapKit> kit;
    std::unique_ptr<PlaceSearch> search;
    QList<QPair<PlaceSearchRequest, PlaceSearchResponse>> placeAnswers;
    QList<ReGeocodeResponse> regeoAnswers;
    int failures = 0;
};

// Latitude comes first here, while the request on the wire puts longitude first.
const Coordinate kStart { 40.1486, 116.2251 };

TEST_F(MapKitTest, AroundSearchSortsByDistanceOrByWeight)
{
    const PlaceSearchResponse byDistance = around(kStart, 0);
    // Checked with ASSERT, since first() and last() below need a list that is not empty.
    ASSERT_GE(byDistance.pois.size(), 6);
    for (qsizetype i = 1; i < byDistance.pois.size(); ++i)
        EXPECT_LE(byDistance.pois[i - 1].distance, byDistance.pois[i].distance);
    EXPECT_EQ(byDistance.pois.first().district, QStringLiteral("昌平区"));
    EXPECT_EQ(byDistance.pois.first().citycode, QStringLiteral("010"));
    EXPECT_LE(byDistance.pois.last().distance, 500);

    const PlaceSearchResponse byWeight = around(kStart, 1);
    // The sort rule may change the order only: both searches have to find the same number of
    // places.
    ASSERT_EQ(byWeight.pois.size(), byDistance.pois.size());
    EXPECT_EQ(byWeight.pois.first().name, QStringLiteral("昌平区沙河医院"));

    // What went over the wire.
    const standin::RecordedRequest sent = server().requestsTo(QStringLiteral("/map/v1/place/around")).last();
    // The last request is the search by weight. Its location has longitude first and six decimals,
    // so 116.2251 becomes 116.225100.
    EXPECT_EQ(sent.field("location"), QStringLiteral("116.225100,40.148600"));
    EXPECT_EQ(sent.field("radius"), QStringLiteral("500"));
    EXPECT_EQ(sent.field("sortrule"), QStringLiteral("1"));
    EXPECT_EQ(sent.field("extensions"), QStringLiteral("all"));
}

TEST_F(MapKitTest, KeywordSearchStaysInTheGivenCities)
{
    PlaceSearchRequest r;
    r.keywords = QStringLiteral("中山公园");
    r.city = { QStringLiteral("021") };
    search->placeSearch(r);
    // The same request goes out again without a city, so any difference between the answers comes
    // from the city alone.
    r.city.clear();
    search->placeSearch(r);
    ASSERT_TRUE(harness::waitUntil([&] { return placeAnswers.size() == 2; }));
    // The answers may arrive in either order; the one whose request has no city is the search over
    // all cities.
    const auto& shanghai = placeAnswers[0].first.city.isEmpty() ? placeAnswers[1].second : placeAnswers[0].second;
    const auto& everywhere = placeAnswers[0].first.city.isEmpty() ? placeAnswers[0].second : placeAnswers[1].second;
    ASSERT_EQ(shanghai.pois.size(), 1);
    EXPECT_EQ(shanghai.pois.first().province, QStringLiteral("上海市"));
    EXPECT_EQ(everywhere.pois.size(), 2);
}

TEST_F(MapKitTest, ReverseGeocodingFindsThePlaceWithinThreeKilometresOnly)
{
    ReGeocodeRequest r;
    r.location = kStart;
    search->reGeocodeSearch(r);
    // The second point is far from the first, and its answer is expected to come back without an
    // address. That still counts as an answer, not as a failure.
    r.location = { 30.0, 100.0 };
    search->reGeocodeSearch(r);
    ASSERT_TRUE(harness::waitUntil([&] { return regeoAnswers.size() == 2; }));
    int found = 0;
    // The loop does not care which answer came first; found makes sure that exactly one of the two
    // had an address.
    for (const ReGeocodeResponse& a : regeoAnswers)
        if (a.regeocode) {
            ++found;
            EXPECT_EQ(a.regeocode->addressComponent.citycode, QStringLiteral("010"));
            EXPECT_EQ(a.regeocode->addressComponent.district, QStringLiteral("昌平区"));
        }
    EXPECT_EQ(found, 1);
}

TEST_F(MapKitTest, GeocoderAnswersBothWays)
{
    Location at;
    at.coordinate = kStart;
    const QList<Placemark> there
        = geocode([&](Geocoder& g, Geocoder::Completion c) { g.reverseGeocodeLocation(at, c); });
    ASSERT_EQ(there.size(), 1);
    EXPECT_EQ(there.first().country, QStringLiteral("中国"));
    EXPECT_EQ(there.first().administrativeArea, QStringLiteral("北京市"));
    EXPECT_EQ(there.first().subLocality, QStringLiteral("昌平区"));

    const QList<Placemark> found
        = geocode([](Geocoder& g, Geocoder::Completion c) { g.geocodeAddressString(QStringLiteral("上海 人民"), c); });
    // Both words of the address narrow the search, and several places may fit, so the completion
    // gets a list.
    ASSERT_EQ(found.size(), 2);
    for (const Placemark& p : found)
        EXPECT_EQ(p.administrativeArea, QStringLiteral("上海市"));

    std::optional<GeocodeError> error;
    const QList<Placemark> none = geocode(
        [](Geocoder& g, Geocoder::Completion c) { g.geocodeAddressString(QStringLiteral("故宫博物院东华门"), c); },
        &error);
    EXPECT_TRUE(none.isEmpty());
    // An empty optional compares unequal to a value, so this also fails if no error was reported.
    EXPECT_EQ(error, GeocodeError::NotFound);
}

TEST_F(MapKitTest, AWrongKeyOrAForeignHostIsRefused)
{
    search = kit->createSearch(QStringLiteral("not-the-key"));
    // This search replaces the one made in SetUp, so the delegate has to be set anew.
    search->setDelegate(this);
    PlaceSearchRequest r;
    r.keywords = QStringLiteral("医院");
    search->placeSearch(r);
    ASSERT_TRUE(harness::waitUntil([&] { return failures == 1; }));
    EXPECT_TRUE(placeAnswers.isEmpty());

    // Plain http is for this machine only: nothing is sent to another host.
    HttpMapKit elsewhere(QStringLiteral("http://example.invalid"), QStringLiteral("standin-map"));
    std::unique_ptr<PlaceSearch> s = elsewhere.createSearch(QStringLiteral("standin-map"));
    s->setDelegate(this);
    // The key is the one this kit was built with, which leaves the host as the reason for the
    // refusal.
    s->placeSearch(r);
    ASSERT_TRUE(harness::waitUntil([&] { return failures == 2; }));
}

TEST_F(MapKitTest, PlacesInABoxForTheMap)
{
    bool done = false;
    QList<Place> places;
    QObject context;
    // The box is given as south, west, north, east: latitudes 31.0 to 31.5 and longitudes 121.0 to
    // 122.0.
    kit->placeSource()->placesInBox(31.0, 121.0, 31.5, 122.0, &context, [&](const QList<Place>& p) {
        places = p;
        // Set after the places are stored, as this is what ends the wait.
        done = true;
    });
    ASSERT_TRUE(harness::waitUntil([&] { return done; }));
    EXPECT_GE(places.size(), 9);
    for (const Place& p : places)
        EXPECT_EQ(p.city, QStringLiteral("上海市"));
}

} // namespace
