// Cost of the request road: parsing and mapping an order-list answer into records, against Qt's own
// JSON parse, and one request round trip to the stand-in engine on loopback.
#include "Models/Base/BaseInfo.h"
#include "Network/BaseRequest.h"
#include "Platform/Config.h"
#include "Platform/Services.h"
#include "standin/StandInServer.h"
#include "support/FakeReachability.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <benchmark/benchmark.h>

namespace {

class BenchUser final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(BenchUser)
    Q_PROPERTY(qint64 id MEMBER id)
    Q_PROPERTY(QString realname MEMBER realname)
    Q_PROPERTY(QString avatar MEMBER avatar)
    Q_PROPERTY(QString mobile MEMBER mobile)
    Q_PROPERTY(QString birthday MEMBER birthday)
    Q_PROPERTY(int sex MEMBER sex)
public:
    qint64 id = 0;
    QString realname, avatar, mobile, birthday;
    int sex = 0;
};

class BenchItem final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(BenchItem)
    Q_PROPERTY(qint64 id MEMBER id)
    Q_PROPERTY(QString service_name MEMBER service_name)
    Q_PROPERTY(double price MEMBER price)
    Q_PROPERTY(int amount MEMBER amount)
public:
    qint64 id = 0;
    QString service_name;
    double price = 0;
    int amount = 0;
};

// Shaped like a row of the order list: plain fields, a nested user and a list of items.
class BenchOrder final : public BaseInfo {
    Q_GADGET
    QRV_RECORD(BenchOrder)
    Q_PROPERTY(qint64 id MEMBER id)
    Q_PROPERTY(QString order_sn MEMBER order_sn)
    Q_PROPERTY(qint64 state MEMBER state)
    Q_PROPERTY(QString created_at MEMBER created_at)
    Q_PROPERTY(QString updated_at MEMBER updated_at)
    Q_PROPERTY(double total_price MEMBER total_price)
    Q_PROPERTY(QString descriptions MEMBER descriptions)
    Q_PROPERTY(QString images MEMBER images)
    Q_PROPERTY(qint64 clinic_id MEMBER clinic_id)
    Q_PROPERTY(qint64 doctor_id MEMBER doctor_id)
    Q_PROPERTY(QString easemobusername MEMBER easemobusername)
    Q_PROPERTY(QString remark MEMBER remark)
    Q_PROPERTY(int comment_state MEMBER comment_state)
    Q_PROPERTY(QString latitude MEMBER latitude)
    Q_PROPERTY(QString longitude MEMBER longitude)
    Q_PROPERTY(BenchUser user MEMBER user)
    Q_PROPERTY(QList<BenchItem> items MEMBER items)
public:
    qint64 id = 0;
    QString order_sn;
    qint64 state = 0;
    QString created_at, updated_at;
    double total_price = 0;
    QString descriptions, images;
    qint64 clinic_id = 0, doctor_id = 0;
    QString easemobusername, remark;
    int comment_state = 0;
    QString latitude, longitude;
    BenchUser user;
    QList<BenchItem> items;
};

QByteArray orderListAnswer(int rows)
{
    QJsonArray data;
    for (int i = 0; i < rows; ++i) {
        QJsonObject user { { "id", 1000 + i }, { "realname", QStringLiteral("患者%1").arg(i) },
            { "avatar", "https://img.example.com/a.jpg" }, { "mobile", "13800000000" }, { "birthday", "1980-01-01" },
            { "sex", 1 } };
        QJsonArray items { QJsonObject { { "id", i }, { "service_name", QStringLiteral("图文咨询") }, { "price", 30 },
                               { "amount", 1 } },
            QJsonObject { { "id", i + 1 }, { "service_name", QStringLiteral("视频咨询") }, { "price", "50.00" },
                { "amount", 1 } } };
        data.append(QJsonObject { { "id", i }, { "order_sn", QStringLiteral("QRV2026121600%1").arg(i) },
            { "state", 20 }, { "created_at", "2026-12-16 09:00:00" }, { "updated_at", "2026-12-16 09:30:00" },
            { "total_price", 80.5 }, { "descriptions", QStringLiteral("发热三天，最高体温 39.2℃，伴咳嗽。") },
            { "images", QJsonValue::Null }, { "clinic_id", 3 }, { "doctor_id", 12 }, { "easemobusername", "u1000" },
            { "remark", "null" }, { "comment_state", 0 }, { "latitude", 39.908823 }, { "longitude", 116.39747 },
            { "user", user }, { "items", items } });
    }
    return QJsonDocument(QJsonObject { { "data", data }, { "status", 200 }, { "msg", "ok" } })
        .toJson(QJsonDocument::Compact);
}

void BM_QtJsonParse(benchmark::State& state)
{
    const QByteArray body = orderListAnswer(int(state.range(0)));
    for (auto _ : state) {
        QJsonDocument doc = QJsonDocument::fromJson(body);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(state.iterations() * body.size());
}
BENCHMARK(BM_QtJsonParse)->Arg(20)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Mapping an answer's list from Qt's parsed document, against Qt's own parse of the same answer, timed
// separately inside each iteration so that both halves see the same machine: `map_share` is the
// mapping's time as a share of the parse's (the budget is 1.0).
void BM_ParseAndMapOrderList(benchmark::State& state)
{
    const QByteArray body = orderListAnswer(int(state.range(0)));
    qint64 parseNs = 0;
    qint64 mapNs = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        const QJsonDocument doc = QJsonDocument::fromJson(body);
        const qint64 parsed = clock.nsecsElapsed();
        // As the request layer maps a list answer.
        RecordList list = BaseInfo::getListByJSONModel(
            doc.object().value(QStringLiteral("data")).toArray(), RecordClass::of<BenchOrder>());
        const qint64 mapped = clock.nsecsElapsed();
        benchmark::DoNotOptimize(list);
        parseNs += parsed;
        mapNs += mapped - parsed;
        // Freeing the records belongs to the screen that let them go, not to the mapping.
        state.PauseTiming();
        list.clear();
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["parse_us"] = double(parseNs) / 1000.0 / n;
    state.counters["map_us"] = double(mapNs) / 1000.0 / n;
    state.counters["map_share"] = parseNs ? double(mapNs) / double(parseNs) : 0.0;
    state.SetBytesProcessed(state.iterations() * body.size());
}
BENCHMARK(BM_ParseAndMapOrderList)->Arg(20)->Arg(2000)->Unit(benchmark::kMicrosecond);

// One request through BaseRequest to the stand-in engine in this process, waited for on the event
// loop; `server_us` is the time inside the engine's handler only, not its HTTP work, which runs on the
// same thread: the round trip less it bounds the app's own part from above.
void BM_RequestRoundTrip(benchmark::State& state)
{
    using namespace platform;
    Services::reset();
    standin::StandInServer server;
    server.start();
    Config config;
    config.setValue("hosts/api", server.baseUrl());
    Services::install<Config>(std::make_shared<Config>(config));
    Services::install<Reachability>(std::make_shared<harness::FakeReachability>());
    const QByteArray body = orderListAnswer(20);
    qint64 serverNs = 0;
    server.on("/api/order/list", [&](const standin::RecordedRequest&) {
        QElapsedTimer t;
        t.start();
        auto a = standin::Answer::raw(body, "application/json");
        serverNs += t.nsecsElapsed();
        return a;
    });
    BaseRequest::shared().setBaseUrl(server.baseUrl());
    for (auto _ : state) {
        bool done = false;
        BaseRequest::shared().execute("/api/order/list", { { "access_token", QVariant("t") }, { "page", QVariant(1) } },
            RecordClass::of<BenchOrder>(), [&](auto, int, auto, auto, auto) { done = true; });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    state.counters["server_us"]
        = benchmark::Counter(double(serverNs) / 1000.0 / double(state.iterations()), benchmark::Counter::kDefaults);
    state.SetLabel("server_us: the handler only; time less server_us is an upper bound of the app's part");
    BaseRequest::shared().reset();
    Services::reset();
}
BENCHMARK(BM_RequestRoundTrip)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace

#include "RequestBench.moc"
