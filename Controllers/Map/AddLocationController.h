/*
 * Holds the screen's working state between the user's actions and the save. A clinic or service
 * record is set before the screen appears; the position, press, drag and search handlers then
 * update m_curLocation and m_curLocatonStr, which saveLocation() reads. Widgets sit in the view
 * tree and are watched through QPointer, which turns null when they are deleted, while the
 * geocoders are owned here.
 */
#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Models/Clinic/ClinicModel.h"
#include "Models/Services/DocSevListModel.h"
#include "Platform/map/Geocoder.h"
#include "Platform/map/MapView.h"
#include "Platform/ui/LongPressGestureRecognizer.h"
#include "Platform/ui/ProgressHud.h"

#include <QLineEdit>
#include <QPointer>
#include <memory>
#include <vector>

// The pin editor: sets the map position of a clinic or a service with a draggable pin, a long press
// on the map or a geocoder search, and saves the record's coordinates with the whole record.
class AddLocationController final : public BaseViewController, public platform::MapViewDelegate {
    Q_OBJECT
public:
    // Tags the save request for both record kinds; onRequestFinished() ignores other tags.
    static constexpr auto kTagEditClinicLocation = "editClinicLocation";
    static constexpr auto kLastLocationTitle = "上次保存的位置";
    static constexpr qint64 kPinDelayMs = 300;

    explicit AddLocationController(QWidget* parent = nullptr);
    ~AddLocationController() override;

    // The screen edits its own copy of the record; set one before it is shown.
    void setClinicModel(const ClinicModel& record);
    void setDocServiceModel(const DocSevListModel& record);

    // Needs a non-zero latitude and longitude and a non-empty address text; otherwise it shows a
    // message and sends nothing.
    void saveLocation();
    // Shows the HUD while LocationManager works, then places the pin through doCustomAnnotation().
    void getCurPosition();
    void doCustomAnnotation(const platform::Location& location);
    // The search bar's Search button.
    void searchButtonClicked();

    platform::MapView* mkMap() const { return m_map; }
    QLineEdit* searchBar() const { return m_searchBar; }
    QWidget* viewTip() const { return m_viewTip; }
    platform::Coordinate curLocation() const { return m_curLocation; }
    QString curLocatonStr() const { return m_curLocatonStr; }
    // Null until getCurPosition() has run for the first time.
    platform::ProgressHud* locatingHud() const { return m_locatingHud; }
    platform::LongPressGestureRecognizer* longPressRecognizer() const { return m_longPress; }
    std::shared_ptr<ClinicModel> clinicModel() const { return m_clinicModel; }
    std::shared_ptr<DocSevListModel> docServiceModel() const { return m_docServiceModel; }

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

    std::optional<platform::AnnotationPin> pinForAnnotation(
        platform::MapView* mapView, const platform::MapAnnotationPtr& annotation) override;
    void didChangeDragState(platform::MapView* mapView, const platform::MapAnnotationPtr& annotation,
        platform::AnnotationDragState newState, platform::AnnotationDragState oldState) override;
    void mapViewDidFailLoadingMap(platform::MapView* mapView, const QString& error) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void viewFillData();
    bool hasLastLocation() const;
    void longPress();
    platform::Geocoder* newGeocoder();

    std::shared_ptr<ClinicModel> m_clinicModel;
    std::shared_ptr<DocSevListModel> m_docServiceModel;
    platform::Coordinate m_curLocation;
    // Address text for the chosen point; it can lag behind m_curLocation while a lookup is
    // running.
    QString m_curLocatonStr;
    QPointer<platform::MapView> m_map;
    QPointer<QLineEdit> m_searchBar;
    QPointer<QWidget> m_viewTip;
    QPointer<platform::ProgressHud> m_locatingHud;
    QPointer<platform::LongPressGestureRecognizer> m_longPress;
    // Made on the first text search and reused, unlike the reverse lookups below.
    std::unique_ptr<platform::Geocoder> m_myGeocoder;
    // Reverse lookups in progress; finished ones stay until newGeocoder() next clears them out.
    std::vector<std::unique_ptr<platform::Geocoder>> m_geocoders;
    // Set on the first fill, so reappearing does not reset the map.
    bool m_isLoaded = false;
};
