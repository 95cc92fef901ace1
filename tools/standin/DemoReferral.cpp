// Referrals: the demo doctor's fans, the experts a fan can be referred to, the referral orders the
// doctor creates and opens, and the history and income of his referral service.

#include "standin/DemoAnswers.h"
#include "standin/DemoService.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QRegularExpression>

namespace standin {

namespace {

// Pictures of the fixtures are served by this service; only a loopback host is taken from the
// request to name it, anything else leaves the picture out.
QJsonObject withPictures(const QJsonObject& record, const RecordedRequest& request)
{
    static const QRegularExpression loopback(QStringLiteral("^(127\\.0\\.0\\.1|localhost)(:\\d{1,5})?$"));
    const QString host = QString::fromLatin1(request.header("host"));
    const QString base = loopback.match(host).hasMatch() ? QStringLiteral("http://") + host : QString();
    // Going through the text fills the placeholder at any depth, such as in an expert nested in an
    // order item, without walking the objects.
    QByteArray text = QJsonDocument(record).toJson(QJsonDocument::Compact);
    text.replace("{host}", base.toUtf8());
    QJsonObject out = QJsonDocument::fromJson(text).object();
    // Keys that start with an underscore, such as _state or _doctor, are the service's own notes
    // and are dropped, at the top level only. keys() returns a separate list, so removing inside
    // the loop does not disturb it.
    for (const QString& key : out.keys())
        if (key.startsWith(u'_'))
            out.remove(key);
    return out;
}

// An empty filter accepts the record. A filter of blanks trims to empty text, which any string
// contains, so it accepts the record too; otherwise a part of the name is enough and case is
// ignored.
bool nameMatches(const QJsonObject& record, const QString& name)
{
    return name.isEmpty()
        || record.value(QStringLiteral("realname")).toString().contains(name.trimmed(), Qt::CaseInsensitive);
}

// Returns a copy of the first record with the id, so changing the result does not reach the stored
// array.
std::optional<QJsonObject> byId(const QJsonArray& records, qint64 id)
{
    for (const QJsonValue& v : records)
        if (v.toObject().value(QStringLiteral("id")).toInteger() == id)
            return v.toObject();
    return std::nullopt;
}

} // namespace

// Loads the fixture into m_referral, which the handlers below read and createReferral extends. The
// pages join m_helpPages here, so this must run before install walks that map to bind the help
// paths.
void DemoService::installReferral(StandInServer& server)
{
    m_referral = fixture(QStringLiteral("referral"));
    const QJsonObject pages = m_referral.value(QStringLiteral("pages")).toObject();
    for (auto it = pages.begin(); it != pages.end(); ++it)
        m_helpPages.insert(it.key(), it.value());
    route(server, QStringLiteral("/api/attention/doctor/list"), &DemoService::fanList);
    route(server, QStringLiteral("/api/referral/doctor"), &DemoService::referralExperts);
    route(server, QStringLiteral("/api/referral/create"), &DemoService::createReferral);
    route(server, QStringLiteral("/api/referral/details"), &DemoService::referralDetails);
    route(server, QStringLiteral("/api/referral/history"), &DemoService::referralRecords);
    route(server, QStringLiteral("/api/referral/income"), &DemoService::referralRecords);
}

// Filters by name first and cuts out the page afterwards, so the page count describes the matches
// and not the whole fan list.
Answer DemoService::fanList(const Session& session, const RecordedRequest& request)
{
    // Users other than the fixture's doctor get a well-formed empty first page instead of a
    // refusal.
    if (!session.asDoctor || doctorIdOf(session) != m_referral.value(QStringLiteral("doctor")).toInteger())
        return ok(QJsonObject { { QStringLiteral("pageindex"), 1 }, { QStringLiteral("pagesize"), 10 },
            { QStringLiteral("pagecount"), 1 }, { QStringLiteral("list"), QJsonArray {} } });
    const QString name = request.field(QStringLiteral("name"));
    QJsonArray found;
    for (const QJsonValue& v : m_referral.value(QStringLiteral("fans")).toArray())
        if (nameMatches(v.toObject(), name))
            found.push_back(withPictures(v.toObject(), request));
    // A missing size becomes 10. The lower bound of 1 also keeps the divisor of the page count
    // above zero.
    const qint64 size = std::clamp<qint64>(numberField(request, QStringLiteral("page_size")).value_or(10), 1, 100);
    const qint64 index = std::max<qint64>(numberField(request, QStringLiteral("page_index")).value_or(1), 1);
    // With 23 matches and a size of 10, page 3 takes indexes 20 to 22 and page 4 stays empty. The
    // page count is (23 + 9) / 10 = 3, and an empty result still counts as one page.
    QJsonArray page;
    for (qint64 i = (index - 1) * size; i < std::min<qint64>(index * size, found.size()); ++i)
        page.push_back(found[qsizetype(i)]);
    return ok(QJsonObject { { QStringLiteral("pageindex"), index }, { QStringLiteral("pagesize"), size },
        { QStringLiteral("pagecount"), std::max<qint64>(1, (found.size() + size - 1) / size) },
        { QStringLiteral("list"), page } });
}

// The search is open to both roles and answers with a plain array, without paging.
Answer DemoService::referralExperts(const Session&, const RecordedRequest& request)
{
    const QString name = request.field(QStringLiteral("name"));
    QJsonArray found;
    for (const QJsonValue& v : m_referral.value(QStringLiteral("experts")).toArray())
        if (nameMatches(v.toObject(), name))
            found.push_back(withPictures(v.toObject(), request));
    return ok(found);
}

// Checks the service, the fan and the target in that order, then stores a new order and a history
// entry. Nothing is changed and no number is used up until the checks have passed.
Answer DemoService::createReferral(const Session& session, const RecordedRequest& request)
{
    const QJsonObject service = m_referral.value(QStringLiteral("service")).toObject();
    const qint64 doctorId = doctorIdOf(session);
    // An absent doctor_service_id compares unequal to any number, so leaving it out is refused as
    // well.
    if (!session.asDoctor || doctorId != service.value(QStringLiteral("doctor_id")).toInteger()
        || numberField(request, QStringLiteral("doctor_service_id")) != service.value(QStringLiteral("id")).toInteger())
        return refused(403, QStringLiteral("您没有开通转诊服务"));
    const std::optional<QJsonObject> fan = byId(m_referral.value(QStringLiteral("fans")).toArray(),
        numberField(request, QStringLiteral("member_id")).value_or(0));
    if (!fan)
        return refused(400, QStringLiteral("只能转诊关注您的粉丝患者"));
    // An expert's id names that expert, 0 refers the patient to the platform itself, and an absent
    // or unknown id is refused below.
    const std::optional<qint64> target = numberField(request, QStringLiteral("target_doctor_id"));
    std::optional<QJsonObject> expert;
    if (target && *target != 0)
        expert = byId(m_referral.value(QStringLiteral("experts")).toArray(), *target);
    if (!target || (*target != 0 && !expert))
        return refused(400, QStringLiteral("请选择转诊的专家"));

    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    // The counter is raised once here and reused for the other ids, so the parts of one referral
    // match: the first gets order 201612000001, referral and history id 101, and item id 8001.
    const QString id = QStringLiteral("2016120%1").arg(++m_referralCount, 5, 10, QLatin1Char('0'));
    QJsonObject referral { { QStringLiteral("id"), 100 + m_referralCount },
        { QStringLiteral("service_name"), service.value(QStringLiteral("service_name")) },
        { QStringLiteral("price"), QString::number(service.value(QStringLiteral("price")).toInteger()) },
        { QStringLiteral("target_doctor_id"), *target } };
    // Type 3 is what referralDetails looks for in an order's first item. The avatar is stored with
    // its {host} placeholder, to be filled from the request that reads the order.
    QJsonObject item { { QStringLiteral("id"), 8000 + m_referralCount }, { QStringLiteral("order_id"), id },
        { QStringLiteral("service_name"), service.value(QStringLiteral("service_name")) },
        { QStringLiteral("service_avatar"), QStringLiteral("{host}/demo-images/service-referral.png") },
        { QStringLiteral("unit"), service.value(QStringLiteral("unit")) },
        { QStringLiteral("clinic_id"), service.value(QStringLiteral("clinic_id")) },
        { QStringLiteral("doctor_id"), doctorId }, { QStringLiteral("price"), service.value(QStringLiteral("price")) },
        { QStringLiteral("status"), 2 }, { QStringLiteral("type"), 3 }, { QStringLiteral("created_at"), now },
        { QStringLiteral("item_details"), QString() }, { QStringLiteral("service_address"), QString() },
        { QStringLiteral("service_time"), QString() } };
    // A referral to the platform carries no doctor key, neither in the item nor in the referral.
    if (expert) {
        item.insert(QStringLiteral("doctor"), *expert);
        referral.insert(QStringLiteral("doctor"), *expert);
    }
    // Inserting copies the object, so the referral must be complete by this point.
    item.insert(QStringLiteral("referral"), referral);
    QJsonObject user { { QStringLiteral("avatar"), fan->value(QStringLiteral("avatar")) },
        { QStringLiteral("mobile"), fan->value(QStringLiteral("mobile")) },
        { QStringLiteral("realname"), fan->value(QStringLiteral("realname")) },
        { QStringLiteral("username"), fan->value(QStringLiteral("mobile")) },
        { QStringLiteral("verified"), fan->value(QStringLiteral("verified")) } };
    // The member fills in who attends later: a new referral has no attendee yet.
    m_orders.prepend(QJsonObject { { QStringLiteral("_state"), 1 },
        { QStringLiteral("_clinic"), service.value(QStringLiteral("clinic_id")) },
        { QStringLiteral("_doctor"), doctorId }, { QStringLiteral("id"), id }, { QStringLiteral("amount"), 0 },
        { QStringLiteral("created_at"), now }, { QStringLiteral("updated_at"), now },
        { QStringLiteral("messagecount"), 0 }, { QStringLiteral("status"), 2 },
        { QStringLiteral("title"), service.value(QStringLiteral("service_name")) },
        { QStringLiteral("user_id"), fan->value(QStringLiteral("id")) }, { QStringLiteral("user"), user },
        { QStringLiteral("common_message"), QJsonArray {} }, { QStringLiteral("advice_message"), QJsonArray {} },
        { QStringLiteral("order_item"), QJsonArray { item } } });
    const QString patientName = fan->value(QStringLiteral("realname")).toString();
    const QString content = expert
        ? QStringLiteral("将%1转诊给%2医生").arg(patientName, expert->value(QStringLiteral("realname")).toString())
        : QStringLiteral("将%1转诊给ziz平台").arg(patientName);
    // toArray gives a copy, so the longer list has to be put back into m_referral or the new entry
    // would be lost. Prepending keeps the newest entry first.
    QJsonArray history = m_referral.value(QStringLiteral("history")).toArray();
    history.prepend(
        QJsonObject { { QStringLiteral("id"), 100 + m_referralCount }, { QStringLiteral("content"), content },
            { QStringLiteral("clinic_id"), service.value(QStringLiteral("clinic_id")) },
            { QStringLiteral("doctor_id"), doctorId },
            { QStringLiteral("service_id"), service.value(QStringLiteral("id")) }, { QStringLiteral("order_id"), id },
            { QStringLiteral("created_at"), now } });
    m_referral.insert(QStringLiteral("history"), history);
    return ok(QJsonValue::Null);
}

// Tries m_orders first, where createReferral puts new orders, and then the fixture's own orders.
// It works on copies, so the expert filled in for the answer is not stored.
Answer DemoService::referralDetails(const Session& session, const RecordedRequest& request)
{
    std::optional<QJsonObject> order;
    if (const std::optional<qsizetype> index = orderIndexFor(session, request))
        order = m_orders[*index].toObject();
    const QString id = request.field(QStringLiteral("order_id"));
    // The !order test keeps an order already found and lets the first matching fixture order win.
    // Fixture orders are open only to the doctor role, and only when marked with that doctor's id.
    for (const QJsonValue& v : m_referral.value(QStringLiteral("orders")).toArray())
        if (!order && session.asDoctor && v.toObject().value(QStringLiteral("id")).toString() == id
            && v.toObject().value(QStringLiteral("_doctor")).toInteger() == doctorIdOf(session))
            order = v.toObject();
    // An order not found, one without items and one whose first item is no referral are answered
    // alike. Past this check the order surely holds a value, which the dereferences below need.
    QJsonArray items = order ? order->value(QStringLiteral("order_item")).toArray() : QJsonArray();
    if (items.isEmpty() || items.first().toObject().value(QStringLiteral("type")).toInt() != 3)
        return refused(404, QStringLiteral("订单不存在"));
    // The referral names its expert by id; the answer carries the expert's record.
    QJsonObject item = items.first().toObject();
    QJsonObject referral = item.value(QStringLiteral("referral")).toObject();
    // A target that matches no expert leaves the item as it is stored.
    const qint64 target = referral.value(QStringLiteral("target_doctor_id")).toInteger();
    if (const std::optional<QJsonObject> expert = byId(m_referral.value(QStringLiteral("experts")).toArray(), target)) {
        referral.insert(QStringLiteral("doctor"), *expert);
        item.insert(QStringLiteral("doctor"), *expert);
    }
    // The changes travel back up copy by copy: referral into item, item into items, items into the
    // order.
    item.insert(QStringLiteral("referral"), referral);
    items[0] = item;
    order->insert(QStringLiteral("order_item"), items);
    return ok(withPictures(*order, request));
}

// Serves both the history and the income path and picks the list by the end of the path.
Answer DemoService::referralRecords(const Session& session, const RecordedRequest& request)
{
    const QJsonObject service = m_referral.value(QStringLiteral("service")).toObject();
    // The signed-in doctor and the three ids of the request must all fit the one service in the
    // fixture. An absent number fits none, and a mismatch gets an empty list instead of a refusal.
    const bool own = session.asDoctor && doctorIdOf(session) == service.value(QStringLiteral("doctor_id")).toInteger()
        && numberField(request, QStringLiteral("doctor_id")) == service.value(QStringLiteral("doctor_id")).toInteger()
        && numberField(request, QStringLiteral("clinic_id")) == service.value(QStringLiteral("clinic_id")).toInteger()
        && numberField(request, QStringLiteral("service_id")) == service.value(QStringLiteral("id")).toInteger();
    if (!own)
        return ok(QJsonArray {});
    const bool income = request.path.endsWith(QLatin1String("/income"));
    return ok(m_referral.value(income ? QStringLiteral("income") : QStringLiteral("history")).toArray());
}

} // namespace standin
