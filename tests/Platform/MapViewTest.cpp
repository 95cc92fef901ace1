/*
 * Checks the map view's geometry, gestures, pins and place loading, and the wheel of the picker
 * view, by driving the widgets with synthetic mouse and wheel events. The fixture gives each test
 * a view of 375 by 300 pixels that reports to an Events delegate, whose counters and drag states
 * the tests compare. Animated changes finish only after settle has let their time pass, while the
 * gestures on the map and changes without animation are checked straight away. A GridSource
 * answers place requests on the spot, so those tests need no waiting either.
 */
#include "Platform/map/MapView.h"
#include "Platform/map/MapPlaceSource.h"
#include "Platform/ui/Animation.h"
#include "Platform/ui/PickerView.h"
#include "support/Harness.h"

#include <QTest>

namespace {

using namespace platform;

class Events final : public MapViewDelegate {
public:
    void regionWillChangeAnimated(MapView*, bool) override { ++willChange; }
    void regionDidChangeAnimated(MapView*, bool animated) override
    {
        ++didChange;
        lastAnimated = animated;
    }
    std::optional<AnnotationPin> pinForAnnotation(MapView*, const MapAnnotationPtr&) override
    {
        // The pin has to be draggable here, or the pin test could not move it.
        return AnnotationPin { .draggable = true };
    }
    void didChangeDragState(MapView*, const MapAnnotationPtr&, AnnotationDragState s, AnnotationDragState) override
    {
        // Of the two states only the first is kept, so the list reads as the sequence of states
        // reached.
        dragStates.append(s);
    }
    int willChange = 0;
    int didChange = 0;
    bool lastAnimated = false;
    QList<AnnotationDragState> dragStates;
};

// Answers every box at once with the places inside it; counts the boxes asked for.
class GridSource final : public MapPlaceSource {
public:
    void placesInBox(double south, double west, double north, double east, QObject*, Answer answer) override
    {
        ++asked;
        QList<Place> inside;
        // A place on the south or east edge is left out, one on the north or west edge is taken.
        // Boxes that share an edge therefore never both return the same place.
        for (const Place& p : places)
            if (p.location.latitude > south && p.location.latitude <= north && p.location.longitude >= west
                && p.location.longitude < east)
                inside.append(p);
        answer(inside);
    }
    QList<Place> places;
    int asked = 0;
};

class MapViewTest : public harness::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // A top-level widget: the harness deletes it after the test.
        mapView = new MapView;
        // The height is the shorter side, and the expected spans and pixel positions in the tests
        // rest on this size.
        mapView->resize(375, 300);
        mapView->setDelegate(&events);
    }
    Events events;
    MapView* mapView = nullptr;
};

TEST_F(MapViewTest, MercatorInTheKitsMapPoints)
{
    // The centre is at x 220880104 + 1362 = 220881466 and y 101476980 + 2333 = 101479313, which
    // should come out near 40.1486, 116.2251.
    const QRectF start(220880104, 101476980, 2724, 4666);
    const Coordinate c = MapGeometry::coordinateForMapPoint(start.center());
    EXPECT_NEAR(c.latitude, 40.1486, 1e-4);
    EXPECT_NEAR(c.longitude, 116.2251, 1e-4);
    const QPointF back = MapGeometry::mapPointForCoordinate(c);
    EXPECT_NEAR(back.x(), start.center().x(), 1e-6);
    EXPECT_NEAR(back.y(), start.center().y(), 1e-6);
    // 0.149291 m a point at the equator.
    EXPECT_NEAR(MapGeometry::metersPerMapPointAtLatitude(0), 0.149291, 1e-6);

    mapView->setVisibleMapRect(start);
    EXPECT_NEAR(mapView->centerCoordinate().latitude, 40.1486, 1e-4);
    // The view is wider than the rectangle asked for: 4666 points over 300 pixels is about 15.6
    // points a pixel, so 375 pixels span about 5833 points, more than the 2724 needed. The inset
    // of one point allows for rounding.
    EXPECT_TRUE(mapView->visibleMapRect().contains(start.adjusted(1, 1, -1, -1)));
    const QPointF p(100, 50);
    EXPECT_NEAR(mapView->convertCoordinateToPoint(mapView->convertPointToCoordinate(p)).x(), p.x(), 1e-6);
    EXPECT_NEAR(mapView->convertCoordinateToPoint(mapView->convertPointToCoordinate(p)).y(), p.y(), 1e-6);
}

TEST_F(MapViewTest, RegionsFromDistancesAndAnimatedChanges)
{
    const Coordinate c { 39.91, 116.40 };
    const CoordinateRegion r = CoordinateRegion::makeWithDistance(c, 400, 400);
    mapView->setRegion(r, true);
    EXPECT_EQ(events.willChange, 1);
    // An animated change announces its start at once, but its end only when the animation is over;
    // hence the extra frame in the wait below.
    EXPECT_EQ(events.didChange, 0);
    settle(MapView::kAnimationMs + Animation::kFrameMs);
    EXPECT_EQ(events.didChange, 1);
    EXPECT_TRUE(events.lastAnimated);
    EXPECT_NEAR(mapView->centerCoordinate().latitude, c.latitude, 1e-7);
    // The 400 m fit the view's shorter side.
    const double shown = mapView->region().span.latitudeDelta * 111195.0;
    // 111195 m is a degree of latitude on a sphere of 6371 km radius, so 400 m should show as a
    // span of about 0.0036 degrees.
    EXPECT_NEAR(shown, 400, 2);

    mapView->setCenterCoordinate({ 39.92, 116.41 });
    EXPECT_EQ(events.didChange, 2);
    // Moving the centre keeps the zoom. With no animation asked for, the change has already been
    // counted by the time the call returns.
    EXPECT_NEAR(mapView->region().span.latitudeDelta * 111195.0, 400, 2);
}

TEST_F(MapViewTest, DragPansAndTheWheelZoomsAroundTheCursor)
{
    mapView->setVisibleMapRect(QRectF(220880104, 101476980, 2724, 4666));
    // Counting starts again here, so that the numbers below come from the gestures alone.
    events.willChange = events.didChange = 0;
    const Coordinate before = mapView->centerCoordinate();
    const Coordinate underFinger = mapView->convertPointToCoordinate(QPointF(100, 100));
    QTest::mousePress(mapView, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(mapView, QPoint(150, 140));
    QTest::mouseMove(mapView, QPoint(200, 180));
    QTest::mouseRelease(mapView, Qt::LeftButton, {}, QPoint(200, 180));
    // The whole drag is one change, announced once and finished once, although the mouse moved
    // twice.
    EXPECT_EQ(events.willChange, 1);
    EXPECT_EQ(events.didChange, 1);
    // What was under the finger went with it.
    const QPointF now = mapView->convertCoordinateToPoint(underFinger);
    // The finger went from (100, 100) to (200, 180), so the coordinate first under it has to be
    // drawn there now.
    EXPECT_NEAR(now.x(), 200, 0.5);
    EXPECT_NEAR(now.y(), 180, 0.5);
    EXPECT_NE(mapView->centerCoordinate(), before);

    const double scale = mapView->scale();
    const Coordinate anchor = mapView->convertPointToCoordinate(QPointF(50, 60));
    // An angle delta of 120 is one notch of a common mouse wheel. The event is built by hand to
    // set that delta and a cursor position away from the centre.
    QWheelEvent wheel(QPointF(50, 60), mapView->mapToGlobal(QPointF(50, 60)), QPoint(), QPoint(0, 120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(mapView, &wheel);
    EXPECT_NEAR(mapView->scale(), scale / 2, 1e-9);
    // Only the coordinate under the cursor has to stay in place; the centre may shift.
    EXPECT_NEAR(mapView->convertCoordinateToPoint(anchor).x(), 50, 1e-6);
    EXPECT_EQ(events.didChange, 2);
}

TEST_F(MapViewTest, PinsDragAndShowTheirCallouts)
{
    mapView->setRegion(CoordinateRegion::makeWithDistance({ 40.1486, 116.2251 }, 1000, 1000));
    auto pin = std::make_shared<PointAnnotation>();
    pin->setCoordinate({ 40.1486, 116.2251 });
    pin->setTitle(QStringLiteral("上次保存的位置"));
    mapView->addAnnotation(pin);
    mapView->selectAnnotation(pin);
    EXPECT_FALSE(mapView->calloutRect().isNull());
    // Asked of the view rather than computed, so the press hits the pin's head wherever it is
    // drawn.
    const QPoint head = mapView->pinHeadRect(pin).center();
    QTest::mousePress(mapView, Qt::LeftButton, {}, head);
    QTest::mouseMove(mapView, head + QPoint(20, 0));
    QTest::mouseMove(mapView, head + QPoint(40, 10));
    QTest::mouseRelease(mapView, Qt::LeftButton, {}, head + QPoint(40, 10));
    // Two moves still give a single Dragging: the delegate hears of a change of state, not of each
    // step.
    EXPECT_EQ(events.dragStates,
        (QList<AnnotationDragState> {
            AnnotationDragState::Starting, AnnotationDragState::Dragging, AnnotationDragState::Ending }));
    // The pin was dragged 40 pixels to the right, which is east.
    EXPECT_GT(pin->coordinate().longitude, 116.2251);
    EXPECT_EQ(events.didChange, 1); // only the region set above: the map stayed where it was
}

TEST_F(MapViewTest, PlacesAreFetchedByTilesAndKept)
{
    auto source = std::make_shared<GridSource>();
    for (int i = 0; i < 30; ++i) {
        Place p;
        p.name = QStringLiteral("地点%1").arg(i);
        // Six steps of latitude by five of longitude, from -0.0008 to +0.0007 and from -0.0008 to
        // +0.0008 degrees around the centre of the rectangle set below, so that all 30 places are
        // in view.
        p.location = { 40.1486 + (i % 6) * 0.0003 - 0.0008, 116.2251 + (i / 6) * 0.0004 - 0.0008 };
        source->places.append(p);
    }
    mapView->setPlaceSource(source);
    mapView->setVisibleMapRect(QRectF(220880104, 101476980, 2724, 4666));
    EXPECT_EQ(mapView->placesInView().size(), 30);
    const int asked = source->asked;
    EXPECT_GT(asked, 0);
    // Back and forth over the same ground: nothing is fetched again.
    mapView->setCenterCoordinate({ 40.1490, 116.2255 });
    // Read after the move, which may itself have fetched new ground; only the way back has to be
    // free of requests.
    const int afterMove = source->asked;
    mapView->setVisibleMapRect(QRectF(220880104, 101476980, 2724, 4666));
    EXPECT_EQ(source->asked, afterMove);
    // Far out, no places are drawn and none are fetched.
    mapView->setRegion({ { 35, 105 }, { 40, 60 } });
    EXPECT_TRUE(mapView->placesInView().isEmpty());
    EXPECT_EQ(source->asked, afterMove);
    const QString shot = harness::screenshot(mapView, QStringLiteral("map_view_places"));
    EXPECT_FALSE(shot.isEmpty());
}

TEST_F(MapViewTest, TheWheelPickerSettlesOnARowAndTellsOnlyPicks)
{
    PickerView picker;
    // The middle of the wheel is at y = 115, half the height of 230, and with rows of 30 pixels
    // the next row up is centred on y = 85.
    picker.resize(375, 230);
    picker.setRowHeight(30);
    picker.setTitles(
        { QStringLiteral("北京市"), QStringLiteral("天津市"), QStringLiteral("河北省"), QStringLiteral("山西省") });
    QList<int> picked;
    picker.didSelectRow = [&](int row) { picked.append(row); };
    picker.selectRow(2, true);
    settle(PickerView::kSettleMs + Animation::kFrameMs);
    EXPECT_EQ(picker.selectedRow(), 2);
    // A row selected by the program is not reported; didSelectRow is for the user's picks.
    EXPECT_TRUE(picked.isEmpty());

    // A drag of a row and a half upwards turns the wheel on by two rows once it settles.
    QTest::mousePress(&picker, Qt::LeftButton, {}, QPoint(180, 115));
    QTest::mouseMove(&picker, QPoint(180, 100));
    QTest::mouseMove(&picker, QPoint(180, 70));
    QTest::mouseRelease(&picker, Qt::LeftButton, {}, QPoint(180, 70));
    settle(PickerView::kSettleMs + Animation::kFrameMs);
    // The finger went up 45 pixels, or 1.5 rows, which takes the wheel from row 2 to 3.5. With
    // four titles the last row is 3, so it comes to rest there.
    EXPECT_EQ(picker.selectedRow(), 3);
    EXPECT_EQ(picked, QList<int> { 3 });

    // A tap on the row above the band picks it.
    QTest::mouseClick(&picker, Qt::LeftButton, {}, QPoint(180, 115 - 30));
    settle(PickerView::kSettleMs + Animation::kFrameMs);
    EXPECT_EQ(picked, (QList<int> { 3, 2 }));

    PickerView empty;
    empty.resize(375, 230);
    empty.didSelectRow = [&](int row) { picked.append(row); };
    QTest::mouseClick(&empty, Qt::LeftButton, {}, QPoint(180, 115));
    // With no titles there is no row to choose: the selection stays -1 and a tap reports nothing.
    EXPECT_EQ(empty.selectedRow(), -1);
    EXPECT_EQ(picked.size(), 2);
}

} // namespace
