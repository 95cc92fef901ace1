/*
 * Runs a map screen where one pin marks the position of a clinic or a service. The first
 * viewWillAppear() shows the stored position or asks LocationManager for the current one. The
 * current position, a long press and a search result pass through doCustomAnnotation(), which
 * geocodes the point and replaces the pin, while a finished drag does its own geocoding. These
 * paths leave their result in m_curLocation and m_curLocatonStr; saveLocation() reads both, writes
 * the coordinates into its copy of the record and posts it. A 200 answer is announced through the
 * notification center.
 */
#include "Controllers/Map/AddLocationController.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Map/LocationManager.h"
#include "Controllers/Map/MapGeoLocation.h"
#include "Controllers/Map/MapNotifications.h"
#include "Controllers/Map/Style.h"
#include "Network/ClinicEditRequest.h"
#include "Network/Endpoints.h"
#include "Network/ServiceEditRequest.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/Time.h"
#include "Platform/map/MapKit.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/LongPressGestureRecognizer.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/ProgressHud.h"
#include "Session/AccountTool.h"

using platform::Services;

namespace {

constexpr int kAddLocationTopBars = 64;
constexpr int kPlaceSearchHeight = 44;
constexpr double kSearchSpanDegrees = 0.1;
constexpr double kCurrentPositionMeters = 1000;
constexpr qint64 kLongPressMs = 200;

// The tip over the map: rounded green, clipped to its corners.
class TipView final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(MapStyle::kTipBackground);
        p.drawRoundedRect(QRectF(rect()), 6, 6);
    }
};

} // namespace

AddLocationController::AddLocationController(QWidget* parent)
    : BaseViewController(parent)
{
}

AddLocationController::~AddLocationController()
{
    // The map is a child of view() and can outlive this class's part of the object, so it must
    // lose its delegate here, or a late map callback would reach a destroyed screen.
    if (m_map)
        m_map->setDelegate(nullptr);
}

void AddLocationController::setClinicModel(const ClinicModel& record)
{
    m_clinicModel = std::make_shared<ClinicModel>(record);
}

void AddLocationController::setDocServiceModel(const DocSevListModel& record)
{
    m_docServiceModel = std::make_shared<DocSevListModel>(record);
}

void AddLocationController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    setCustomLabP(QStringLiteral("添加地理位置"));
    backBtn();
    setNaviBarButtonItemImage(
        QString(), 0, 0, 40, 40, QStringLiteral("保存"), [this] { saveLocation(); }, QStringLiteral("right"),
        Palette::kWhite);

    const int w = platform::MainScreen::main().width();
    const int h = platform::MainScreen::main().height();
    // The layout below is offset by top. When the view extends under the top bar it is 64, so the
    // search field spans 64 to 108, the map starts at 108 and the tip at 118; otherwise they start
    // at 0, 44 and 54.
    const int top = extendsUnderTopBar() ? kAddLocationTopBars : 0;
    m_searchBar = textField(
        view(), QStringLiteral("搜索地点"), QStringLiteral("例如:北京,故宫"), QRect(0, top, w, kPlaceSearchHeight));
    m_searchBar->setClearButtonEnabled(true);
    m_searchBar->setStyleSheet(MapStyle::placeSearchSheet());
    connect(m_searchBar, &QLineEdit::returnPressed, this, [this] { searchButtonClicked(); });

    m_map = new platform::MapView(view());
    m_map->setGeometry(0, top + kPlaceSearchHeight, w, h - top - kPlaceSearchHeight);
    m_map->setPlaceSource(Services::get<platform::MapKit>().placeSource());
    m_map->setDelegate(this);

    m_viewTip = new TipView(view());
    m_viewTip->setGeometry(10, top + kPlaceSearchHeight + 10, w - 20, 30);
    plainLabel(
        m_viewTip, QStringLiteral("长按地图放置图钉，拖动图钉调整位置"), MapStyle::kPinHint, QRect(0, 0, w - 20, 30));
    // The tip lies over the map, so without this a press on it would not reach the map and could
    // place no pin there.
    m_viewTip->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Added once: a recogniser per appearance would place one pin per appearance on a single press.
    m_longPress = new platform::LongPressGestureRecognizer(this);
    m_longPress->setMinimumPressDurationMs(kLongPressMs);
    m_longPress->attach(m_map);
    connect(m_longPress, &platform::GestureRecognizer::triggered, this, [this] { longPress(); });
}

void AddLocationController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    viewFillData();
}

bool AddLocationController::hasLastLocation() const
{
    if (m_docServiceModel)
        return !m_docServiceModel->latitude.isEmpty() || !m_docServiceModel->longitude.isEmpty();
    if (m_clinicModel)
        return !m_clinicModel->latitude.isEmpty() || !m_clinicModel->longitude.isEmpty();
    return false;
}

// Runs its body once: m_isLoaded keeps a later appearance from moving the map back or replacing a
// pin the user has placed. The stored position is shown but not copied to m_curLocation, so saving
// without a change finds nothing to save.
void AddLocationController::viewFillData()
{
    if (m_isLoaded || !m_map)
        return;
    m_isLoaded = true;
    if (!hasLastLocation()) {
        getCurPosition();
        return;
    }
    // hasLastLocation() was true, so the clinic pointer is set whenever there is no service.
    // Single precision rounds here: near 116 degrees neighbouring values lie about 0.0000076
    // degrees apart, which is under a metre.
    const QString lat = m_docServiceModel ? m_docServiceModel->latitude : m_clinicModel->latitude;
    const QString lon = m_docServiceModel ? m_docServiceModel->longitude : m_clinicModel->longitude;
    // The phone reads the stored texts as single-precision numbers.
    const platform::Coordinate c { double(lat.toFloat()), double(lon.toFloat()) };
    m_map->setShowsUserLocation(false);
    m_map->setRegion(m_map->regionThatFits({ c, { kSearchSpanDegrees, kSearchSpanDegrees } }), true);
    auto pin = std::make_shared<platform::PointAnnotation>();
    pin->setCoordinate(c);
    pin->setTitle(QString::fromUtf8(kLastLocationTitle));
    m_map->removeAnnotations();
    m_map->addAnnotation(pin);
    m_map->selectAnnotation(pin, true);
}

void AddLocationController::getCurPosition()
{
    if (!m_locatingHud) {
        m_locatingHud = new platform::ProgressHud(view());
        m_locatingHud->setMode(platform::ProgressHud::Mode::Indeterminate);
        m_locatingHud->setLabelText(QStringLiteral("正在获取地理位置..."));
    }
    m_locatingHud->show(true);
    platform::Retained<AddLocationController> self(this);
    LocationManager::shared().doGetLocationOnSuccess(
        [self] {
            if (!self)
                return;
            if (self->m_locatingHud)
                self->m_locatingHud->hide(true);
            LocationManager& m = LocationManager::shared();
            self->m_curLocatonStr = m.curLocatonStr();
            const platform::Location location = m.curLocation().value_or(platform::Location {});
            self->m_curLocation = location.coordinate;
            self->m_map->setRegion(self->m_map->regionThatFits(platform::CoordinateRegion::makeWithDistance(
                                       location.coordinate, kCurrentPositionMeters, kCurrentPositionMeters)),
                true);
            // The pin follows 300 ms after the region change starts, and self is tested again when
            // the delay ends.
            platform::after(kPinDelayMs, self.get(), [self, location] {
                if (self)
                    self->doCustomAnnotation(location);
            });
        },
        // A failed or cancelled request takes the HUD down: left up, it would cover the map for good.
        [self](const std::optional<QString>&) {
            if (self && self->m_locatingHud)
                self->m_locatingHud->hide(true);
        });
}

// Gives each reverse lookup a geocoder of its own, so a new one does not disturb one still
// running. Idle ones are dropped first; the vector owns the rest, and the returned pointer stays
// valid at least until the next call here.
platform::Geocoder* AddLocationController::newGeocoder()
{
    std::erase_if(m_geocoders, [](const std::unique_ptr<platform::Geocoder>& g) { return !g->isGeocoding(); });
    m_geocoders.push_back(Services::get<platform::MapKit>().createGeocoder());
    return m_geocoders.back().get();
}

// m_curLocation changes at once, while the address text and the pin follow when the geocoder
// answers. The old annotations are removed before the new pin goes on, which keeps one pin on the
// map.
void AddLocationController::doCustomAnnotation(const platform::Location& location)
{
    m_curLocation = location.coordinate;
    QPointer<AddLocationController> self(this);
    newGeocoder()->reverseGeocodeLocation(location,
        [self, location](
            const QList<platform::Placemark>& placemarks, const std::optional<platform::GeocodeError>& error) {
            // A cancelled lookup ends silently. An empty optional does not equal Cancelled, so a
            // successful answer passes this test.
            if (!self || error == platform::GeocodeError::Cancelled)
                return;
            if (error || placemarks.isEmpty()) {
                platform::AlertView::show(
                    QStringLiteral("地理解码错误息"), QStringLiteral("地理代码不能识别"), QStringLiteral("Ok"), {});
                return;
            }
            auto pin = std::make_shared<MapGeoLocation>(location.coordinate, placemarks.first());
            self->m_curLocatonStr = pin->subtitle();
            self->m_map->removeAnnotations();
            self->m_map->addAnnotation(pin);
            self->m_map->selectAnnotation(pin, true);
        });
}

// The recogniser reports several states during one press. Movement, release and cancellation are
// left out, so the pin is placed when the press is recognised and not again as the finger moves or
// lifts.
void AddLocationController::longPress()
{
    const platform::GestureRecognizer::State state = m_longPress->state();
    if (state == platform::GestureRecognizer::State::Changed || state == platform::GestureRecognizer::State::Ended
        || state == platform::GestureRecognizer::State::Cancelled)
        return;
    platform::Location location;
    location.coordinate = m_map->convertPointToCoordinate(m_longPress->locationInView(m_map));
    location.timestamp = Services::clock().now();
    m_curLocation = location.coordinate;
    doCustomAnnotation(location);
}

// Gives the stored, located and searched pins the same look. The draggable flag is what lets the
// user move a pin and so leads to didChangeDragState().
std::optional<platform::AnnotationPin> AddLocationController::pinForAnnotation(
    platform::MapView*, const platform::MapAnnotationPtr&)
{
    return platform::AnnotationPin { .color = platform::PinColor::Red,
        .canShowCallout = true,
        .draggable = true,
        .animatesDrop = true,
        .highlighted = true };
}

// Acts when the pin is being dropped; the other drag states start no lookup. m_curLocation takes
// the new point at once, the address text follows with the answer, and a failed lookup changes
// nothing more and shows no alert.
void AddLocationController::didChangeDragState(platform::MapView*, const platform::MapAnnotationPtr& annotation,
    platform::AnnotationDragState newState, platform::AnnotationDragState)
{
    if (newState != platform::AnnotationDragState::Ending)
        return;
    m_curLocation = annotation->coordinate();
    platform::Location location;
    location.coordinate = m_curLocation;
    location.timestamp = Services::clock().now();
    QPointer<AddLocationController> self(this);
    // A weak reference lets the answer notice that the dragged pin has been removed and released
    // meanwhile, by a search for example, and then leave the map alone.
    std::weak_ptr<platform::MapAnnotation> dragged = annotation;
    newGeocoder()->reverseGeocodeLocation(location,
        [self, dragged, location](
            const QList<platform::Placemark>& placemarks, const std::optional<platform::GeocodeError>& error) {
            const platform::MapAnnotationPtr pin = dragged.lock();
            if (!self || !pin || error || placemarks.isEmpty())
                return;
            if (auto geo = std::dynamic_pointer_cast<MapGeoLocation>(pin)) {
                geo->setPlacemark(placemarks.first());
                geo->setCoordinate(location.coordinate);
                self->m_curLocatonStr = geo->subtitle();
                self->m_map->update();
                return;
            }
            // The last saved position's pin has no address of its own: a geocoded pin takes its place.
            auto geo = std::make_shared<MapGeoLocation>(location.coordinate, placemarks.first());
            self->m_curLocatonStr = geo->subtitle();
            self->m_map->removeAnnotations();
            self->m_map->addAnnotation(geo);
            self->m_map->selectAnnotation(geo, true);
        });
}

void AddLocationController::mapViewDidFailLoadingMap(platform::MapView*, const QString&)
{
    showMbHudWithInfo(QStringLiteral("地图加载错误"));
}

void AddLocationController::searchButtonClicked()
{
    endEditing();
    // A pending position request is cancelled so that its late answer does not move the map away
    // from the search result.
    LocationManager::shared().doCancel();
    if (!m_myGeocoder)
        m_myGeocoder = Services::get<platform::MapKit>().createGeocoder();
    QPointer<AddLocationController> self(this);
    m_myGeocoder->geocodeAddressString(m_searchBar->text(),
        [self](const QList<platform::Placemark>& places, const std::optional<platform::GeocodeError>& error) {
            if (!self || error == platform::GeocodeError::Cancelled)
                return;
            if (error == platform::GeocodeError::NotFound || (!error && places.isEmpty())) {
                self->showMbHudWithInfo(QStringLiteral("对不起,没有搜索到这个地方,请重新搜索"));
                return;
            }
            if (error) {
                self->showMbHudWithInfo(QStringLiteral("对不起,发生错误,请重新搜索"));
                return;
            }
            // With several results each pass overwrites the region and m_curLocation, so the last
            // place in the list is the one left.
            for (const platform::Placemark& place : places) {
                self->m_map->setRegion(
                    { place.location.coordinate, { kSearchSpanDegrees, kSearchSpanDegrees } }, false);
                self->doCustomAnnotation(place.location);
            }
        });
}

// A zero in either coordinate or an empty address text means there is nothing to save, which is
// also the state before a pin has been newly placed or moved.
void AddLocationController::saveLocation()
{
    if (m_curLocation.latitude == 0 || m_curLocation.longitude == 0 || m_curLocatonStr.isEmpty()) {
        showMbHudWithInfo(QStringLiteral("地理位置未变更，无需保存"));
        return;
    }
    // %f writes six decimals: 39.9087 becomes "39.908700".
    const QString lat = QString::asprintf("%f", m_curLocation.latitude);
    const QString lon = QString::asprintf("%f", m_curLocation.longitude);
    const std::optional<QVariant> token = AccountTool::token();
    if (m_clinicModel) {
        // The copy takes the new coordinates before the request goes out and keeps them if it
        // fails; onRequestFinished() publishes this same record on success.
        m_clinicModel->latitude = lat;
        m_clinicModel->longitude = lon;
        post(kTagEditClinicLocation, endpoint::clinic::edit, RecordClass::of<ClinicModel>(),
            ClinicEditRequest::recordParams(*m_clinicModel, token));
    } else if (m_docServiceModel) {
        m_docServiceModel->latitude = lat;
        m_docServiceModel->longitude = lon;
        post(kTagEditClinicLocation, endpoint::doctor::service::edit, RecordClass::of<DocSevListModel>(),
            ServiceEditRequest::params(ServiceEditRequest::Sender::PinEditor, *m_docServiceModel, token));
    }
}

// One tag covers both record kinds, so the model that is set, not the tag, decides which
// notification goes out. Each notification carries a new copy, so observers do not share the
// record held here.
void AddLocationController::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>&)
{
    if (tag != QLatin1String(kTagEditClinicLocation))
        return;
    if (status != 200) {
        showMbHudWithInfo(QStringLiteral("网络过慢，请稍候重试"));
        return;
    }
    showMbHudWithInfo(QStringLiteral("保存地址成功"));
    auto& center = Services::notifications();
    if (m_docServiceModel)
        center.post(k_Notyfication_saveDocSev_location,
            QVariant::fromValue(BaseInfoPtr(std::make_shared<DocSevListModel>(*m_docServiceModel))));
    if (m_clinicModel)
        center.post(k_Notyfication_saveClinic_location,
            QVariant::fromValue(BaseInfoPtr(std::make_shared<ClinicModel>(*m_clinicModel))));
}
