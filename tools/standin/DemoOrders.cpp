// The orders of the demo's clinics: the doctor's and the manager's paged lists by state tab, the
// manager's filter entries, and the pictures the orders point at.

#include "standin/DemoService.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>
#include <algorithm>

namespace standin {

namespace {

constexpr int kPageSize = 10;

Answer okData(const QJsonValue& data)
{
    return Answer::envelope(data, 200, QStringLiteral("操作成功"));
}

Answer refused(int status, const QString& msg)
{
    return Answer::envelope(QJsonValue::Undefined, status, msg);
}

std::optional<qint64> number(const RecordedRequest& request, const QString& key)
{
    bool ok = false;
    const qint64 n = request.field(key).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// The address the app reached this service at, for the pictures' addresses. Only a loopback host
// and port is taken from the request: the service listens on nothing else.
QString hostOf(const RecordedRequest& request)
{
    static const QRegularExpression loopback(QStringLiteral("^(127\\.0\\.0\\.1|localhost)(:\\d{1,5})?$"));
    const QString host = QString::fromLatin1(request.header("host"));
    return loopback.match(host).hasMatch() ? QStringLiteral("http://") + host : QString();
}

// Texts of the fixture carry "{host}" where the address of this service goes; without a known
// host the picture is left out and the app shows its placeholder.
QJsonValue withHost(const QJsonValue& value, const QString& host)
{
    if (value.isString()) {
        const QString text = value.toString();
        if (!text.contains(QLatin1String("{host}")))
            return value;
        return host.isEmpty() ? QString() : QString(text).replace(QLatin1String("{host}"), host);
    }
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue& v : value.toArray())
            out.push_back(withHost(v, host));
        return out;
    }
    if (value.isObject()) {
        QJsonObject out;
        const QJsonObject in = value.toObject();
        for (auto it = in.begin(); it != in.end(); ++it)
            if (!it.key().startsWith(u'_'))
                out.insert(it.key(), withHost(it.value(), host));
        return out;
    }
    return value;
}

// One page of the orders, as the list endpoints answer it.
Answer page(const QList<QJsonObject>& orders, const RecordedRequest& request)
{
    const qint64 size = std::clamp<qint64>(number(request, QStringLiteral("page_size")).value_or(kPageSize), 1, 100);
    const qint64 index = std::max<qint64>(number(request, QStringLiteral("page_index")).value_or(1), 1);
    const qint64 count = std::max<qint64>(1, (qint64(orders.size()) + size - 1) / size);
    const QString host = hostOf(request);
    QJsonArray list;
    for (qint64 i = (index - 1) * size; i < std::min<qint64>(index * size, orders.size()); ++i)
        list.push_back(withHost(orders[qsizetype(i)], host));
    return okData(QJsonObject { { QStringLiteral("pagecount"), count }, { QStringLiteral("pageindex"), index },
        { QStringLiteral("pagesize"), size }, { QStringLiteral("list"), list } });
}

// A round picture of one colour on white, for the demo's avatars and service pictures.
QByteArray picture(const QJsonArray& rgb)
{
    constexpr int side = 96;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QRgb colour = qRgb(rgb.at(0).toInt(), rgb.at(1).toInt(), rgb.at(2).toInt());
    const QRgb light
        = qRgb(255 - (255 - qRed(colour)) / 3, 255 - (255 - qGreen(colour)) / 3, 255 - (255 - qBlue(colour)) / 3);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int dx = x - side / 2;
            const int dy = y - side / 2;
            const int d = dx * dx + dy * dy;
            if (d < 40 * 40)
                image.setPixel(x, y, d < 22 * 22 ? light : colour);
        }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

void DemoService::loadOrders(const QString& defaultPassword)
{
    const QJsonObject orders = fixture(QStringLiteral("orders"));
    for (const QJsonValue& v : orders.value(QStringLiteral("accounts")).toArray()) {
        QJsonObject account = v.toObject();
        if (!account.contains(QStringLiteral("password")))
            account.insert(QStringLiteral("password"), defaultPassword);
        m_accounts.push_back(account);
    }
    for (const QJsonValue& v : orders.value(QStringLiteral("doctors")).toArray())
        m_doctors.push_back(v);
    for (const QJsonValue& v : orders.value(QStringLiteral("members")).toArray())
        m_members.push_back(v);
    m_orders = orders.value(QStringLiteral("orders")).toArray();
    m_orderFilters = orders.value(QStringLiteral("screening")).toObject();
    m_demoImages = orders.value(QStringLiteral("images")).toObject();
}

void DemoService::installOrders(StandInServer& server)
{
    route(server, QStringLiteral("/api/order/doctor/list"), &DemoService::doctorOrderList);
    route(server, QStringLiteral("/api/order/clinic/clinic-list"), &DemoService::clinicOrderList);
    route(server, QStringLiteral("/api/order/doctor-list"), &DemoService::orderFilterList);
    for (auto it = m_demoImages.begin(); it != m_demoImages.end(); ++it) {
        const QByteArray png = picture(it.value().toArray());
        server.on(QStringLiteral("/demo-images/%1.png").arg(it.key()),
            [png](const RecordedRequest&) { return Answer::raw(png, "image/png"); });
    }
}

Answer DemoService::doctorOrderList(const Session& session, const RecordedRequest& request)
{
    const qint64 doctorId = doctorIdOf(session);
    const std::optional<qint64> state = number(request, QStringLiteral("state"));
    const qint64 clinicId = number(request, QStringLiteral("clinic_id")).value_or(0);
    if (!doctorId)
        return refused(403, QStringLiteral("您还不是医生"));
    QList<QJsonObject> found;
    for (const QJsonValue& v : m_orders) {
        const QJsonObject o = v.toObject();
        if (o.value(QStringLiteral("_doctor")).toInteger() == doctorId
            && o.value(QStringLiteral("_clinic")).toInteger() == clinicId
            && o.value(QStringLiteral("_state")).toInteger() == state.value_or(-1))
            found.push_back(o);
    }
    return page(found, request);
}

Answer DemoService::clinicOrderList(const Session& session, const RecordedRequest& request)
{
    const std::optional<qint64> clinicId = number(request, QStringLiteral("clinic_id"));
    if (!clinicId || !runsClinic(managerIdOf(session), *clinicId))
        return refused(403, QStringLiteral("您不是该诊所的管理员"));
    const qint64 state = number(request, QStringLiteral("state")).value_or(-1);
    // Type 0 is every order of the clinic; any other type narrows it to one entry of the filter.
    const qint64 type = number(request, QStringLiteral("type")).value_or(0);
    const qint64 entry = number(request, QStringLiteral("doctor_id")).value_or(0);
    QList<QJsonObject> found;
    for (const QJsonValue& v : m_orders) {
        const QJsonObject o = v.toObject();
        if (o.value(QStringLiteral("_clinic")).toInteger() != *clinicId
            || o.value(QStringLiteral("_state")).toInteger() != state)
            continue;
        if (type == 1 && o.value(QStringLiteral("_doctor")).toInteger() != entry)
            continue;
        // The clinic's own services have no serving doctor in the demo.
        if (type == 2)
            continue;
        found.push_back(o);
    }
    return page(found, request);
}

Answer DemoService::orderFilterList(const Session& session, const RecordedRequest& request)
{
    const std::optional<qint64> clinicId = number(request, QStringLiteral("clinic_id"));
    if (!clinicId || !runsClinic(managerIdOf(session), *clinicId))
        return refused(403, QStringLiteral("您不是该诊所的管理员"));
    return okData(m_orderFilters.value(QString::number(*clinicId)).toArray());
}

} // namespace standin
