/*
 * Declares the address picker's screen, which is at once the map's, the place search's and the
 * location manager's listener and the data source of two tables. A caller sets a record, the
 * screen writes picked places into it, and the reply to a save closes the screen. The nearby list
 * and the keyword results are kept in separate arrays, filled by one shared callback.
 */
#pragma once

#include "Controllers/Map/BaseMapViewController.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Clinic/ClinicModel.h"
#include "Models/Services/DocSevListModel.h"
#include "Platform/map/LocationService.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/TableView.h"

#include <QLineEdit>
#include <QPointer>

class QRVCustomAnnotationView;

// The map address picker: sets the address and coordinates of one clinic, doctor or service record
// from a place near the map's centre or found by keyword, and saves the whole record.
class QRVMapViewController final : public BaseMapViewController,
                                   public platform::LocationManagerDelegate,
                                   public platform::TableViewDataSource,
                                   public platform::TableViewDelegate {
    Q_OBJECT
public:
    // The three tags name the save requests; onRequestFinished uses them to choose which
    // notification to post.
    static constexpr auto kTagChangeClinic = "changeClinic";
    static constexpr auto kTagChangeDoctor = "changeDoctor";
    static constexpr auto kTagOrderDiagnose = "orderDiagnose";
    static constexpr int kNearbyTableTag = 401;
    static constexpr int kSearchTableTag = 400;
    static constexpr int kSearchFieldTag = 100;
    // Limits typing in both fields. A picked place's name may be longer and can then only be
    // shortened.
    static constexpr int kMaxTextLength = 50;
    // Rows kept from an answer, for the nearby list here and for the keyword results below; the
    // rest are dropped.
    static constexpr int kNearbyRows = 6;
    static constexpr int kSearchRows = 10;
    // Sent for a nearby search without a keyword of its own.
    static constexpr auto kAroundKeywords = "地名地址信息 门牌信息 楼栋号";

    explicit QRVMapViewController(QWidget* parent = nullptr);
    ~QRVMapViewController() override;

    // The record to edit; the picker changes the caller's own object. Set one, before the view loads.
    void setClinicModel(const std::shared_ptr<ClinicModel>& record);
    // Like the other two setters, it also remembers a non-empty address and its coordinates, which
    // decide how the screen opens.
    void setDoctorInfoModel(const std::shared_ptr<DoctorInfoModel>& record);
    void setDocSevListModel(const std::shared_ptr<DocSevListModel>& record);

    void saveAddress();
    void returnAction() override;
    void locationBtnClick();
    // The results arrive later, through two callbacks; m_searchAddressArray holds the old rows
    // until then.
    void searchPoiByKeyword(const QString& keyword);
    void searchPoiByCenterCoordinateWithKeyWord(const QString& keyword = {});
    void mapShowMbHudWithInfo(const QString& text);

    // What the screen shows, for tests.
    QLineEdit* searchField() const { return m_searchField; }
    // Null until the address row is built, which for a record without an address happens at the
    // first pick.
    QLineEdit* inputAddressText() const { return m_inputAddressText; }
    QWidget* inputAddressView() const { return m_inputAddressView; }
    platform::TableView* addressTableView() const { return m_addressTableView; }
    // Null until the first search opens the list.
    platform::TableView* searchTableView() const { return m_searchTableView; }
    QRVCustomAnnotationView* annotationView() const { return m_annotationView; }
    platform::Button* locationButton() const { return m_locationButton; }
    const QList<platform::Place>& addressArray() const { return m_addressArray; }
    const QList<platform::Place>& searchAddressArray() const { return m_searchAddressArray; }
    QString searchKeyWord() const { return m_searchKeyWord; }
    // Tells whether the record came with an address, not whether the row is visible: it stays
    // false when a pick opens the row.
    bool showInputAddressView() const { return m_showInputAddressView; }

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

    // Map, search and location callbacks.
    void regionWillChangeAnimated(platform::MapView* mapView, bool animated) override;
    void regionDidChangeAnimated(platform::MapView* mapView, bool animated) override;
    void onPlaceSearchDone(platform::PlaceSearch* search, const platform::PlaceSearchRequest& request,
        const platform::PlaceSearchResponse& response) override;
    void onReGeocodeSearchDone(platform::PlaceSearch* search, const platform::ReGeocodeRequest& request,
        const platform::ReGeocodeResponse& response) override;
    void didUpdateToLocation(platform::LocationManager* manager, const platform::Location& newLocation,
        const std::optional<platform::Location>& oldLocation) override;

    // The tables.
    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(platform::TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    void scrollViewWillBeginDragging(platform::TableView* tableView) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void initNavBarRight();
    void initSearchView();
    void initInputView();
    void initMapView();
    void initTableView();
    void initAnnotation();
    void initLocationBtn();
    void initSearchTableView();
    void layoutViews();
    void placeMapParts(int mapTop, int mapHeight);
    void searchReGeocodeWithCoordinate(const platform::Coordinate& coordinate);
    void searchPoiByCity(const QString& cityCode, const QString& keyword);
    void searchTextChanged(const QString& text);
    void hopPin();
    void setPlace(const platform::Place& place);
    void storeOldAddress(const QString& address, const QString& latitude, const QString& longitude);

    // Shared with the caller, so a pick changes the caller's object at once, before anything is
    // saved.
    std::shared_ptr<ClinicModel> m_clinicModel;
    std::shared_ptr<DoctorInfoModel> m_doctorInfoModel;
    std::shared_ptr<DocSevListModel> m_docSevListModel;
    QString m_oldAddress;
    // Read only when m_oldAddress is not empty.
    platform::Coordinate m_oldCoordinate;
    bool m_showInputAddressView = false;

    // Created by initMapView and null before that. It points back to this object as its delegate,
    // so the pointer is cleared on closing and on destruction.
    std::unique_ptr<platform::LocationManager> m_locationManager;
    // The widgets belong to their Qt parents; these pointers do not own them and become null when
    // a widget is destroyed.
    QPointer<QRVCustomAnnotationView> m_annotationView;
    QPointer<QWidget> m_searchView;
    QPointer<QLineEdit> m_searchField;
    QPointer<QWidget> m_inputAddressView;
    QPointer<QLineEdit> m_inputAddressText;
    QPointer<platform::TableView> m_addressTableView;
    QPointer<platform::TableView> m_searchTableView;
    QPointer<platform::Button> m_locationButton;
    QList<platform::Place> m_addressArray;
    QList<platform::Place> m_searchAddressArray;
    // The newest keyword. Answers to keyword searches for any other text are dropped.
    QString m_searchKeyWord;
    // True from the start of a hop until the pin has landed; meanwhile the animation alone moves
    // the pin.
    bool m_hopping = false;
};
