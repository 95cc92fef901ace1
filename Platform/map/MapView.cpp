/*
 * Draws a pannable, zoomable map with places, pins, a callout and the user's position, and turns
 * mouse input into map moves, pin drags and selection. The view is described by m_center, in map
 * points, and m_scale, in map points per pixel; apply() sets both, asks for the tiles that came
 * into view and schedules a repaint. Programmatic moves go through moveTo(), while dragging and
 * the wheel call apply() themselves, and the delegate is told before and after a move. Places
 * arrive tile by tile into m_tiles, and painting uses whatever has arrived so far.
 */
#include "Platform/map/MapView.h"

#include "Platform/map/MapPlaceSource.h"
#include "Platform/ui/Animation.h"
#include "Platform/ui/Palette.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStaticText>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Closest zoom: one map point covers 20 pixels.
constexpr double kMinScale = 0.05;
// Farthest zoom: the whole world is 256 pixels wide, 1048576 map points to a pixel.
constexpr double kMaxScale = MapGeometry::kWorldSize / 256;
constexpr int kTilePixels = 256;
// Measured from the tip, which sits on the coordinate, to the top of the head. With a radius of 8
// the head's centre is 22 pixels above the tip.
constexpr int kPinHeight = 30;
constexpr int kPinHeadRadius = 8;
constexpr int kDragThreshold = 3;
// Labels are set where they do not cover one another: the view is cut into cells of this size and a
// cell takes one label.
constexpr int kLabelCell = 12;

// Red leaves the switch instead of returning, so a value outside the enumeration also ends up red.
QColor pinColour(PinColor c)
{
    switch (c) {
    case PinColor::Green:
        return platform::palette::kMapGreen;
    case PinColor::Purple:
        return platform::palette::kMapPurple;
    case PinColor::Red:
        break;
    }
    return platform::palette::kMapRed;
}

} // namespace

MapView::MapView(QWidget* parent)
    : QWidget(parent)
    , m_fetchContext(new QObject(this))
{
    // Qt then does not clear the widget before painting, which is why drawGround() must fill the
    // whole rectangle first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
    setAccessibleName(QStringLiteral("地图"));
}

MapView::~MapView()
{
    // The animation's callbacks use this view, so they must not run on while it is being
    // destroyed.
    if (m_animation)
        Animation::stop(m_animation);
}

void MapView::setPlaceSource(std::shared_ptr<MapPlaceSource> source)
{
    m_source = std::move(source);
    // Answers for the former source are no longer wanted.
    delete m_fetchContext;
    m_fetchContext = new QObject(this);
    // Pending tiles are forgotten along with the cached ones: their answers went with the old
    // context, and a tile still marked pending would not be asked for again.
    m_tiles.clear();
    m_pending.clear();
    requestVisibleTiles();
    update();
}

QRectF MapView::visibleMapRect() const
{
    // A view without a size counts as one pixel, so the rectangle is never empty.
    const QSizeF size(std::max(1, width()) * m_scale, std::max(1, height()) * m_scale);
    return QRectF(m_center - QPointF(size.width() / 2, size.height() / 2), size);
}

// The larger ratio wins, so the whole rectangle fits and the other direction shows some extra. A
// 1000 x 400 rectangle in a 200 x 100 view gives 5 and 4, hence 5, and 500 map points of height
// are shown.
double MapView::scaleToFit(const QRectF& rect) const
{
    const double sx = rect.width() / std::max(1, width());
    const double sy = rect.height() / std::max(1, height());
    return std::clamp(std::max(sx, sy), kMinScale, kMaxScale);
}

void MapView::setVisibleMapRect(const QRectF& rect, bool animated)
{
    moveTo(rect.center(), scaleToFit(rect), animated);
}

CoordinateRegion MapView::region() const
{
    return CoordinateRegion::fromMapRect(visibleMapRect());
}

void MapView::setRegion(const CoordinateRegion& region, bool animated)
{
    const QRectF rect = region.mapRect();
    // The centre is projected from the region itself, not taken from the rectangle: Mercator
    // stretches latitudes unevenly, so the middle of a rectangle need not be its middle latitude.
    moveTo(MapGeometry::mapPointForCoordinate(region.center), scaleToFit(rect), animated);
}

// Works out what setRegion() would show, in the view's own proportions, without moving the map.
CoordinateRegion MapView::regionThatFits(const CoordinateRegion& region) const
{
    const QRectF rect = region.mapRect();
    const double s = scaleToFit(rect);
    const QPointF c = MapGeometry::mapPointForCoordinate(region.center);
    const QSizeF size(std::max(1, width()) * s, std::max(1, height()) * s);
    return CoordinateRegion::fromMapRect(QRectF(c - QPointF(size.width() / 2, size.height() / 2), size));
}

Coordinate MapView::centerCoordinate() const
{
    return MapGeometry::coordinateForMapPoint(m_center);
}

void MapView::setCenterCoordinate(const Coordinate& coordinate, bool animated)
{
    moveTo(MapGeometry::mapPointForCoordinate(coordinate), m_scale, animated);
}

// The offset from the middle of the widget, scaled to map points: at scale 4, a point 10 pixels
// right of the middle lies 40 map points east of m_center. convertCoordinateToPoint() is the
// inverse.
Coordinate MapView::convertPointToCoordinate(const QPointF& point) const
{
    const QPointF mp = m_center + (point - QPointF(width() / 2.0, height() / 2.0)) * m_scale;
    return MapGeometry::coordinateForMapPoint(mp);
}

QPointF MapView::convertCoordinateToPoint(const Coordinate& coordinate) const
{
    const QPointF mp = MapGeometry::mapPointForCoordinate(coordinate);
    return (mp - m_center) / m_scale + QPointF(width() / 2.0, height() / 2.0);
}

void MapView::moveTo(const QPointF& center, double scale, bool animated)
{
    // A running move is completed first, so the delegate hears its "did change" before the "will
    // change" of the new one.
    finishAnimation();
    if (m_delegate)
        m_delegate->regionWillChangeAnimated(this, animated);
    if (!animated) {
        apply(center, scale);
        if (m_delegate)
            m_delegate->regionDidChangeAnimated(this, false);
        return;
    }
    m_animationFrom = m_center;
    m_scaleFrom = m_scale;
    m_animationTo = center;
    m_scaleTo = scale;
    // Each step goes through apply(), so tiles are requested along the way. Going from scale 1 to
    // 16, the halfway scale is 4, not 8.5.
    m_animation = Animation::run(
        this, kAnimationMs,
        [this](double t) {
            // Zooming moves evenly in log scale, as a person sees it.
            const double s = std::exp(std::log(m_scaleFrom) + (std::log(m_scaleTo) - std::log(m_scaleFrom)) * t);
            apply(m_animationFrom + (m_animationTo - m_animationFrom) * t, s);
        },
        [this] {
            // Cleared before the delegate is told, so that a new move started from there does not
            // find a finished animation and complete it again.
            m_animation = 0;
            if (m_delegate)
                m_delegate->regionDidChangeAnimated(this, true);
        });
}

// Jumps to the animation's target rather than stopping halfway. An m_animation of 0 means none is
// running.
void MapView::finishAnimation()
{
    if (!m_animation)
        return;
    Animation::stop(m_animation);
    m_animation = 0;
    apply(m_animationTo, m_scaleTo);
    if (m_delegate)
        m_delegate->regionDidChangeAnimated(this, true);
}

void MapView::apply(const QPointF& center, double scale)
{
    // East and west wrap round: a centre at -10 becomes kWorldSize - 10, and kWorldSize + 5
    // becomes 5. North and south have no such continuation and are clamped.
    m_center = QPointF(std::fmod(center.x() + MapGeometry::kWorldSize, MapGeometry::kWorldSize),
        std::clamp(center.y(), 0.0, MapGeometry::kWorldSize));
    m_scale = std::clamp(scale, kMinScale, kMaxScale);
    requestVisibleTiles();
    update();
}

void MapView::setUserLocation(const std::optional<Location>& location)
{
    m_userLocation = location;
    update();
}

void MapView::setShowsUserLocation(bool shows)
{
    m_showsUserLocation = shows;
    update();
}

// Null and duplicates are ignored. The order of the list matters: later annotations are painted
// over earlier ones, and pinAt() relies on that.
void MapView::addAnnotation(const MapAnnotationPtr& annotation)
{
    if (annotation && !m_annotations.contains(annotation))
        m_annotations.append(annotation);
    update();
}

// Selection and drag must not outlive the annotation. Removing a pin in mid-drag ends the drag,
// and further mouse moves do nothing until the next press.
void MapView::removeAnnotation(const MapAnnotationPtr& annotation)
{
    m_annotations.removeAll(annotation);
    if (m_selected == annotation)
        m_selected.reset();
    if (m_dragged == annotation) {
        m_dragged.reset();
        m_drag = Drag::None;
    }
    update();
}

void MapView::removeAnnotations()
{
    m_annotations.clear();
    m_selected.reset();
    m_dragged.reset();
    // Only a pin drag ends here; panning the map does not depend on annotations and goes on.
    if (m_drag == Drag::Pin)
        m_drag = Drag::None;
    update();
}

// Selecting something that is not on the map clears the selection. The flag for animation is
// ignored.
void MapView::selectAnnotation(const MapAnnotationPtr& annotation, bool)
{
    m_selected = m_annotations.contains(annotation) ? annotation : nullptr;
    update();
}

void MapView::deselectAnnotation(bool)
{
    m_selected.reset();
    update();
}

// The delegate is asked anew for each paint and hit test, so its changes show at the next repaint
// and its answer should be quick.
AnnotationPin MapView::pinOf(const MapAnnotationPtr& annotation)
{
    if (m_delegate)
        if (const std::optional<AnnotationPin> pin = m_delegate->pinForAnnotation(this, annotation))
            return *pin;
    return AnnotationPin {};
}

// Only the head takes clicks, with 4 pixels of margin around it. For a tip at (100, 100) the
// head's centre is (100, 78) and the area runs from (88, 66) to (112, 90).
QRect MapView::pinHeadRect(const MapAnnotationPtr& annotation) const
{
    const QPointF tip = convertCoordinateToPoint(annotation->coordinate());
    const QPointF head(tip.x(), tip.y() - kPinHeight + kPinHeadRadius);
    return QRectF(
        head - QPointF(kPinHeadRadius + 4, kPinHeadRadius + 4), QSizeF(2 * kPinHeadRadius + 8, 2 * kPinHeadRadius + 8))
        .toAlignedRect();
}

// Searched backwards, so that of overlapping pins the one painted on top is hit.
MapAnnotationPtr MapView::pinAt(const QPointF& point)
{
    for (auto it = m_annotations.crbegin(); it != m_annotations.crend(); ++it)
        if (pinHeadRect(*it).contains(point.toPoint()))
            return *it;
    return nullptr;
}

// Empty when nothing is selected or the selection has no text. The fonts and the 20 pixels of
// padding must agree with drawCallout(), or texts would be cut short.
QRect MapView::calloutRect() const
{
    if (!m_selected || !m_annotations.contains(m_selected))
        return {};
    const QString title = m_selected->title();
    const QString subtitle = m_selected->subtitle();
    if (title.isEmpty() && subtitle.isEmpty())
        return {};
    QFont tf = font();
    tf.setPixelSize(14);
    tf.setBold(true);
    QFont sf = font();
    sf.setPixelSize(12);
    const int maxWidth = std::max(60, width() - 20);
    const int textWidth
        = std::max(QFontMetrics(tf).horizontalAdvance(title), QFontMetrics(sf).horizontalAdvance(subtitle));
    const int w = std::min(maxWidth, textWidth + 20);
    const int h = subtitle.isEmpty() ? 30 : 46;
    const QPointF tip = convertCoordinateToPoint(m_selected->coordinate());
    // Centred on the pin but kept 10 pixels from the sides: in a 320 pixel view a 120 pixel box
    // for a tip at 300 moves from 240 to 190. The inner max keeps the bounds of clamp in order
    // when the view is very narrow.
    const int x = std::clamp(int(tip.x()) - w / 2, 10, std::max(10, width() - 10 - w));
    // The 8 pixels between the box and the top of the pin are the height of the arrow.
    const int y = int(tip.y()) - kPinHeight - 8 - h;
    return QRect(x, y, w, h);
}

// Picks the zoom at which a tile comes out nearest to 256 pixels on screen. At scale 4 this is
// log2(2^28 / 1024) = 18. The limit of 22 takes effect near the closest scales, where tiles are
// then drawn larger.
int MapView::tileZoom() const
{
    const double z = std::log2(MapGeometry::kWorldSize / (kTilePixels * m_scale));
    return std::clamp(int(std::lround(z)), 0, 22);
}

QList<MapView::Tile> MapView::visibleTiles() const
{
    QList<Tile> tiles;
    // When zoomed out beyond this, places are neither fetched nor drawn, which bounds the number
    // of tiles.
    if (m_scale > kPlacesMaxScale)
        return tiles;
    const int z = tileZoom();
    const double span = MapGeometry::kWorldSize / double(1 << z);
    const QRectF r = visibleMapRect();
    const int maxIndex = (1 << z) - 1;
    // Indices are clamped to the world, because the visible rectangle can reach past its edges. At
    // zoom 18 a tile spans 1024 map points, so a view from 2500 to 5000 takes columns 2 to 4.
    const int x0 = std::clamp(int(std::floor(r.left() / span)), 0, maxIndex);
    const int x1 = std::clamp(int(std::floor(r.right() / span)), 0, maxIndex);
    const int y0 = std::clamp(int(std::floor(r.top() / span)), 0, maxIndex);
    const int y1 = std::clamp(int(std::floor(r.bottom() / span)), 0, maxIndex);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            tiles.append(Tile { z, x, y });
    return tiles;
}

// Skips tiles already cached or asked for, so it can be called on each small move without
// repeating requests.
void MapView::requestVisibleTiles()
{
    if (!m_source || width() <= 0 || height() <= 0)
        return;
    // Keep the cache bounded; what is in view is fetched again when needed.
    constexpr int kMaxCachedTiles = 512;
    if (m_tiles.size() > kMaxCachedTiles)
        m_tiles.clear();
    for (const Tile& t : visibleTiles()) {
        if (m_tiles.contains(t) || m_pending.contains(t))
            continue;
        const double span = MapGeometry::kWorldSize / double(1 << t.zoom);
        // y grows south, so the tile's own corner is its north-west one and the next tile's corner
        // is its south-east one.
        const Coordinate nw = MapGeometry::coordinateForMapPoint(QPointF(t.x * span, t.y * span));
        const Coordinate se = MapGeometry::coordinateForMapPoint(QPointF((t.x + 1) * span, (t.y + 1) * span));
        // Marked before the call: a source that answers at once would otherwise have its mark set
        // after the answer had removed it, and the tile would stay pending.
        m_pending.insert(t);
        ++m_tilesRequested;
        QPointer<MapView> self(this);
        m_source->placesInBox(se.latitude, nw.longitude, nw.latitude, se.longitude, m_fetchContext,
            [self, t](const QList<Place>& places) {
                if (!self)
                    return;
                self->m_pending.remove(t);
                // An empty list is stored too, so an area without places is not asked for over and
                // over.
                self->m_tiles.insert(t, places);
                self->update();
            });
    }
}

QList<Place> MapView::placesInView() const
{
    QList<Place> out;
    const QRectF r = visibleMapRect();
    for (const Tile& t : visibleTiles()) {
        const auto it = m_tiles.constFind(t);
        if (it == m_tiles.constEnd())
            continue;
        // Tiles usually reach beyond the view, so their places are filtered against the visible
        // rectangle.
        for (const Place& p : *it)
            if (r.contains(MapGeometry::mapPointForCoordinate(p.location)))
                out.append(p);
    }
    return out;
}

void MapView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    render(p);
}

// Paints from the bottom up: ground, places, the user's position, pins and the callout last, so
// each covers what came before.
void MapView::render(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    drawGround(p);
    drawPlaces(p);
    p.setRenderHint(QPainter::Antialiasing, true);
    if (m_showsUserLocation && m_userLocation) {
        const QPointF at = convertCoordinateToPoint(m_userLocation->coordinate);
        p.setPen(QPen(platform::palette::kWhite, 3));
        p.setBrush(platform::palette::kSystemBlue);
        p.drawEllipse(at, 7, 7);
    }
    drawPins(p);
    drawCallout(p);
}

void MapView::drawGround(QPainter& p)
{
    p.fillRect(rect(), platform::palette::kMapGround);
    // A graticule whose lines stand at least this far apart on screen.
    constexpr double kMinSpacing = 70;
    static const double kSteps[] = { 10, 5, 2, 1, 0.5, 0.2, 0.1, 0.05, 0.02, 0.01, 0.005, 0.002, 0.001, 0.0005 };
    const Coordinate nw = convertPointToCoordinate(QPointF(0, 0));
    const Coordinate se = convertPointToCoordinate(QPointF(width(), height()));
    const double pixelsPerDegreeLon = width() / std::max(1e-12, se.longitude - nw.longitude);
    // Takes the finest step whose meridians still stand 70 pixels apart. With 400 pixels showing
    // 0.1 degrees there are 4000 pixels to a degree: 0.02 gives 80 and fits, 0.01 gives 40 and
    // ends the search.
    double step = kSteps[0];
    for (double s : kSteps) {
        if (s * pixelsPerDegreeLon < kMinSpacing)
            break;
        step = s;
    }
    p.setPen(QPen(platform::palette::kMapGraticule, 1));
    // Starting at a multiple of the step ties the lines to the ground, so they move with the map:
    // from 116.307 with a step of 0.02 the first line is at 116.32.
    for (double lon = std::ceil(nw.longitude / step) * step; lon <= se.longitude; lon += step) {
        const double x = convertCoordinateToPoint({ nw.latitude, lon }).x();
        p.drawLine(QPointF(x, 0), QPointF(x, height()));
    }
    // Reuses the longitude step, since Mercator never sets parallels closer together than
    // meridians of the same step.
    for (double lat = std::ceil(se.latitude / step) * step; lat <= nw.latitude; lat += step) {
        const double y = convertCoordinateToPoint({ lat, nw.longitude }).y();
        p.drawLine(QPointF(0, y), QPointF(width(), y));
    }
}

void MapView::drawPlaces(QPainter& p)
{
    const QList<Place> places = placesInView();
    if (places.isEmpty())
        return;
    QList<QPointF> points;
    QList<QRectF> dots;
    points.reserve(places.size());
    dots.reserve(places.size());
    for (const Place& place : places) {
        const QPointF at = convertCoordinateToPoint(place.location);
        points.append(at);
        dots.append(QRectF(at.x() - 2, at.y() - 2, 4, 4));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(platform::palette::kSlate);
    // One call for all the dots, which is much cheaper than one for each place.
    p.drawRects(dots.constData(), int(dots.size()));

    QFont f = font();
    f.setPixelSize(11);
    p.setFont(f);
    p.setPen(platform::palette::kMapPlaceText);
    // A cached layout holds only for the font it was made with.
    if (m_labelFont != f) {
        m_labelFont = f;
        m_labels.clear();
    }
    // Laid-out labels are kept: laying a text out costs more than anything else in a frame.
    constexpr int kMaxCachedLabels = 4096;
    if (m_labels.size() > kMaxCachedLabels)
        m_labels.clear();
    const int cols = width() / kLabelCell + 1;
    const int rows = height() / kLabelCell + 1;
    // One flag per cell, row by row. The extra column and row cover the part cells at the right
    // and bottom edges. Places are handled in list order, so an earlier place wins a contested
    // spot.
    std::vector<bool> taken(size_t(cols * rows), false);
    for (int i = 0; i < places.size(); ++i) {
        const QPointF at = points[i];
        // A label whose first cell is taken is dropped before anything else is done for it.
        const int left = int(at.x()) + 5;
        const int startCol = left / kLabelCell;
        const int startRow = int(at.y()) / kLabelCell;
        // The bounds are tested before the lookup, because an index from outside the grid would
        // read past the vector.
        if (left < 0 || at.y() < 0 || startCol >= cols || startRow >= rows || taken[size_t(startRow * cols + startCol)])
            continue;
        auto label = m_labels.find(places[i].name);
        if (label == m_labels.end()) {
            QStaticText text(places[i].name);
            // Names are shown as they come; without this, one that looks like markup would be
            // rendered as rich text.
            text.setTextFormat(Qt::PlainText);
            text.prepare(QTransform(), f);
            label = m_labels.insert(places[i].name, text);
        }
        const QSizeF size = label->size();
        const QRect box(
            left, int(at.y() - size.height() / 2), int(std::ceil(size.width())), int(std::ceil(size.height())));
        // Converts the box to cells, cut to the grid. A label from x = 30 that is 50 pixels wide
        // ends at 79 and takes columns 2 to 6.
        const int c1 = std::min(cols - 1, box.right() / kLabelCell);
        const int r0 = std::max(0, box.top() / kLabelCell);
        const int r1 = std::min(rows - 1, box.bottom() / kLabelCell);
        bool free = true;
        for (int r = r0; r <= r1 && free; ++r)
            for (int c = startCol; c <= c1 && free; ++c)
                free = !taken[size_t(r * cols + c)];
        if (!free)
            continue;
        // Cells are claimed only once the whole label is known to fit, so a rejected label blocks
        // nothing.
        for (int r = r0; r <= r1; ++r)
            for (int c = startCol; c <= c1; ++c)
                taken[size_t(r * cols + c)] = true;
        p.drawStaticText(box.topLeft(), *label);
    }
}

void MapView::drawPins(QPainter& p)
{
    for (const MapAnnotationPtr& a : m_annotations) {
        const AnnotationPin pin = pinOf(a);
        const QPointF tip = convertCoordinateToPoint(a->coordinate());
        // Must stay the same point as in pinHeadRect(), or clicks would miss the drawn head.
        const QPointF head(tip.x(), tip.y() - kPinHeight + kPinHeadRadius);
        QColor colour = pinColour(pin.color);
        if (a == m_dragged)
            colour = colour.lighter(115);
        p.setPen(QPen(platform::palette::kRefreshText, 2));
        p.drawLine(head, tip);
        p.setPen(QPen(colour.darker(130), 1));
        p.setBrush(colour);
        p.drawEllipse(head, kPinHeadRadius, kPinHeadRadius);
        p.setPen(Qt::NoPen);
        p.setBrush(platform::palette::withAlpha(platform::palette::kWhite, 150));
        p.drawEllipse(head + QPointF(-2.5, -2.5), 2.5, 2.5);
    }
}

void MapView::drawCallout(QPainter& p)
{
    const QRect box = calloutRect();
    if (box.isNull())
        return;
    const QPointF tip = convertCoordinateToPoint(m_selected->coordinate());
    QPainterPath path;
    path.addRoundedRect(QRectF(box), 8, 8);
    QPainterPath arrow;
    // The arrow follows the pin's tip even when the box was shifted at the edge of the view, but
    // stays within the box.
    const double ax = std::clamp(tip.x(), box.left() + 12.0, box.right() - 12.0);
    arrow.moveTo(ax - 8, box.bottom());
    arrow.lineTo(ax, box.bottom() + 8);
    arrow.lineTo(ax + 8, box.bottom());
    arrow.closeSubpath();
    p.setPen(QPen(platform::palette::withAlpha(platform::palette::kBlack, 40), 1));
    p.setBrush(platform::palette::kWhite);
    // Uniting the shapes gives one outline, with no border line across the base of the arrow.
    p.drawPath(path.united(arrow));
    QFont tf = font();
    tf.setPixelSize(14);
    tf.setBold(true);
    QFont sf = font();
    sf.setPixelSize(12);
    const QString subtitle = m_selected->subtitle();
    p.setPen(platform::palette::kBlack);
    p.setFont(tf);
    const QRect titleBox(box.left() + 10, box.top() + 6, box.width() - 20, 18);
    p.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(tf).elidedText(m_selected->title(), Qt::ElideRight, titleBox.width()));
    if (!subtitle.isEmpty()) {
        p.setPen(platform::palette::kMapLabel);
        p.setFont(sf);
        const QRect subBox(box.left() + 10, box.top() + 25, box.width() - 20, 16);
        p.drawText(subBox, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(sf).elidedText(subtitle, Qt::ElideRight, subBox.width()));
    }
}

void MapView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Centre and scale stay the same, so a larger view uncovers new ground at its edges.
    requestVisibleTiles();
}

void MapView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressPos = m_lastPos = event->position();
    m_moved = false;
    // Comes before the hit test, because completing the animation moves the pins on screen.
    finishAnimation();
    if (MapAnnotationPtr hit = pinAt(event->position()); hit && pinOf(hit).draggable) {
        m_drag = Drag::Pin;
        m_dragged = hit;
        // Keeps the distance between cursor and tip, so the pin does not jump when grabbed by its
        // head: pressing at (100, 78) with the tip at (100, 100) gives (0, -22).
        m_dragOffset = event->position() - convertCoordinateToPoint(hit->coordinate());
        if (m_delegate)
            m_delegate->didChangeDragState(this, hit, AnnotationDragState::Starting, AnnotationDragState::None);
        return;
    }
    m_drag = Drag::Map;
}

void MapView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF pos = event->position();
    if (m_drag == Drag::None)
        return;
    // Small jitter during a click is not a drag. Once the threshold has been passed, each further
    // move counts, however small.
    if (!m_moved && (pos - m_pressPos).manhattanLength() < kDragThreshold)
        return;
    if (m_drag == Drag::Pin && m_dragged) {
        if (!m_moved && m_delegate)
            m_delegate->didChangeDragState(
                this, m_dragged, AnnotationDragState::Dragging, AnnotationDragState::Starting);
        m_moved = true;
        m_dragged->setCoordinate(convertPointToCoordinate(pos - m_dragOffset));
        update();
        return;
    }
    // Told once per pan, at its first real move; the release sends the matching "did change".
    if (!m_moved && m_delegate)
        m_delegate->regionWillChangeAnimated(this, false);
    m_moved = true;
    // The centre moves against the cursor, so the ground follows it. m_lastPos still holds the
    // press position at the first step, so the pixels held back by the threshold are not lost.
    apply(m_center - (pos - m_lastPos) * m_scale, m_scale);
    m_lastPos = pos;
}

void MapView::mouseReleaseEvent(QMouseEvent* event)
{
    // The drag state is reset before the delegate is called, so it already sees the gesture as
    // over.
    const Drag drag = m_drag;
    m_drag = Drag::None;
    if (drag == Drag::Pin && m_dragged) {
        MapAnnotationPtr dragged = std::move(m_dragged);
        m_dragged.reset();
        if (m_delegate)
            m_delegate->didChangeDragState(this, dragged,
                m_moved ? AnnotationDragState::Ending : AnnotationDragState::None,
                m_moved ? AnnotationDragState::Dragging : AnnotationDragState::Starting);
        // A press and release without movement is a click, even on a draggable pin.
        if (!m_moved)
            selectAnnotation(dragged);
        update();
        return;
    }
    if (drag != Drag::Map)
        return;
    if (m_moved) {
        if (m_delegate)
            m_delegate->regionDidChangeAnimated(this, false);
        return;
    }
    if (MapAnnotationPtr hit = pinAt(event->position()); hit && pinOf(hit).canShowCallout)
        selectAnnotation(hit);
    else
        deselectAnnotation();
}

void MapView::wheelEvent(QWheelEvent* event)
{
    // A wheel notch is 120 units. Finer devices give fractions: 60 is half a notch and multiplies
    // the scale by about 0.71.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0)
        return;
    finishAnimation();
    // Each notch halves or doubles the scale around the point under the cursor, which stays put.
    const QPointF at = event->position();
    const QPointF anchor = m_center + (at - QPointF(width() / 2.0, height() / 2.0)) * m_scale;
    // Clamped here as well as in apply(), because the new centre is computed from this scale; at
    // the zoom limit the map would otherwise drift.
    const double scale = std::clamp(m_scale * std::pow(2.0, -notches), kMinScale, kMaxScale);
    if (m_delegate)
        m_delegate->regionWillChangeAnimated(this, false);
    // With the centre at 1000, scale 4 and the cursor 50 pixels to the right, the anchor is 1200.
    // One notch in gives scale 2 and a centre of 1100, which leaves 1200 under the cursor.
    apply(anchor - (at - QPointF(width() / 2.0, height() / 2.0)) * scale, scale);
    if (m_delegate)
        m_delegate->regionDidChangeAnimated(this, false);
    event->accept();
}

} // namespace platform
