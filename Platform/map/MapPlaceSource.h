#pragma once

#include "Platform/map/PlaceSearch.h"

#include <QList>
#include <QObject>
#include <functional>

namespace platform {

// Where a map gets the places it draws: those inside a box of coordinates (GCJ-02). The answer may
// come later, on the GUI thread, or never (a failed fetch is tried again when the area is drawn again).
class MapPlaceSource {
public:
    using Answer = std::function<void(const QList<Place>& places)>;
    virtual ~MapPlaceSource() = default;
    // `context` bounds the answer: when it is gone, nothing is called.
    virtual void placesInBox(double south, double west, double north, double east, QObject* context, Answer answer) = 0;
};

} // namespace platform
