/*
 * Drives the map pin editor through its screen, with the location device, the geocoder and the
 * clinic server replaced by fakes that the cases answer by hand. A case sets a clinic or service
 * record, pushes the editor, and then feeds it positions, touches or placemarks. A record with a
 * stored coordinate gives a pin at once, while an empty one starts a position request. Geocoder
 * answers have to be given after the step that asks for them, since answerGeocoder reports whether
 * a request was waiting. Results are read from the map's annotations, curLocatonStr, the messages
 * on screen and the requests the server recorded.
 */
#include "Controllers/Map/AddLocationController.h"
#include "Controllers/Map/LocationManager.h"
#include "Controllers/Map/MapGeoLocation.h"
#include "MapFixture.h"
#include "Platform/NotificationCenter.h"

#include <QTest>

namespace {

// Builds a geocoder answer whose parts the editor joins from country down to street, so 东环路 gives
// 中国北京市北京市昌平区东环路. 北京市 appears twice because it fills both administrativeArea and locality. The
// coordinate is left at its default, so a case that depends on it has to set it.
platform::Placemark placemark(const QString& street)
{
    platform::Placemark p;
    p.country = QStringLiteral("中国");
    p.administrativeArea = QStringLiteral("北京市");
    p.locality = QStringLiteral("北京市");
    p.subLocality = QStringLiteral("昌平区");
    p.thoroughfare = street;
    return p;
}

class AddLocationTest : public MapScreenTest {
protected:
    // Runs the setter before the push, so the record is already in place when the editor first
    // appears and chooses between the stored position and a position request.
    AddLocationController* open(const std::function<void(AddLocationController&)>& set)
    {
        auto* editor = new AddLocationController;
        set(*editor);
        push(editor);
        return editor;
    }
    // Brings LocationManager's request to its accepted fix: three positions over three seconds.
    void locate(double lat, double lon)
    {
        auto* device = maps.location->latest();
        // A fatal assertion in a helper leaves only the helper. The calling test goes on and fails
        // at its next check.
        ASSERT_NE(device, nullptr);
        device->deliver(fakes::fix(lat, lon));
        advance(1000);
        device->deliver(fakes::fix(lat, lon));
        advance(2000);
        device->deliver(fakes::fix(lat, lon));
    }
    // Has both coordinates as text, which makes the editor start from the stored pin and create no
    // location manager. The id 7 comes back as clinic_id in the save case.
    ClinicModel savedClinic()
    {
        ClinicModel c;
        c.id = 7;
        c.name = QStringLiteral("望京诊所");
        c.address = QStringLiteral("望京街9号");
        c.latitude = QStringLiteral("39.996794");
        c.longitude = QStringLiteral("116.481211");
        return c;
    }
};

TEST_F(AddLocationTest, ALastSavedPositionShowsItsPinAndSaveWithoutAChangeIsRefused)
{
    AddLocationController* editor = open([&](AddLocationController& e) { e.setClinicModel(savedClinic()); });
    // Lets the map's animation run out before the pin and the centre are read.
    finishAnimation(platform::MapView::kAnimationMs);
    ASSERT_EQ(editor->mkMap()->annotations().size(), 1);
    const platform::MapAnnotationPtr pin = editor->mkMap()->annotations().first();
    EXPECT_EQ(pin->title(), QStringLiteral("上次保存的位置"));
    EXPECT_EQ(editor->mkMap()->selectedAnnotation(), pin);
    // Read as single-precision numbers, as the phone does.
    EXPECT_EQ(pin->coordinate().latitude, double(39.996794f));
    // Floats near 40 lie about 3.8e-6 apart, so rounding the latitude to single precision moves it
    // by at most about 1.9e-6, well inside this tolerance.
    EXPECT_NEAR(editor->mkMap()->centerCoordinate().latitude, 39.996794, 1e-5);
    EXPECT_EQ(maps.location->managers.size(), 0);
    editor->saveLocation();
    EXPECT_TRUE(showsText(QStringLiteral("地理位置未变更，无需保存")));
    // A request that should not exist can only be ruled out once the server has gone idle.
    ASSERT_TRUE(waitForServerIdle());
    EXPECT_TRUE(server().log().isEmpty() || server().requestsTo("/api/clinic/edit").isEmpty());
}

TEST_F(AddLocationTest, AnEmptyLatitudeWithALongitudeCountsAsALastPosition)
{
    DocSevListModel service;
    // Only the longitude is filled. That is enough to get a pin and to keep the editor from asking
    // for the current position.
    service.longitude = QStringLiteral("116.2251");
    AddLocationController* editor = open([&](AddLocationController& e) { e.setDocServiceModel(service); });
    EXPECT_EQ(editor->mkMap()->annotations().size(), 1);
    EXPECT_EQ(maps.location->managers.size(), 0);
}

TEST_F(AddLocationTest, TheCurrentPositionGetsAGeocodedPinWithACallout)
{
    // A record without coordinates sends the editor to the current position, with the HUD up until
    // an address arrives.
    AddLocationController* editor = open([&](AddLocationController& e) { e.setClinicModel(ClinicModel {}); });
    ASSERT_NE(editor->locatingHud(), nullptr);
    EXPECT_TRUE(editor->locatingHud()->isShowing());
    EXPECT_EQ(editor->locatingHud()->labelText(), QStringLiteral("正在获取地理位置..."));
    locate(40.14725, 116.21895);
    // The geocoder is asked twice: first for the located position, then for the pin placed after
    // kPinDelayMs. The two answers use different streets, so curLocatonStr shows which one was
    // applied last.
    ASSERT_TRUE(maps.mapKit->answerGeocoder({ placemark(QStringLiteral("东环路")) }));
    finishAnimation(platform::ProgressHud::kAnimationMs);
    EXPECT_FALSE(editor->locatingHud()->isShowing());
    EXPECT_EQ(editor->curLocatonStr(), QStringLiteral("中国北京市北京市昌平区东环路"));
    settle(AddLocationController::kPinDelayMs);
    ASSERT_TRUE(maps.mapKit->answerGeocoder({ placemark(QStringLiteral("府学路")) }));
    ASSERT_EQ(editor->mkMap()->annotations().size(), 1);
    auto pin = std::dynamic_pointer_cast<MapGeoLocation>(editor->mkMap()->annotations().first());
    ASSERT_TRUE(pin);
    // The title starts with the longitude rounded to two decimals: 116.21895 becomes 116.22.
    EXPECT_TRUE(pin->title().startsWith(QStringLiteral("当前坐标116.22")));
    EXPECT_EQ(editor->curLocatonStr(), QStringLiteral("中国北京市北京市昌平区府学路"));
    EXPECT_FALSE(editor->mkMap()->calloutRect().isNull());
    harness::screenshot(window, QStringLiteral("pin_editor_callout"));
}

TEST_F(AddLocationTest, AFailedPositionRequestTakesTheHudDown)
{
    // Both settings must be made before the editor opens, because it asks for the position while
    // opening.
    maps.location->enabled = false;
    maps.location->status = platform::AuthorizationStatus::Denied;
    AddLocationController* editor = open([&](AddLocationController& e) { e.setClinicModel(ClinicModel {}); });
    finishAnimation(platform::ProgressHud::kAnimationMs);
    EXPECT_FALSE(editor->locatingHud()->isShowing());
}

TEST_F(AddLocationTest, ALongPressPlacesAPinAndAFailedGeocodeIsTold)
{
    AddLocationController* editor = open([&](AddLocationController& e) { e.setClinicModel(savedClinic()); });
    finishAnimation(platform::MapView::kAnimationMs);
    // Appearing again adds no second recogniser.
    editor->beginAppearanceTransition(true, false);
    editor->endAppearanceTransition();
    EXPECT_EQ(editor->mkMap()->findChildren<platform::LongPressGestureRecognizer*>().size()
            + editor->findChildren<platform::LongPressGestureRecognizer*>().size(),
        1);

    // The press is given in window coordinates, while convertPointToCoordinate below takes the
    // same point in the map's own coordinates.
    const QPoint at = editor->mkMap()->mapTo(window, QPoint(120, 200));
    press(at);
    // The finger stays down long enough for the recogniser to take this as a long press and not as
    // a tap.
    settle(250);
    release(at);
    const platform::Coordinate expected = editor->mkMap()->convertPointToCoordinate(QPointF(120, 200));
    EXPECT_NEAR(editor->curLocation().latitude, expected.latitude, 1e-9);
    // The pin's position is already set by the press. The failed lookup only adds the alert.
    ASSERT_TRUE(maps.mapKit->answerGeocoder({}, platform::GeocodeError::Network));
    const QList<platform::AlertView*> alerts = platform::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first()->title(), QStringLiteral("地理解码错误息"));
    EXPECT_EQ(alerts.first()->message(), QStringLiteral("地理代码不能识别"));
    EXPECT_EQ(alerts.first()->buttonTitleAtIndex(0), QStringLiteral("Ok"));
}

TEST_F(AddLocationTest, TheLastSavedPinDragsAndTakesAnAddress)
{
    AddLocationController* editor = open([&](AddLocationController& e) { e.setClinicModel(savedClinic()); });
    finishAnimation(platform::MapView::kAnimationMs);
    platform::MapView* map = editor->mkMap();
    const platform::MapAnnotationPtr pin = map->annotations().first();
    // Taken in map coordinates and used as it is, since the mouse events below go straight to the
    // map and not through the window.
    const QPoint head = map->pinHeadRect(pin).center();
    QTest::mousePress(map, Qt::LeftButton, {}, head);
    QTest::mouseMove(map, head + QPoint(15, 5));
    QTest::mouseMove(map, head + QPoint(30, 10));
    QTest::mouseRelease(map, Qt::LeftButton, {}, head + QPoint(30, 10));
    // Dropping the pin updates curLocation before any address is known. The geocoder answer then
    // fills in the text and leaves a single MapGeoLocation on the map.
    EXPECT_EQ(editor->curLocation(), pin->coordinate());
    ASSERT_TRUE(maps.mapKit->answerGeocoder({ placemark(QStringLiteral("望京街")) }));
    EXPECT_EQ(editor->curLocatonStr(), QStringLiteral("中国北京市北京市昌平区望京街"));
    ASSERT_EQ(map->annotations().size(), 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<MapGeoLocation>(map->annotations().first()));
}

TEST_F(AddLocationTest, ASearchWithSeveralPlacesEndsWithOnePinAndErrorsAreTold)
{
    AddLocationController* editor = open([&](AddLocationController& e) { e.setClinicModel(savedClinic()); });
    editor->searchBar()->setText(QStringLiteral("北京 医院"));
    editor->searchButtonClicked();
    platform::Placemark a = placemark(QStringLiteral("鼓楼北街"));
    a.location.coordinate = { 40.2196, 116.2315 };
    platform::Placemark b = placemark(QStringLiteral("沙河镇北二街"));
    b.location.coordinate = { 40.1503, 116.2237 };
    ASSERT_TRUE(maps.mapKit->answerGeocoder({ a, b }));
    // The map ends up centred on the last place of the answer, b at 40.1503, and not on a at
    // 40.2196.
    EXPECT_NEAR(editor->mkMap()->centerCoordinate().latitude, 40.1503, 1e-7);
    // Both pins geocode; each replaces the one before.
    while (maps.mapKit->answerGeocoder({ placemark(QStringLiteral("某街")) })) { }
    EXPECT_EQ(editor->mkMap()->annotations().size(), 1);

    // The search bar still holds its text, so the same search can be repeated with a different
    // answer.
    editor->searchButtonClicked();
    ASSERT_TRUE(maps.mapKit->answerGeocoder({}, platform::GeocodeError::NotFound));
    EXPECT_TRUE(showsText(QStringLiteral("对不起,没有搜索到这个地方,请重新搜索")));
    // Waits for the first message to go away before the next search brings up its own.
    settle(3000);
    editor->searchButtonClicked();
    ASSERT_TRUE(maps.mapKit->answerGeocoder({}, platform::GeocodeError::Network));
    EXPECT_TRUE(showsText(QStringLiteral("对不起,发生错误,请重新搜索")));
}

TEST_F(AddLocationTest, SavingSendsSixDecimalsWithClinicIdLastAndPostsTheRecord)
{
    server().on(QStringLiteral("/api/clinic/edit"), standin::Answer::envelope(QJsonObject { { "id", 7 } }));
    server().on(QStringLiteral("/api/doctor/service/edit"), standin::Answer::envelope(QJsonObject { { "id", 41 } }));
    // One run of the save check: the endpoint, the notification expected after the answer, the
    // field names in sending order, and the setter that decides which kind of record is saved.
    struct Case {
        QString path;
        QString notification;
        QStringList keys;
        std::function<void(AddLocationController&)> set;
    };
    DocSevListModel service;
    service.id = 41;
    service.address = QStringLiteral("服务地址");
    const Case cases[] = {
        { "/api/clinic/edit", "k_Notyfication_saveClinic_location",
            { "access_token", "avatar", "name", "phone", "descriptions", "physical", "country", "province", "city",
                "latitude", "longitude", "district", "address", "enabled", "project", "publish", "clinic_id" },
            [&](AddLocationController& e) { e.setClinicModel(savedClinic()); } },
        { "/api/doctor/service/edit", "k_Notyfication_saveDocSev_location",
            { "access_token", "id", "price", "times", "province", "city", "district", "address", "longitude",
                "latitude", "descriptions", "images", "show", "publish", "online" },
            [&](AddLocationController& e) { e.setDocServiceModel(service); } },
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that each case starts with a null pointer and cannot pass on
        // the record posted for the one before.
        BaseInfoPtr posted;
        platform::Services::notifications().addObserver(
            c.notification, window, [&](const platform::Notification& n) { posted = n.object.value<BaseInfoPtr>(); });
        AddLocationController* editor = open(c.set);
        platform::Location at;
        at.coordinate = { 40.1486123, 116.2251987 };
        // Places the pin directly, without a position request or a touch, so the exact coordinates
        // are known.
        editor->doCustomAnnotation(at);
        ASSERT_TRUE(maps.mapKit->answerGeocoder({ placemark(QStringLiteral("东环路")) }));
        editor->saveLocation();
        ASSERT_TRUE(harness::waitUntil([&] { return posted != nullptr; })) << c.path.toStdString();
        EXPECT_EQ(keysSentTo(c.path), c.keys);
        const standin::RecordedRequest sent = server().requestsTo(c.path).last();
        // Seven decimals are rounded to six, not cut off: 40.1486123 gives 40.148612 and
        // 116.2251987 gives 116.225199.
        EXPECT_EQ(sent.field("latitude"), QStringLiteral("40.148612"));
        EXPECT_EQ(sent.field("longitude"), QStringLiteral("116.225199"));
        // The geocoded text is not what goes out as the address when a position is saved.
        EXPECT_NE(sent.field("address"), QStringLiteral("中国北京市北京市昌平区东环路"));
        EXPECT_TRUE(showsText(QStringLiteral("保存地址成功")));
        EXPECT_EQ(nav->topViewController(), editor);
        // The observer writes to posted by reference, so it has to be gone before this pass of the
        // loop ends and posted with it.
        platform::Services::notifications().removeObserver(window);
        // Lets the success message disappear, so that the next case cannot match this one's.
        settle(3000);
    }
    EXPECT_EQ(server().requestsTo("/api/clinic/edit").last().field("clinic_id"), QStringLiteral("7"));
}

} // namespace
