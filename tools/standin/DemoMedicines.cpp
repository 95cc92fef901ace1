// The pharmacies' medicine catalogues, and the advice with suggested medicines that a doctor adds to
// a finished video or voice consultation.

#include "standin/DemoAnswers.h"
#include "standin/DemoService.h"

namespace standin {

namespace {

} // namespace

// Both advice paths end in addAdvice; they differ only in the request field that names the
// consultation.
void DemoService::installMedicines(StandInServer& server)
{
    route(server, QStringLiteral("/quordoc/medicine/type"), &DemoService::medicineTypes);
    route(server, QStringLiteral("/quordoc/advice/add"), &DemoService::addVideoAdvice);
    route(server, QStringLiteral("/quordoc/advice/add-voice"), &DemoService::addVoiceAdvice);
}

Answer DemoService::medicineTypes(const Session&, const RecordedRequest& request)
{
    // Catalogues are keyed by tenant id. An unknown or missing tenant gets an empty list and an
    // empty object in the usual fields, not a refusal.
    const QJsonObject catalogues = fixture(QStringLiteral("medicines")).value(QStringLiteral("catalogues")).toObject();
    const QJsonValue catalogue = catalogues.value(request.field(QStringLiteral("tenant_id")));
    if (!catalogue.isObject())
        return ok(QJsonObject {
            { QStringLiteral("type_list"), QJsonArray() }, { QStringLiteral("medicine"), QJsonObject() } });
    return ok(catalogue);
}

Answer DemoService::addVideoAdvice(const Session& session, const RecordedRequest& request)
{
    return addAdvice(session, request, request.field(QStringLiteral("request_token")));
}

Answer DemoService::addVoiceAdvice(const Session& session, const RecordedRequest& request)
{
    return addAdvice(session, request, request.field(QStringLiteral("voice_id")));
}

// The server pairs the n-th entries of the three comma-joined lists; lists of different lengths are
// refused rather than paired wrongly.
Answer DemoService::addAdvice(const Session& session, const RecordedRequest& request, const QString& token)
{
    // Checked before any order is compared, so a request without a token changes nothing.
    if (token.isEmpty())
        return refused(400, QStringLiteral("缺少问诊编号"));
    const auto split = [&request](const QString& key) {
        const QString text = request.field(key);
        // Splitting an empty string would give one empty entry. The empty list instead lets advice
        // without medicines through, with zero names and zero numbers.
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char(','));
    };
    const QStringList names = split(QStringLiteral("medicines"));
    const QStringList numbers = split(QStringLiteral("numbers"));
    const QStringList companies = split(QStringLiteral("companys"));
    // Companies may be left out altogether, but once the field is sent its count must match too.
    // Names "A,B" with numbers "1,2" pass without companies and get empty ones; with companies "X"
    // they are refused.
    if (numbers.size() != names.size() || (request.has(QStringLiteral("companys")) && companies.size() != names.size()))
        return refused(400, QStringLiteral("药品信息不完整"));
    QJsonArray prescriptions;
    for (qsizetype i = 0; i < names.size(); ++i)
        prescriptions.append(
            QJsonObject { { QStringLiteral("name"), names[i] }, { QStringLiteral("number"), numbers[i] },
                { QStringLiteral("company"), i < companies.size() ? companies[i] : QString() } });
    const qint64 doctorId = doctorIdOf(session);
    for (qsizetype o = 0; o < m_orders.size(); ++o) {
        QJsonObject order = m_orders[o].toObject();
        // The search covers only the orders of the doctor who is signed in, so another doctor's
        // consultation ends in the 404 below.
        if (order.value(QStringLiteral("_doctor")).toInteger() != doctorId)
            continue;
        QJsonArray items = order.value(QStringLiteral("order_item")).toArray();
        for (qsizetype i = 0; i < items.size(); ++i) {
            QJsonObject item = items[i].toObject();
            QJsonObject appointment = item.value(QStringLiteral("appointment")).toObject();
            if (!isCallItem(item) || callTokenOf(item) != token)
                continue;
            // Inserting replaces an existing value, so advice sent again for the same consultation
            // overwrites the earlier text and prescriptions.
            appointment.insert(QStringLiteral("advice"),
                QJsonObject { { QStringLiteral("doctor_advice"), request.field(QStringLiteral("content")) },
                    { QStringLiteral("doctor_prescription"), prescriptions } });
            item.insert(QStringLiteral("appointment"), appointment);
            // The JSON values taken out above are copies. Each changed level has to be put back
            // into the one around it, from appointment to item, list, order and m_orders, or the
            // advice would be lost.
            items[i] = item;
            order.insert(QStringLiteral("order_item"), items);
            m_orders[o] = order;
            return ok();
        }
    }
    return refused(404, QStringLiteral("问诊订单不存在"));
}

} // namespace standin
