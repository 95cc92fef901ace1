// The orders of the demo's clinics: the doctor's and the manager's paged lists by state tab, the
// manager's filter entries, and the pictures the orders point at.

#include "standin/DemoAnswers.h"
#include "standin/DemoService.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QRegularExpression>
#include <algorithm>

namespace standin {

namespace {

constexpr int kPageSize = 10;

// Texts of the fixture carry "{host}" where the address of this service goes; without a known
// host the picture is left out and the app shows its placeholder.
QJsonValue withHost(const QJsonValue& value, const QString& host)
{
    if (value.isString()) {
        const QString text = value.toString();
        if (!text.contains(QLatin1String("{host}")))
            return value;
        // Without a host the whole text becomes empty, not just the placeholder. With one, every
        // "{host}" is replaced, so a comma-joined list of pictures comes out complete. The copy is
        // needed because replace() changes the string it is called on.
        return host.isEmpty() ? QString() : QString(text).replace(QLatin1String("{host}"), host);
    }
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue& v : value.toArray())
            out.push_back(withHost(v, host));
        return out;
    }
    if (value.isObject()) {
        // Keys that start with "_" are dropped at every depth. The fixture's _doctor, _clinic and
        // _state serve the filters here and must not reach the app, so answers built from m_orders
        // go through this function.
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
Answer ordersPage(const QList<QJsonObject>& orders, const RecordedRequest& request)
{
    // The lower bound of 1 also protects the division below from a page_size of 0.
    const qint64 size
        = std::clamp<qint64>(numberField(request, QStringLiteral("page_size")).value_or(kPageSize), 1, 100);
    const qint64 index = std::max<qint64>(numberField(request, QStringLiteral("page_index")).value_or(1), 1);
    // Rounds up, and reports one page even when nothing was found: 23 orders at 10 a page give (23
    // + 9) / 10 = 3, and 0 orders give 1.
    const qint64 count = std::max<qint64>(1, (qint64(orders.size()) + size - 1) / size);
    const QString host = hostOf(request);
    QJsonArray list;
    // Pages count from 1. Page 3 of 23 orders at size 10 runs from 20 up to min(30, 23), which is
    // three orders; a page past the end gives an empty list with the asked index still echoed.
    for (qint64 i = (index - 1) * size; i < std::min<qint64>(index * size, orders.size()); ++i)
        list.push_back(withHost(orders[qsizetype(i)], host));
    return ok(QJsonObject { { QStringLiteral("pagecount"), count }, { QStringLiteral("pageindex"), index },
        { QStringLiteral("pagesize"), size }, { QStringLiteral("list"), list } });
}

// A round picture of one colour on white, for the demo's avatars and service pictures.
QByteArray picture(const QJsonArray& rgb)
{
    constexpr int side = 96;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QRgb colour = qRgb(rgb.at(0).toInt(), rgb.at(1).toInt(), rgb.at(2).toInt());
    // Moves each channel two thirds of the way to white: a channel of 105 becomes 255 - 150 / 3 =
    // 205.
    const QRgb light
        = qRgb(255 - (255 - qRed(colour)) / 3, 255 - (255 - qGreen(colour)) / 3, 255 - (255 - qBlue(colour)) / 3);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int dx = x - side / 2;
            const int dy = y - side / 2;
            // Compares squared distances, so no root is needed. The centre is at 48, so the outer
            // disc of radius 40 leaves at least 8 white pixels at each edge, and the light disc of
            // radius 22 sits inside it.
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

// Spreads the "orders" fixture over the service's members. Accounts, doctors and members are
// appended to what is already there, while orders, filters and images replace it, so a second call
// would double the first three. It has to run before installOrders(), which makes one picture
// route for each entry of m_demoImages.
void DemoService::loadOrders(const QString& defaultPassword)
{
    const QJsonObject orders = fixture(QStringLiteral("orders"));
    for (const QJsonValue& v : orders.value(QStringLiteral("accounts")).toArray()) {
        QJsonObject account = v.toObject();
        // An account that brings its own password keeps it; the default only fills the gap.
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
        // The picture is drawn once, at installation, and the handler holds its own copy of the
        // bytes, so a request costs no drawing. Later changes to m_demoImages do not reach the
        // routes.
        const QByteArray png = picture(it.value().toArray());
        server.on(QStringLiteral("/demo-images/%1.png").arg(it.key()),
            [png](const RecordedRequest&) { return Answer::raw(png, "image/png"); });
    }
}

// Lists the session doctor's orders within one clinic and one state, then lets ordersPage() cut
// out the page. A missing state becomes -1, which matches only orders marked -1; a missing
// clinic_id becomes 0, which matches orders whose _clinic is 0 or absent.
Answer DemoService::doctorOrderList(const Session& session, const RecordedRequest& request)
{
    const qint64 doctorId = doctorIdOf(session);
    const std::optional<qint64> state = numberField(request, QStringLiteral("state"));
    const qint64 clinicId = numberField(request, QStringLiteral("clinic_id")).value_or(0);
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
    return ordersPage(found, request);
}

// The manager's counterpart of doctorOrderList(). Here clinic_id is required, and the caller must
// run that clinic before any order is looked at.
Answer DemoService::clinicOrderList(const Session& session, const RecordedRequest& request)
{
    const std::optional<qint64> clinicId = numberField(request, QStringLiteral("clinic_id"));
    if (!clinicId || !runsClinic(managerIdOf(session), *clinicId))
        return refused(403, QStringLiteral("您不是该诊所的管理员"));
    const qint64 state = numberField(request, QStringLiteral("state")).value_or(-1);
    // Type 0 is every order of the clinic; any other type narrows it to one entry of the filter.
    const qint64 type = numberField(request, QStringLiteral("type")).value_or(0);
    // Despite the field's name this is the chosen filter entry; it is compared with the order's
    // doctor only when type is 1.
    const qint64 entry = numberField(request, QStringLiteral("doctor_id")).value_or(0);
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
    return ordersPage(found, request);
}

Answer DemoService::orderFilterList(const Session& session, const RecordedRequest& request)
{
    const std::optional<qint64> clinicId = numberField(request, QStringLiteral("clinic_id"));
    if (!clinicId || !runsClinic(managerIdOf(session), *clinicId))
        return refused(403, QStringLiteral("您不是该诊所的管理员"));
    // Filters are keyed by the clinic id written as text, since JSON object keys are strings. A
    // clinic without an entry gets an empty array.
    return ok(m_orderFilters.value(QString::number(*clinicId)).toArray());
}

} // namespace standin

namespace standin {

namespace {

// The demo's pictures by name, as addresses of this service.
QString demoImage(const QString& name)
{
    // The address still holds "{host}", so any answer that carries it has to pass through
    // withHost() before it is sent.
    return QStringLiteral("{host}/demo-images/%1.png").arg(name);
}

QString demoImages(int count)
{
    static const QStringList names { QStringLiteral("member-1"), QStringLiteral("member-2"),
        QStringLiteral("service-appointment"), QStringLiteral("service-consultation"),
        QStringLiteral("service-referral"), QStringLiteral("service-video") };
    QStringList out;
    // The remainder wraps round the six names, so a count of 7 would repeat member-1 instead of
    // reading past the end. A count of 2 gives member-1 and member-2 joined by a comma, and 0
    // gives an empty text.
    for (int i = 0; i < count; ++i)
        out.push_back(demoImage(names[i % names.size()]));
    return out.join(QLatin1Char(','));
}

// A visit lasts 30 minutes: "2016/12/17 09:30:00" ends at "2016/12/17 10:00:00". A text that does
// not parse in this format is returned unchanged, so the end then equals the start.
QString endOf(const QString& start)
{
    QDateTime time = QDateTime::fromString(start, QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    return time.isValid() ? time.addSecs(30 * 60).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")) : start;
}

} // namespace

void DemoService::installOrderDetail(StandInServer& server)
{
    route(server, QStringLiteral("/api/order/details"), &DemoService::orderDetails);
    route(server, QStringLiteral("/api/message/read-message"), &DemoService::readOrderMessages);
    // These five paths share one handler, which tells them apart by comparing request.path. A path
    // changed here must be changed in moveOrder() too, or its requests will match no move and be
    // refused.
    for (const char* path : { "/api/order/doctor/confirm", "/api/order/doctor/confirm-service", "/api/order/cancel",
             "/api/order/accept-back-pay", "/api/order/reject-back-pay" })
        route(server, QString::fromLatin1(path), &DemoService::moveOrder);
    // Both message paths share a handler as well; it checks that the path suits the session's
    // role.
    route(server, QStringLiteral("/api/message/doctor"), &DemoService::leaveOrderMessage);
    route(server, QStringLiteral("/api/message/manager"), &DemoService::leaveOrderMessage);
}

// The order the caller may see: a doctor's own, or one of a clinic the manager runs.
std::optional<qsizetype> DemoService::orderIndexFor(const Session& session, const RecordedRequest& request) const
{
    const QString id = request.field(QStringLiteral("order_id"));
    // The first order with the id settles the matter. An order that exists but is not the caller's
    // gives the same empty result as an unknown id, so the handlers answer 404 for both and do not
    // reveal which it was. The result is a position in m_orders, good only while that array keeps
    // its order and size.
    for (qsizetype i = 0; i < m_orders.size(); ++i) {
        const QJsonObject o = m_orders[i].toObject();
        if (o.value(QStringLiteral("id")).toString() != id)
            continue;
        const bool own = session.asDoctor
            ? o.value(QStringLiteral("_doctor")).toInteger() == doctorIdOf(session)
            : runsClinic(managerIdOf(session), o.value(QStringLiteral("_clinic")).toInteger());
        return own ? std::optional<qsizetype>(i) : std::nullopt;
    }
    return std::nullopt;
}

// Builds the full detail of an order from its stored record plus made-up visit data, comments,
// advice and messages. All of it goes into a copy and m_orders stays untouched. The variations
// depend on the order's position, so the same order looks the same on each call, while reordering
// the fixture changes what an order shows.
Answer DemoService::orderDetails(const Session& session, const RecordedRequest& request)
{
    const std::optional<qsizetype> index = orderIndexFor(session, request);
    if (!index)
        return refused(404, QStringLiteral("订单不存在"));
    QJsonObject order = m_orders[*index].toObject();
    QJsonArray items = order.value(QStringLiteral("order_item")).toArray();
    // With no item there is no status, doctor or clinic to build on, so the stored order is sent
    // as it is.
    if (items.isEmpty())
        return ok(withHost(order, hostOf(request)));
    QJsonObject item = items.first().toObject();
    // Call orders have a detail of their own, so they leave before the home-visit data below is
    // added.
    if (isCallItem(item))
        return ok(withHost(callOrderDetail(order, *index), hostOf(request)));
    const QString id = order.value(QStringLiteral("id")).toString();
    // The position picks the variant, so that neighbouring orders show different cases, such as
    // missing height, blood group or symptom text.
    const int k = int(*index);
    const int status = item.value(QStringLiteral("status")).toInt();
    QJsonObject doctor = this->doctor(item.value(QStringLiteral("doctor_id")).toInteger()).value_or(QJsonObject());
    // The whole doctor record is embedded in the answer below, so a password in it has to be taken
    // out first. This is a copy; the stored record keeps its password.
    doctor.remove(QStringLiteral("password"));
    const QJsonObject clinic
        = this->clinic(item.value(QStringLiteral("clinic_id")).toInteger()).value_or(QJsonObject());
    const QJsonObject user = order.value(QStringLiteral("user")).toObject();
    const int pictures = (k % 3) * 3; // 0, 3 or 6 symptom pictures
    const QString start = item.value(QStringLiteral("service_time")).toString();
    // For the order at position 4 this gives height 165 (even), blood "A" (4 % 3 is 1), three
    // symptom pictures and an empty symptom text (4 % 4 is 0). A height of 0 and an empty blood
    // group stand for values the patient did not give. The user's sex is stored as text and sent
    // as a number.
    item.insert(QStringLiteral("appointment"),
        QJsonObject { { QStringLiteral("start_time"), start }, { QStringLiteral("end_time"), endOf(start) },
            { QStringLiteral("address"), item.value(QStringLiteral("service_address")) },
            { QStringLiteral("unit"), item.value(QStringLiteral("unit")) },
            { QStringLiteral("service_avatar"), item.value(QStringLiteral("service_avatar")) },
            { QStringLiteral("created_at"), item.value(QStringLiteral("created_at")) },
            { QStringLiteral("images"), demoImage(QStringLiteral("service-appointment")) },
            { QStringLiteral("descriptions"), QStringLiteral("医生上门复诊，含血压、血糖测量与用药指导，约30分钟。") },
            { QStringLiteral("clinic"),
                QJsonObject { { QStringLiteral("id"), clinic.value(QStringLiteral("id")) },
                    { QStringLiteral("name"), clinic.value(QStringLiteral("name")) } } },
            { QStringLiteral("doctor"), doctor },
            { QStringLiteral("patients"),
                QJsonObject { { QStringLiteral("realname"), user.value(QStringLiteral("realname")) },
                    { QStringLiteral("sex"), user.value(QStringLiteral("sex")).toString().toInt() },
                    { QStringLiteral("height"), k % 2 ? 0 : 165 }, { QStringLiteral("weight"), 58 },
                    { QStringLiteral("blood"), k % 3 ? QStringLiteral("A") : QString() },
                    { QStringLiteral("birthday"), QStringLiteral("1985-06-12") },
                    { QStringLiteral("mobile"), user.value(QStringLiteral("mobile")) },
                    { QStringLiteral("symptom"),
                        QJsonObject { { QStringLiteral("img_hrefs"), demoImages(pictures) },
                            { QStringLiteral("descriptions"),
                                k % 4 == 0 ? QString()
                                           : QStringLiteral("头晕三天，早上起床时明显，血压偏高。") } } } } } });
    // Both item and items are copies, so the item has to go back into the array and the array back
    // into the order.
    items[0] = item;
    order.insert(QStringLiteral("order_item"), items);

    // Finished orders carry an evaluation; every fourth one was left without stars.
    const bool finished = status == 22 || status == 24;
    // Gives 3 to 5 stars, or 0 when unfinished or unrated: position 5 gets 3 + 5 % 3 = 5, position
    // 3 gets 3, and position 4 gets none. Zero stars also blank the comment's text below.
    const int stars = finished && k % 4 ? 3 + k % 3 : 0;
    const auto comment = [stars](const QString& text) {
        return QJsonObject { { QStringLiteral("star"), stars },
            { QStringLiteral("content"), stars ? text : QString() } };
    };
    order.insert(QStringLiteral("clinic_comment"), comment(QStringLiteral("诊所环境整洁，预约方便。")));
    order.insert(QStringLiteral("doctor_comment"), comment(QStringLiteral("医生很耐心，讲解清楚。")));
    order.insert(QStringLiteral("service_comment"), comment(QStringLiteral("准时上门，服务周到。")));

    QJsonArray advice;
    // Only orders at odd positions with one of these statuses have advice. The others still get
    // the key, with an empty array.
    if ((status == 14 || status == 22 || status == 24) && k % 2)
        advice.push_back(QJsonObject { { QStringLiteral("order_id"), id }, { QStringLiteral("type"), 10 },
            { QStringLiteral("advice"), 1 },
            { QStringLiteral("content"), QStringLiteral("低盐饮食，每日早晚各测一次血压。") },
            { QStringLiteral("img_hrefs"), demoImages(1) },
            { QStringLiteral("realname"), doctor.value(QStringLiteral("realname")) },
            { QStringLiteral("created_at"), QStringLiteral("2016/12/18 10:00:00") } });
    order.insert(QStringLiteral("advice_message"), advice);

    // Every order opens with the same three messages, one each from patient (5), doctor (10) and
    // manager (15). They differ on purpose of display: the second has no pictures and writes its
    // date with dashes, so a reader of this list has to cope with both date forms.
    QJsonArray messages {
        QJsonObject { { QStringLiteral("order_id"), id }, { QStringLiteral("type"), 5 },
            { QStringLiteral("realname"), user.value(QStringLiteral("realname")) },
            { QStringLiteral("avatar"), user.value(QStringLiteral("avatar")) },
            { QStringLiteral("content"), QStringLiteral("医生您好，这是我最近的化验单。") },
            { QStringLiteral("img_hrefs"), demoImages(2) },
            { QStringLiteral("created_at"), QStringLiteral("2016/12/17 09:30:00") } },
        QJsonObject { { QStringLiteral("order_id"), id }, { QStringLiteral("type"), 10 },
            { QStringLiteral("realname"), doctor.value(QStringLiteral("realname")) },
            { QStringLiteral("content"), QStringLiteral("收到，上门时请带上近一周的血压记录。") },
            { QStringLiteral("img_hrefs"), QString() },
            { QStringLiteral("created_at"), QStringLiteral("2016-12-17 10:05:00") } },
        QJsonObject { { QStringLiteral("order_id"), id }, { QStringLiteral("type"), 15 },
            { QStringLiteral("realname"), QStringLiteral("云诊所管理员") },
            { QStringLiteral("content"), QStringLiteral("已为您安排周一下午上门。") },
            { QStringLiteral("img_hrefs"), demoImages(1) },
            { QStringLiteral("created_at"), QStringLiteral("2016/12/17 11:00:00") } },
    };
    // Messages left through leaveOrderMessage() follow the fixed ones, in the order they arrived.
    // Reading with value() gives an empty list for an order without any and adds no entry.
    for (const QJsonValue& m : m_orderMessages.value(id))
        messages.push_back(m);
    order.insert(QStringLiteral("common_message"), messages);
    return ok(withHost(order, hostOf(request)));
}

Answer DemoService::readOrderMessages(const Session& session, const RecordedRequest& request)
{
    const std::optional<qsizetype> index = orderIndexFor(session, request);
    if (!index)
        return refused(404, QStringLiteral("订单不存在"));
    // Marks the order as read by zeroing its counter in a copy, which then replaces the stored
    // order, so the lists show 0 from then on.
    QJsonObject order = m_orders[*index].toObject();
    order.insert(QStringLiteral("messagecount"), 0);
    m_orders[*index] = order;
    return ok(QJsonValue::Null);
}

// Applies one step of the order's life cycle, judged by the request path and the status of the
// first item; further items are left alone. A refused move changes nothing, because the order is
// written back only at the end.
Answer DemoService::moveOrder(const Session& session, const RecordedRequest& request)
{
    const std::optional<qsizetype> index = orderIndexFor(session, request);
    if (!index)
        return refused(404, QStringLiteral("订单不存在"));
    QJsonObject order = m_orders[*index].toObject();
    QJsonArray items = order.value(QStringLiteral("order_item")).toArray();
    if (items.isEmpty())
        return refused(400, QStringLiteral("订单没有服务"));
    QJsonObject item = items.first().toObject();
    const int status = item.value(QStringLiteral("status")).toInt();
    // 0 means that no move fits. That works because no target status is 0.
    int next = 0;
    // Only the exact text "true" accepts the order (2 to 8); a missing or different value declines
    // it (2 to 4). Cancelling later depends on how far the order has come: from 2 it leads to 4,
    // but from 8 or 12 to 6. Repeating a move that succeeded is refused, since the status no
    // longer fits.
    if (request.path == QLatin1String("/api/order/doctor/confirm") && status == 2)
        next = request.field(QStringLiteral("confirm")) == QLatin1String("true") ? 8 : 4;
    else if (request.path == QLatin1String("/api/order/cancel") && status == 2)
        next = 4;
    else if (request.path == QLatin1String("/api/order/cancel") && (status == 8 || status == 12))
        next = 6;
    else if (request.path == QLatin1String("/api/order/doctor/confirm-service") && status == 12)
        next = 14;
    else if (request.path == QLatin1String("/api/order/accept-back-pay") && status == 16)
        next = 18;
    else if (request.path == QLatin1String("/api/order/reject-back-pay") && status == 16)
        next = 20;
    if (!next)
        return refused(400, QStringLiteral("订单当前状态不能进行此操作"));
    item.insert(QStringLiteral("status"), next);
    items[0] = item;
    order.insert(QStringLiteral("order_item"), items);
    m_orders[*index] = order;
    return ok(QJsonValue::Null);
}

Answer DemoService::leaveOrderMessage(const Session& session, const RecordedRequest& request)
{
    const bool doctorPath = request.path == QLatin1String("/api/message/doctor");
    // The role decides the message type and whose name it carries further down, so a doctor
    // posting to the manager's path, or the reverse, is stopped here.
    if (doctorPath != session.asDoctor)
        return refused(403, QStringLiteral("身份不符"));
    const std::optional<qsizetype> index = orderIndexFor(session, request);
    if (!index)
        return refused(404, QStringLiteral("订单不存在"));
    const QString content = request.field(QStringLiteral("content"));
    if (content.isEmpty())
        return refused(400, QStringLiteral("内容不能为空"));
    const QString id = request.field(QStringLiteral("order_id"));
    // The sender is looked up from the session, never from the request's fields. If no record is
    // found, name and avatar are sent as empty texts.
    const qint64 who = session.asDoctor ? doctorIdOf(session) : managerIdOf(session);
    const std::optional<QJsonObject> person = session.asDoctor ? doctor(who) : manager(who);
    // Ids count per order and start at 1, covering only the messages left here; the three fixed
    // ones in orderDetails() carry no id.
    const QJsonObject message { { QStringLiteral("id"), qint64(m_orderMessages.value(id).size() + 1) },
        { QStringLiteral("order_id"), id }, { QStringLiteral("type"), session.asDoctor ? 10 : 15 },
        { QStringLiteral("advice"), request.field(QStringLiteral("advice")).toInt() },
        { QStringLiteral("content"), content },
        { QStringLiteral("img_hrefs"), request.field(QStringLiteral("img_hrefs")) },
        { QStringLiteral("realname"), person ? person->value(QStringLiteral("realname")) : QJsonValue(QString()) },
        { QStringLiteral("avatar"), person ? person->value(QStringLiteral("avatar")) : QJsonValue(QString()) },
        { QStringLiteral("created_at"),
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")) } };
    // The message is stored before "{host}" is filled in, so each later reading puts in the host
    // of its own request. The reply gets its host right away.
    m_orderMessages[id].push_back(message);
    return ok(withHost(message, hostOf(request)));
}

} // namespace standin
