/*
 * Translates Qt's network information into the app's four states and passes them to report(). Each
 * report reads status() afresh, so the transport is looked up along with the reachability.
 */
#include "Platform/Reachability.h"

#include <QNetworkInformation>
#include <QTimer>

namespace platform {

SystemReachability::SystemReachability()
{
    // The default backend wants NetworkManager on the system bus; loading by feature finds the glib one.
    m_loaded = QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
}

Reachability::Status SystemReachability::status() const
{
    if (!m_loaded || !QNetworkInformation::instance())
        return Status::Unknown;
    const auto* info = QNetworkInformation::instance();
    switch (info->reachability()) {
    case QNetworkInformation::Reachability::Unknown:
        return Status::Unknown;
    case QNetworkInformation::Reachability::Disconnected:
        return Status::NotReachable;
    // Any other level, even one limited to the local network, counts as reachable, and any
    // transport but cellular counts as WiFi.
    default:
        return info->transportMedium() == QNetworkInformation::TransportMedium::Cellular ? Status::ReachableViaWWAN
                                                                                         : Status::ReachableViaWiFi;
    }
}

void SystemReachability::startMonitoring()
{
    // Connected once only, so that restarting does not make one change report twice. The first
    // report below is sent even without a backend, as Unknown.
    if (m_loaded && !m_connected && QNetworkInformation::instance()) {
        m_connected = true;
        QObject::connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this,
            [this] { report(status()); });
    }
    QTimer::singleShot(0, this, [this] { report(status()); });
}

} // namespace platform
