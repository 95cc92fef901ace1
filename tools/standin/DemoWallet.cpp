// The wallet of the demo accounts: the records and their details, the banks and the bound cards, the
// withdrawal, and the income lines with their filters and their orders' splits.

#include "standin/DemoAnswers.h"
#include "standin/DemoService.h"

#include <QDateTime>

#include <cmath>
#include <functional>

namespace standin {

// Answers the wallet requests of one DemoService from the wallet fixture. Records, details and
// bound cards are copied out of it and change as requests come in; orders, banks and income lines
// are read from the fixture and stay as loaded. Balances live in the service's doctors and
// managers, so a withdrawal touches both objects. Each request handler takes the session, and the
// record and card lists are keyed by ownerOf.
class DemoWallet final {
public:
    explicit DemoWallet(DemoService& service)
        : m_service(service)
        , m_fixture(DemoService::fixture(QStringLiteral("wallet")))
    {
        m_records = m_fixture.value(QStringLiteral("records")).toObject();
        m_details = m_fixture.value(QStringLiteral("details")).toObject();
        m_cards = m_fixture.value(QStringLiteral("cards")).toObject();
    }

    // The key of an account's own records: its role and its id in that role.
    QString ownerOf(const DemoService::Session& session) const
    {
        return session.asDoctor ? QStringLiteral("doctor_%1").arg(m_service.doctorIdOf(session))
                                : QStringLiteral("manager_%1").arg(m_service.managerIdOf(session));
    }

    // Cuts one page out of rows and returns four values in the order pageObject reads them: page
    // number, page size, page count, list. Page numbers start at 1. With 25 rows and size 10 the
    // count is (25 + 9) / 10 = 3, and page 3 holds rows 20 to 24. No rows give 0 pages, and a page
    // past the end gives an empty list.
    static QJsonArray page(const QJsonArray& rows, const RecordedRequest& request, bool asTexts)
    {
        // The lower bound of 1 also keeps the page count below from dividing by zero.
        const qint64 size = std::clamp<qint64>(numberField(request, QStringLiteral("page_size")).value_or(10), 1, 100);
        const qint64 index = std::max<qint64>(1, numberField(request, QStringLiteral("page_index")).value_or(1));
        const qint64 count = (rows.size() + size - 1) / size;
        QJsonArray list;
        for (qint64 i = (index - 1) * size; i < std::min<qint64>(rows.size(), index * size); ++i)
            list << rows[i];
        const auto number
            = [asTexts](qint64 n) { return asTexts ? QJsonValue(QString::number(n)) : QJsonValue(double(n)); };
        return QJsonArray { number(index), number(size), number(count), list };
    }

    static QJsonObject pageObject(const QJsonArray& rows, const RecordedRequest& request, bool asTexts)
    {
        const QJsonArray p = page(rows, request, asTexts);
        return QJsonObject { { QStringLiteral("pageindex"), p[0] }, { QStringLiteral("pagesize"), p[1] },
            { QStringLiteral("pagecount"), p[2] }, { QStringLiteral("list"), p[3] } };
    }

    Answer records(const DemoService::Session& session, const RecordedRequest& request)
    {
        return ok(pageObject(m_records.value(ownerOf(session)).toArray(), request, false));
    }

    // Looks the id up among the caller's own records first, so another account's id gets the same
    // answer as one that does not exist. Only then does type choose the source: 1 leads to the
    // orders, anything else to m_details.
    Answer userDetail(const DemoService::Session& session, const RecordedRequest& request)
    {
        const QString id = request.field(QStringLiteral("other_id"));
        bool owned = false;
        for (const QJsonValue& r : m_records.value(ownerOf(session)).toArray())
            owned = owned || r.toObject().value(QStringLiteral("other_id")).toString() == id;
        if (!owned)
            return refused(400, QStringLiteral("记录不存在"));
        if (request.field(QStringLiteral("type")) == QLatin1String("1"))
            return order(id);
        if (!m_details.contains(id))
            return refused(400, QStringLiteral("记录不存在"));
        return ok(m_details.value(id));
    }

    // Does not check who asks; userDetail and lineDetail establish that before they call it.
    Answer order(const QString& id) const
    {
        const QJsonObject orders = m_fixture.value(QStringLiteral("orders")).toObject();
        if (!orders.contains(id))
            return refused(400, QStringLiteral("订单不存在"));
        return ok(orders.value(id));
    }

    // Finds the order by way of the lines the session may see, so a doctor cannot open an order
    // that has only other doctors' lines.
    Answer lineDetail(const DemoService::Session& session, const RecordedRequest& request) const
    {
        const QString id = request.field(QStringLiteral("order_id"));
        for (const QJsonValue& l : visibleLines(session))
            if (l.toObject().value(QStringLiteral("order_id")).toString() == id)
                return order(id);
        return refused(400, QStringLiteral("订单不存在"));
    }

    Answer banks(const DemoService::Session&, const RecordedRequest&) const
    {
        return ok(m_fixture.value(QStringLiteral("banks")));
    }

    Answer bankCards(const DemoService::Session& session, const RecordedRequest&) const
    {
        return ok(m_cards.value(ownerOf(session)).toArray());
    }

    // Takes the amount off the balance of the session's doctor or manager and then records the
    // withdrawal. The checks come before the first write, so a refusal changes nothing. An amount
    // equal to the balance is allowed and leaves 0.
    Answer mention(const DemoService::Session& session, const RecordedRequest& request)
    {
        bool isNumber = false;
        const double money = request.field(QStringLiteral("money")).toDouble(&isNumber);
        if (!isNumber || money <= 0)
            return refused(400, QStringLiteral("提现金额有误"));
        QJsonArray& people = session.asDoctor ? m_service.m_doctors : m_service.m_managers;
        const qint64 personId = session.asDoctor ? m_service.doctorIdOf(session) : m_service.managerIdOf(session);
        for (qsizetype i = 0; i < people.size(); ++i) {
            QJsonObject person = people[i].toObject();
            if (person.value(QStringLiteral("id")).toInteger() != personId)
                continue;
            const double balance = person.value(QStringLiteral("balance")).toDouble();
            if (money > balance)
                return refused(400, QStringLiteral("余额不足"));
            // Rounding to cents stops binary fractions from piling up: 0.3 - 0.1 comes out as
            // 0.19999999999999998 and is stored as 0.2.
            person.insert(QStringLiteral("balance"), std::round((balance - money) * 100) / 100);
            people[i] = person;
            addWithdrawal(session, request, money, personId);
            return ok();
        }
        return refused(400, QStringLiteral("账户不存在"));
    }

    // Files a withdrawal under one id in two places: the detail in m_details and the row in the
    // owner's list. userDetail follows the row's other_id to the detail, so both must carry the
    // same id. mention calls this after the balance is written; nothing is checked here.
    void addWithdrawal(const DemoService::Session& session, const RecordedRequest& request, double money, qint64 who)
    {
        const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QString id = QString::number(20000 + ++m_withdrawals);
        QString bankName;
        for (const QJsonValue& b : m_fixture.value(QStringLiteral("banks")).toArray())
            if (b.toObject().value(QStringLiteral("bank_code")).toString()
                == request.field(QStringLiteral("bank_code")))
                bankName = b.toObject().value(QStringLiteral("bank_name")).toString();
        m_details.insert(id,
            QJsonObject { { QStringLiteral("state"), 5 },
                { QStringLiteral("money"), request.field(QStringLiteral("money")) },
                { QStringLiteral("realname"), request.field(QStringLiteral("realname")) },
                { QStringLiteral("bank_card"), request.field(QStringLiteral("bank_card")) },
                { QStringLiteral("bank_name"), bankName }, { QStringLiteral("updated_at"), now } });
        QJsonArray list = m_records.value(ownerOf(session)).toArray();
        // New rows go to the front, so they show on page 1. other_id is the id as text because
        // userDetail compares it through toString, which reads a number as empty text.
        list.prepend(QJsonObject { { QStringLiteral("id"), id.toLongLong() }, { QStringLiteral("member_id"), who },
            { QStringLiteral("remark"), QString() }, { QStringLiteral("money"), money }, { QStringLiteral("type"), 4 },
            { QStringLiteral("minus"), QStringLiteral("-") }, { QStringLiteral("state"), 5 },
            { QStringLiteral("created_at"), now }, { QStringLiteral("user_name"), QString() },
            { QStringLiteral("mention_id"), id.toLongLong() }, { QStringLiteral("other_id"), id },
            { QStringLiteral("service_type"), 0 } });
        m_records.insert(ownerOf(session), list);
    }

    // Puts the new card first and then the older ones, leaving out any with the same number. With
    // cards A and B, binding B again gives B, A, with the new name and bank code.
    Answer bindCard(const DemoService::Session& session, const RecordedRequest& request)
    {
        const QJsonObject card { { QStringLiteral("realname"), request.field(QStringLiteral("name")) },
            { QStringLiteral("bank_card"), request.field(QStringLiteral("bank_card")) },
            { QStringLiteral("bank_code"), request.field(QStringLiteral("bank_code")) } };
        QJsonArray cards;
        cards << card;
        for (const QJsonValue& c : m_cards.value(ownerOf(session)).toArray())
            if (c.toObject().value(QStringLiteral("bank_card")) != card.value(QStringLiteral("bank_card")))
                cards << c;
        m_cards.insert(ownerOf(session), cards);
        return ok();
    }

    // A doctor's own lines, or a manager's clinic's.
    QJsonArray visibleLines(const DemoService::Session& session) const
    {
        const qint64 doctorId = m_service.doctorIdOf(session);
        QJsonArray lines;
        for (const QJsonValue& l : m_fixture.value(QStringLiteral("lines")).toArray())
            if (!session.asDoctor || l.toObject().value(QStringLiteral("doctor_id")).toInteger() == doctorId)
                lines << l;
        return lines;
    }

    Answer summary(const DemoService::Session& session, const RecordedRequest&) const
    {
        const QJsonObject doctors = m_fixture.value(QStringLiteral("doctors")).toObject();
        double total = 0;
        for (const QJsonValue& l : visibleLines(session)) {
            const QJsonObject line = l.toObject();
            const double amount = line.value(QStringLiteral("amount")).toDouble();
            // Status 1 adds and any other status subtracts: 100 with status 1 and 30 with status 2
            // make 70.
            total += line.value(QStringLiteral("status")).toString() == QLatin1String("1") ? amount : -amount;
        }
        return ok(QJsonObject {
            { QStringLiteral("doc"),
                session.asDoctor ? doctors.value(ownerOf(session)) : doctors.value(QStringLiteral("clinic")) },
            { QStringLiteral("total_price"), std::round(total * 100) / 100 },
            { QStringLiteral("server_type"), m_fixture.value(QStringLiteral("server_types")) } });
    }

    // Narrows the visible lines by month, doctor and server type, then pages what is left, so the
    // page count covers the kept lines only. A line must pass each filter that applies.
    Answer lines(const DemoService::Session& session, const RecordedRequest& request) const
    {
        // "2016-05-01" keeps the lines of May 2016; an empty filter keeps everything.
        const QString month = request.field(QStringLiteral("start_time")).left(7);
        const auto doctor = numberField(request, QStringLiteral("user_id"));
        const auto type = numberField(request, QStringLiteral("server_type"));
        QJsonArray kept;
        for (const QJsonValue& l : visibleLines(session)) {
            QJsonObject line = l.toObject();
            if (!month.isEmpty() && !line.value(QStringLiteral("created_at")).toString().startsWith(month))
                continue;
            // The doctor filter is ignored for a doctor, whose lines visibleLines has already
            // narrowed to their own.
            if (!session.asDoctor && doctor && line.value(QStringLiteral("doctor_id")).toInteger() != *doctor)
                continue;
            if (type && line.value(QStringLiteral("s_id")).toInteger() != *type)
                continue;
            // These two serve the filters above and are not part of the reply, so they go only
            // after the filters have read them.
            line.remove(QStringLiteral("doctor_id"));
            line.remove(QStringLiteral("s_id"));
            kept << line;
        }
        return ok(pageObject(kept, request, true));
    }

private:
    DemoService& m_service;
    QJsonObject m_fixture;
    QJsonObject m_records;
    QJsonObject m_details;
    QJsonObject m_cards;
    int m_withdrawals = 0;
};

// Creates the wallet and puts its methods behind a shared session check: a request without a
// session gets 401 and reaches no method. A second call would start a fresh wallet from the
// fixture, dropping recorded withdrawals and bound cards, while the reduced balances stay in the
// service.
void DemoService::installWallet(StandInServer& server)
{
    m_wallet = std::make_shared<DemoWallet>(*this);
    const auto on = [this, &server](const char* path, auto handler) {
        // Keeps this and not the wallet, so a request uses whichever wallet m_wallet holds at that
        // moment. server is borrowed only while the routes are registered.
        server.on(QString::fromLatin1(path), [this, handler](const RecordedRequest& r) {
            const std::optional<Session> session = sessionOf(r);
            if (!session)
                return refused(401, kExpiredTokenText);
            return handler(*m_wallet, *session, r);
        });
    };
    on("/api/income/docincomes", std::mem_fn(&DemoWallet::records));
    on("/api/income/userdetail", std::mem_fn(&DemoWallet::userDetail));
    on("/api/income/detail", std::mem_fn(&DemoWallet::lineDetail));
    on("/api/bank/list", std::mem_fn(&DemoWallet::banks));
    on("/api/account/list-bankcard", std::mem_fn(&DemoWallet::bankCards));
    on("/api/account/mention", std::mem_fn(&DemoWallet::mention));
    on("/api/account/bind-bankcard", std::mem_fn(&DemoWallet::bindCard));
    on("/api/income/doctor", std::mem_fn(&DemoWallet::summary));
    on("/api/income/doclist", std::mem_fn(&DemoWallet::lines));
    on("/api/income/index", std::mem_fn(&DemoWallet::lines));
}

} // namespace standin
