// The demo map service (a gazetteer of some fifty places with its own paths, not the app's REST
// interface) and the whole-record edits of doctors, clinics and services.

#include "standin/DemoAnswers.h"
#include "standin/DemoService.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace standin {

namespace {

// Reverse geocoding names no place farther away than this.
constexpr double kRegeoMaxMeters = 3000;

// Reads numbers only: a missing id, or one stored as text, gives 0.
qint64 idOf(const QJsonObject& o, const QString& key = QStringLiteral("id"))
{
    return o.value(key).toInteger();
}

// Map answers have their own form, a plain object whose status is the text "1" or "0", instead of
// the envelope the app's interface uses. The body is taken by value so that both fields can be
// added to it.
Answer mapOk(QJsonObject body)
{
    body.insert(QStringLiteral("status"), QStringLiteral("1"));
    body.insert(QStringLiteral("info"), QStringLiteral("OK"));
    return Answer::json(body);
}

Answer mapRefused(const QString& info)
{
    return Answer::json(
        QJsonObject { { QStringLiteral("status"), QStringLiteral("0") }, { QStringLiteral("info"), info } });
}

// Degrees, longitude first, in the order the location texts use.
struct LonLat {
    double lon = 0;
    double lat = 0;
};

// Parses "longitude,latitude". "116.4,39.9" is accepted, while the swapped "39.9,116.4" is refused
// because a latitude cannot exceed 90.
std::optional<LonLat> lonLat(const QString& text)
{
    const QStringList parts = text.split(u',');
    if (parts.size() != 2)
        return std::nullopt;
    bool a = false;
    bool b = false;
    const LonLat p { parts[0].toDouble(&a), parts[1].toDouble(&b) };
    if (!a || !b || std::fabs(p.lat) > 90 || std::fabs(p.lon) > 180)
        return std::nullopt;
    return p;
}

// Great-circle distance by the haversine formula, with r as the Earth's mean radius in metres. One
// degree of latitude comes to about 111195 metres.
double metersBetween(const LonLat& a, const LonLat& b)
{
    using std::numbers::pi;
    const double r = 6371008.8;
    const double dLat = (b.lat - a.lat) * pi / 180;
    const double dLon = (b.lon - a.lon) * pi / 180;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2)
        + std::cos(a.lat * pi / 180) * std::cos(b.lat * pi / 180) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can lift the root slightly above 1 for opposite points, where asin would give NaN;
    // min prevents that.
    return 2 * r * std::asin(std::min(1.0, std::sqrt(h)));
}

// A place whose location cannot be read counts as lying at 0,0.
LonLat where(const QJsonObject& place)
{
    return lonLat(place.value(QStringLiteral("location")).toString()).value_or(LonLat {});
}

QString text(const QJsonObject& o, const char* key)
{
    return o.value(QLatin1String(key)).toString();
}

// A place as the search answers it.
QJsonObject poi(const QJsonObject& place, std::optional<double> distance = std::nullopt)
{
    // Search rows use other key names than the gazetteer, such as pname for province, and the
    // address is street and number joined without a space. The weight is left out, so sorting has
    // to happen before this call.
    QJsonObject o { { QStringLiteral("name"), text(place, "name") }, { QStringLiteral("type"), text(place, "type") },
        { QStringLiteral("pname"), text(place, "province") }, { QStringLiteral("cityname"), text(place, "city") },
        { QStringLiteral("adname"), text(place, "district") }, { QStringLiteral("citycode"), text(place, "citycode") },
        { QStringLiteral("address"), text(place, "street") + text(place, "number") },
        { QStringLiteral("location"), text(place, "location") } };
    // Given only for searches around a point; the value is text in whole metres, so 120.6 becomes
    // "121".
    if (distance)
        o.insert(QStringLiteral("distance"), QString::number(std::lround(*distance)));
    return o;
}

QJsonObject addressOf(const QJsonObject& place)
{
    return { { QStringLiteral("country"), QStringLiteral("中国") },
        { QStringLiteral("province"), text(place, "province") }, { QStringLiteral("city"), text(place, "city") },
        { QStringLiteral("citycode"), text(place, "citycode") },
        { QStringLiteral("district"), text(place, "district") }, { QStringLiteral("street"), text(place, "street") },
        { QStringLiteral("number"), text(place, "number") } };
}

// Keywords are words separated by spaces or "|"; a place matches one in its name or its type.
bool matches(const QJsonObject& place, const QStringList& words)
{
    // No words means no filter, so placesAround can list everything in its radius. placesByKeyword
    // refuses an empty list before it gets here.
    if (words.isEmpty())
        return true;
    const QString name = text(place, "name");
    const QString type = text(place, "type");
    // One matching word is enough, and upper and lower case are distinct.
    return std::any_of(
        words.cbegin(), words.cend(), [&](const QString& w) { return name.contains(w) || type.contains(w); });
}

QStringList wordsOf(const QString& keywords)
{
    // A run of separators counts as one and empty parts are dropped, so "a | b" gives two words
    // and a text of separators alone gives none.
    return keywords.split(QRegularExpression(QStringLiteral("[\\s|]+")), Qt::SkipEmptyParts);
}

// The page asked for, of `offset` rows (1 to 25).
QJsonArray placesPage(const QList<QJsonObject>& rows, const RecordedRequest& r)
{
    // The field called offset is the page size. A missing or unreadable one reads as 0 and is
    // raised to 1, so the answer then has at most one row.
    const int size = std::clamp(r.field(QStringLiteral("offset")).toInt(), 1, 25);
    const int number = std::max(1, r.field(QStringLiteral("page")).toInt());
    QJsonArray out;
    // Pages count from 1: with 10 rows a page, page 3 starts at index 20. The widening to
    // qsizetype comes before the multiplication, so on a 64-bit platform a huge page number lands
    // past the end and gives an empty page instead of overflowing an int.
    for (qsizetype i = qsizetype(number - 1) * size; i < rows.size() && out.size() < size; ++i)
        out.push_back(rows[i]);
    return out;
}

} // namespace

void DemoService::installMap(StandInServer& server)
{
    const QJsonObject gazetteer = fixture(QStringLiteral("places"));
    m_places = gazetteer.value(QStringLiteral("places")).toArray();
    // Read once at install, so m_config has to be loaded by then; a later change of the key has no
    // effect on these handlers.
    const QString key = m_config.value(QStringLiteral("kits")).toObject().value(QStringLiteral("map_key")).toString();
    // Wraps a map handler in the key check, so the handlers themselves do not repeat it.
    const auto keyed = [&server, key](const QString& path, std::function<Answer(const RecordedRequest&)> handler) {
        server.on(path, [key, handler = std::move(handler)](const RecordedRequest& r) {
            // With no key configured all map requests are refused, rather than letting an empty
            // key match.
            if (key.isEmpty() || r.field(QStringLiteral("key")) != key)
                return mapRefused(QStringLiteral("INVALID_USER_KEY"));
            return handler(r);
        });
    };
    keyed(QStringLiteral("/map/v1/place/around"), [this](const RecordedRequest& r) { return placesAround(r); });
    keyed(QStringLiteral("/map/v1/place/text"), [this](const RecordedRequest& r) { return placesByKeyword(r); });
    keyed(QStringLiteral("/map/v1/place/rect"), [this](const RecordedRequest& r) { return placesInRect(r); });
    keyed(QStringLiteral("/map/v1/geocode/regeo"), [this](const RecordedRequest& r) { return reverseGeocode(r); });
    keyed(QStringLiteral("/map/v1/geocode/geo"), [this](const RecordedRequest& r) { return forwardGeocode(r); });
    // The edits belong to the app's own interface, so they go through route and receive a session,
    // where the map paths need the key instead.
    route(server, QStringLiteral("/api/doctor/edit"), &DemoService::doctorEdit);
    route(server, QStringLiteral("/api/clinic/edit"), &DemoService::clinicEdit);
    route(server, QStringLiteral("/api/doctor/service/edit"), &DemoService::serviceEdit);
}

Answer DemoService::placesAround(const RecordedRequest& r) const
{
    const std::optional<LonLat> centre = lonLat(r.field(QStringLiteral("location")));
    if (!centre)
        return mapRefused(QStringLiteral("INVALID_PARAMS"));
    // A missing or unreadable radius becomes 0, which leaves only places exactly at the centre;
    // anything above 50000 metres is cut to that.
    const double radius = std::clamp(r.field(QStringLiteral("radius")).toDouble(), 0.0, 50000.0);
    const QStringList words = wordsOf(r.field(QStringLiteral("keywords")));
    // Keeps the whole place beside its distance, since the sort needs the weight that poi drops.
    struct Hit {
        QJsonObject place;
        double distance;
    };
    QList<Hit> hits;
    for (const QJsonValue& v : m_places) {
        const QJsonObject p = v.toObject();
        const double d = metersBetween(*centre, where(p));
        if (d <= radius && matches(p, words))
            hits.append({ p, d });
    }
    // Rule "1" puts the heavier place first and uses distance only between equal weights: weight 5
    // at 900 metres comes before weight 3 at 100 metres. Any other value sorts by distance alone.
    const bool byWeight = r.field(QStringLiteral("sortrule")) == u"1";
    // A stable sort keeps gazetteer order for ties, so the pages of one search fit together from
    // request to request.
    std::stable_sort(hits.begin(), hits.end(), [byWeight](const Hit& a, const Hit& b) {
        if (byWeight) {
            const int wa = a.place.value(QStringLiteral("weight")).toInt();
            const int wb = b.place.value(QStringLiteral("weight")).toInt();
            if (wa != wb)
                return wa > wb;
        }
        return a.distance < b.distance;
    });
    QList<QJsonObject> rows;
    for (const Hit& h : hits)
        rows.append(poi(h.place, h.distance));
    // The count covers all hits, while pois holds one page: 30 hits at 25 a page give count "30"
    // and 5 rows on page 2.
    return mapOk(
        { { QStringLiteral("count"), QString::number(rows.size()) }, { QStringLiteral("pois"), placesPage(rows, r) } });
}

Answer DemoService::placesByKeyword(const RecordedRequest& r) const
{
    const QStringList words = wordsOf(r.field(QStringLiteral("keywords")));
    if (words.isEmpty())
        return mapRefused(QStringLiteral("INVALID_PARAMS"));
    // Holds city codes, not names, separated by "|"; an empty list searches all cities.
    const QStringList cities = r.field(QStringLiteral("city")).split(u'|', Qt::SkipEmptyParts);
    QList<QJsonObject> hits;
    for (const QJsonValue& v : m_places) {
        const QJsonObject p = v.toObject();
        if ((cities.isEmpty() || cities.contains(text(p, "citycode"))) && matches(p, words))
            hits.append(p);
    }
    // Heaviest first, with gazetteer order kept between equal weights. There is no centre here, so
    // the rows carry no distance.
    std::stable_sort(hits.begin(), hits.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a.value(QStringLiteral("weight")).toInt() > b.value(QStringLiteral("weight")).toInt();
    });
    QList<QJsonObject> rows;
    for (const QJsonObject& p : hits)
        rows.append(poi(p));
    return mapOk(
        { { QStringLiteral("count"), QString::number(rows.size()) }, { QStringLiteral("pois"), placesPage(rows, r) } });
}

Answer DemoService::placesInRect(const RecordedRequest& r) const
{
    const QStringList parts = r.field(QStringLiteral("rect")).split(u',');
    if (parts.size() != 4)
        return mapRefused(QStringLiteral("INVALID_PARAMS"));
    // The order is west, south, east, north, that is the lower left corner and then the upper
    // right.
    const double west = parts[0].toDouble();
    const double south = parts[1].toDouble();
    const double east = parts[2].toDouble();
    const double north = parts[3].toDouble();
    QJsonArray rows;
    for (const QJsonValue& v : m_places) {
        const LonLat p = where(v.toObject());
        // Takes in the west and north edges but not the east and south ones, so a place on the
        // border of two adjoining rectangles appears in just one. Longitude 116.5 belongs to the
        // rectangle starting there, not to the one ending there.
        if (p.lon >= west && p.lon < east && p.lat > south && p.lat <= north)
            rows.push_back(poi(v.toObject()));
    }
    // The rows are not paged, so the count is the number of rows sent.
    return mapOk({ { QStringLiteral("count"), QString::number(rows.size()) }, { QStringLiteral("pois"), rows } });
}

Answer DemoService::reverseGeocode(const RecordedRequest& r) const
{
    const std::optional<LonLat> at = lonLat(r.field(QStringLiteral("location")));
    if (!at)
        return mapRefused(QStringLiteral("INVALID_PARAMS"));
    const QJsonObject* nearest = nullptr;
    // Starts at the limit and shrinks with each closer place, so one comparison checks both the
    // range and the nearness. A place at exactly 3000 metres still counts, and of two equally near
    // places the later one wins.
    double best = kRegeoMaxMeters;
    QJsonObject found;
    for (const QJsonValue& v : m_places) {
        const double d = metersBetween(*at, where(v.toObject()));
        if (d <= best) {
            best = d;
            found = v.toObject();
            // Points at the local copy, because the object returned by toObject is gone after its
            // statement. The pointer serves only to tell whether anything was found.
            nearest = &found;
        }
    }
    // Finding nothing in range is a valid answer with a null regeocode, not a refusal.
    if (!nearest)
        return mapOk({ { QStringLiteral("regeocode"), QJsonValue::Null } });
    // Where province and city have the same name, as with 北京市, it is written once.
    const QString formatted = text(found, "province")
        + (text(found, "city") == text(found, "province") ? QString() : text(found, "city")) + text(found, "district")
        + text(found, "street") + text(found, "number");
    return mapOk({ { QStringLiteral("regeocode"),
        QJsonObject { { QStringLiteral("formatted_address"), formatted },
            { QStringLiteral("addressComponent"), addressOf(found) } } } });
}

Answer DemoService::forwardGeocode(const RecordedRequest& r) const
{
    const QString address = r.field(QStringLiteral("address")).trimmed();
    if (address.isEmpty())
        return mapRefused(QStringLiteral("INVALID_PARAMS"));
    // Words of the text all found in a place's full address or name; a city alone names its first place.
    const QStringList words = address.split(QRegularExpression(QStringLiteral("[\\s,，]+")), Qt::SkipEmptyParts);
    QJsonArray rows;
    for (const QJsonValue& v : m_places) {
        const QJsonObject p = v.toObject();
        const QString full = text(p, "province") + text(p, "city") + text(p, "district") + text(p, "street")
            + text(p, "number") + text(p, "name");
        // Each word may stand anywhere in the joined text, so the words' order does not matter. An
        // address written without spaces is one word and must then appear in full as the parts are
        // joined.
        if (!std::all_of(words.cbegin(), words.cend(), [&](const QString& w) { return full.contains(w); }))
            continue;
        QJsonObject g = addressOf(p);
        g.insert(QStringLiteral("name"), text(p, "name"));
        g.insert(QStringLiteral("formatted_address"), full);
        g.insert(QStringLiteral("location"), text(p, "location"));
        rows.push_back(g);
        // Stops after ten matches in gazetteer order, so the count never exceeds 10 and does not
        // tell how many more would match.
        if (rows.size() >= 10)
            break;
    }
    return mapOk({ { QStringLiteral("count"), QString::number(rows.size()) }, { QStringLiteral("geocodes"), rows } });
}

// Writes the fixture's NMEA lines to path and returns false on any failure. QSaveFile writes to a
// temporary file that replaces the target on commit, so a failed write leaves an existing regular
// file as it was.
bool DemoService::writeLocationLog(const QString& path) const
{
    // QSaveFile would write to a link's target; the link itself goes first.
    if (QFileInfo(path).isSymLink() && !QFile::remove(path))
        return false;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray log;
    // Each sentence ends in CR LF, the line end NMEA 0183 uses.
    for (const QJsonValue& v : fixture(QStringLiteral("places")).value(QStringLiteral("nmea_log")).toArray())
        log += v.toString().toLatin1() + "\r\n";
    // A short write cancels the save, so a cut-off log does not take the target's place.
    if (f.write(log) != log.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

namespace {

// Copies the request's fields named in `texts` and, as integers, in `numbers` onto the record; false
// when a number is not one.
bool applyFields(QJsonObject& record, const RecordedRequest& r, const QStringList& texts, const QStringList& numbers)
{
    // Absent fields keep their stored value, while a field sent empty overwrites it with empty
    // text.
    for (const QString& k : texts)
        if (r.has(k))
            record.insert(k, r.field(k));
    for (const QString& k : numbers) {
        if (!r.has(k))
            continue;
        bool ok = false;
        const qint64 n = r.field(k).trimmed().toLongLong(&ok);
        // By now the texts and earlier numbers are already on the record, so callers must pass a
        // copy and store it only after true. An empty number field also ends here, as "" does not
        // convert.
        if (!ok)
            return false;
        record.insert(k, n);
    }
    return true;
}

} // namespace

Answer DemoService::doctorEdit(const Session& session, const RecordedRequest& r)
{
    const qint64 doctorId = doctorIdOf(session);
    const std::optional<qint64> asked = numberField(r, QStringLiteral("doctor_id"));
    // A doctor edits only his own record. The doctor_id may be left out, but if sent it must equal
    // the session's; one that is not a number gives an empty optional, which differs from any id
    // and is refused too.
    if (!doctorId || (r.has(QStringLiteral("doctor_id")) && asked != doctorId))
        return refused(403, QStringLiteral("无权修改该医生的资料"));
    for (qsizetype i = 0; i < m_doctors.size(); ++i) {
        QJsonObject d = m_doctors[i].toObject();
        if (idOf(d) != doctorId)
            continue;
        // Only the listed fields can change, so a form that sends an id or another key has no
        // effect on it.
        if (!applyFields(d, r,
                { "realname", "title", "hospital", "descriptions", "winning", "superioritys", "country", "province",
                    "city", "district", "address", "latitude", "longitude" },
                { "publish", "enabled" }))
            return refused(400, QStringLiteral("参数错误"));
        // The form's `projects` carries the subject's id.
        if (r.has(QStringLiteral("projects")))
            d.insert(QStringLiteral("projectid"), r.field(QStringLiteral("projects")));
        // Stored only after all fields were accepted, so a refused edit leaves the doctor
        // unchanged.
        m_doctors[i] = d;
        return ok(d);
    }
    return refused(400, QStringLiteral("医生不存在"));
}

Answer DemoService::clinicEdit(const Session& session, const RecordedRequest& r)
{
    const std::optional<qint64> clinicId = numberField(r, QStringLiteral("clinic_id"));
    if (!clinicId)
        return refused(400, QStringLiteral("请指定诊所"));
    // The right to the clinic is checked before the record is searched or changed.
    if (!runsClinic(managerIdOf(session), *clinicId))
        return refused(403, QStringLiteral("您不是该诊所的管理员"));
    for (qsizetype i = 0; i < m_clinics.size(); ++i) {
        QJsonObject c = m_clinics[i].toObject();
        if (idOf(c) != *clinicId)
            continue;
        if (!applyFields(c, r,
                { "avatar", "name", "phone", "descriptions", "country", "province", "city", "latitude", "longitude",
                    "district", "address", "project" },
                { "physical", "enabled", "publish" }))
            return refused(400, QStringLiteral("参数错误"));
        m_clinics[i] = c;
        // The admins are added to the answer only; the stored clinic stays without them.
        return ok(clinicWithAdmins(c));
    }
    return refused(400, QStringLiteral("诊所不存在"));
}

Answer DemoService::serviceEdit(const Session& session, const RecordedRequest& r)
{
    const std::optional<qint64> id = numberField(r, QStringLiteral("id"));
    if (!id)
        return refused(400, QStringLiteral("服务不存在"));
    for (qsizetype i = 0; i < m_doctorServices.size(); ++i) {
        QJsonObject s = m_doctorServices[i].toObject();
        if (idOf(s) != *id)
            continue;
        // The session's doctor id must be non-zero first, because a service without a doctor_id
        // reads as 0 and would otherwise belong to a session that has no doctor.
        const bool own = doctorIdOf(session) && idOf(s, QStringLiteral("doctor_id")) == doctorIdOf(session);
        // A service may be edited by its own doctor or by a manager who runs its clinic.
        if (!own && !runsClinic(managerIdOf(session), idOf(s, QStringLiteral("clinic_id"))))
            return refused(403, QStringLiteral("无权修改该服务"));
        if (!applyFields(s, r,
                { "times", "country", "province", "city", "district", "address", "longitude", "latitude",
                    "descriptions", "images", "unit", "service_avatar", "service_name" },
                { "price", "show", "publish", "online" }))
            return refused(400, QStringLiteral("参数错误"));
        m_doctorServices[i] = s;
        // The answer is built by doctorService from the saved row, so it already shows the new
        // values.
        return ok(doctorService(s));
    }
    return refused(400, QStringLiteral("服务不存在"));
}

// The counterpart of serviceEdit for rows in m_clinicServices. Only a manager who runs the clinic
// may edit them; being a doctor gives no right here.
Answer DemoService::clinicServiceEdit(const Session& session, const RecordedRequest& r)
{
    const std::optional<qint64> id = numberField(r, QStringLiteral("id"));
    // A missing id skips the loop and is answered like an unknown service.
    for (qsizetype i = 0; id && i < m_clinicServices.size(); ++i) {
        QJsonObject s = m_clinicServices[i].toObject();
        if (idOf(s) != *id)
            continue;
        if (!runsClinic(managerIdOf(session), idOf(s, QStringLiteral("clinic_id"))))
            return refused(403, QStringLiteral("无权修改该服务"));
        // Accepts the same fields as serviceEdit; neither list includes clinic_id or off_public,
        // so an edit cannot move a service to another clinic or open it.
        if (!applyFields(s, r,
                { "times", "country", "province", "city", "district", "address", "longitude", "latitude",
                    "descriptions", "images", "unit", "service_avatar", "service_name" },
                { "price", "show", "publish", "online" }))
            return refused(400, QStringLiteral("参数错误"));
        m_clinicServices[i] = s;
        return ok(doctorService(s));
    }
    return refused(400, QStringLiteral("服务不存在"));
}

} // namespace standin
