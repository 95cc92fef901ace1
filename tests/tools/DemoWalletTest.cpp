/*
 * Signs in to a demo service installed on the test server and checks its income and account
 * endpoints by the JSON they return. The fixture's setup installs the service, signs in as the
 * doctor and keeps the token, which post() then adds to the request parameters; data() unwraps the
 * "data" value of a reply. State carries over between the calls of one test: a withdrawal shows in
 * the balance and the record list read after it, and replacing the token changes the account for
 * the calls that follow.
 */
#include "standin/DemoService.h"
#include "support/Harness.h"

#include <QJsonArray>
#include <QSet>

using standin::DemoService;

namespace {

using Reply = harness::RequestOutcome;

// The demo wallet of the doctor 李明 (101, balance 1288.5) and the manager 王芳 (201).
class DemoWalletTest : public harness::AppTest {
protected:
    // The service must be installed before signIn(), whose request it answers. A failed ASSERT
    // here makes gtest skip the test body, so no test runs with an empty token.
    void SetUp() override
    {
        AppTest::SetUp();
        demo.install(server());
        token = signIn("13800000001", "qrv_doctor", "doctor_client_secret");
        ASSERT_FALSE(token.isEmpty());
    }
    // secretKey is the name of an entry in the fixture's "oauth" object, not the secret itself. A
    // reply with no answer or no token gives an empty string.
    QString signIn(const QString& user, const QString& client, const QString& secretKey)
    {
        const QJsonObject oauth = DemoService::fixture("app_config").value("oauth").toObject();
        const Reply grant = harness::sendRequest("/oauth/auth",
            { { "username", user }, { "password", "demo1234" }, { "grant_type", "password" }, { "client_id", client },
                { "client_secret", oauth.value(secretKey).toString() } });
        return grant.answer.value_or(QJsonObject()).value("access_token").toString();
    }
    // The token is read at the time of the call, so assigning a new one switches the account for
    // later posts.
    Reply post(const QString& path, RequestParams params, bool get = false)
    {
        params.add("access_token", QVariant(token));
        return harness::sendRequest(path, params, nullptr, get);
    }
    // A missing answer or "data" gives an undefined value, which toObject() and toArray() turn
    // into empty ones, so the failure shows up in the caller's expectations.
    static QJsonValue data(const Reply& reply) { return reply.answer.value_or(QJsonObject()).value("data"); }
    QJsonObject recordsPage(int page)
    {
        return data(post("/api/income/docincomes",
                        { { "resource", "2" }, { "page_index", QString::number(page) }, { "page_size", "10" } }))
            .toObject();
    }

    // gtest builds a new fixture object for each test; as its member, the service lives until the
    // test body and TearDown are over.
    DemoService demo;
    QString token;
};

TEST_F(DemoWalletTest, RecordsComeTenAPageAndEachKindHasItsDetail)
{
    const QJsonObject first = recordsPage(1);
    // Ten records on page 1 and five on page 3 make 25 if the middle page is full, hence three
    // pages.
    EXPECT_EQ(first.value("pagecount").toInt(), 3);
    EXPECT_EQ(first.value("list").toArray().size(), 10);
    EXPECT_EQ(recordsPage(3).value("list").toArray().size(), 5);
    QJsonArray all;
    for (int page = 1; page <= 3; ++page)
        for (const QJsonValue& r : recordsPage(page).value("list").toArray())
            all << r;
    QSet<int> kinds;
    for (const QJsonValue& v : all) {
        const QJsonObject r = v.toObject();
        const int type = r.value("type").toInt();
        // Noted before the skip below, so that kinds 0, 5 and 7, for which no detail is requested,
        // still count in the final comparison.
        kinds << type;
        if (type < 1 || type > 4)
            continue;
        const Reply detail = post("/api/income/userdetail",
            { { "other_id", r.value("other_id").toString() }, { "type", QString::number(type) } });
        EXPECT_EQ(detail.status, 200) << r.value("other_id").toString().toStdString();
    }
    EXPECT_EQ(kinds, (QSet<int> { 0, 1, 2, 3, 4, 5, 7 }));
    // Another account's record is not shown.
    EXPECT_NE(post("/api/income/userdetail", { { "other_id", "9501" }, { "type", "4" } }).status, 200);
}

TEST_F(DemoWalletTest, AWithdrawalAboveTheBalanceIsRefusedAndAnotherLowersIt)
{
    // One cent above the balance of 1288.5. The refusal must leave the balance alone: the 100
    // accepted next has to bring it to exactly 1188.5, a value a double holds without rounding.
    const Reply tooMuch = post("/api/account/mention",
        { { "realname", "李明" }, { "bank_code", "ICBC" }, { "bank_card", "6222020200112233445" },
            { "money", "1288.51" } });
    EXPECT_EQ(tooMuch.status, 400);
    EXPECT_EQ(tooMuch.msg, QStringLiteral("余额不足"));
    const Reply accepted = post("/api/account/mention",
        { { "realname", "李明" }, { "bank_code", "ABC" }, { "bank_card", "6228480402564890018" }, { "money", "100" } });
    EXPECT_EQ(accepted.status, 200);
    EXPECT_EQ(data(post("/api/doctor/info", {})).toObject().value("balance").toDouble(), 1188.5);
    // The withdrawal just made is expected at the head of page 1, and its other_id leads to the
    // detail.
    const QJsonObject newest = recordsPage(1).value("list").toArray().first().toObject();
    EXPECT_EQ(newest.value("type").toInt(), 4);
    EXPECT_EQ(newest.value("state").toInt(), 5);
    EXPECT_EQ(newest.value("minus").toString(), "-");
    const QJsonObject detail
        = data(post("/api/income/userdetail", { { "other_id", newest.value("other_id").toString() }, { "type", "4" } }))
              .toObject();
    // The request carried just the code "ABC", so the bank's name has to come from the service.
    EXPECT_EQ(detail.value("bank_name").toString(), "中国农业银行");

    EXPECT_EQ(
        post("/api/account/bind-bankcard", { { "name", "李明" }, { "bank_code", "CMB" }, { "bank_card", "1234" } })
            .status,
        200);
    // The card bound last is listed first, and the three include it.
    const QJsonArray cards = data(post("/api/account/list-bankcard", {})).toArray();
    EXPECT_EQ(cards.first().toObject().value("bank_card").toString(), "1234");
    EXPECT_EQ(cards.size(), 3);
}

TEST_F(DemoWalletTest, ProfitLinesFollowTheFilters)
{
    const auto count = [&](const char* path, const QString& month, const QString& doctor, const QString& type) {
        const QJsonObject page = data(
            post(QString::fromLatin1(path),
                { { "user_id", doctor }, { "server_type", type }, { "page_index", "1" }, { "page_size", "10" },
                    { "start_time",
                        month } })).toObject();
        // Here pagecount is read as a string, while docincomes gives a number; toString() on a
        // JSON number would be empty and count as 0.
        return page.value("pagecount").toString().toInt();
    };
    EXPECT_EQ(count("/api/income/doclist", "", "", ""), 2);
    EXPECT_EQ(count("/api/income/doclist", "2016-02-01", "", ""), 0);
    EXPECT_EQ(count("/api/income/doclist", "2016-04-01", "", "1"), 1);
    const QJsonObject summary = data(post("/api/income/doctor", { { "user_type", "2" } }, true)).toObject();
    EXPECT_EQ(summary.value("server_type").toArray().size(), 3);
    EXPECT_GT(summary.value("total_price").toDouble(), 0);

    // From here on count() and post() act for the manager, so the doctor's checks have to come
    // before this.
    token = signIn("13800000002", "qrv_manager", "manager_client_secret");
    const QJsonArray doctors = data(post("/api/income/doctor", { { "user_type", "1" }, { "clinic_id", "301" } }, true))
                                   .toObject()
                                   .value("doc")
                                   .toArray();
    // ASSERT, because the lines below index entries 1 and 2.
    ASSERT_EQ(doctors.size(), 3);
    EXPECT_EQ(doctors[1].toObject().value("realname"), doctors[2].toObject().value("realname"));
    // Two doctors share a realname, so the filter goes by id. JSON holds the id as a number, the
    // request sends it as text.
    const QString namesake = QString::number(doctors[2].toObject().value("doctor_id").toInteger());
    EXPECT_EQ(count("/api/income/index", "", namesake, ""), 1);
    EXPECT_EQ(data(post("/api/account/list-bankcard", {})).toArray().size(), 0);
}

} // namespace
