#pragma once

#include "Platform/map/Location.h"

#include <QString>
#include <memory>

namespace platform {

// Something marked on a map at a coordinate, with the texts of its callout.
class MapAnnotation {
public:
    virtual ~MapAnnotation() = default;
    virtual Coordinate coordinate() const = 0;
    // Dragging a pin moves its annotation through this.
    virtual void setCoordinate(const Coordinate& coordinate) = 0;
    virtual QString title() const { return {}; }
    virtual QString subtitle() const { return {}; }
};

// A plain titled point.
class PointAnnotation final : public MapAnnotation {
public:
    Coordinate coordinate() const override { return m_coordinate; }
    void setCoordinate(const Coordinate& coordinate) override { m_coordinate = coordinate; }
    QString title() const override { return m_title; }
    QString subtitle() const override { return m_subtitle; }
    void setTitle(const QString& title) { m_title = title; }
    void setSubtitle(const QString& subtitle) { m_subtitle = subtitle; }

private:
    Coordinate m_coordinate;
    QString m_title;
    QString m_subtitle;
};

using MapAnnotationPtr = std::shared_ptr<MapAnnotation>;

} // namespace platform
