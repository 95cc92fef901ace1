#pragma once

#include "Platform/map/Location.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// A place as the map service's search kit returns it. Coordinates are GCJ-02.
struct Place {
    QString name;
    QString type;
    QString province;
    QString city;
    QString district;
    QString citycode;
    QString address; // street and number
    Coordinate location;
    double distance = -1; // metres from the search centre; around searches only
};

// The search kit's request kinds, by its own codes.
enum class PlaceSearchType { Keyword = 2, Around = 3 };

struct PlaceSearchRequest {
    PlaceSearchType searchType = PlaceSearchType::Keyword;
    Coordinate location; // around
    int radius = 3000; // metres, around
    QString keywords;
    QStringList city; // city codes, keyword; empty searches every city
    int sortrule = 0; // around: 0 by distance, 1 by the service's weight
    bool requireExtension = false;
    int page = 1;
    int offset = 20;
};

struct PlaceSearchResponse {
    int count = 0;
    QList<Place> pois;
};

struct ReGeocodeRequest {
    Coordinate location;
    bool requireExtension = false;
};

struct AddressComponent {
    QString country;
    QString province;
    QString city;
    QString citycode;
    QString district;
    QString street;
    QString number;
};

struct ReGeocode {
    QString formattedAddress;
    AddressComponent addressComponent;
};

struct ReGeocodeResponse {
    std::optional<ReGeocode> regeocode; // none: nothing known near the point
};

class PlaceSearch;

// Told of a search kit's answers; every method is optional. Answers come on the GUI thread.
class PlaceSearchDelegate {
public:
    virtual ~PlaceSearchDelegate() = default;
    virtual void onPlaceSearchDone(
        PlaceSearch* search, const PlaceSearchRequest& request, const PlaceSearchResponse& response)
    {
        (void)search;
        (void)request;
        (void)response;
    }
    virtual void onReGeocodeSearchDone(
        PlaceSearch* search, const ReGeocodeRequest& request, const ReGeocodeResponse& response)
    {
        (void)search;
        (void)request;
        (void)response;
    }
    virtual void searchRequestDidFail(PlaceSearch* search, const QString& error)
    {
        (void)search;
        (void)error;
    }
};

// The map service's search client: place search around a point or by keyword in cities, and reverse
// geocoding to an address with its city code.
class PlaceSearch : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~PlaceSearch() override = default;

    void setDelegate(PlaceSearchDelegate* delegate) { m_delegate = delegate; }
    PlaceSearchDelegate* delegate() const { return m_delegate; }

    virtual void placeSearch(const PlaceSearchRequest& request) = 0;
    virtual void reGeocodeSearch(const ReGeocodeRequest& request) = 0;

private:
    PlaceSearchDelegate* m_delegate = nullptr;
};

} // namespace platform
