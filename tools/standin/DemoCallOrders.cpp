// The detail of the video and voice consultation orders, and the voice call's report of a
// connected call.

#include "standin/DemoAnswers.h"
#include "standin/DemoService.h"

#include <QDate>

namespace standin {

namespace {

// Status numbers are read per item type: 8 and 10 end a video item, while only 6 ends a voice
// item, so a voice item at 8 still counts as unfinished. callOrderDetail uses the answer to decide
// on the talk time, the comment and the message history.
bool isFinished(int type, int status)
{
    return (type == kVideoItem && (status == 8 || status == 10)) || (type == kVoiceItem && status == 6);
}

// Joins the addresses with commas and starts again at the first name once the five are used up, so
// a count of 7 ends with member-1 and member-2. A count of zero or less gives an empty string. The
// {host} mark stays in the text, since no request is at hand here to read a host from.
QString pictures(int count)
{
    static const QStringList names { QStringLiteral("member-1"), QStringLiteral("member-2"),
        QStringLiteral("service-video"), QStringLiteral("service-voice"), QStringLiteral("service-consultation") };
    QStringList out;
    for (int i = 0; i < count; ++i)
        out.push_back(QStringLiteral("{host}/demo-images/%1.png").arg(names[i % names.size()]));
    return out.join(QLatin1Char(','));
}

} // namespace

// An item without a type reads as 0 and is therefore no call item.
bool DemoService::isCallItem(const QJsonObject& item)
{
    const int type = item.value(QStringLiteral("type")).toInt();
    return type == kVideoItem || type == kVoiceItem;
}

// A voice consultation goes by the decimal id of its detail, which the demo's orders give as the
// line's id; a video consultation by its request token.
QString DemoService::callTokenOf(const QJsonObject& item)
{
    // The appointment's own id wins and the item's id is the fallback. This is the same choice
    // callOrderDetail makes when it fills in a missing appointment id, so the token and the detail
    // shown agree.
    const QJsonObject appointment = item.value(QStringLiteral("appointment")).toObject();
    if (item.value(QStringLiteral("type")).toInt() == kVoiceItem)
        return QString::number(
            appointment.value(QStringLiteral("id")).toInteger(item.value(QStringLiteral("id")).toInteger()));
    // A video item without a token gives an empty string here, which is why hasCallOrder turns
    // empty tokens away before it compares.
    return appointment.value(QStringLiteral("request_token")).toString();
}

void DemoService::installCallOrders(StandInServer& server)
{
    route(server, QStringLiteral("/api/request/talk-response"), &DemoService::talkResponse);
}

// Fills in one order from the call_orders fixture and returns it; the order comes in by value, so
// the caller's copy stays as it was. The order needs at least one item, and the fixture needs at
// least one birthday and one comment, because both are picked by a remainder of their count. The
// index must not be negative; the same index picks the same entries each time.
QJsonObject DemoService::callOrderDetail(QJsonObject order, qsizetype index) const
{
    // The class name is required: the local variable of the same name is already in scope inside
    // its own initialiser and would hide the method.
    const QJsonObject fixture = DemoService::fixture(QStringLiteral("call_orders"));
    const QString id = order.value(QStringLiteral("id")).toString();
    const int k = int(index);
    QJsonArray items = order.value(QStringLiteral("order_item")).toArray();
    QJsonObject item = items.first().toObject();
    const int type = item.value(QStringLiteral("type")).toInt();
    const bool finished = isFinished(type, item.value(QStringLiteral("status")).toInt());
    const QJsonObject user = order.value(QStringLiteral("user")).toObject();
    QJsonObject appointment = item.value(QStringLiteral("appointment")).toObject();

    if (!appointment.contains(QStringLiteral("id")))
        appointment.insert(QStringLiteral("id"), item.value(QStringLiteral("id")));
    if (!appointment.contains(QStringLiteral("tenant_id")))
        appointment.insert(QStringLiteral("tenant_id"), fixture.value(QStringLiteral("tenant_id")));
    // The fraction is cut off, not rounded: 49.9 becomes 49.
    appointment.insert(QStringLiteral("price"), qint64(item.value(QStringLiteral("price")).toDouble()));
    // A talk time the fixture gives for this order id comes first. Otherwise a finished order
    // whose time is the text "0" gets a made-up one between 180 and 1979: index 20 gives 20 * 97 =
    // 1940, less 1800 is 140, plus 180 is 320. An order with no talk time at all is left without
    // one.
    const QJsonObject talkTimes = fixture.value(QStringLiteral("talk_time")).toObject();
    if (talkTimes.contains(id))
        appointment.insert(QStringLiteral("talk_time"), talkTimes.value(id));
    else if (finished && appointment.value(QStringLiteral("talk_time")).toString() == QLatin1String("0"))
        appointment.insert(QStringLiteral("talk_time"), QString::number(180 + (k * 97) % 1800));
    const QJsonArray birthdays = fixture.value(QStringLiteral("birthdays")).toArray();
    const QString birthday = birthdays.at(k % birthdays.size()).toString();
    appointment.insert(QStringLiteral("patients"),
        QJsonObject { { QStringLiteral("realname"), user.value(QStringLiteral("realname")) },
            { QStringLiteral("sex"), user.value(QStringLiteral("sex")).toString().toInt() },
            { QStringLiteral("mobile"), user.value(QStringLiteral("mobile")) },
            { QStringLiteral("birthday"), birthday } });
    // The patient's age, which the advice screens show, agrees with the birthday the detail shows.
    const QDate born = QDate::fromString(birthday.left(10), QStringLiteral("yyyy/MM/dd"));
    if (born.isValid()) {
        // The difference in years is one too high until this year's birthday: someone born on
        // 1980/06/15 is 43 on 2024/06/14 and 44 a day later.
        const QDate today = QDate::currentDate();
        // The age goes into the patient object already there, so its other fields survive.
        QJsonObject patient = appointment.value(QStringLiteral("patient")).toObject();
        patient.insert(QStringLiteral("age"),
            today.year() - born.year() - (today < QDate(today.year(), born.month(), born.day()) ? 1 : 0));
        appointment.insert(QStringLiteral("patient"), patient);
    }
    // Advice already in the appointment is kept. Only without it is the fixture asked by order id,
    // and an order unknown there gets an advice object with an empty text and an empty
    // prescription list, so the key is present either way.
    if (!appointment.contains(QStringLiteral("advice"))) {
        const QJsonValue advice = fixture.value(QStringLiteral("advice")).toObject().value(id);
        appointment.insert(QStringLiteral("advice"),
            advice.isObject() ? advice
                              : QJsonObject { { QStringLiteral("doctor_advice"), QString() },
                                  { QStringLiteral("doctor_prescription"), QJsonArray() } });
    }
    // The last comment of the fixture is the one for unfinished orders, so its place in the list
    // matters.
    const QJsonArray comments = fixture.value(QStringLiteral("comments")).toArray();
    appointment.insert(
        QStringLiteral("comments"), finished ? comments.at(k % comments.size()) : comments.at(comments.size() - 1));
    // JSON objects and arrays are held by value, so each changed copy has to be put back into its
    // parent, from the appointment outwards to the order.
    item.insert(QStringLiteral("appointment"), appointment);
    items[0] = item;
    order.insert(QStringLiteral("order_item"), items);

    QJsonArray messages;
    if (finished) {
        for (const QJsonValue& v : fixture.value(QStringLiteral("messages")).toArray()) {
            const QJsonObject m = v.toObject();
            // Sender 5 takes the name and avatar of the order's user and 10 takes the doctor's
            // name; any other number is shown as the clinic administrator. Only sender 5 gets an
            // avatar.
            const int sender = m.value(QStringLiteral("type")).toInt();
            const QJsonObject doctor = item.value(QStringLiteral("doctor")).toObject();
            messages.push_back(QJsonObject { { QStringLiteral("order_id"), id }, { QStringLiteral("type"), sender },
                { QStringLiteral("realname"),
                    sender == 5        ? user.value(QStringLiteral("realname"))
                        : sender == 10 ? doctor.value(QStringLiteral("realname"))
                                       : QJsonValue(QStringLiteral("云诊所管理员")) },
                { QStringLiteral("avatar"),
                    sender == 5 ? user.value(QStringLiteral("avatar")) : QJsonValue(QString()) },
                { QStringLiteral("content"), m.value(QStringLiteral("content")) },
                { QStringLiteral("img_hrefs"), pictures(m.value(QStringLiteral("pictures")).toInt()) },
                { QStringLiteral("created_at"), m.value(QStringLiteral("created_at")) } });
        }
    }
    // Messages kept by the service under this order's id follow the fixture's, whether or not the
    // order is finished.
    for (const QJsonValue& m : m_orderMessages.value(id))
        messages.push_back(m);
    order.insert(QStringLiteral("common_message"), messages);
    return order;
}

// Looks at the first item of each order only; an order without items yields an empty object, which
// is no call item.
bool DemoService::hasCallOrder(qint64 doctorId, const QString& token) const
{
    if (token.isEmpty())
        return false;
    for (const QJsonValue& v : m_orders) {
        const QJsonObject order = v.toObject();
        const QJsonObject item = order.value(QStringLiteral("order_item")).toArray().at(0).toObject();
        if (order.value(QStringLiteral("_doctor")).toInteger() == doctorId && isCallItem(item)
            && callTokenOf(item) == token)
            return true;
    }
    return false;
}

// The call service reports the doctor's connected voice call: the app gets the consultation's
// record for the advice after the call.
Answer DemoService::talkResponse(const Session& session, const RecordedRequest& request)
{
    const QString voiceId = request.field(QStringLiteral("voice_id"));
    if (voiceId.isEmpty() || request.field(QStringLiteral("call_id")).isEmpty())
        return refused(400, QStringLiteral("缺少通话编号"));
    const qint64 doctorId = doctorIdOf(session);
    // Fallback for orders whose appointment names no tenant: the tenant_id that callOrderDetail
    // adds goes into its own copy, not into the orders read here.
    const qint64 tenantId = fixture(QStringLiteral("call_orders")).value(QStringLiteral("tenant_id")).toInteger();
    for (const QJsonValue& v : std::as_const(m_orders)) {
        const QJsonObject order = v.toObject();
        if (order.value(QStringLiteral("_doctor")).toInteger() != doctorId)
            continue;
        const QJsonObject item = order.value(QStringLiteral("order_item")).toArray().at(0).toObject();
        // The type is tested as well as the token, so a video order with an equal token is passed
        // over.
        if (item.value(QStringLiteral("type")).toInt() != kVoiceItem || callTokenOf(item) != voiceId)
            continue;
        const QJsonObject appointment = item.value(QStringLiteral("appointment")).toObject();
        return ok(QJsonObject { { QStringLiteral("id"), item.value(QStringLiteral("id")) },
            { QStringLiteral("request_token"), voiceId },
            { QStringLiteral("tenant_id"), appointment.value(QStringLiteral("tenant_id")).toInteger(tenantId) },
            { QStringLiteral("tenant"), appointment.value(QStringLiteral("tenant")) },
            { QStringLiteral("patient"), appointment.value(QStringLiteral("patient")) },
            { QStringLiteral("state"), 1 } });
    }
    return refused(404, QStringLiteral("语音问诊不存在"));
}

} // namespace standin
