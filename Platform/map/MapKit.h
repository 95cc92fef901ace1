#pragma once

#include "Platform/map/Geocoder.h"
#include "Platform/map/MapPlaceSource.h"
#include "Platform/map/PlaceSearch.h"

#include <QJsonObject>
#include <QPointer>
#include <QUrl>
#include <QUrlQuery>
#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace platform {

// The map service's kit: its search clients, the platform geocoder and the places the maps draw.
class MapKit {
public:
    virtual ~MapKit() = default;
    // The map service the configuration names: HttpMapKit.
    static std::shared_ptr<MapKit> createDefault();

    // The app's key for the service (`kits/map_key`).
    virtual QString apiKey() const = 0;
    virtual std::unique_ptr<PlaceSearch> createSearch(const QString& apiKey) = 0;
    virtual std::unique_ptr<Geocoder> createGeocoder() = 0;
    // Null when the maps draw no places.
    virtual std::shared_ptr<MapPlaceSource> placeSource() = 0;
};

// The map service over HTTP at the configuration's `hosts/map` (https, or plain http on this machine
// only), with its own client: the kit is a separate library in a phone app, with its own connections.
// Every call carries the key; the service answers JSON with `status` "1" on success.
class HttpMapKit final : public MapKit {
public:
    HttpMapKit(const QString& host, const QString& apiKey);
    ~HttpMapKit() override;

    QString apiKey() const override { return m_key; }
    std::unique_ptr<PlaceSearch> createSearch(const QString& apiKey) override;
    std::unique_ptr<Geocoder> createGeocoder() override;
    std::shared_ptr<MapPlaceSource> placeSource() override;

    // One GET of the service; `done` gets the answer's object, or nothing after any failure. A host
    // the policy refuses is never contacted. Nothing runs once `context` is gone.
    using Done = std::function<void(const std::optional<QJsonObject>& answer)>;
    void get(const QString& path, const QList<QPair<QString, QString>>& query, QObject* context, Done done);

    static constexpr int kTimeoutMs = 15000;

    // The service's coordinate text ("lon,lat") and back.
    static QString coordinateText(const Coordinate& c);
    static std::optional<Coordinate> parseCoordinate(const QString& text);
    static Place placeOf(const QJsonObject& poi);

private:
    QUrl m_host;
    QString m_key;
    std::unique_ptr<QNetworkAccessManager> m_nam;
    std::shared_ptr<MapPlaceSource> m_places;
};

} // namespace platform
