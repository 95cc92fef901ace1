/*
 * Turns Qt Positioning sources into location managers that report to a delegate. The services
 * object holds a factory, taken from the configuration or the system bus unless one is passed in,
 * and gives it to each manager, which makes its source when first started. Positions and errors
 * come back from the source as signals, are converted and go on to the delegate. The services
 * object and its managers share one state, so an access error met by one manager changes the
 * authorization status that the services report.
 */
#include "Platform/map/QtLocationServices.h"

#include "Platform/Config.h"
#include "Platform/Services.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QGeoPositionInfoSource>
#include <QNmeaPositionInfoSource>
#include <QTcpSocket>
#include <QUrl>

namespace platform {

namespace {

constexpr auto kGeoClueService = "org.freedesktop.GeoClue2";

// Tells whether GeoClue is running or can be started by the bus. Both checks are needed, because a
// service that starts on demand has no registered name until somebody first uses it.
bool geoClueOnSystemBus()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QString name = QString::fromLatin1(kGeoClueService);
    if (bus.interface()->isServiceRegistered(name).value())
        return true;
    // GeoClue is usually started on demand by the bus.
    const QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("ListActivatableNames"));
    // This blocks the caller for up to two seconds. A timeout or an error gives a reply of another
    // type, which counts as no GeoClue.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 2000);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
        && reply.arguments().first().toStringList().contains(name);
}

// Copies a position into a Location. Apart from the horizontal accuracy, an attribute the source
// did not supply leaves the Location's own default in place.
Location locationOf(const QGeoPositionInfo& info)
{
    Location l;
    const QGeoCoordinate c = info.coordinate();
    l.coordinate = { c.latitude(), c.longitude() };
    if (c.type() == QGeoCoordinate::Coordinate3D)
        l.altitude = c.altitude();
    if (info.hasAttribute(QGeoPositionInfo::HorizontalAccuracy))
        l.horizontalAccuracy = info.attribute(QGeoPositionInfo::HorizontalAccuracy);
    else
        l.horizontalAccuracy = 0;
    if (info.hasAttribute(QGeoPositionInfo::VerticalAccuracy))
        l.verticalAccuracy = info.attribute(QGeoPositionInfo::VerticalAccuracy);
    if (info.hasAttribute(QGeoPositionInfo::Direction))
        l.course = info.attribute(QGeoPositionInfo::Direction);
    if (info.hasAttribute(QGeoPositionInfo::GroundSpeed))
        l.speed = info.attribute(QGeoPositionInfo::GroundSpeed);
    l.timestamp = info.timestamp();
    return l;
}

} // namespace

class QtLocationManager final : public LocationManager {
public:
    // The factory may be empty; starting then ends in a Denied error instead of updates.
    QtLocationManager(QtLocationServices::SourceFactory factory, std::shared_ptr<QtLocationServices::State> state)
        : m_factory(std::move(factory))
        , m_state(std::move(state))
    {
    }

    // There is no prompt to show: the status follows from having a factory and from access errors
    // alone.
    void requestAlwaysAuthorization() override { }
    void requestWhenInUseAuthorization() override { }

    void startUpdatingLocation() override
    {
        // The source is made at the first start and kept across stops. If the factory returned
        // null, the next start tries it again.
        if (!m_source && m_factory) {
            m_source = m_factory(this);
            if (m_source) {
                connect(m_source, &QGeoPositionInfoSource::positionUpdated, this,
                    [this](const QGeoPositionInfo& info) { deliver(info); });
                connect(m_source, &QGeoPositionInfoSource::errorOccurred, this,
                    [this](QGeoPositionInfoSource::Error error) { failed(error); });
            }
        }
        if (!m_source) {
            if (delegate())
                delegate()->didFailWithError(this, LocationError::Denied);
            return;
        }
        // Set before the source starts, because deliver drops positions while this is false.
        m_updating = true;
        m_source->startUpdates();
    }

    void stopUpdatingLocation() override
    {
        // Cleared first, so that a position arriving during or after the stop is dropped by
        // deliver.
        m_updating = false;
        if (m_source)
            m_source->stopUpdates();
    }

    bool isUpdating() const override { return m_updating; }
    std::optional<Location> location() const override { return m_last; }

private:
    void deliver(const QGeoPositionInfo& info)
    {
        if (!m_updating || !info.isValid())
            return;
        // Copied before m_last is overwritten. It is empty for the first position, and after a
        // restart it is the last one from before the stop.
        const std::optional<Location> previous = m_last;
        m_last = locationOf(info);
        if (delegate())
            delegate()->didUpdateToLocation(this, *m_last, previous);
    }

    void failed(QGeoPositionInfoSource::Error error)
    {
        if (error == QGeoPositionInfoSource::AccessError) {
            // The flag is shared by all managers of the services object, so the status change is
            // announced only by the manager that first meets the error, while the failure itself
            // is reported each time.
            const bool changed = !m_state->accessDenied;
            m_state->accessDenied = true;
            if (delegate()) {
                if (changed)
                    delegate()->didChangeAuthorizationStatus(this, AuthorizationStatus::Denied);
                delegate()->didFailWithError(this, LocationError::Denied);
            }
            return;
        }
        // A feed that merely went quiet is not a failure: the app has its own timeouts.
        if (error == QGeoPositionInfoSource::UpdateTimeoutError || error == QGeoPositionInfoSource::NoError)
            return;
        if (delegate())
            delegate()->didFailWithError(this, LocationError::Unknown);
    }

    QtLocationServices::SourceFactory m_factory;
    std::shared_ptr<QtLocationServices::State> m_state;
    // The source is made with this manager as its parent; the guarded pointer turns null if the
    // source is destroyed earlier.
    QPointer<QGeoPositionInfoSource> m_source;
    std::optional<Location> m_last;
    bool m_updating = false;
};

std::shared_ptr<LocationServices> LocationServices::createDefault()
{
    return std::make_shared<QtLocationServices>();
}

QtLocationServices::QtLocationServices()
    : QtLocationServices(configuredSource())
{
}

QtLocationServices::QtLocationServices(SourceFactory factory)
    : m_factory(std::move(factory))
    , m_state(std::make_shared<State>())
{
}

// Depends on the factory alone: after an access error this stays true while authorizationStatus
// says Denied.
bool QtLocationServices::locationServicesEnabled()
{
    return bool(m_factory);
}

AuthorizationStatus QtLocationServices::authorizationStatus()
{
    if (!m_factory || m_state->accessDenied)
        return AuthorizationStatus::Denied;
    return AuthorizationStatus::AuthorizedAlways;
}

std::unique_ptr<LocationManager> QtLocationServices::createManager()
{
    return std::make_unique<QtLocationManager>(m_factory, m_state);
}

// Picks the source by priority: a configured feed wins over GeoClue, and an unusable feed does not
// fall back to it. An empty factory means location is off.
QtLocationServices::SourceFactory QtLocationServices::configuredSource()
{
    const QString nmea = Services::config().value(QStringLiteral("location/nmea")).trimmed();
    if (!nmea.isEmpty()) {
        const QUrl url(nmea);
        if (url.scheme() == u"socket") {
            const QString host = url.host();
            const int port = url.port();
            // QUrl gives port -1 when none is written, so a socket address without a port yields
            // no factory.
            if (host.isEmpty() || port <= 0)
                return {};
            return [host, port](QObject* parent) -> QGeoPositionInfoSource* {
                auto* source = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::RealTimeMode, parent);
                // The socket is a child of the source and goes with it. connectToHost returns at
                // once, so the source is handed out before the connection stands.
                auto* socket = new QTcpSocket(source);
                socket->connectToHost(host, quint16(port));
                source->setDevice(socket);
                return source;
            };
        }
        // The file is opened when a manager starts, not here, so a missing log still counts as
        // location enabled and shows up as a Denied error at the start.
        return [nmea](QObject* parent) -> QGeoPositionInfoSource* {
            auto* source = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::SimulationMode, parent);
            auto* file = new QFile(nmea, source);
            if (!file->open(QIODevice::ReadOnly)) {
                // Takes the file object with it, as its child.
                delete source;
                return nullptr;
            }
            source->setDevice(file);
            return source;
        };
    }
    if (geoClueOnSystemBus())
        return [](QObject* parent) { return QGeoPositionInfoSource::createSource(QStringLiteral("geoclue2"), parent); };
    return {};
}

} // namespace platform
