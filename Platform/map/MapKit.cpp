/*
 * Turns typed map requests into GET calls on one JSON web service, and its answers into places,
 * placemarks and coordinates. The search, geocoder and place source built here each hold a
 * reference to their HttpMapKit, build a list of key/value pairs and hand it to HttpMapKit::get(),
 * which encodes it, checks the host and reads the reply. They get back a JSON object or nothing,
 * and each reports a failure in its own way. The kit must outlive the clients that call it, and
 * the context object a client passes to get() decides how long its answer is still wanted.
 */
#include "Platform/map/MapKit.h"

#include "Platform/Config.h"
#include "Platform/Services.h"
#include "Platform/net/UrlPolicy.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>

namespace platform {

namespace {

const QString kAroundPath = QStringLiteral("/map/v1/place/around");
const QString kTextPath = QStringLiteral("/map/v1/place/text");
const QString kRectPath = QStringLiteral("/map/v1/place/rect");
const QString kRegeoPath = QStringLiteral("/map/v1/geocode/regeo");
const QString kGeoPath = QStringLiteral("/map/v1/geocode/geo");

// Fixed notation with six decimals, about 0.1 m of latitude. The default format would shorten
// 116.397428 to "116.397" and write 0.00001 as "1e-05".
QString number(double v)
{
    return QString::number(v, 'f', 6);
}

PlaceSearchResponse responseOf(const QJsonObject& answer)
{
    PlaceSearchResponse r;
    for (const QJsonValue& v : answer.value(QStringLiteral("pois")).toArray())
        r.pois.append(HttpMapKit::placeOf(v.toObject()));
    // The total may come as text or as a number. Text "37" is read here; a numeric 37 gives an
    // empty string, hence 0, and is picked up by the second read. With no usable count at all, the
    // number of places in this answer stands in.
    r.count = answer.value(QStringLiteral("count")).toString().toInt();
    if (r.count == 0)
        r.count = answer.value(QStringLiteral("count")).toInt(int(r.pois.size()));
    return r;
}

// Reports through the delegate, which is looked up again when the answer arrives, since it may
// have been cleared while the request was under way. The key is the one given to createSearch(),
// not the kit's own.
class HttpPlaceSearch final : public PlaceSearch {
public:
    HttpPlaceSearch(HttpMapKit& kit, QString key)
        : m_kit(kit)
        , m_key(std::move(key))
    {
    }

    void placeSearch(const PlaceSearchRequest& request) override
    {
        QList<QPair<QString, QString>> q { { QStringLiteral("key"), m_key } };
        QString path;
        if (request.searchType == PlaceSearchType::Around) {
            path = kAroundPath;
            q.append({ QStringLiteral("location"), HttpMapKit::coordinateText(request.location) });
            q.append({ QStringLiteral("radius"), QString::number(request.radius) });
            q.append({ QStringLiteral("sortrule"), QString::number(request.sortrule) });
        } else {
            path = kTextPath;
            // Several cities travel in one parameter, separated by "|"; an empty list sends an
            // empty value.
            q.append({ QStringLiteral("city"), request.city.join(u'|') });
        }
        q.append({ QStringLiteral("keywords"), request.keywords });
        q.append({ QStringLiteral("extensions"),
            request.requireExtension ? QStringLiteral("all") : QStringLiteral("base") });
        q.append({ QStringLiteral("page"), QString::number(request.page) });
        q.append({ QStringLiteral("offset"), QString::number(request.offset) });
        // The search itself is the context, so destroying it drops the answer. The request is
        // captured by value because the caller's object may be gone by then, and the delegate gets
        // it back to tell answers apart.
        m_kit.get(path, q, this, [this, request](const std::optional<QJsonObject>& answer) {
            if (!delegate())
                return;
            if (!answer)
                delegate()->searchRequestDidFail(this, QStringLiteral("place search failed"));
            else
                delegate()->onPlaceSearchDone(this, request, responseOf(*answer));
        });
    }

    void reGeocodeSearch(const ReGeocodeRequest& request) override
    {
        const QList<QPair<QString, QString>> q { { QStringLiteral("key"), m_key },
            { QStringLiteral("location"), HttpMapKit::coordinateText(request.location) },
            { QStringLiteral("extensions"),
                request.requireExtension ? QStringLiteral("all") : QStringLiteral("base") } };
        m_kit.get(kRegeoPath, q, this, [this, request](const std::optional<QJsonObject>& answer) {
            if (!delegate())
                return;
            if (!answer) {
                delegate()->searchRequestDidFail(this, QStringLiteral("reverse geocoding failed"));
                return;
            }
            ReGeocodeResponse response;
            // An answer without a "regeocode" object is still a success: the delegate gets a
            // response whose regeocode was not filled in.
            const QJsonValue rg = answer->value(QStringLiteral("regeocode"));
            if (rg.isObject()) {
                const QJsonObject o = rg.toObject();
                const QJsonObject c = o.value(QStringLiteral("addressComponent")).toObject();
                ReGeocode r;
                r.formattedAddress = o.value(QStringLiteral("formatted_address")).toString();
                // Filled by position, so the order here must follow the order of the struct's
                // members. A field that is not a JSON string becomes empty text.
                r.addressComponent = { c.value(QStringLiteral("country")).toString(),
                    c.value(QStringLiteral("province")).toString(), c.value(QStringLiteral("city")).toString(),
                    c.value(QStringLiteral("citycode")).toString(), c.value(QStringLiteral("district")).toString(),
                    c.value(QStringLiteral("street")).toString(), c.value(QStringLiteral("number")).toString() };
                response.regeocode = r;
            }
            delegate()->onReGeocodeSearchDone(this, request, response);
        });
    }

private:
    HttpMapKit& m_kit;
    QString m_key;
};

// Runs one lookup at a time. m_running is both the "busy" flag and the context of the request, and
// m_completion belongs to that same lookup, so the two are set and cleared together.
class HttpGeocoder final : public Geocoder {
public:
    HttpGeocoder(HttpMapKit& kit)
        : m_kit(kit)
    {
    }

    void reverseGeocodeLocation(const Location& location, Completion completion) override
    {
        start(kRegeoPath, { { QStringLiteral("location"), HttpMapKit::coordinateText(location.coordinate) } },
            std::move(completion), [location](const QJsonObject& answer) {
                QList<Placemark> out;
                const QJsonValue rg = answer.value(QStringLiteral("regeocode"));
                if (!rg.isObject())
                    return out;
                const QJsonObject c = rg.toObject().value(QStringLiteral("addressComponent")).toObject();
                Placemark p;
                // The placemark carries the location that was asked about, not a position from the
                // answer.
                p.location = location;
                p.name = rg.toObject().value(QStringLiteral("formatted_address")).toString();
                p.country = c.value(QStringLiteral("country")).toString();
                p.administrativeArea = c.value(QStringLiteral("province")).toString();
                p.locality = c.value(QStringLiteral("city")).toString();
                p.subLocality = c.value(QStringLiteral("district")).toString();
                p.thoroughfare = c.value(QStringLiteral("street")).toString();
                p.subThoroughfare = c.value(QStringLiteral("number")).toString();
                out.append(p);
                return out;
            });
    }

    void geocodeAddressString(const QString& address, Completion completion) override
    {
        start(
            kGeoPath, { { QStringLiteral("address"), address } }, std::move(completion), [](const QJsonObject& answer) {
                QList<Placemark> out;
                for (const QJsonValue& v : answer.value(QStringLiteral("geocodes")).toArray()) {
                    const QJsonObject g = v.toObject();
                    const std::optional<Coordinate> c
                        = HttpMapKit::parseCoordinate(g.value(QStringLiteral("location")).toString());
                    // A match without a readable position is skipped. If that leaves no match,
                    // start() reports NotFound.
                    if (!c)
                        continue;
                    Placemark p;
                    p.location.coordinate = *c;
                    p.location.horizontalAccuracy = 0;
                    p.name = g.value(QStringLiteral("name")).toString();
                    p.country = g.value(QStringLiteral("country")).toString();
                    p.administrativeArea = g.value(QStringLiteral("province")).toString();
                    p.locality = g.value(QStringLiteral("city")).toString();
                    p.subLocality = g.value(QStringLiteral("district")).toString();
                    p.thoroughfare = g.value(QStringLiteral("street")).toString();
                    p.subThoroughfare = g.value(QStringLiteral("number")).toString();
                    out.append(p);
                }
                return out;
            });
    }

    void cancelGeocode() override
    {
        if (!m_running)
            return;
        // Deleting the context makes get() drop its reply, so the completion cannot be called a
        // second time by a late answer.
        delete m_running;
        // The members are cleared before the call, so the completion sees isGeocoding() as false.
        Completion done = std::move(m_completion);
        m_completion = nullptr;
        if (done)
            done({}, GeocodeError::Cancelled);
    }

    bool isGeocoding() const override { return bool(m_running); }

private:
    using Reader = std::function<QList<Placemark>(const QJsonObject&)>;

    // Shared path of both lookups: `read` turns a good answer into placemarks, and the rest is the
    // same. A lookup still running is cancelled first and its completion hears Cancelled.
    void start(const QString& path, QList<QPair<QString, QString>> query, Completion completion, Reader read)
    {
        cancelGeocode();
        query.prepend({ QStringLiteral("key"), m_kit.apiKey() });
        m_completion = std::move(completion);
        // A fresh context for each lookup, as a child of the geocoder, so that destroying the
        // geocoder also ends the request, without calling the completion.
        m_running = new QObject(this);
        m_kit.get(path, query, m_running, [this, read](const std::optional<QJsonObject>& answer) {
            // Deletion is deferred because this callback is running on behalf of that very object.
            // The pointer is cleared at once, so the geocoder already counts as idle when the
            // completion runs.
            m_running->deleteLater();
            m_running = nullptr;
            Completion done = std::move(m_completion);
            m_completion = nullptr;
            if (!done)
                return;
            if (!answer) {
                done({}, GeocodeError::Network);
                return;
            }
            const QList<Placemark> placemarks = read(*answer);
            if (placemarks.isEmpty())
                done({}, GeocodeError::NotFound);
            else
                done(placemarks, std::nullopt);
        });
    }

    HttpMapKit& m_kit;
    QPointer<QObject> m_running;
    Completion m_completion;
};

class HttpPlaceSource final : public MapPlaceSource {
public:
    explicit HttpPlaceSource(HttpMapKit& kit)
        : m_kit(kit)
    {
    }

    void placesInBox(double south, double west, double north, double east, QObject* context, Answer answer) override
    {
        // Two corners as "lon,lat" pairs, south-west then north-east, which differs from the order
        // of the parameters: 39.9, 116.3, 40.0, 116.4 becomes
        // "116.300000,39.900000,116.400000,40.000000".
        const QString rect
            = QStringLiteral("%1,%2,%3,%4").arg(number(west), number(south), number(east), number(north));
        m_kit.get(kRectPath, { { QStringLiteral("key"), m_kit.apiKey() }, { QStringLiteral("rect"), rect } }, context,
            [answer = std::move(answer)](const std::optional<QJsonObject>& reply) {
                // A failed fetch is silent: the caller's function is simply not called.
                if (reply)
                    answer(responseOf(*reply).pois);
            });
    }

private:
    HttpMapKit& m_kit;
};

} // namespace

std::shared_ptr<MapKit> MapKit::createDefault()
{
    const Config& config = Services::config();
    return std::make_shared<HttpMapKit>(
        config.value(QStringLiteral("hosts/map")).trimmed(), config.value(QStringLiteral("kits/map_key")));
}

HttpMapKit::HttpMapKit(const QString& host, const QString& apiKey)
    : m_host(host)
    , m_key(apiKey)
    , m_nam(std::make_unique<QNetworkAccessManager>())
{
    // The service is reached directly, as the app's own requests are: no proxy from the environment.
    m_nam->setProxy(QNetworkProxy::NoProxy);
    // A stalled transfer is aborted after this time and then ends as an ordinary failed reply, so
    // `done` still hears of it.
    m_nam->setTransferTimeout(kTimeoutMs);
    // The source refers back to this kit without owning it; holding the shared pointer does not
    // keep the kit alive.
    m_places = std::make_shared<HttpPlaceSource>(*this);
}

// Defined here because the header only forward-declares QNetworkAccessManager, and the unique_ptr
// needs the full type to delete it.
HttpMapKit::~HttpMapKit() = default;

std::unique_ptr<PlaceSearch> HttpMapKit::createSearch(const QString& apiKey)
{
    return std::make_unique<HttpPlaceSearch>(*this, apiKey);
}

std::unique_ptr<Geocoder> HttpMapKit::createGeocoder()
{
    return std::make_unique<HttpGeocoder>(*this);
}

std::shared_ptr<MapPlaceSource> HttpMapKit::placeSource()
{
    return m_places;
}

// `context` must be a live object: it receives both the reply and the queued failure. Unless it
// goes away first, `done` runs once, after get() has returned.
void HttpMapKit::get(const QString& path, const QList<QPair<QString, QString>>& query, QObject* context, Done done)
{
    QUrl url = m_host;
    // Replaces any path in the configured host; its scheme, host and port stay.
    url.setPath(path);
    // Each value fully percent-encoded: a "+" would otherwise come out of the server's decoder as a space.
    QByteArray encoded;
    for (const auto& [k, v] : query) {
        if (!encoded.isEmpty())
            encoded += '&';
        encoded += QUrl::toPercentEncoding(k) + '=' + QUrl::toPercentEncoding(v);
    }
    url.setQuery(QString::fromLatin1(encoded), QUrl::StrictMode);
    QPointer<QObject> guard(context);
    if (m_host.isEmpty() || !url.isValid() || !isAllowedServiceUrl(url)) {
        // The refusal is queued rather than called directly, so callers meet the same order of
        // events as with a real reply.
        QMetaObject::invokeMethod(
            context,
            [guard, done] {
                if (guard)
                    done(std::nullopt);
            },
            Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "application/json");
    QNetworkReply* reply = m_nam->get(request);
    QObject::connect(reply, &QNetworkReply::finished, context, [reply, done, guard] {
        reply->deleteLater();
        if (!guard)
            return;
        std::optional<QJsonObject> answer;
        const int http = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Success needs all of these: no transport error, a 2xx code, a valid JSON object and
        // `status` as the text "1". A numeric 1 would read as empty text and count as failure.
        if (reply->error() == QNetworkReply::NoError && http / 100 == 2) {
            QJsonParseError error;
            const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll(), &error);
            if (error.error == QJsonParseError::NoError && doc.isObject()
                && doc.object().value(QStringLiteral("status")).toString() == u"1")
                answer = doc.object();
        }
        done(answer);
    });
    // A reply whose context went away is dropped with it.
    QObject::connect(context, &QObject::destroyed, reply, [reply] {
        // The connections go first because abort() emits finished, which would otherwise run the
        // handler above. As the reply is the receiver here, this connection vanishes with it, and
        // a long-lived context keeps no stale pointer.
        reply->disconnect();
        reply->abort();
        reply->deleteLater();
    });
}

// Longitude comes first, the reverse of the member order in Coordinate: { 39.9, 116.4 } gives
// "116.400000,39.900000".
QString HttpMapKit::coordinateText(const Coordinate& c)
{
    return number(c.longitude) + u',' + number(c.latitude);
}

std::optional<Coordinate> HttpMapKit::parseCoordinate(const QString& text)
{
    const QStringList parts = text.split(u',');
    if (parts.size() != 2)
        return std::nullopt;
    bool okLon = false;
    bool okLat = false;
    const double lon = parts[0].trimmed().toDouble(&okLon);
    const double lat = parts[1].trimmed().toDouble(&okLat);
    // The range check also catches many swapped pairs: "39.9,116.4" would put 116.4 in the
    // latitude and is refused.
    if (!okLon || !okLat || lat < -90 || lat > 90 || lon < -180 || lon > 180)
        return std::nullopt;
    return Coordinate { lat, lon };
}

Place HttpMapKit::placeOf(const QJsonObject& poi)
{
    Place p;
    p.name = poi.value(QStringLiteral("name")).toString();
    p.type = poi.value(QStringLiteral("type")).toString();
    p.province = poi.value(QStringLiteral("pname")).toString();
    p.city = poi.value(QStringLiteral("cityname")).toString();
    p.district = poi.value(QStringLiteral("adname")).toString();
    p.citycode = poi.value(QStringLiteral("citycode")).toString();
    p.address = poi.value(QStringLiteral("address")).toString();
    // A place whose position cannot be read is kept, with a default Coordinate.
    p.location = parseCoordinate(poi.value(QStringLiteral("location")).toString()).value_or(Coordinate {});
    // Set only when the service sends it, so that a missing distance is not turned into 0.
    if (poi.contains(QStringLiteral("distance")))
        p.distance = poi.value(QStringLiteral("distance")).toString().toDouble();
    return p;
}

} // namespace platform
