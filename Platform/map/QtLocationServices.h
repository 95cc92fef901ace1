#pragma once

#include "Platform/map/LocationService.h"

#include <QGeoPositionInfo>
#include <QPointer>
#include <functional>

class QGeoPositionInfoSource;

namespace platform {

// Location on Qt Positioning. The configuration's `location/nmea` names an NMEA log (a file, replayed
// at the pace of its timestamps) or a live feed ("socket://host:port"); without it, the GeoClue
// service of the system bus serves when it is there. Qt's GeoClue source reports nothing at all, not
// even an error, when the service is missing, so it is not tried then: with no source, location
// services are off and the app is denied, as a phone reports location switched off. A source that
// reports an access error denies the app from then on; otherwise the app may locate always.
class QtLocationServices final : public LocationServices {
public:
    // Makes the position source of one manager, owned by `parent`; null when there is none.
    using SourceFactory = std::function<QGeoPositionInfoSource*(QObject* parent)>;

    QtLocationServices();
    explicit QtLocationServices(SourceFactory factory);

    bool locationServicesEnabled() override;
    AuthorizationStatus authorizationStatus() override;
    std::unique_ptr<LocationManager> createManager() override;

    // The source the configuration and the system offer, or none.
    static SourceFactory configuredSource();

private:
    struct State {
        bool accessDenied = false;
    };
    SourceFactory m_factory;
    std::shared_ptr<State> m_state;
    friend class QtLocationManager;
};

} // namespace platform
