/*
 * Gives map screens their shared set-up and tear-down. makeMapView() and makeSearch() create the
 * map and the search client, which report to the screen as their delegate; leaving through
 * returnAction() or the destructor detaches them again. The clean-up tolerates a missing map or
 * search and may run twice.
 */
#include "Controllers/Map/BaseMapViewController.h"

#include "Controllers/Base/Palette.h"
#include "Platform/Services.h"
#include "Platform/map/MapKit.h"
#include "Platform/ui/NavigationController.h"

BaseMapViewController::BaseMapViewController(QWidget* parent)
    : BaseViewController(parent)
{
}

BaseMapViewController::~BaseMapViewController()
{
    clearMapView();
    clearSearch();
}

void BaseMapViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setCustomLabP(QStringLiteral("设置地理位置"));
    setNaviBarButtonItemImage(
        QStringLiteral("back"), 0, 10, 12, 20, QString(), [this] { returnAction(); }, QStringLiteral("left"),
        Palette::kWhite);
    hideTabbar();
    hideKeyboardByTapGesture();
}

void BaseMapViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // The map may not have been made yet; when it has, each appearance returns it to the starting
    // area.
    if (m_mapView)
        m_mapView->setVisibleMapRect(kStartingMapRect);
}

platform::MapView* BaseMapViewController::makeMapView(const QRect& frame)
{
    m_mapView = new platform::MapView(view());
    m_mapView->setGeometry(frame);
    m_mapView->setPlaceSource(platform::Services::get<platform::MapKit>().placeSource());
    m_mapView->setDelegate(this);
    return m_mapView;
}

void BaseMapViewController::makeSearch()
{
    auto& kit = platform::Services::get<platform::MapKit>();
    m_search = kit.createSearch(kit.apiKey());
    m_search->setDelegate(this);
}

void BaseMapViewController::returnAction()
{
    if (auto* nav = navigationController())
        nav->popViewController(true);
    clearMapView();
    clearSearch();
}

// Runs from returnAction() and again from the destructor, so it must accept a map already cleared
// or deleted; QPointer makes a deleted one null.
void BaseMapViewController::clearMapView()
{
    if (!m_mapView)
        return;
    m_mapView->setShowsUserLocation(false);
    m_mapView->removeAnnotations();
    m_mapView->setDelegate(nullptr);
}

void BaseMapViewController::clearSearch()
{
    if (m_search)
        m_search->setDelegate(nullptr);
}
