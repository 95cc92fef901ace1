/*
 * Runs the map picker on a navigation stack with fake location, search and server, from loading a
 * record to saving it. A record is set before the screen is pushed; a fix or the record's own
 * coordinate centres the map, and a change of region starts a search around the centre. Typed text
 * takes another path: a reverse geocode finds the city code, then a keyword search fills the
 * result list. Picking a row from either list writes the place into the record, and saving sends
 * that record and announces the result. The fakes answer only when a test tells them to, so the
 * order of answers is under its control.
 */
#include "Controllers/Map/QRVCustomAnnotationView.h"
#include "Controllers/Map/QRVMapViewController.h"
#include "MapFixture.h"
#include "Platform/NotificationCenter.h"
#include "Platform/map/CLLocation+Sino.h"
#include "Platform/ui/TableViewCell.h"
#include "standin/DemoService.h"

#include <QTest>

using platform::Place;
using platform::PlaceSearchType;

namespace {

Place place(const QString& name, double lat, double lon, const QString& district = QStringLiteral("昌平区"))
{
    Place p;
    p.name = name;
    p.province = QStringLiteral("北京市");
    p.city = QStringLiteral("北京市");
    p.district = district;
    p.citycode = QStringLiteral("010");
    p.location = { lat, lon };
    return p;
}

// Places lie on a diagonal, 0.0002 degrees apart both ways, so index 1 is at 40.1488, 116.2253.
// The name ends in the index, which lets a test tell the rows apart.
QList<Place> places(int n, const QString& stem = QStringLiteral("地点"))
{
    QList<Place> out;
    for (int i = 0; i < n; ++i)
        out << place(stem + QString::number(i), 40.1486 + i * 0.0002, 116.2251 + i * 0.0002);
    return out;
}

class MapPickerTest : public MapScreenTest {
protected:
    // The record is set before the push because the screen reads it while loading to choose its
    // layout and starting centre.
    QRVMapViewController* open(const std::function<void(QRVMapViewController&)>& setRecord)
    {
        auto* picker = new QRVMapViewController;
        setRecord(*picker);
        push(picker);
        return picker;
    }
    fakes::PlaceSearchFake& search() { return *maps.mapKit->latestSearch(); }
    platform::PlaceSearchRequest lastAround()
    {
        // Keyword searches are recorded in the same list, so this walks back from the newest
        // request to the latest around search. If there is none, the test is marked as failed but
        // continues with an empty request.
        for (auto it = search().placeRequests.crbegin(); it != search().placeRequests.crend(); ++it)
            if (it->searchType == PlaceSearchType::Around)
                return *it;
        ADD_FAILURE() << "no around search";
        return {};
    }
    QStringList rowTitles(platform::TableView* table)
    {
        // A row for which the table returns no cell is skipped, so the list can be shorter than
        // the number of rows.
        QStringList out;
        for (int r = 0; r < table->numberOfRowsInSection(0); ++r)
            if (auto* cell = table->cellForRowAtIndexPath({ 0, r }))
                out << cell->textLabel()->text();
        return out;
    }
};

TEST_F(MapPickerTest, WithoutAnAddressTheFirstFixCentresA400MetreRegionInTheMapsDatum)
{
    auto doctor = std::make_shared<DoctorInfoModel>();
    QRVMapViewController* picker = open([&](QRVMapViewController& p) { p.setDoctorInfoModel(doctor); });
    // The starting area first.
    EXPECT_NEAR(picker->mapView()->centerCoordinate().latitude, 40.1486, 1e-4);
    EXPECT_NEAR(picker->mapView()->centerCoordinate().longitude, 116.2251, 1e-4);
    // The record has no address yet, so the address row is absent.
    EXPECT_EQ(picker->inputAddressView(), nullptr);
    auto* device = maps.location->latest();
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->isUpdating());
    EXPECT_GE(device->authorizationRequests, 1);

    const platform::Location wgs = fakes::fix(39.908692, 116.397477);
    device->deliver(wgs);
    // The map glides to the new centre, so its position is only read once the animation has ended.
    finishAnimation(platform::MapView::kAnimationMs);
    const platform::Coordinate gcj = Sino::marsFromEarth(wgs.coordinate);
    EXPECT_NEAR(picker->mapView()->centerCoordinate().latitude, gcj.latitude, 1e-7);
    EXPECT_NEAR(picker->mapView()->centerCoordinate().longitude, gcj.longitude, 1e-7);
    EXPECT_NEAR(picker->mapView()->userLocation()->coordinate.latitude, 39.910095494, 1e-8);
    const platform::CoordinateRegion shown = picker->mapView()->region();
    // Turns the span into metres and takes the shorter side, since the region is fitted to the
    // shape of the view. A degree of latitude is about 111,195 m; a degree of longitude shrinks
    // with the cosine of the latitude, to about 85,000 m here.
    EXPECT_NEAR(std::min(shown.span.latitudeDelta * 111195.0,
                    shown.span.longitudeDelta * 111195.0 * std::cos(gcj.latitude * M_PI / 180)),
        400, 2);
    // One fix is enough for the picker, which then stops the receiver.
    EXPECT_FALSE(device->isUpdating());

    // The region change hops the pin and searches around the new centre.
    const platform::PlaceSearchRequest around = lastAround();
    EXPECT_EQ(around.location, picker->mapView()->centerCoordinate());
    EXPECT_EQ(around.radius, 500);
    EXPECT_EQ(around.keywords, QStringLiteral("地名地址信息 门牌信息 楼栋号"));
    EXPECT_EQ(around.sortrule, 1);
    EXPECT_TRUE(around.requireExtension);
    EXPECT_EQ(around.page, 1);
    EXPECT_EQ(around.offset, 20);
    // The height at which the pin's top rests, 30 above the middle of the map.
    const int rest = picker->mapView()->height() / 2 - 30;
    settle(500);
    EXPECT_EQ(picker->annotationView()->y(), rest);
    // Moving to practically the same centre still makes the pin hop. After 100 ms it is above its
    // resting place, a smaller y, and after 500 ms it is back.
    picker->mapView()->setCenterCoordinate(gcj);
    settle(100);
    EXPECT_LT(picker->annotationView()->y(), rest);
    settle(400);
    EXPECT_EQ(picker->annotationView()->y(), rest);
    // The pin's tip marks the map's centre.
    EXPECT_EQ(picker->annotationView()->geometry().bottom() + 1, picker->mapView()->height() / 2);

    // Eight places are answered but the nearby list shows no more than six.
    search().answerPlaces(around, places(8));
    EXPECT_EQ(picker->addressTableView()->numberOfRowsInSection(0), 6);
    EXPECT_EQ(rowTitles(picker->addressTableView()).first(), QStringLiteral("地点0"));
    harness::screenshot(window, QStringLiteral("map_picker_after_fix"));

    // Nothing has been picked, so saving shows a hint that fades by itself, and no request is
    // sent.
    picker->saveAddress();
    EXPECT_TRUE(showsText(QStringLiteral("您还没有设置地址,请点击下面附近地点条目进行设置")));
    settle(2600);
    EXPECT_FALSE(showsText(QStringLiteral("您还没有设置地址,请点击下面附近地点条目进行设置")));
    EXPECT_TRUE(server().requestsTo(QStringLiteral("/api/doctor/edit")).isEmpty());
}

TEST_F(MapPickerTest, AnOldAddressOpensTheRowAndCentresTheOldCoordinate)
{
    auto clinic = std::make_shared<ClinicModel>();
    clinic->address = QStringLiteral("望京街9号");
    clinic->latitude = QStringLiteral("39.996794");
    clinic->longitude = QStringLiteral("116.481211");
    QRVMapViewController* picker = open([&](QRVMapViewController& p) { p.setClinicModel(clinic); });
    ASSERT_NE(picker->inputAddressView(), nullptr);
    EXPECT_EQ(picker->inputAddressText()->text(), QStringLiteral("望京街9号"));
    // The map starts below the bar of 64 and two rows of 50, at 164, and takes half of the
    // remaining 503, which integer division makes 251.
    EXPECT_EQ(picker->mapView()->y(), 64 + 50 + 50);
    EXPECT_EQ(picker->mapView()->height(), (667 - 64 - 50 - 50) / 2);
    EXPECT_NEAR(picker->mapView()->centerCoordinate().latitude, 39.996794, 1e-7);
    // The record brings its own coordinate, so loading does not start the receiver. A fix would
    // otherwise move the map away from the saved place.
    EXPECT_FALSE(maps.location->latest()->isUpdating());
    // The locate button asks for the position all the same.
    harness::tap(picker->locationButton());
    EXPECT_TRUE(maps.location->latest()->isUpdating());
    search().answerPlaces(lastAround(),
        { place(QStringLiteral("望京街9号"), 39.996794, 116.481211, QStringLiteral("朝阳区")),
            place(QStringLiteral("望京SOHO"), 39.9963, 116.4806, QStringLiteral("朝阳区")) });
    harness::screenshot(window, QStringLiteral("map_picker_old_address"));
}

TEST_F(MapPickerTest, KeywordSearchGoesThroughTheCityCodeAndDropsLateAnswers)
{
    auto doctor = std::make_shared<DoctorInfoModel>();
    QRVMapViewController* picker = open([&](QRVMapViewController& p) { p.setDoctorInfoModel(doctor); });
    // The characters are committed one at a time, and either change asks for the city at the map's
    // centre, which makes two requests.
    typeChinese(picker->searchField(), QStringLiteral("医"));
    typeChinese(picker->searchField(), QStringLiteral("院"));
    ASSERT_EQ(search().reGeocodeRequests.size(), 2);
    EXPECT_TRUE(search().reGeocodeRequests.last().requireExtension);
    EXPECT_EQ(search().reGeocodeRequests.last().location, picker->mapView()->centerCoordinate());
    ASSERT_NE(picker->searchTableView(), nullptr);
    EXPECT_TRUE(picker->searchTableView()->isVisible());

    platform::ReGeocode beijing;
    beijing.addressComponent.citycode = QStringLiteral("010");
    search().answerReGeocode(search().reGeocodeRequests.last(), beijing);
    platform::PlaceSearchRequest keyword = search().placeRequests.last();
    EXPECT_EQ(keyword.searchType, PlaceSearchType::Keyword);
    EXPECT_EQ(keyword.keywords, QStringLiteral("医院"));
    EXPECT_EQ(keyword.city, QStringList { QStringLiteral("010") });
    EXPECT_TRUE(keyword.requireExtension);

    // An answer for the shorter text, late: dropped.
    platform::PlaceSearchRequest stale = keyword;
    stale.keywords = QStringLiteral("医");
    search().answerPlaces(stale, places(3, QStringLiteral("医")));
    EXPECT_TRUE(picker->searchAddressArray().isEmpty());
    // Twelve results are answered but the list stops at ten.
    search().answerPlaces(keyword, places(12, QStringLiteral("医院")));
    EXPECT_EQ(picker->searchTableView()->numberOfRowsInSection(0), 10);
    harness::screenshot(window, QStringLiteral("map_picker_search_results"));

    // No city code: every city is searched. No result: nothing is searched.
    const qsizetype before = search().placeRequests.size();
    // The same request is answered again, first with an empty result and then with none. Only the
    // first leads to a search, so the total grows by exactly one.
    search().answerReGeocode(search().reGeocodeRequests.last(), platform::ReGeocode {});
    EXPECT_TRUE(search().placeRequests.last().city.isEmpty());
    search().answerReGeocode(search().reGeocodeRequests.last(), std::nullopt);
    EXPECT_EQ(search().placeRequests.size(), before + 1);

    // Clearing the field hides the results; the nearby list stays.
    search().answerPlaces(lastAround(), places(4));
    picker->searchField()->clear();
    EXPECT_FALSE(picker->searchTableView()->isVisible());
    EXPECT_EQ(picker->addressArray().size(), 4);
}

TEST_F(MapPickerTest, PickingAResultMovesTheMapAndFillsTheRecord)
{
    auto service = std::make_shared<DocSevListModel>();
    QRVMapViewController* picker = open([&](QRVMapViewController& p) { p.setDocSevListModel(service); });
    typeChinese(picker->searchField(), QStringLiteral("公园"));
    search().answerReGeocode(search().reGeocodeRequests.last(), platform::ReGeocode {});
    const Place park = place(QStringLiteral("中山公园"), 31.2225, 121.4183, QStringLiteral("长宁区"));
    search().answerPlaces(search().placeRequests.last(), { park });
    // Counted before the pick, so that exactly one new search, around the new centre, can be
    // attributed to it.
    const qsizetype arounds = search().placeRequests.size();
    picker->didSelectRowAtIndexPath(picker->searchTableView(), { 0, 0 });
    EXPECT_FALSE(picker->searchTableView()->isVisible());
    EXPECT_NEAR(picker->mapView()->centerCoordinate().latitude, 31.2225, 1e-7);
    EXPECT_EQ(search().placeRequests.size(), arounds + 1);
    EXPECT_EQ(lastAround().location, picker->mapView()->centerCoordinate());
    ASSERT_NE(picker->inputAddressView(), nullptr);
    EXPECT_EQ(picker->inputAddressText()->text(), QStringLiteral("中山公园"));
    EXPECT_EQ(service->district, QStringLiteral("长宁区"));
    // Coordinates are stored in the record as text with six decimals, so 31.2225 becomes
    // 31.222500.
    EXPECT_EQ(service->latitude, QStringLiteral("31.222500"));
    EXPECT_EQ(service->longitude, QStringLiteral("121.418300"));
    // The row came in: the map below it is half of what is left.
    EXPECT_EQ(picker->mapView()->y(), 164);
    EXPECT_EQ(picker->addressTableView()->y(), 164 + (667 - 164) / 2);
}

TEST_F(MapPickerTest, APickedPlacesLongNameIsWrittenWholeAndCanBeShortened)
{
    auto clinic = std::make_shared<ClinicModel>();
    clinic->id = 301;
    QRVMapViewController* picker = open([&](QRVMapViewController& p) { p.setClinicModel(clinic); });
    typeChinese(picker->searchField(), QStringLiteral("医院"));
    search().answerReGeocode(search().reGeocodeRequests.last(), platform::ReGeocode {});
    // Sixty characters, ten over the limit for typing. A picked name is set by the program and is
    // not cut.
    const QString name = QString(60, u'院');
    search().answerPlaces(search().placeRequests.last(), { place(name, 40.1486, 116.2251) });
    picker->didSelectRowAtIndexPath(picker->searchTableView(), { 0, 0 });
    QLineEdit* field = picker->inputAddressText();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), name);
    // Over the limit, a new character does not go in and a deletion does.
    field->setFocus();
    field->end(false);
    QTest::keyClicks(field, QStringLiteral("a"));
    EXPECT_EQ(field->text(), name);
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), QString(59, u'院'));
    // At 59 characters the text is still over the limit, so typing stays blocked until enough has
    // been deleted.
    QTest::keyClicks(field, QStringLiteral("a"));
    EXPECT_EQ(field->text(), QString(59, u'院'));
    server().on(QStringLiteral("/api/clinic/edit"), standin::Answer::envelope(QJsonObject { { "id", 301 } }));
    picker->saveAddress();
    ASSERT_TRUE(harness::waitUntil([&] { return !server().requestsTo("/api/clinic/edit").isEmpty(); }));
    // The limit applies to input, not to saving: the 59 characters are sent whole.
    EXPECT_EQ(server().requestsTo("/api/clinic/edit")[0].field("address"), QString(59, u'院'));
}

TEST_F(MapPickerTest, TextFieldsTakeFiftyCharactersAndSpacesAloneAreNoAddress)
{
    auto doctor = std::make_shared<DoctorInfoModel>();
    // Any address will do. Without one the address row, and with it the second field tested below,
    // would not exist.
    doctor->address = QStringLiteral("x");
    QRVMapViewController* picker = open([&](QRVMapViewController& p) { p.setDoctorInfoModel(doctor); });
    for (QLineEdit* field : { picker->searchField(), picker->inputAddressText() }) {
        field->setText(QString(49, u'a'));
        field->setCursorPosition(49);
        // From 49 characters the b fits and makes fifty, and the c is refused.
        QTest::keyClicks(field, QStringLiteral("bc"));
        EXPECT_EQ(field->text().size(), 50);
        field->clear();
        // An insertion that would pass the limit is refused as a whole and not cut to fifty, so
        // the field stays empty.
        field->insert(QString(51, u'p'));
        EXPECT_TRUE(field->text().isEmpty());
    }
    // The saves are refused, so the same picker can serve the next case. A successful one would
    // close it.
    server().on(QStringLiteral("/api/doctor/edit"), standin::Answer::envelope(QJsonObject {}, 500));
    const struct {
        QString text;
        // Only ordinary spaces count as blank. A tab or a full-width space passes the check and is
        // sent as the address.
        bool sent;
    } cases[] = { { QStringLiteral("   "), false }, { QStringLiteral("\t"), true }, { QStringLiteral("　"), true } };
    for (const auto& c : cases) {
        server().clearLog();
        picker->inputAddressText()->setText(c.text);
        picker->saveAddress();
        if (c.sent)
            ASSERT_TRUE(harness::waitUntil([&] { return !server().requestsTo("/api/doctor/edit").isEmpty(); }));
        else
            ASSERT_TRUE(waitForServerIdle());
        EXPECT_EQ(server().requestsTo("/api/doctor/edit").size(), c.sent ? 1 : 0);
        // Gives the messages of this save time to go before the next case starts.
        settle(3000);
    }
}

TEST_F(MapPickerTest, TheThreeSavesSendTheirPairsAndAnnounceTheSavedRecord)
{
    struct Case {
        QString path;
        QString notification;
        QStringList keys;
        std::function<void(QRVMapViewController&)> set;
    };
    auto clinic = std::make_shared<ClinicModel>();
    clinic->id = 7;
    auto doctor = std::make_shared<DoctorInfoModel>();
    doctor->id = 3;
    doctor->projectid = QStringLiteral("12");
    auto service = std::make_shared<DocSevListModel>();
    service->id = 41;
    // The keys are compared in order, without the version pair that the fixture removes. The order
    // differs between the saves: the clinic sends latitude before longitude and the service sends
    // longitude first.
    const Case cases[] = {
        { "/api/clinic/edit", "changedClinicInfo",
            { "access_token", "clinic_id", "avatar", "name", "phone", "descriptions", "physical", "province", "city",
                "latitude", "longitude", "district", "address", "enabled", "project", "publish" },
            [&](QRVMapViewController& p) { p.setClinicModel(clinic); } },
        { "/api/doctor/edit", "changedClinicInfo",
            { "access_token", "publish", "doctor_id", "realname", "title", "hospital", "descriptions", "projects",
                "enabled", "winning", "superioritys", "country", "province", "city", "district", "address", "latitude",
                "longitude" },
            [&](QRVMapViewController& p) { p.setDoctorInfoModel(doctor); } },
        { "/api/doctor/service/edit", "changedDocService",
            { "access_token", "id", "price", "times", "province", "city", "district", "address", "longitude",
                "latitude", "descriptions", "images", "show", "publish", "unit", "service_avatar", "service_name",
                "online" },
            [&](QRVMapViewController& p) { p.setDocSevListModel(service); } },
    };
    for (const Case& c : cases) {
        // The answer carries an id and an address unlike those sent, so the request fields checked
        // below can only come from the local record.
        server().on(c.path, standin::Answer::envelope(QJsonObject { { "id", 99 }, { "address", "保存后" } }));
        BaseInfoPtr announced;
        // The observer writes to a variable that lives for one round only, so it must be removed
        // before the round ends.
        platform::Services::notifications().addObserver(c.notification, window,
            [&](const platform::Notification& n) { announced = n.object.value<BaseInfoPtr>(); });
        QRVMapViewController* picker = open(c.set);
        search().answerPlaces(lastAround(), places(3));
        picker->didSelectRowAtIndexPath(picker->addressTableView(), { 0, 1 });
        // Editing the text after a pick changes only the address. The latitude of row 1, 40.1486 +
        // 0.0002, is still sent as 40.148800, and so is its district.
        picker->inputAddressText()->setText(QStringLiteral("改过的地址"));
        picker->saveAddress();
        ASSERT_TRUE(harness::waitUntil([&] { return announced != nullptr; })) << c.path.toStdString();
        EXPECT_EQ(keysSentTo(c.path), c.keys) << c.path.toStdString();
        const standin::RecordedRequest sent = server().requestsTo(c.path).last();
        EXPECT_EQ(sent.field("access_token"), QStringLiteral("tok-1"));
        EXPECT_EQ(sent.field("address"), QStringLiteral("改过的地址"));
        EXPECT_EQ(sent.field("latitude"), QStringLiteral("40.148800"));
        EXPECT_EQ(sent.field("district"), QStringLiteral("昌平区"));
        EXPECT_TRUE(showsText(QStringLiteral("操作成功")));
        // The picker stays on top while the success message shows. It leaves about a second later,
        // and the transition is finished by hand before the top screen is read again.
        EXPECT_EQ(nav->topViewController(), picker);
        settle(1000);
        harness::processEvents();
        nav->finishTransition();
        EXPECT_NE(nav->topViewController(), picker) << c.path.toStdString();
        platform::Services::notifications().removeObserver(window);
        settle(3000);
    }
    // The id sent is the record's own 7, not the 99 of the answer.
    EXPECT_EQ(server().requestsTo("/api/clinic/edit").last().field("clinic_id"), QStringLiteral("7"));
    EXPECT_EQ(server().requestsTo("/api/doctor/edit").last().field("projects"), QStringLiteral("12"));
}

TEST_F(MapPickerTest, ARefusedSaveKeepsTheScreen)
{
    server().on(QStringLiteral("/api/doctor/edit"), standin::Answer::envelope(QJsonValue::Undefined, 403, "no"));
    auto doctor = std::make_shared<DoctorInfoModel>();
    // An existing address lets the save go through without picking a place first.
    doctor->address = QStringLiteral("旧地址");
    QRVMapViewController* picker = open([&](QRVMapViewController& p) { p.setDoctorInfoModel(doctor); });
    picker->saveAddress();
    ASSERT_TRUE(harness::waitUntil([&] { return showsText(QStringLiteral("网络过慢，请稍候重试")); }));
    // A successful save closes the screen after about one second, so waiting for two shows that a
    // refused one does not.
    settle(2000);
    EXPECT_EQ(nav->topViewController(), picker);
    EXPECT_EQ(platform::Services::notifications().postCount(QStringLiteral("changedClinicInfo")), 0);
}

TEST_F(MapPickerTest, DeniedLocationIsToldAtLoad)
{
    // Set before the picker opens, because authorisation is checked while the screen loads.
    maps.location->status = platform::AuthorizationStatus::Denied;
    open([](QRVMapViewController& p) { p.setDoctorInfoModel(std::make_shared<DoctorInfoModel>()); });
    const QList<platform::AlertView*> alerts = platform::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first()->title(), QStringLiteral("提示"));
    EXPECT_EQ(
        alerts.first()->message(), QStringLiteral("定位失败！请在系统设置中打开“定位服务”来允许“ziz”确定您的位置"));
    EXPECT_EQ(alerts.first()->buttonTitleAtIndex(0), QStringLiteral("确定"));
}

TEST_F(MapPickerTest, WithTheDemoServiceTheNearbyListAndTheMapShowItsPlaces)
{
    standin::DemoService demo;
    demo.install(server());
    // Replaces the fake map kit with one that talks to the test server. This must come before the
    // picker is opened so that its searches go there. The receiver stays a fake, so the fix is
    // still delivered by hand.
    platform::Services::install<platform::MapKit>(
        std::make_shared<platform::HttpMapKit>(server().baseUrl(), QStringLiteral("standin-map")));
    auto doctor = std::make_shared<DoctorInfoModel>();
    QRVMapViewController* picker = open([&](QRVMapViewController& p) { p.setDoctorInfoModel(doctor); });
    // A fix in Changping: the maps put it some 600 m east of where the receiver says.
    maps.location->latest()->deliver(fakes::fix(40.14725, 116.21895));
    finishAnimation(platform::MapView::kAnimationMs);
    // Six is the most the nearby list holds, so the wait ends when it is full.
    ASSERT_TRUE(harness::waitUntil([&] { return picker->addressArray().size() == 6; }));
    for (const Place& p : picker->addressArray()) {
        EXPECT_EQ(p.district, QStringLiteral("昌平区"));
        // Distances are measured from the map's centre, which is where the search with its 500
        // metre radius was made.
        EXPECT_LE(platform::Location::distanceBetween(p.location, picker->mapView()->centerCoordinate()), 500);
    }
    // The places drawn on the map may arrive later than the list, so they get a wait of their own
    // before the screenshot.
    ASSERT_TRUE(harness::waitUntil([&] { return !picker->mapView()->placesInView().isEmpty(); }));
    harness::processEvents();
    harness::screenshot(window, QStringLiteral("map_picker_demo_service"));
}

} // namespace
