// The doctors' services of the demo beyond the fixtures' first few: the platform's catalogue, the
// list rows of catalogue services a doctor has not opened yet and of a new custom service, and the
// paths that open and delete a doctor's service.

#include "standin/DemoAnswers.h"
#include "standin/DemoService.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

namespace standin {

namespace {

// Serves the service paths of the demo from three lists in memory: the catalogue, the doctors'
// services and the clinics' own services. installServices fills the first two from the fixtures
// and then registers the handlers, which read and change the same lists, so a create or delete
// shows in the next list answer and on the preview page. A service_id of 0 marks a custom service,
// and other values name a catalogue entry. Picture addresses are stored with "{host}" in them and
// completed only in the copy that goes out, so one record suits whatever host a request came by.
const QString kAddCustomName = QStringLiteral("添加新的自定义服务");
const QString kCustomDescription = QStringLiteral("在此处可以定制个性化的健康服务。");
// The name a custom service is stored under when it is created; kAddCustomName only titles the
// list row that offers to create one.
const QString kNewCustomName = QStringLiteral("自定义服务");

// A missing key, a text or a number with a fraction gives 0, so a record without the key compares
// like one holding 0.
qint64 integer(const QJsonObject& o, const QString& key)
{
    return o.value(key).toInteger();
}

// A picture address of this service carries "{host}"; without a known host it is left out.
QJsonObject withPictureHost(QJsonObject row, const QString& key, const QString& host)
{
    // The row is a by-value copy, so the stored record keeps its placeholder. An address without
    // the placeholder passes through unchanged.
    const QString address = row.value(key).toString();
    if (address.contains(QLatin1String("{host}")))
        row.insert(key, host.isEmpty() ? QString() : QString(address).replace(QLatin1String("{host}"), host));
    return row;
}

// A catalogue picture: a white sign on a rounded square of the service's colour.
QByteArray cataloguePicture(qint64 kind, const QColor& colour)
{
    // All shapes below are laid out in fixed pixels on this 120 by 120 canvas. The coloured square
    // covers 8 to 112 both ways, and the signs must stay inside it because they are drawn in
    // white, as is the margin.
    constexpr int side = 120;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(8, 8, 104, 104), 22, 22);
    // From here on only outlines are drawn: the pen is white and the brush is removed, so the
    // polygons and rounded rectangles let the colour show through.
    p.setPen(QPen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (kind) {
    case 3: // a camera
        p.drawRoundedRect(QRectF(28, 42, 46, 36), 6, 6);
        p.drawPolygon(QPolygonF({ QPointF(74, 54), QPointF(92, 44), QPointF(92, 76), QPointF(74, 66) }));
        break;
    // The braces give the path its own scope; without them the later labels would jump past its
    // initialization, which C++ rejects.
    case 4: { // a speech bubble
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(28, 32, 64, 44), 10, 10);
        p.drawPath(bubble);
        p.drawLine(QPointF(44, 76), QPointF(38, 90));
        break;
    }
    case 5: // an arrow handing over
        p.drawLine(QPointF(30, 60), QPointF(88, 60));
        p.drawLine(QPointF(70, 42), QPointF(88, 60));
        p.drawLine(QPointF(70, 78), QPointF(88, 60));
        break;
    case 6: // a calendar page
        p.drawRoundedRect(QRectF(30, 36, 60, 52), 6, 6);
        p.drawLine(QPointF(30, 52), QPointF(90, 52));
        p.drawLine(QPointF(44, 28), QPointF(44, 40));
        p.drawLine(QPointF(76, 28), QPointF(76, 40));
        break;
    // Takes each kind without a sign of its own, including 0, which a picture key that is no
    // number turns into.
    default: // a house with a cross
        p.drawPolygon(
            QPolygonF({ QPointF(28, 58), QPointF(60, 30), QPointF(92, 58), QPointF(92, 90), QPointF(28, 90) }));
        p.drawLine(QPointF(60, 60), QPointF(60, 80));
        p.drawLine(QPointF(50, 70), QPointF(70, 70));
        break;
    }
    // The painter has to finish before the image is read for saving, as it may still hold the
    // image's paint device.
    p.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// The weekly slot catalogue: morning, afternoon and evening on Monday to Saturday, numbered through
// the week as the demo services' `times` count them; Sunday has none.
QJsonArray weekSlots()
{
    const QStringList parts { QStringLiteral("上午 08:00-12:00"), QStringLiteral("下午 14:00-18:00"),
        QStringLiteral("晚上 19:00-21:00") };
    QJsonArray week;
    qint64 id = 1;
    // Day 7 still gets its entry, with an empty list, so the answer has seven days. Ids run on
    // across days: Monday has 1 to 3, Tuesday 4 to 6 and Saturday 16 to 18. Changing the parts or
    // their order renumbers the slots that stored times refer to.
    for (int day = 1; day <= 7; ++day) {
        QJsonArray daySlots;
        for (const QString& part : parts)
            if (day < 7)
                daySlots.push_back(
                    QJsonObject { { QStringLiteral("descriptions"), part }, { QStringLiteral("week_id"), id++ } });
        week.push_back(QJsonObject { { QStringLiteral("weeks"), day }, { QStringLiteral("list"), daySlots } });
    }
    return week;
}

} // namespace

// Meant to run once per service object: the fixture rows are appended to m_doctorServices, so a
// second call would list them twice.
void DemoService::installServices(StandInServer& server)
{
    // This local hides the static method of the same name, which is why the calls here are written
    // with the class name.
    const QJsonObject fixture = DemoService::fixture(QStringLiteral("service_catalogue"));
    m_catalogue = fixture.value(QStringLiteral("catalogue")).toArray();
    for (const QJsonValue& v : fixture.value(QStringLiteral("doctor_services")).toArray())
        m_doctorServices.push_back(v);
    // The referral service of the referral screens, completed into a whole record for the lists.
    QJsonObject referral = DemoService::fixture(QStringLiteral("referral")).value(QStringLiteral("service")).toObject();
    if (!referral.isEmpty()) {
        // The record is built in layers: the first fixture service supplies every key a list row
        // needs, the referral's own values replace those it has, and the inserts after the loop
        // win over both. Without the first layer, keys the referral lacks would be missing from
        // the list.
        QJsonObject row = fixture.value(QStringLiteral("doctor_services")).toArray().first().toObject();
        for (auto it = referral.begin(); it != referral.end(); ++it)
            row.insert(it.key(), it.value());
        row.insert(QStringLiteral("descriptions"), QString());
        row.insert(QStringLiteral("public_descriptions"), QStringLiteral("为关注您的患者转诊上级专家"));
        row.insert(QStringLiteral("service_avatar"), QStringLiteral("{host}/demo-images/catalogue-5.png"));
        row.insert(QStringLiteral("times"), QString());
        row.insert(QStringLiteral("online"), 1);
        m_doctorServices.push_back(row);
    }
    const QJsonObject pictures = fixture.value(QStringLiteral("pictures")).toObject();
    // Each key is both the kind and the number in the file name: key "5" is served as
    // catalogue-5.png, the address the referral row above uses, and gets the arrow sign.
    for (auto it = pictures.begin(); it != pictures.end(); ++it) {
        const QJsonArray rgb = it.value().toArray();
        const qint64 kind = it.key().toLongLong();
        const QColor colour(rgb.at(0).toInt(), rgb.at(1).toInt(), rgb.at(2).toInt());
        // Kind and colour are captured by value because the handler runs long after this loop has
        // ended. The picture is drawn anew for each request.
        server.on(
            QStringLiteral("/demo-images/catalogue-%1.png").arg(it.key()), [kind, colour](const RecordedRequest&) {
                return Answer::raw(cataloguePicture(kind, colour), "image/png");
            });
    }
    // The catalogue is public: no token.
    server.on(QStringLiteral("/api/service/list"), [this](const RecordedRequest& request) {
        const QString host = hostOf(request);
        QJsonArray list;
        for (const QJsonValue& v : m_catalogue)
            list.push_back(withPictureHost(v.toObject(), QStringLiteral("avatar"), host));
        return ok(list);
    });
    // These paths go through route, whose handlers receive a Session; the ones registered directly
    // on the server get only the request.
    route(server, QStringLiteral("/api/doctor/service/list"), &DemoService::doctorServicesWithOffers);
    route(server, QStringLiteral("/api/doctor/service/create"), &DemoService::createDoctorService);
    route(server, QStringLiteral("/api/doctor/service/delete"), &DemoService::deleteDoctorService);
    route(server, QStringLiteral("/api/clinic/service/edit"), &DemoService::clinicServiceEdit);
    route(server, QStringLiteral("/api/clinic/service/delete"), &DemoService::deleteClinicService);
    server.onPrefix(
        QStringLiteral("/preview/service/"), [this](const RecordedRequest& r) { return servicePreview(r); });
    // The slot catalogue is public as well.
    server.on(QStringLiteral("/api/times/list"), [](const RecordedRequest&) { return ok(weekSlots()); });
    // The prices a doctor may ask for the video kinds; the server writes one of them as a text.
    server.on(QStringLiteral("/api/doctor/set-price"), [this](const RecordedRequest& r) {
        // Registered without route, so the token has to be checked here.
        if (!sessionOf(r))
            return refused(401, kExpiredTokenText);
        return ok(QJsonObject { { QStringLiteral("price"), QJsonArray { 30, 50, QStringLiteral("100"), 200 } } });
    });
}

// A doctor is judged by the doctor id alone and a manager by the clinic id alone; the other id is
// ignored. Callers should therefore pass both ids from the same record or request.
bool DemoService::mayWorkOn(const Session& session, qint64 doctorId, qint64 clinicId) const
{
    if (session.asDoctor)
        return doctorId == doctorIdOf(session);
    return runsClinic(managerIdOf(session), clinicId);
}

// Builds the list in two parts: the stored services that match, then a row for each catalogue
// entry not among them, and last the row for adding a custom service.
Answer DemoService::doctorServicesWithOffers(const Session& session, const RecordedRequest& request)
{
    const qint64 doctorId = numberField(request, QStringLiteral("doctor_id")).value_or(doctorIdOf(session));
    // A doctor without a current clinic sends clinic 0: then every service of the doctor is listed,
    // and no clinic's catalogue is offered.
    const qint64 clinicId = numberField(request, QStringLiteral("clinic_id")).value_or(0);
    const QString host = hostOf(request);
    QJsonArray list;
    // Holds only kinds opened at the clinic asked for, so a service the doctor opened at another
    // clinic is still offered here.
    QSet<qint64> opened;
    for (const QJsonValue& v : m_doctorServices) {
        const QJsonObject service = v.toObject();
        if (integer(service, QStringLiteral("doctor_id")) != doctorId
            || (clinicId && integer(service, QStringLiteral("clinic_id")) != clinicId))
            continue;
        opened.insert(integer(service, QStringLiteral("service_id")));
        list.push_back(withPictureHost(doctorService(service), QStringLiteral("service_avatar"), host));
    }
    // An unknown clinic id is treated like 0 at this point: no offers. The filter above has still
    // applied it, so only services stored under that id are returned.
    if (!clinicId || !clinic(clinicId))
        return ok(list);
    // An offer is not stored anywhere. Its id of 0 tells it from a stored service, whose id
    // createDoctorService starts at 7200, and its service_id is what the app sends back to create
    // it. The kind also sets off_public: 1 for a catalogue entry, 0 for the custom row.
    const auto offer = [&](qint64 kind, const QString& name, const QString& avatar, const QString& description) {
        QJsonObject row { { QStringLiteral("id"), 0 }, { QStringLiteral("service_id"), kind },
            { QStringLiteral("service_name"), name }, { QStringLiteral("service_avatar"), avatar },
            { QStringLiteral("public_descriptions"), description }, { QStringLiteral("doctor_id"), doctorId },
            { QStringLiteral("clinic_id"), clinicId }, { QStringLiteral("price"), 0 }, { QStringLiteral("unit"), "" },
            { QStringLiteral("publish"), 0 }, { QStringLiteral("online"), 0 },
            { QStringLiteral("off_public"), kind ? 1 : 0 }, { QStringLiteral("dividends_open"), 0 } };
        list.push_back(withPictureHost(row, QStringLiteral("service_avatar"), host));
    };
    for (const QJsonValue& v : m_catalogue) {
        const QJsonObject entry = v.toObject();
        if (!opened.contains(integer(entry, QStringLiteral("id"))))
            offer(integer(entry, QStringLiteral("id")), entry.value(QStringLiteral("name")).toString(),
                entry.value(QStringLiteral("avatar")).toString(),
                entry.value(QStringLiteral("descriptions")).toString());
    }
    // Added whatever is in the opened set, since a doctor may have several custom services at one
    // clinic.
    offer(0, kAddCustomName, QString(), kCustomDescription);
    return ok(list);
}

// Adds one record after checking in turn the fields and doctor, the clinic, the caller's right,
// the catalogue entry and duplicates. Nothing is stored until all of them pass.
Answer DemoService::createDoctorService(const Session& session, const RecordedRequest& request)
{
    const std::optional<qint64> doctorId = numberField(request, QStringLiteral("doctor_id"));
    const std::optional<qint64> clinicId = numberField(request, QStringLiteral("clinic_id"));
    const std::optional<qint64> kind = numberField(request, QStringLiteral("service_id"));
    if (!doctorId || !clinicId || !kind || !doctor(*doctorId))
        return refused(400, QStringLiteral("参数错误"));
    const std::optional<QJsonObject> place = clinic(*clinicId);
    if (!place)
        return refused(400, QStringLiteral("诊所不存在"));
    if (!mayWorkOn(session, *doctorId, *clinicId))
        return refused(403, QStringLiteral("无权为该医生添加服务"));
    QJsonObject entry;
    // Kind 0 skips both the catalogue lookup and the duplicate check, so entry stays empty and the
    // picture and public description below become empty texts.
    if (*kind != 0) {
        for (const QJsonValue& v : m_catalogue)
            if (integer(v.toObject(), QStringLiteral("id")) == *kind)
                entry = v.toObject();
        if (entry.isEmpty())
            return refused(400, QStringLiteral("服务不存在"));
        // A duplicate means the same doctor, clinic and kind together; the same kind at another
        // clinic is allowed.
        for (const QJsonValue& v : m_doctorServices) {
            const QJsonObject s = v.toObject();
            if (integer(s, QStringLiteral("doctor_id")) == *doctorId
                && integer(s, QStringLiteral("clinic_id")) == *clinicId
                && integer(s, QStringLiteral("service_id")) == *kind)
                return refused(400, QStringLiteral("该服务已开通，请勿重复添加"));
        }
    }
    // One above the highest id in use, but at least 7200: with no higher id the result is 7200,
    // and with 7200 and 7203 present it is 7204.
    qint64 id = 7200;
    for (const QJsonValue& v : m_doctorServices)
        id = std::max(id, integer(v.toObject(), QStringLiteral("id")) + 1);
    // Starts unpublished and offline with a price of 0. The avatar goes in with its placeholder
    // intact.
    QJsonObject service { { QStringLiteral("id"), id }, { QStringLiteral("service_id"), *kind },
        { QStringLiteral("service_name"), *kind ? entry.value(QStringLiteral("name")).toString() : kNewCustomName },
        { QStringLiteral("service_avatar"), entry.value(QStringLiteral("avatar")).toString() },
        { QStringLiteral("public_descriptions"), entry.value(QStringLiteral("descriptions")).toString() },
        { QStringLiteral("descriptions"), QString() }, { QStringLiteral("doctor_id"), *doctorId },
        { QStringLiteral("clinic_id"), *clinicId }, { QStringLiteral("price"), 0 }, { QStringLiteral("unit"), "次" },
        { QStringLiteral("times"), QString() }, { QStringLiteral("images"), QString() }, { QStringLiteral("show"), 1 },
        { QStringLiteral("publish"), 0 }, { QStringLiteral("publish_remark"), QString() },
        { QStringLiteral("online"), 0 }, { QStringLiteral("off_public"), 0 }, { QStringLiteral("dividends_open"), 0 },
        { QStringLiteral("service_times"), QJsonArray() } };
    // The clinic's location is copied into the record as it is now. A key the clinic lacks is left
    // out, because inserting an undefined value into a QJsonObject removes the key.
    for (const char* key : { "country", "province", "city", "district", "address", "latitude", "longitude" })
        service.insert(QLatin1String(key), place->value(QLatin1String(key)));
    m_doctorServices.push_back(service);
    // Passes through the same two steps as a row of the list, so the app receives the new service
    // in the form it will have there.
    return ok(withPictureHost(doctorService(service), QStringLiteral("service_avatar"), hostOf(request)));
}

Answer DemoService::deleteDoctorService(const Session& session, const RecordedRequest& request)
{
    const std::optional<qint64> id = numberField(request, QStringLiteral("id"));
    // A request without an id skips the loop and gets the same refusal as an unknown id.
    for (qsizetype i = 0; id && i < m_doctorServices.size(); ++i) {
        const QJsonObject s = m_doctorServices[i].toObject();
        if (integer(s, QStringLiteral("id")) != *id)
            continue;
        // The right is judged by the ids in the stored record, not by fields of the request, so a
        // caller cannot name a doctor or clinic of their own for someone else's service.
        if (!mayWorkOn(session, integer(s, QStringLiteral("doctor_id")), integer(s, QStringLiteral("clinic_id"))))
            return refused(403, QStringLiteral("无权删除该服务"));
        // Removing shifts the later rows down, so the loop must not go on with this index; the
        // return ends it.
        m_doctorServices.removeAt(i);
        return ok();
    }
    return refused(400, QStringLiteral("服务不存在"));
}

Answer DemoService::deleteClinicService(const Session& session, const RecordedRequest& request)
{
    const std::optional<qint64> id = numberField(request, QStringLiteral("id"));
    for (qsizetype i = 0; id && i < m_clinicServices.size(); ++i) {
        const QJsonObject s = m_clinicServices[i].toObject();
        if (integer(s, QStringLiteral("id")) != *id)
            continue;
        // The clinic comes from the stored record, and the session's manager must run it.
        if (!runsClinic(managerIdOf(session), integer(s, QStringLiteral("clinic_id"))))
            return refused(403, QStringLiteral("无权删除该服务"));
        m_clinicServices.removeAt(i);
        return ok();
    }
    return refused(400, QStringLiteral("服务不存在"));
}

// Answers without a session. The id is the last part of the path, so "/preview/service/7200" shows
// record 7200.
Answer DemoService::servicePreview(const RecordedRequest& request) const
{
    bool numeric = false;
    const qint64 id = request.path.mid(request.path.lastIndexOf(QLatin1Char('/')) + 1).toLongLong(&numeric);
    QJsonObject service;
    // Both lists are searched to the end without stopping at a match, so if an id occurs more than
    // once the last record is shown, with clinic services after doctors' ones.
    for (const QJsonArray* list : { &m_doctorServices, &m_clinicServices })
        for (const QJsonValue& v : *list)
            if (numeric && integer(v.toObject(), QStringLiteral("id")) == id)
                service = v.toObject();
    // Reached for an unknown id and for a last part that is no number; the numeric flag keeps the
    // 0 of a failed conversion from matching a record without an id.
    if (service.isEmpty())
        return Answer::raw("not found", "text/plain", 404);
    // The name, unit and description are escaped because they are placed inside HTML; an angle
    // bracket typed in a description then shows as text.
    const QString name = service.value(QStringLiteral("service_name")).toString().toHtmlEscaped();
    const QString html
        = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                         "<meta name=\"viewport\" content=\"width=device-width\"><title>%1</title>"
                         "<style>body{font-family:sans-serif;margin:16px;color:#333;line-height:1.6}"
                         "h1{font-size:20px;color:#22ad38}.price{color:#dd622d;font-size:17px}p{font-size:15px}"
                         "</style></head><body><h1>%1</h1><div class=\"price\">%2元/%3</div><p>%4</p></body></html>")
              .arg(name)
              .arg(integer(service, QStringLiteral("price")))
              .arg(service.value(QStringLiteral("unit")).toString().toHtmlEscaped(),
                  service.value(QStringLiteral("descriptions")).toString().toHtmlEscaped());
    return Answer::raw(html.toUtf8(), "text/html; charset=utf-8");
}

} // namespace standin
