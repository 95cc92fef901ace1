#pragma once

#include "Platform/Time.h"
#include "Platform/map/MapAnnotation.h"
#include "Platform/map/MapGeometry.h"
#include "Platform/map/PlaceSearch.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStaticText>
#include <QWidget>
#include <memory>
#include <optional>

namespace platform {

class MapPlaceSource;
class MapView;

enum class PinColor { Red, Green, Purple };
enum class AnnotationDragState { None, Starting, Dragging, Canceling, Ending };

// How an annotation's pin looks and behaves.
struct AnnotationPin {
    PinColor color = PinColor::Red;
    bool canShowCallout = true;
    bool draggable = false;
    bool animatesDrop = false;
    bool highlighted = false;
};

// Told of what happens on a map; every method is optional.
class MapViewDelegate {
public:
    virtual ~MapViewDelegate() = default;
    virtual void regionWillChangeAnimated(MapView* mapView, bool animated)
    {
        (void)mapView;
        (void)animated;
    }
    virtual void regionDidChangeAnimated(MapView* mapView, bool animated)
    {
        (void)mapView;
        (void)animated;
    }
    // The pin of an annotation; none keeps the default (red, with a callout, fixed).
    virtual std::optional<AnnotationPin> pinForAnnotation(MapView* mapView, const MapAnnotationPtr& annotation)
    {
        (void)mapView;
        (void)annotation;
        return std::nullopt;
    }
    virtual void didChangeDragState(MapView* mapView, const MapAnnotationPtr& annotation, AnnotationDragState newState,
        AnnotationDragState oldState)
    {
        (void)mapView;
        (void)annotation;
        (void)newState;
        (void)oldState;
    }
    virtual void mapViewDidFailLoadingMap(MapView* mapView, const QString& error)
    {
        (void)mapView;
        (void)error;
    }
};

// The app's map, drawn by us: Debian has no Qt Location for Qt 6, and no tile map works offline.
// Web Mercator in the map kit's map points; a plain ground, a graticule and the places of its place
// source that lie in view (fetched by tiles and kept); pins with callouts, draggable when their pin
// says so; the user's position as a dot. A finger drags the map, the wheel zooms it.
class MapView : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kAnimationMs = 300;
    // Places are fetched and drawn from this scale on (map points per pixel); farther out there are
    // too many to mean anything.
    static constexpr double kPlacesMaxScale = 64;

    explicit MapView(QWidget* parent = nullptr);
    ~MapView() override;

    void setDelegate(MapViewDelegate* delegate) { m_delegate = delegate; }
    MapViewDelegate* delegate() const { return m_delegate; }
    void setPlaceSource(std::shared_ptr<MapPlaceSource> source);

    // What is in view. Setting a rect or a region fits it to the view's shape.
    QRectF visibleMapRect() const;
    void setVisibleMapRect(const QRectF& rect, bool animated = false);
    CoordinateRegion region() const;
    void setRegion(const CoordinateRegion& region, bool animated = false);
    CoordinateRegion regionThatFits(const CoordinateRegion& region) const;
    Coordinate centerCoordinate() const;
    // Keeps the zoom.
    void setCenterCoordinate(const Coordinate& coordinate, bool animated = false);
    double scale() const { return m_scale; } // map points per pixel

    Coordinate convertPointToCoordinate(const QPointF& point) const;
    QPointF convertCoordinateToPoint(const Coordinate& coordinate) const;

    // The user's position, drawn as a dot while showsUserLocation.
    void setUserLocation(const std::optional<Location>& location);
    std::optional<Location> userLocation() const { return m_userLocation; }
    void setShowsUserLocation(bool shows);
    bool showsUserLocation() const { return m_showsUserLocation; }
    void setShowsScale(bool shows) { m_showsScale = shows; }
    void setShowsCompass(bool shows) { m_showsCompass = shows; }
    bool showsScale() const { return m_showsScale; }
    bool showsCompass() const { return m_showsCompass; }

    void addAnnotation(const MapAnnotationPtr& annotation);
    void removeAnnotation(const MapAnnotationPtr& annotation);
    void removeAnnotations();
    QList<MapAnnotationPtr> annotations() const { return m_annotations; }
    void selectAnnotation(const MapAnnotationPtr& annotation, bool animated = false);
    void deselectAnnotation(bool animated = false);
    MapAnnotationPtr selectedAnnotation() const { return m_selected; }
    // Where the tip of the annotation's pin is, and the rect of its callout when shown.
    QRect calloutRect() const;
    QRect pinHeadRect(const MapAnnotationPtr& annotation) const;

    // The places drawn at the current view.
    QList<Place> placesInView() const;
    int tilesRequested() const { return m_tilesRequested; }

    // Draws one frame into the painter (the widget's paintEvent, benchmarks).
    void render(QPainter& painter);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct Tile {
        int zoom;
        int x;
        int y;
        bool operator==(const Tile&) const = default;
    };
    friend size_t qHash(const Tile& t, size_t seed) { return qHashMulti(seed, t.zoom, t.x, t.y); }

    void moveTo(const QPointF& center, double scale, bool animated);
    void apply(const QPointF& center, double scale);
    void finishAnimation();
    double scaleToFit(const QRectF& rect) const;
    AnnotationPin pinOf(const MapAnnotationPtr& annotation);
    MapAnnotationPtr pinAt(const QPointF& point);
    void requestVisibleTiles();
    QList<Tile> visibleTiles() const;
    int tileZoom() const;
    void drawGround(QPainter& p);
    void drawPlaces(QPainter& p);
    void drawPins(QPainter& p);
    void drawCallout(QPainter& p);

    MapViewDelegate* m_delegate = nullptr;
    std::shared_ptr<MapPlaceSource> m_source;
    QPointF m_center { MapGeometry::kWorldSize / 2, MapGeometry::kWorldSize / 2 };
    double m_scale = 100000;
    std::optional<Location> m_userLocation;
    bool m_showsUserLocation = false;
    bool m_showsScale = true;
    bool m_showsCompass = true;
    QList<MapAnnotationPtr> m_annotations;
    MapAnnotationPtr m_selected;

    QHash<Tile, QList<Place>> m_tiles;
    QHash<QString, QStaticText> m_labels;
    QFont m_labelFont;
    QSet<Tile> m_pending;
    int m_tilesRequested = 0;
    QObject* m_fetchContext = nullptr;

    Scheduler::TimerId m_animation = 0;
    QPointF m_animationFrom;
    double m_scaleFrom = 0;
    QPointF m_animationTo;
    double m_scaleTo = 0;

    enum class Drag { None, Map, Pin };
    Drag m_drag = Drag::None;
    QPointF m_pressPos;
    QPointF m_lastPos;
    bool m_moved = false;
    MapAnnotationPtr m_dragged;
    QPointF m_dragOffset;
};

} // namespace platform
