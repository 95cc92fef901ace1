#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Platform/map/MapView.h"
#include "Platform/map/PlaceSearch.h"

#include <QRectF>
#include <memory>

// The base of the map screens: the title and back button, the map view and the search client, the
// starting area shown each time the screen appears, and the clean-up on leaving.
class BaseMapViewController : public BaseViewController,
                              public platform::MapViewDelegate,
                              public platform::PlaceSearchDelegate {
    Q_OBJECT
public:
    // The starting area in the map kit's map points: a few hundred metres of Changping, Beijing.
    static constexpr QRectF kStartingMapRect { 220880104, 101476980, 2724, 4666 };

    explicit BaseMapViewController(QWidget* parent = nullptr);
    ~BaseMapViewController() override;

    platform::MapView* mapView() const { return m_mapView; }
    platform::PlaceSearch* search() const { return m_search.get(); }

    // Pops the screen, then lets go of the map and the search client.
    virtual void returnAction();
    void clearMapView();
    void clearSearch();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // The map, placed by the subclass; its delegate is the screen.
    platform::MapView* makeMapView(const QRect& frame);
    void makeSearch();

private:
    QPointer<platform::MapView> m_mapView;
    std::unique_ptr<platform::PlaceSearch> m_search;
};
