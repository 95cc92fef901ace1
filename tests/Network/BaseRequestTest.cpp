/*
 * Sends requests through the request layer to a local test server and checks both ends: the
 * method, keys and encoding that arrive there, and the status, message, record or list that the
 * caller gets back. A test first registers an answer with `server().on`, then sends with `run`,
 * and reads either the returned outcome or the server's log. The offline test calls `execute`
 * directly, because it has to observe a callback that has not fired yet. Failures also show in the
 * shared status HUD, which outlives a single request.
 */
#include "Network/BaseRequest.h"
#include "Network/quordoctorApi.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "support/Harness.h"

#include <QJsonArray>

using standin::Answer;

namespace {

// A record of the shape the service sends, to see the mapping through the request road.
class SampleRecord final : public BaseInfo {
    // As the gadget is declared in a .cpp, its meta-object code comes from the .moc file included
    // at the end.
    Q_GADGET
    QRV_RECORD(SampleRecord)
    Q_PROPERTY(qint64 id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString latitude MEMBER latitude)
public:
    qint64 id = 0;
    QString name;
    // Text on purpose, although `/obj` sends the number 39.9: the mapping has to turn it into
    // "39.9".
    QString latitude;
};

using Outcome = harness::RequestOutcome;

class BaseRequestTest : public harness::AppTest {
protected:
    // By default a POST without parameters; with no record class given, a test looks only at the
    // status or at what was sent.
    Outcome run(
        const QString& path, const RequestParams& params = {}, const RecordClass* cls = nullptr, bool get = false)
    {
        return harness::sendRequest(path, params, cls, get);
    }

    // The JSON goes out exactly as spelled, so a case can leave out `msg`, quote the status or
    // send a null `data`.
    static Answer body(const char* json) { return Answer::raw(QByteArray(json), "application/json"); }
};

TEST_F(BaseRequestTest, VersionIsAddedAndReplacesTheCallersOwn)
{
    server().on("/api/x", Answer::envelope(QJsonValue::Undefined));
    // The caller's "0.1" must give way to "2.3.0" and not travel beside it, hence exactly the keys
    // `a` and `ver` below.
    run("/api/x", { { "a", QVariant("1") }, { "ver", QVariant("0.1") } });
    run("/api/x");
    const auto log = server().requestsTo("/api/x");
    // Fatal, since the lines below index both entries.
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].field("ver"), "2.3.0");
    EXPECT_EQ(log[0].keys(), QStringList({ "a", "ver" }));
    EXPECT_EQ(log[1].keys(), QStringList({ "ver" }));
    EXPECT_EQ(log[0].method, "POST");
    EXPECT_TRUE(log[0].contentType.startsWith("application/x-www-form-urlencoded"));
}

TEST_F(BaseRequestTest, AnAbsentValueDropsOnlyItsOwnPair)
{
    server().on("/api/x", Answer::envelope(QJsonValue::Undefined));
    // `std::nullopt` stands for a value the caller does not have; the pairs after it must still go
    // out.
    run("/api/x", { { "access_token", std::nullopt }, { "page", QVariant(2) }, { "size", QVariant(20) } });
    EXPECT_EQ(server().requestsTo("/api/x")[0].keys(), QStringList({ "page", "size", "ver" }));
}

TEST_F(BaseRequestTest, FormEncodingOfTextsListsAndMaps)
{
    server().on("/api/x", Answer::envelope(QJsonValue::Undefined));
    RequestParams params;
    // Each special character here would damage a form body if left bare: `&` would end the pair
    // and `+` would be read back as a space.
    params.add("q", QVariant("a+b&c=d 1%"))
        .add("name", QVariant("张三"))
        .add("ids", QVariant(QVariantList { 1, 2 }))
        .add("m", QVariant(QVariantMap { { "k", "v" } }))
        .add("ok", QVariant(true))
        .add("price", QVariant(12.5));
    run("/api/x", params);
    const auto r = server().requestsTo("/api/x")[0];
    EXPECT_TRUE(r.body.contains("q=a%2Bb%26c%3Dd%201%25")) << r.body.constData();
    EXPECT_TRUE(r.body.contains("name=%E5%BC%A0%E4%B8%89"));
    // %5B%5D is `[]`: a list repeats its key once per element, while a map puts its own key
    // between the brackets, `m[k]=v`.
    EXPECT_TRUE(r.body.contains("ids%5B%5D=1&ids%5B%5D=2"));
    EXPECT_TRUE(r.body.contains("m%5Bk%5D=v"));
    EXPECT_EQ(r.field("q"), "a+b&c=d 1%");
    EXPECT_EQ(r.field("name"), "张三");
    // A bool travels as a number, so true arrives as "1".
    EXPECT_EQ(r.field("ok"), "1");
    EXPECT_EQ(r.field("price"), "12.5");
}

TEST_F(BaseRequestTest, PathsWithAndWithoutSlashAndFullUrlsReachTheSameAddress)
{
    server().on("/api/user/logout", Answer::envelope(QJsonValue::Undefined));
    run("api/user/logout");
    run("/api/user/logout");
    run(server().baseUrl() + "/api/user/logout");
    EXPECT_EQ(server().requestsTo("/api/user/logout").size(), 3);
    EXPECT_EQ(BaseRequest::resolve("https://h.example", "api/a"), QUrl("https://h.example/api/a"));
    EXPECT_EQ(BaseRequest::resolve("https://h.example", "/api/a"), QUrl("https://h.example/api/a"));
}

TEST_F(BaseRequestTest, GetSendsTheParametersInTheQuery)
{
    server().on("/api/g", Answer::envelope(QJsonValue::Undefined));
    run("/api/g", { { "k", QVariant("v w") } }, nullptr, true);
    const auto r = server().requestsTo("/api/g")[0];
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.field("k"), "v w");
    EXPECT_EQ(r.field("ver"), "2.3.0");
}

TEST_F(BaseRequestTest, OutcomeTable)
{
    const RecordClass* cls = RecordClass::of<SampleRecord>();
    server().on("/obj", body(R"({"data":{"id":7,"name":"null","latitude":39.9},"status":200,"msg":"ok"})"));
    // The bare 1 is no object and yields no record, so three elements give a list of two; the
    // status is a text here and must still read as 200.
    server().on("/arr", body(R"({"data":[1,{"id":1},{"id":2,"name":"NULL"}],"status":"200"})"));
    server().on("/empty", body(R"({"data":[],"status":200})"));
    server().on("/null", body(R"({"data":null,"status":400,"msg":"手机号已注册"})"));
    server().on("/none", body(R"({"status":"abc","msg":null})"));
    server().on("/text", body(R"({"data":"x","status":12})"));
    server().on("/emptyobj", body(R"({"data":{},"status":200})"));

    Outcome o = run("/obj", {}, cls);
    auto rec = record_cast<SampleRecord>(o.result);
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->id, 7);
    // The text "null" becomes an empty text, not a null one; the upper-case "NULL" in `/arr` stays
    // as it is.
    EXPECT_EQ(rec->name, "");
    EXPECT_FALSE(rec->name.isNull());
    EXPECT_EQ(rec->latitude, "39.9");
    EXPECT_EQ(o.status, 200);
    EXPECT_EQ(o.msg, "ok");
    EXPECT_TRUE(o.answer.has_value());
    EXPECT_FALSE(o.list.has_value());

    o = run("/arr", {}, cls);
    EXPECT_FALSE(record_cast<SampleRecord>(o.result));
    // For a list the result object still exists, but it is not a `SampleRecord`; the records are
    // in `list`.
    ASSERT_TRUE(o.result);
    EXPECT_EQ(o.status, 200);
    EXPECT_FALSE(o.msg.has_value());
    ASSERT_TRUE(o.list.has_value());
    ASSERT_EQ(o.list->size(), 2);
    EXPECT_EQ(record_cast<SampleRecord>(o.list->at(1))->name, "NULL");
    EXPECT_EQ(record_cast<SampleRecord>(o.list->at(0))->name, "");

    o = run("/empty", {}, cls);
    // An empty array gives a list that is present but empty, unlike `/null` and `/text`, which
    // give no list at all.
    ASSERT_TRUE(o.list.has_value());
    EXPECT_TRUE(o.list->isEmpty());

    o = run("/null", {}, cls);
    EXPECT_FALSE(record_cast<SampleRecord>(o.result));
    EXPECT_EQ(o.status, 400);
    EXPECT_EQ(o.msg, "手机号已注册");
    EXPECT_FALSE(o.list.has_value());

    o = run("/none", {}, cls);
    EXPECT_EQ(o.status, 0);
    EXPECT_FALSE(o.msg.has_value());
    // The answer being present is what tells an unreadable status from a transport failure, which
    // also reports 0.
    EXPECT_TRUE(o.answer.has_value());

    o = run("/text", {}, cls);
    EXPECT_EQ(o.status, 12);
    EXPECT_FALSE(o.list.has_value());

    o = run("/emptyobj", {}, cls);
    rec = record_cast<SampleRecord>(o.result);
    // An empty object still maps to a record, with its fields at their defaults.
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->id, 0);
    EXPECT_FALSE(rec->name.isNull());
}

TEST_F(BaseRequestTest, TransportFailuresReachTheCallerWithStatusZero)
{
    struct Case {
        const char* path;
        Answer answer;
    };
    Answer cut;
    cut.cutConnection = true;
    // Two bodies claim status 200 but fail on their content type or HTTP code. An array is valid
    // JSON but no answer object, and 5000 nested arrays exceed the depth Qt's parser accepts.
    const Case cases[] = {
        { "/notjson", Answer::raw("<html>oops</html>", "application/json") },
        { "/html", Answer::raw(R"({"status":200})", "text/html") },
        { "/http500", Answer::raw(R"({"status":200})", "application/json", 500) },
        { "/cut", cut },
        { "/toplevelarray", Answer::raw("[1,2]", "application/json") },
        { "/deep", Answer::raw(QByteArray(5000, '[') + QByteArray(5000, ']'), "application/json") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        server().on(c.path, c.answer);
        // Clears the previous case's message, so the text checked below can only come from this
        // request.
        platform::Services::statusHud().dismiss();
        const Outcome o = run(c.path, {}, RecordClass::of<SampleRecord>());
        EXPECT_EQ(o.status, 0);
        ASSERT_TRUE(o.result);
        EXPECT_TRUE(o.result->error.has_value());
        EXPECT_FALSE(o.msg || o.answer || o.list);
        EXPECT_EQ(platform::Services::statusHud().text(), BaseRequest::kServerFailureText);
        EXPECT_EQ(platform::Services::statusHud().form(), platform::StatusHud::Form::Error);
    }
}

// The address rule itself is tested with the platform (UrlPolicyTest); here, that the road follows it.
TEST_F(BaseRequestTest, PlainHttpToAnotherMachineIsRefusedBeforeSending)
{
    const Outcome o = run("http://api.example.com/api/x");
    EXPECT_EQ(o.status, 0);
    ASSERT_TRUE(o.result && o.result->error);
    EXPECT_EQ(o.result->error->description, "refused address");
}

TEST_F(BaseRequestTest, StatusIsReadByTheOneIntegerRule)
{
    // Texts by their leading number; anything an int cannot hold, or no number at all, is 0.
    const struct {
        // Spliced into the body as it stands: `"200"` with its quotes is a JSON text, without them
        // a number.
        const char* status;
        // The lowest int is written as -2147483647 - 1 because the literal 2147483648 does not fit
        // an int.
        int expected;
    } cases[] = {
        { R"("1e99")", 0 },
        { R"("nan")", 0 },
        { R"("-1e99")", 0 },
        { R"("2147483648")", 0 },
        { R"("12kg")", 12 },
        { R"("200")", 200 },
        { "200.0", 200 },
        { "200", 200 },
        { "1e99", 0 },
        { "-2147483648", -2147483647 - 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        server().on("/api/s", Answer::raw(QByteArray(R"({"status":)") + c.status + "}", "application/json"));
        const Outcome o = run("/api/s");
        // Shows that a 0 comes from reading the status and not from a failed request.
        ASSERT_TRUE(o.answer.has_value());
        EXPECT_EQ(o.status, c.expected);
    }
}

TEST_F(BaseRequestTest, UnreachableNetworkIsAnnouncedAndRequestsWaitForIt)
{
    int announced = 0;
    QObject owner;
    platform::Services::notifications().addObserver(K_NET_NOCONNECT, &owner, [&](const auto&) { ++announced; });
    server().on("/api/x", Answer::envelope(QJsonValue::Undefined));

    reachability().setStatus(platform::Reachability::Status::NotReachable);
    bool called = false;
    // Starts at -1, a value neither outcome below gives, as 0 already means failure.
    int status = -1;
    BaseRequest::shared().execute("/api/x", {}, nullptr, [&](auto, int s, auto, auto, auto) {
        called = true;
        status = s;
    });
    EXPECT_TRUE(waitForServerIdle());
    EXPECT_GE(announced, 1);
    EXPECT_FALSE(called);
    // The request is held, neither failed nor sent: no callback, and nothing in the server's log.
    EXPECT_EQ(BaseRequest::shared().heldCount(), 1);
    EXPECT_TRUE(server().log().isEmpty());

    // The network comes back: the held request goes out.
    reachability().setStatus(platform::Reachability::Status::ReachableViaWiFi);
    EXPECT_TRUE(harness::waitUntil([&] { return called; }));
    EXPECT_EQ(status, 200);

    // Still unreachable after the time-out: the request ends as a transport failure.
    reachability().setStatus(platform::Reachability::Status::NotReachable);
    called = false;
    BaseRequest::shared().execute("/api/x", {}, nullptr, [&](auto, int s, auto, auto, auto) {
        called = true;
        status = s;
    });
    // One millisecond short of the limit nothing may happen; the next one ends the request.
    advance(BaseRequest::kTimeoutMs - 1);
    EXPECT_FALSE(called);
    advance(1);
    EXPECT_TRUE(called);
    EXPECT_EQ(status, 0);
    // A request that timed out offline shows the not-connected text, not the general
    // `kServerFailureText`.
    EXPECT_EQ(platform::Services::statusHud().text(), platform::NetError::notConnected().description);
    EXPECT_TRUE(waitForServerIdle());
    // Only the first request ever arrived; the one that timed out was not sent.
    EXPECT_EQ(server().requestsTo("/api/x").size(), 1);
}

TEST_F(BaseRequestTest, ServerAddresses)
{
    const QString host = server().baseUrl();
    EXPECT_EQ(quordoctorApi::getServerApi("/help/1"), host + "/help/1");
    EXPECT_EQ(
        quordoctorApi::getZoomServerApi("/quordoc/meeting/meeting-status"), host + "/quordoc/meeting/meeting-status");
    // An empty image path gives the host followed by "--", not the bare host.
    EXPECT_EQ(quordoctorApi::getServerImage(""), QUrl(host + "--"));
    EXPECT_EQ(quordoctorApi::getServerImage("/a.jpg"), QUrl(host + "/a.jpg"));
}

} // namespace

#include "BaseRequestTest.moc"
