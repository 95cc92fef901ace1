/*
 * Lets a user pick an address on a screen with a search bar, a map and a list of places near the
 * map's centre. When the map settles, the pin hops and the nearby list is searched again. Typed
 * text first goes through a reverse geocode of the map's centre, to learn the city, then through a
 * keyword search whose results cover the map. Picking a row writes the place into the record and
 * the address field, and saving posts the record with the field's text. A record's old address
 * decides the layout and the first centre, so the record is set before loading.
 */
#include "Controllers/Map/QRVMapViewController.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Map/MapNotifications.h"
#include "Controllers/Map/QRVCustomAnnotationView.h"
#include "Controllers/Map/Style.h"
#include "Network/ClinicEditRequest.h"
#include "Network/DoctorEditRequest.h"
#include "Network/Endpoints.h"
#include "Network/ServiceEditRequest.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/Time.h"
#include "Platform/map/CLLocation+Sino.h"
#include "Platform/map/MapKit.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Animation.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/TableViewCell.h"
#include "Session/AccountTool.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QValidator>

using platform::Services;

namespace {

// Height taken by the bars above the search bar; every top-level row is placed down from here.
constexpr int kMapTopBars = 64;
constexpr int kSearchBarHeight = 50;
constexpr int kPlaceRowHeight = 60;
constexpr int kNearbyHeaderHeight = 30;
// A hop is two strokes of this length, up and then down, so the pin is in motion for 400 ms.
constexpr qint64 kHopMs = 200;
constexpr int kHopHeight = 10;
constexpr qint64 kToastStayMs = 2000;
constexpr qint64 kToastFadeMs = 500;
constexpr qint64 kMapCloseDelayMs = 1000;
constexpr double kFixRegionMeters = 400;
constexpr int kAroundRadius = 500;
constexpr int kAroundSortRule = 1;

// Refuses an edit whole when the text it would leave is longer than the limit, pastes included.
// Refuses an edit that leaves the field longer than the limit. A picked place's name is written whole
// and may pass the limit; an edit that shortens such a text is let through, or the name could only
// be replaced, never trimmed.
class LengthLimit final : public QValidator {
public:
    LengthLimit(int limit, QLineEdit* field)
        : QValidator(field)
        , m_limit(limit)
        , m_length(field->text().size())
    {
        // The signal comes after an edit is accepted, so while validate runs m_length still holds
        // the length from before that edit. Programmatic changes are followed too, which setPlace
        // relies on.
        connect(field, &QLineEdit::textChanged, this, [this](const QString& text) { m_length = text.size(); });
    }
    State validate(QString& input, int&) const override
    {
        // With a limit of 50 and a picked name of 60 characters, deleting one leaves 59, which is
        // under 60 and passes, while typing one gives 61 and is refused. At 50 characters or fewer
        // the first test alone decides.
        return input.size() <= m_limit || input.size() < m_length ? Acceptable : Invalid;
    }

private:
    int m_limit;
    qsizetype m_length;
};

class ToastLabel final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        {
            // The inner block ends this painter before QLabel::paintEvent opens its own; a widget
            // can have only one active painter at a time. The box is drawn first so that the text
            // lands on top of it. Alpha 204 of 255 makes it 80% opaque.
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(Palette::withAlpha(Palette::kBlack, 204));
            p.drawRoundedRect(QRectF(rect()), 10, 10);
        }
        QLabel::paintEvent(event);
    }
};

QWidget* mapLine(QWidget* parent, const QRect& frame, const QColor& colour)
{
    auto* w = new QWidget(parent);
    w->setGeometry(frame);
    fillBackground(w, colour);
    return w;
}

} // namespace

QRVMapViewController::QRVMapViewController(QWidget* parent)
    : BaseMapViewController(parent)
{
}

QRVMapViewController::~QRVMapViewController()
{
    // The manager holds a plain pointer to this object and is destroyed only after this body has
    // run, so the pointer is cleared first. The manager is null if the view never loaded.
    if (m_locationManager)
        m_locationManager->setDelegate(nullptr);
}

void QRVMapViewController::storeOldAddress(const QString& address, const QString& latitude, const QString& longitude)
{
    // A record without an address leaves the flag false: the screen then opens without the address
    // row and centres on the user's position instead.
    if (address.isEmpty())
        return;
    m_oldAddress = address;
    m_oldCoordinate = { latitude.toDouble(), longitude.toDouble() };
    m_showInputAddressView = true;
}

void QRVMapViewController::setClinicModel(const std::shared_ptr<ClinicModel>& record)
{
    m_clinicModel = record;
    if (record)
        storeOldAddress(record->address, record->latitude, record->longitude);
}

void QRVMapViewController::setDoctorInfoModel(const std::shared_ptr<DoctorInfoModel>& record)
{
    m_doctorInfoModel = record;
    if (record)
        storeOldAddress(record->address, record->latitude, record->longitude);
}

void QRVMapViewController::setDocSevListModel(const std::shared_ptr<DocSevListModel>& record)
{
    m_docSevListModel = record;
    if (record)
        storeOldAddress(record->address, record->latitude, record->longitude);
}

void QRVMapViewController::viewDidLoad()
{
    BaseMapViewController::viewDidLoad();
    // The order matters. initMapView decides whether the address row exists and sizes the map
    // around it; the table, the pin and the button then take their places from the map's geometry.
    initNavBarRight();
    initSearchView();
    initMapView();
    makeSearch();
    initTableView();
    initAnnotation();
    initLocationBtn();
    // A denied permission only brings up this message. The screen stays usable, because the
    // searches work from the map's centre and not from the user's position.
    if (Services::get<platform::LocationServices>().authorizationStatus() == platform::AuthorizationStatus::Denied)
        platform::AlertView::show(QStringLiteral("提示"),
            QStringLiteral("定位失败！请在系统设置中打开“定位服务”来允许“ziz”确定您的位置"), QStringLiteral("确定"),
            {});
}

void QRVMapViewController::initNavBarRight()
{
    setNaviBarButtonItemImage(
        QString(), 0, 0, 30, 20, QStringLiteral("保存"), [this] { saveAddress(); }, QStringLiteral("right"),
        Palette::kWhite);
}

void QRVMapViewController::initSearchView()
{
    const int w = platform::MainScreen::main().width();
    m_searchView = new QWidget(view());
    m_searchView->setGeometry(0, kMapTopBars, w, kSearchBarHeight);
    fillBackground(m_searchView, Palette::kWhite);
    imageView(m_searchView, QStringLiteral("maplocation"), QRect(15, 13, 24, 24));
    m_searchField = textField(m_searchView, QStringLiteral("搜索地址"), QStringLiteral("请输入关键字查找地址"),
        QRect(49, 0, w - 49, kSearchBarHeight));
    m_searchField->setFrame(false);
    m_searchField->setClearButtonEnabled(true);
    m_searchField->setProperty("tag", kSearchFieldTag);
    m_searchField->setValidator(new LengthLimit(kMaxTextLength, m_searchField));
    connect(m_searchField, &QLineEdit::textChanged, this, [this](const QString& text) { searchTextChanged(text); });
    // Return repeats the search even when the text has not changed, and brings the result list
    // back if a pick has hidden it.
    connect(m_searchField, &QLineEdit::returnPressed, this, [this] {
        searchPoiByKeyword(m_searchField->text());
        endEditing();
        initSearchTableView();
    });
    mapLine(m_searchView, QRect(0, kSearchBarHeight - 1, w, 1), MapStyle::kLine);
}

// Builds the address row. It runs during loading when the record has an address, otherwise from
// layoutViews at the first pick.
void QRVMapViewController::initInputView()
{
    const int w = platform::MainScreen::main().width();
    m_inputAddressView = new QWidget(view());
    m_inputAddressView->setGeometry(0, kMapTopBars + kSearchBarHeight, w, kSearchBarHeight);
    fillBackground(m_inputAddressView, Palette::kWhite);
    QLabel* label = plainLabel(m_inputAddressView, QStringLiteral("完善详细地址(可修改)"), MapStyle::kRowTitle);
    const int labelWidth = std::min(200, label->fontMetrics().horizontalAdvance(label->text()));
    label->setGeometry(15, 0, labelWidth, kSearchBarHeight);
    // The 35 is a left margin of 15, a gap of 10 and a right margin of 10. With a width of 375 and
    // a label of 140, the field is 200 wide and starts at 165, 10 past the label's end at 155.
    const int fieldWidth = w - labelWidth - 35;
    m_inputAddressText = textField(m_inputAddressView, QStringLiteral("详细地址"), QStringLiteral("请输入地址"),
        QRect(w - 10 - fieldWidth, 0, fieldWidth, kSearchBarHeight));
    m_inputAddressText->setFrame(false);
    QFont f = m_inputAddressText->font();
    f.setPixelSize(15);
    m_inputAddressText->setFont(f);
    m_inputAddressText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setTextColor(m_inputAddressText, MapStyle::kAddressText);
    // The old address goes in before the validator is attached, so one longer than the limit is
    // shown whole, and the validator starts from its length.
    m_inputAddressText->setText(m_oldAddress);
    m_inputAddressText->setValidator(new LengthLimit(kMaxTextLength, m_inputAddressText));
    mapLine(
        m_inputAddressView, QRect(w - 10 - fieldWidth, kSearchBarHeight - 10, fieldWidth, 1), MapStyle::kAddressText);
    mapLine(m_inputAddressView, QRect(0, kSearchBarHeight - 1, w, 1), MapStyle::kLine);
    // When the row is built at the first pick its parent is already on screen, and Qt keeps a
    // child added to a visible parent hidden until it is shown.
    m_inputAddressView->show();
}

void QRVMapViewController::initMapView()
{
    if (m_showInputAddressView)
        initInputView();
    const int row = m_inputAddressView ? kSearchBarHeight : 0;
    const int top = kMapTopBars + kSearchBarHeight + row;
    // Map and nearby list share the remaining height equally. On a screen 667 high without the
    // address row, the map starts at 114 and gets (667 - 114) / 2 = 276; with the row it starts at
    // 164 and gets 251.
    const int height = (platform::MainScreen::main().height() - kMapTopBars - kSearchBarHeight - row) / 2;
    platform::MapView* map = makeMapView(QRect(0, top, platform::MainScreen::main().width(), height));
    map->setShowsScale(false);
    map->setShowsCompass(false);
    m_locationManager = Services::get<platform::LocationServices>().createManager();
    m_locationManager->setDelegate(this);
    m_locationManager->requestAlwaysAuthorization();
}

void QRVMapViewController::initTableView()
{
    const QRect map = mapView()->geometry();
    m_addressTableView = new platform::TableView(platform::TableView::Style::Plain, view());
    // QRect::bottom() is the last row inside the rectangle, so the table starts one further: a map
    // at 114 with height 276 has its bottom at 389 and the table begins at 390.
    m_addressTableView->setGeometry(0, map.bottom() + 1, platform::MainScreen::main().width(), map.height());
    m_addressTableView->setRowHeight(kPlaceRowHeight);
    m_addressTableView->setProperty("tag", kNearbyTableTag);
    m_addressTableView->setDataSource(this);
    m_addressTableView->setDelegate(this);
}

void QRVMapViewController::initAnnotation()
{
    m_annotationView = new QRVCustomAnnotationView(mapView());
    m_annotationView->setPixmap(platform::imageNamed(QStringLiteral("pin")));
    m_annotationView->setScaledContents(true);
    // The pin lies over the middle of the map, and without this it would take the presses and
    // drags meant for the map.
    m_annotationView->setAttribute(Qt::WA_TransparentForMouseEvents);
    placeMapParts(mapView()->y(), mapView()->height());
}

void QRVMapViewController::initLocationBtn()
{
    m_locationButton = imageButton(
        mapView(), QStringLiteral("locate"), QStringLiteral("定位"), QRect(10, mapView()->height() - 60, 40, 40));
    connect(m_locationButton, &platform::Button::clicked, this, [this] { locationBtnClick(); });
}

// Lays out the map and everything placed relative to it from the map's top and height. It is first
// called from initAnnotation, before the location button exists, hence the null checks.
void QRVMapViewController::placeMapParts(int mapTop, int mapHeight)
{
    platform::MapView* map = mapView();
    map->setGeometry(0, mapTop, platform::MainScreen::main().width(), mapHeight);
    // The pin's tip, its bottom centre, marks the centre of the map.
    if (m_annotationView && !m_hopping)
        m_annotationView->setGeometry(map->width() / 2 - 23 / 2, map->height() / 2 - 30, 23, 30);
    // The button is a child of the map, so its position counts from the map's own top: 60 above
    // the bottom edge leaves a gap of 20 under its 40.
    if (m_locationButton)
        m_locationButton->setGeometry(10, mapHeight - 60, 40, 40);
    if (m_addressTableView)
        m_addressTableView->setGeometry(0, mapTop + mapHeight, platform::MainScreen::main().width(), mapHeight);
}

void QRVMapViewController::viewWillAppear(bool animated)
{
    BaseMapViewController::viewWillAppear(animated);
    // An old address wins over the user's position, so editing an existing record starts where
    // that record already is. Location updates begin here only when there is none.
    if (!m_oldAddress.isEmpty())
        mapView()->setCenterCoordinate(m_oldCoordinate);
    else
        m_locationManager->startUpdatingLocation();
}

void QRVMapViewController::locationBtnClick()
{
    if (m_locationManager)
        m_locationManager->startUpdatingLocation();
}

void QRVMapViewController::didUpdateToLocation(
    platform::LocationManager*, const platform::Location& newLocation, const std::optional<platform::Location>&)
{
    // The fix is WGS-84 and the map GCJ-02: unconverted it would stand some hundreds of metres off in
    // China, among another street's places.
    mapView()->setUserLocation(Sino::locationMarsFromEarth(newLocation));
    // The region is read back from the user location set just above, so it is centred on the
    // converted coordinate. Swapping the two steps would centre it on the previous one.
    mapView()->setRegion(platform::CoordinateRegion::makeWithDistance(
                             mapView()->userLocation()->coordinate, kFixRegionMeters, kFixRegionMeters),
        true);
    // One fix is enough. If updates went on, each new fix would pull the map back while the user
    // is dragging it; the location button starts them again for another single fix.
    m_locationManager->stopUpdatingLocation();
}

void QRVMapViewController::regionWillChangeAnimated(platform::MapView*, bool)
{
    endEditing();
}

void QRVMapViewController::regionDidChangeAnimated(platform::MapView*, bool)
{
    hopPin();
    searchPoiByCenterCoordinateWithKeyWord();
}

// Lifts the pin by kHopHeight and lets it drop again. A call during a hop is ignored, because two
// animations would move the same pin against each other.
void QRVMapViewController::hopPin()
{
    if (!m_annotationView || m_hopping)
        return;
    m_hopping = true;
    // The resting height is fixed for the whole hop. On a map 276 high the pin rests at 108, rises
    // to 98 and returns to 108.
    const int restY = mapView()->height() / 2 - 30;
    QPointer<QRVCustomAnnotationView> pin = m_annotationView;
    platform::Animation::run(
        pin, kHopMs, [pin, restY](double t) { pin->move(pin->x(), restY - int(std::lround(kHopHeight * t))); },
        [this, pin, restY] {
            platform::Animation::run(
                pin, kHopMs,
                [pin, restY](double t) { pin->move(pin->x(), restY - kHopHeight + int(std::lround(kHopHeight * t))); },
                [this] {
                    // placeMapParts leaves the pin alone during a hop, so the flag must be cleared
                    // before this call. The call then puts the pin right if the map was resized in
                    // the meantime.
                    m_hopping = false;
                    placeMapParts(mapView()->y(), mapView()->height());
                });
        });
}

void QRVMapViewController::searchPoiByCenterCoordinateWithKeyWord(const QString& keyword)
{
    // The answer comes back through onPlaceSearchDone, which tells it from a keyword search by the
    // Around type set here.
    platform::PlaceSearchRequest request;
    request.searchType = platform::PlaceSearchType::Around;
    request.location = mapView()->centerCoordinate();
    request.radius = kAroundRadius;
    request.keywords = keyword.isEmpty() ? QString::fromUtf8(kAroundKeywords) : keyword;
    request.sortrule = kAroundSortRule;
    request.requireExtension = true;
    search()->placeSearch(request);
}

void QRVMapViewController::searchTextChanged(const QString& text)
{
    if (text.isEmpty()) {
        // The list is hidden, not destroyed, so the next text reuses it. Before the first search
        // there is none.
        if (m_searchTableView)
            m_searchTableView->hide();
        return;
    }
    searchPoiByKeyword(text);
    initSearchTableView();
}

// First of two steps: the map's centre is turned into a city, and onReGeocodeSearchDone then looks
// for the keyword in that city. The keyword waits in m_searchKeyWord because the geocode request
// does not carry it.
void QRVMapViewController::searchPoiByKeyword(const QString& keyword)
{
    m_searchKeyWord = keyword;
    searchReGeocodeWithCoordinate(mapView()->centerCoordinate());
}

void QRVMapViewController::searchReGeocodeWithCoordinate(const platform::Coordinate& coordinate)
{
    platform::ReGeocodeRequest request;
    request.location = coordinate;
    request.requireExtension = true;
    search()->reGeocodeSearch(request);
}

void QRVMapViewController::onReGeocodeSearchDone(
    platform::PlaceSearch*, const platform::ReGeocodeRequest&, const platform::ReGeocodeResponse& response)
{
    // Without a geocode result the search ends here and the list keeps its earlier rows. Otherwise
    // the keyword is read now, not when the request was sent: if the text has grown from "a" to
    // "ab" meanwhile, the late reply for "a" searches for "ab".
    if (!response.regeocode)
        return;
    // Without a city code there is no city to search in: every city is searched.
    searchPoiByCity(response.regeocode->addressComponent.citycode, m_searchKeyWord);
}

void QRVMapViewController::searchPoiByCity(const QString& cityCode, const QString& keyword)
{
    platform::PlaceSearchRequest request;
    request.searchType = platform::PlaceSearchType::Keyword;
    request.keywords = keyword;
    if (!cityCode.isEmpty())
        request.city = QStringList { cityCode };
    request.requireExtension = true;
    search()->placeSearch(request);
}

void QRVMapViewController::onPlaceSearchDone(
    platform::PlaceSearch*, const platform::PlaceSearchRequest& request, const platform::PlaceSearchResponse& response)
{
    if (request.searchType == platform::PlaceSearchType::Around) {
        // mid() returns what there is when fewer places were found, so a short or empty answer
        // needs no case of its own.
        m_addressArray = response.pois.mid(0, kNearbyRows);
        m_addressTableView->reloadData();
        return;
    }
    // Every keystroke searches; an answer that comes late for an older text must not replace the
    // newer text's list.
    if (request.keywords != m_searchKeyWord)
        return;
    m_searchAddressArray = response.pois.mid(0, kSearchRows);
    // The list may not exist yet, since searchPoiByKeyword can be called without opening it; the
    // rows are kept for when it is built.
    if (m_searchTableView)
        m_searchTableView->reloadData();
}

// Builds the result list once and afterwards only shows it. It fills the screen below the search
// bar and is raised above the address row, the map and the nearby list.
void QRVMapViewController::initSearchTableView()
{
    if (!m_searchTableView) {
        m_searchTableView = new platform::TableView(platform::TableView::Style::Plain, view());
        m_searchTableView->setGeometry(0, kMapTopBars + kSearchBarHeight, platform::MainScreen::main().width(),
            platform::MainScreen::main().height() - kMapTopBars - kSearchBarHeight);
        m_searchTableView->setRowHeight(kPlaceRowHeight);
        m_searchTableView->setProperty("tag", kSearchTableTag);
        m_searchTableView->setTableFooterView(new QWidget());
        m_searchTableView->setDataSource(this);
        m_searchTableView->setDelegate(this);
    }
    m_searchTableView->show();
    m_searchTableView->raise();
}

int QRVMapViewController::numberOfRowsInSection(platform::TableView* tableView, int)
{
    // Both tables use this object as their data source and are told apart by pointer; whatever is
    // not the search table is the nearby one.
    return int(tableView == m_searchTableView ? m_searchAddressArray.size() : m_addressArray.size());
}

platform::TableViewCell* QRVMapViewController::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell(QStringLiteral("cell"));
    if (!cell) {
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Subtitle, QStringLiteral("cell"));
        setTextColor(cell->detailTextLabel(), MapStyle::kSubtitle);
    }
    const QList<platform::Place>& places = tableView == m_searchTableView ? m_searchAddressArray : m_addressArray;
    const platform::Place& place = places.at(indexPath.row);
    // QLabel guesses the format by default and would render a name containing markup as rich text;
    // plain text shows it literally.
    cell->textLabel()->setTextFormat(Qt::PlainText);
    cell->detailTextLabel()->setTextFormat(Qt::PlainText);
    cell->textLabel()->setText(place.name);
    // The three-argument arg() fills all places in one pass, so a "%2" inside a province name
    // would not be replaced by the city.
    cell->detailTextLabel()->setText(QStringLiteral("%1 %2 %3").arg(place.province, place.city, place.district));
    return cell;
}

int QRVMapViewController::heightForHeaderInSection(platform::TableView* tableView, int)
{
    return tableView == m_searchTableView ? 0 : kNearbyHeaderHeight;
}

QWidget* QRVMapViewController::viewForHeaderInSection(platform::TableView* tableView, int)
{
    if (tableView == m_searchTableView)
        return nullptr;
    auto* header = new QWidget();
    header->resize(tableView->width(), kNearbyHeaderHeight);
    fillBackground(header, Palette::kWhite);
    plainLabel(header, QStringLiteral("附近地点"), MapStyle::kNearbyHeader, QRect(15, 0, 100, kNearbyHeaderHeight));
    mapLine(header, QRect(15, kNearbyHeaderHeight - 1, tableView->width() - 15, 1), MapStyle::kNearbyGreen);
    return header;
}

void QRVMapViewController::scrollViewWillBeginDragging(platform::TableView*)
{
    endEditing();
}

// Makes room for the address row when the record came without an address; with one, initMapView
// has already done so. The first pick builds the row, later picks only place it again, and the map
// and nearby list shrink to fit.
void QRVMapViewController::layoutViews()
{
    if (m_showInputAddressView)
        return;
    if (!m_inputAddressView)
        initInputView();
    else
        m_inputAddressView->setGeometry(
            0, kMapTopBars + kSearchBarHeight, platform::MainScreen::main().width(), kSearchBarHeight);
    const int height = (platform::MainScreen::main().height() - kMapTopBars - kSearchBarHeight - kSearchBarHeight) / 2;
    placeMapParts(kMapTopBars + kSearchBarHeight + kSearchBarHeight, height);
    // A newly built row is stacked on top of its siblings and would otherwise cover the start of
    // the result list.
    if (m_searchTableView)
        m_searchTableView->raise();
}

void QRVMapViewController::didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    // This must come before setPlace, which writes to the address field without a null check; at
    // the first pick the field is created here.
    layoutViews();
    platform::Place place;
    if (tableView == m_searchTableView) {
        if (indexPath.row >= m_searchAddressArray.size())
            return;
        m_searchTableView->hide();
        place = m_searchAddressArray.at(indexPath.row);
        // Only a search result moves the map. A nearby place is taken without moving it, so the
        // centre stays where the user put it.
        mapView()->setCenterCoordinate(place.location);
    } else {
        if (indexPath.row >= m_addressArray.size())
            return;
        place = m_addressArray.at(indexPath.row);
    }
    setPlace(place);
}

void QRVMapViewController::setPlace(const platform::Place& place)
{
    // The name is written whole, past the typing limit, so it goes in without the limit's check.
    const QValidator* limit = m_inputAddressText->validator();
    m_inputAddressText->setValidator(nullptr);
    m_inputAddressText->setText(place.name);
    // While detached, the validator still hears the field's textChanged, so it already knows the
    // new name's length and will let the user shorten it.
    m_inputAddressText->setValidator(limit);
    // "%f" writes six decimals: 39.9087654 becomes "39.908765".
    const QString lat = QString::asprintf("%f", place.location.latitude);
    const QString lon = QString::asprintf("%f", place.location.longitude);
    // Fills the place's fields in whichever record is set. The address itself is left out:
    // saveAddress takes it from the field, so the user's changes to the name are included.
    const auto write = [&](auto& record) {
        record.province = place.province;
        record.city = place.city;
        record.district = place.district;
        record.latitude = lat;
        record.longitude = lon;
    };
    if (m_clinicModel)
        write(*m_clinicModel);
    if (m_doctorInfoModel)
        write(*m_doctorInfoModel);
    if (m_docSevListModel)
        write(*m_docSevListModel);
}

void QRVMapViewController::saveAddress()
{
    const QString text = m_inputAddressText ? m_inputAddressText->text() : QString();
    // Only the space character makes an address empty; a tab or a full-width space is text.
    const bool onlySpaces = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == u' '; });
    // all_of is true for an empty range, so an empty field counts as only spaces. The field is
    // null when the record had no address and no place has been picked yet.
    if (!m_inputAddressText || onlySpaces) {
        mapShowMbHudWithInfo(QStringLiteral("您还没有设置地址,请点击下面附近地点条目进行设置"));
        return;
    }
    const std::optional<QVariant> token = AccountTool::token();
    // One record is posted, in the order clinic, doctor, service; the tag comes back in
    // onRequestFinished. The text is sent as typed, with any spaces around it.
    if (m_clinicModel) {
        m_clinicModel->address = text;
        post(kTagChangeClinic, endpoint::clinic::edit, RecordClass::of<ClinicModel>(),
            ClinicEditRequest::params(ClinicEditRequest::Sender::MapPicker, *m_clinicModel, token));
    } else if (m_doctorInfoModel) {
        m_doctorInfoModel->address = text;
        post(kTagChangeDoctor, endpoint::doctor::edit, RecordClass::of<DoctorInfoModel>(),
            DoctorEditRequest::params(*m_doctorInfoModel, token));
    } else if (m_docSevListModel) {
        m_docSevListModel->address = text;
        post(kTagOrderDiagnose, endpoint::doctor::service::edit, RecordClass::of<DocSevListModel>(),
            ServiceEditRequest::params(ServiceEditRequest::Sender::MapPicker, *m_docSevListModel, token));
    }
}

void QRVMapViewController::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>&)
{
    const bool clinicOrDoctor = tag == QLatin1String(kTagChangeClinic) || tag == QLatin1String(kTagChangeDoctor);
    // Replies under other tags are left alone.
    if (!clinicOrDoctor && tag != QLatin1String(kTagOrderDiagnose))
        return;
    // On failure the screen stays open with its text, so the user can save again.
    if (status != 200) {
        showMbHudWithInfo(QStringLiteral("网络过慢，请稍候重试"));
        return;
    }
    auto& hud = Services::statusHud();
    hud.showSuccess(QStringLiteral("操作成功"));
    // Clinic and doctor edits share one notification and service edits have their own; both carry
    // the response.
    Services::notifications().post(
        QString::fromLatin1(clinicOrDoctor ? kChangedClinicInfo : kChangedDocService), QVariant::fromValue(response));
    platform::Retained<QRVMapViewController> self(this);
    platform::after(kMapCloseDelayMs, this, [self] {
        if (self)
            self->returnAction();
    });
}

void QRVMapViewController::returnAction()
{
    BaseMapViewController::returnAction();
    if (m_locationManager) {
        m_locationManager->stopUpdatingLocation();
        // After this no fix reaches the closed screen, even one already on its way.
        m_locationManager->setDelegate(nullptr);
    }
}

void QRVMapViewController::mapShowMbHudWithInfo(const QString& text)
{
    const int w = platform::MainScreen::main().width();
    const int h = platform::MainScreen::main().height();
    auto* toast = new ToastLabel(view());
    styleLabel(toast, MapStyle::kToast);
    toast->setText(text);
    const int textHeight = wrappedTextHeight(toast->font(), text, w - 35, 1000);
    toast->setGeometry(15, h - 85, w - 30, textHeight + 20);
    toast->show();
    toast->raise();
    QPointer<ToastLabel> guard(toast);
    platform::after(kToastStayMs, toast, [guard] {
        // A child widget has no window opacity of its own, so the fade runs through an effect,
        // which the label owns once it is set. The label deletes itself when the fade ends.
        auto* effect = new QGraphicsOpacityEffect(guard);
        guard->setGraphicsEffect(effect);
        platform::Animation::run(
            guard, kToastFadeMs, [effect](double t) { effect->setOpacity(1.0 - t); },
            [guard] {
                if (guard)
                    guard->deleteLater();
            });
    });
}
