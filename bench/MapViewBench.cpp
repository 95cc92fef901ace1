/*
 * Measures how long a MapView takes to paint itself into an in-memory image. The places, the
 * region and a selected pin are set up once, and only the painting is repeated. The place source
 * answers from memory before its call returns, so no frame waits for place data.
 */
#include "Platform/map/MapPlaceSource.h"
#include "Platform/map/MapView.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

using platform::Place;

namespace {

// Answers every tile at once from a fixed set of places.
struct Gazetteer final : platform::MapPlaceSource {
    QList<Place> places;
    // The box excludes its south and east edges and includes north and west, so a place on the
    // border of two adjoining boxes is reported by just one of them.
    void placesInBox(double south, double west, double north, double east, QObject*, Answer answer) override
    {
        QList<Place> inside;
        for (const Place& p : places)
            if (p.location.latitude > south && p.location.latitude <= north && p.location.longitude >= west
                && p.location.longitude < east)
                inside.append(p);
        answer(inside);
    }
};

// One frame of the picker's map (375 × 276 points, drawn at 2x) with 2,000 places in view: ground,
// graticule, dots, the labels that fit, a pin and its callout.
void BM_MapViewFrame2000Places(benchmark::State& state)
{
    auto source = std::make_shared<Gazetteer>();
    const platform::Coordinate centre { 40.1486, 116.2251 };
    for (int i = 0; i < 2000; ++i) {
        Place p;
        p.name = QStringLiteral("地点%1号楼").arg(i);
        // Spreads the places the same way on every run, at most 0.0018° of latitude (about 200 m)
        // from the centre, to match the 400 m region. For i = 1, 7919 % 1000 - 500 = 419, or about
        // 0.0015° north.
        p.location = { centre.latitude + ((i * 7919) % 1000 - 500) * 0.0000036,
            centre.longitude + ((i * 104729) % 1000 - 500) * 0.0000045 };
        source->places.append(p);
    }
    platform::MapView map;
    map.resize(375, 276);
    map.setPlaceSource(source);
    map.setRegion(platform::CoordinateRegion::makeWithDistance(centre, 400, 400));
    auto pin = std::make_shared<platform::PointAnnotation>();
    pin->setCoordinate(centre);
    pin->setTitle(QStringLiteral("当前坐标116.22510,40.14860"));
    pin->setSubtitle(QStringLiteral("中国北京市北京市昌平区东环路18号"));
    map.addAnnotation(pin);
    map.selectAnnotation(pin);
    QImage frame(750, 552, QImage::Format_ARGB32_Premultiplied);
    // The 750 × 552 pixels are 375 × 276 points at ratio 2, so the painter works in the map's own
    // points and still fills the image.
    frame.setDevicePixelRatio(2);
    for (auto _ : state) {
        QPainter p(&frame);
        map.render(p);
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["places_in_view"] = double(map.placesInView().size());
}
BENCHMARK(BM_MapViewFrame2000Places)->Unit(benchmark::kMillisecond);

} // namespace
