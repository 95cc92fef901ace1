// The desk-card gifts: the gift list with each doctor's claims, a claim's request and its state, a
// new request, and a control path that moves a request's state as the platform would.

#include "standin/DemoAnswers.h"
#include "standin/DemoMerchant.h"
#include "standin/DemoService.h"

#include <QJsonArray>

namespace standin {

namespace demo_gift_detail {

// The slash keeps pairs apart that would otherwise run together: doctor 1 with gift 23 gives
// "1/23", doctor 12 with gift 3 gives "12/3".
QString requestKey(qint64 doctorId, qint64 giftId)
{
    return QStringLiteral("%1/%2").arg(doctorId).arg(giftId);
}

// The states the platform moves a request through: waiting, delivery failed, shipped.
bool isKnownState(qint64 state)
{
    return state == 0 || state == 2 || state == 4;
}

} // namespace demo_gift_detail

void DemoService::installGift(StandInServer& server)
{
    namespace d = demo_gift_detail;
    // The local variable hides the method of the same name, so the call is qualified with the
    // class.
    const QJsonObject fixture = DemoService::fixture(QStringLiteral("gifts"));
    m_gifts = fixture.value(QStringLiteral("gifts")).toArray();
    for (const QJsonValue& v : fixture.value(QStringLiteral("requests")).toArray()) {
        QJsonObject request = v.toObject();
        // take removes both ids from the request, so they live on in the key alone and do not
        // appear in the answers.
        const QString key = d::requestKey(
            request.take(QStringLiteral("doctor_id")).toInteger(), request.take(QStringLiteral("gift_id")).toInteger());
        m_giftRequests.insert(key, request);
    }
    route(server, QStringLiteral("/api/gift/list"), &DemoService::giftList);
    route(server, QStringLiteral("/api/gift/details"), &DemoService::giftDetails);
    route(server, QStringLiteral("/api/gift/create"), &DemoService::createGiftRequest);
    route(server, QStringLiteral("/standin/gift-state"), &DemoService::setGiftState);
    // m_merchant has to be set before this runs; without it neither payment path exists. The pay
    // handler uses it on each request, so it must stay alive as long as the server answers.
    if (m_merchant) {
        // Only a signed-in user gets orders signed; paying needs no session, as at the payment service.
        route(server, QString::fromLatin1(DemoMerchant::kSignPath), &DemoService::merchantSign);
        server.on(QString::fromLatin1(DemoMerchant::kPayPath),
            [this](const RecordedRequest& r) { return m_merchant->payAnswer(r); });
    }
}

// Needs no null check, because its route is registered only when m_merchant is set.
Answer DemoService::merchantSign(const Session&, const RecordedRequest& request)
{
    return m_merchant->signAnswer(request);
}

std::optional<QJsonObject> DemoService::giftWithId(qint64 id) const
{
    for (const QJsonValue& v : m_gifts)
        if (v.toObject().value(QStringLiteral("id")).toInteger() == id)
            return v.toObject();
    return std::nullopt;
}

Answer DemoService::giftList(const Session& session, const RecordedRequest&)
{
    namespace d = demo_gift_detail;
    if (!session.asDoctor)
        return refused(400, QStringLiteral("仅医生可领取礼品"));
    QJsonArray list;
    for (const QJsonValue& v : m_gifts) {
        QJsonObject gift = v.toObject();
        const qint64 id = gift.value(QStringLiteral("id")).toInteger();
        // Any request of this doctor for the gift sets receive to 1, whatever its state. The mark
        // goes on a copy, so m_gifts stays the same for all doctors.
        gift.insert(QStringLiteral("receive"), m_giftRequests.contains(d::requestKey(doctorIdOf(session), id)) ? 1 : 0);
        list << gift;
    }
    return ok(list);
}

Answer DemoService::giftDetails(const Session& session, const RecordedRequest& request)
{
    namespace d = demo_gift_detail;
    const std::optional<qint64> id = numberField(request, QStringLiteral("id"));
    // A missing id is looked up as -1 and so ends in the same refusal as a gift this doctor has
    // not claimed.
    const auto it = m_giftRequests.constFind(d::requestKey(doctorIdOf(session), id.value_or(-1)));
    if (!session.asDoctor || it == m_giftRequests.constEnd())
        return refused(400, QStringLiteral("没有领取记录"));
    return ok(*it);
}

Answer DemoService::createGiftRequest(const Session& session, const RecordedRequest& request)
{
    namespace d = demo_gift_detail;
    const std::optional<qint64> id = numberField(request, QStringLiteral("id"));
    const std::optional<QJsonObject> gift = id ? giftWithId(*id) : std::nullopt;
    // A gift found here means that id holds a value, so *id can be read from this point on.
    if (!session.asDoctor || !gift)
        return refused(400, QStringLiteral("礼品不存在"));
    const QString key = d::requestKey(doctorIdOf(session), *id);
    // One request for each doctor and gift: one whose delivery failed also blocks a new claim.
    if (m_giftRequests.contains(key))
        return refused(400, QStringLiteral("您已领取过该礼品"));
    // Only these five fields must be filled. Country, province, city and district are stored below
    // even when empty.
    for (const char* required : { "name", "mobile", "address", "code", "descriptions" })
        if (request.field(QString::fromLatin1(required)).isEmpty())
            return refused(400, QStringLiteral("请填写完整的收货信息"));
    // The id follows from the number of stored requests: with two stored, the third gets 7003.
    // Nothing in this file removes a request, so the count only grows; removing one would make ids
    // repeat.
    QJsonObject created { { QStringLiteral("id"), 7000 + qint64(m_giftRequests.size()) + 1 },
        { QStringLiteral("state"), 0 }, { QStringLiteral("remark"), QString() },
        { QStringLiteral("express_name"), QString() }, { QStringLiteral("express_number"), QString() } };
    for (const char* field :
        { "name", "mobile", "country", "province", "city", "district", "address", "code", "descriptions" })
        created.insert(QString::fromLatin1(field), request.field(QString::fromLatin1(field)));
    m_giftRequests.insert(key, created);
    return ok(created);
}

// Changes only the request of the session's own doctor. Any known state may follow any other, so a
// shipped request can also be set back to waiting.
Answer DemoService::setGiftState(const Session& session, const RecordedRequest& request)
{
    namespace d = demo_gift_detail;
    const std::optional<qint64> id = numberField(request, QStringLiteral("id"));
    const std::optional<qint64> state = numberField(request, QStringLiteral("state"));
    // Uses find where giftDetails uses constFind, because the state is changed in place through
    // the iterator.
    const auto it = m_giftRequests.find(d::requestKey(doctorIdOf(session), id.value_or(-1)));
    if (it == m_giftRequests.end() || !state || !d::isKnownState(*state))
        return refused(400, QStringLiteral("没有领取记录"));
    it->insert(QStringLiteral("state"), *state);
    return ok(*it);
}

} // namespace standin
