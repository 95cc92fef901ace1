/*
 * Checks what the demo service answers on the referral paths, by sending requests directly instead
 * of going through the referral screens. SetUp installs the service on the fixture's server and
 * obtains a token from it; call adds that token to the request, and data reduces the answer to its
 * data member. Because the tests read state back through the service, the order of calls matters:
 * a referral is created first and then looked up in the doctor's list, the details and the
 * history, which must agree on one order id.
 */
#include "Network/BaseRequest.h"
#include "ReferralFixture.h"
#include "standin/DemoService.h"

#include <QNetworkReply>

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace referraltest;

namespace {

// The referral paths of the local demo service, signed in as the demo doctor.
class DemoReferralTest : public ReferralTest {
protected:
    void SetUp() override
    {
        // The base goes first, because it prepares the server that the demo service is installed
        // on just below.
        ReferralTest::SetUp();
        demo = std::make_unique<standin::DemoService>();
        demo->install(server());
        // The client secret is read from the service's own fixture, so the grant keeps working
        // when the fixture changes.
        const QJsonObject oauth = standin::DemoService::fixture("app_config").value("oauth").toObject();
        const harness::RequestOutcome grant = harness::sendRequest("/oauth/auth",
            RequestParams { { "grant_type", QVariant("password") }, { "client_id", QVariant("qrv_doctor") },
                { "client_secret", QVariant(oauth.value("doctor_client_secret").toString()) },
                { "username", QVariant("13800000001") }, { "password", QVariant("demo1234") } });
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a
        // token; it also guards the dereference in the next line.
        ASSERT_TRUE(grant.answer);
        token = grant.answer->value("access_token").toString();
    }

    // Takes the parameters by value, so the token is added to a copy and a caller can use one
    // parameter set for several paths, as the history and income checks do.
    harness::RequestOutcome call(const QString& path, RequestParams params)
    {
        params.add("access_token", QVariant(token));
        return harness::sendRequest(path, params);
    }
    // A reply without an answer becomes a null value. The chained toObject and toArray calls then
    // give empty containers, and the test fails on its expectations instead of crashing.
    QJsonValue data(const QString& path, const RequestParams& params)
    {
        const harness::RequestOutcome outcome = call(path, params);
        EXPECT_EQ(outcome.status, 200) << path.toStdString();
        return outcome.answer ? outcome.answer->value("data") : QJsonValue();
    }
    // Keeps the order of the records; one without a realname contributes an empty string, so the
    // sizes still match.
    static QStringList names(const QJsonArray& records)
    {
        QStringList out;
        for (const QJsonValue& v : records)
            out << v.toObject().value("realname").toString();
        return out;
    }

    // A member rather than a local of SetUp, so that the service is still alive when the test body
    // sends its requests.
    std::unique_ptr<standin::DemoService> demo;
    QString token;
};

TEST_F(DemoReferralTest, FansAndExpertsHonourTheName)
{
    const QJsonArray all = standin::DemoService::fixture("referral").value("fans").toArray();
    // The fixture must hold more than one page, or the size check below would prove nothing: of at
    // least 12 fans, a page of 10 has to leave some out.
    EXPECT_GE(all.size(), 12);
    const QJsonArray page = data(kFans, { { "page_index", QVariant("1") }, { "page_size", QVariant("10") } })
                                .toObject()
                                .value("list")
                                .toArray();
    EXPECT_EQ(page.size(), 10);
    // Two fans share this name and both must come back.
    EXPECT_EQ(names(data(kFans, { { "name", QVariant("李明") } }).toObject().value("list").toArray()),
        QStringList({ "李明", "李明" }));
    // An empty name filters nothing. No page size is sent here, so the ten records also show the
    // service's default.
    EXPECT_EQ(data(kFans, { { "name", QVariant("") } }).toObject().value("list").toArray().size(), 10);
    // The lower-case search finds a capitalised name. The experts come as a bare array, not as a
    // page with a list inside.
    EXPECT_EQ(names(data(kExperts, { { "name", QVariant("wang") } }).toArray()), QStringList({ "Wang Lei" }));
    const QJsonArray experts = data(kExperts, { { "name", QVariant("") } }).toArray();
    // The demo data must include an expert whose publish is 0; toInt also gives 0 for a missing
    // field, so such a record would count too.
    bool unsubmitted = false;
    for (const QJsonValue& v : experts)
        unsubmitted |= v.toObject().value("publish").toInt() == 0;
    EXPECT_TRUE(unsubmitted);
}

TEST_F(DemoReferralTest, ACreatedReferralIsATypeThreeOrderWithoutAttendee)
{
    // Target 0 leaves the choice of the expert to the platform, 113 names one. Both runs use the
    // same service and member, so the later checks differ only in the doctor.
    for (const char* target : { "0", "113" }) {
        SCOPED_TRACE(target);
        ASSERT_EQ(call(kCreate,
                      { { "doctor_service_id", QVariant(9005) }, { "member_id", QVariant("5006") },
                          { "target_doctor_id", QVariant(target) } })
                      .status,
            200);
        const QJsonArray list = data(kDoctorList,
            { { "clinic_id", QVariant(301) }, { "state", QVariant(1) }, { "page_index", QVariant(1) },
                { "page_size", QVariant(10) } })
                                    .toObject()
                                    .value("list")
                                    .toArray();
        // The newest order has to come first. On the second pass a list in the other order would
        // give the delegated referral of the first pass, and the doctor check below would fail.
        const QJsonObject order = list.first().toObject();
        const QJsonObject line = order.value("order_item").toArray().first().toObject();
        EXPECT_EQ(line.value("type").toInt(), 3);
        EXPECT_EQ(order.value("user").toObject().value("realname").toString(), "李明");
        const QJsonObject details
            = data(kDetails, { { "order_id", QVariant(order.value("id").toString()) } }).toObject();
        const QJsonObject referral
            = details.value("order_item").toArray().first().toObject().value("referral").toObject();
        // Tests for the key itself, since the service leaves an absent attendee out instead of
        // sending an empty one.
        EXPECT_FALSE(referral.contains("patient"));
        // For target 0 both sides are false, for 113 both are true.
        EXPECT_EQ(referral.contains("doctor"), QByteArray(target) != "0");
        const QJsonArray history = data(kHistory,
            { { "clinic_id", QVariant(301) }, { "doctor_id", QVariant(101) },
                { "service_id",
                    QVariant(9005) } }).toArray();
        // The history is newest first as well, and its entry must point to the order just read
        // from the list.
        EXPECT_EQ(history.first().toObject().value("order_id"), order.value("id"));
    }
    // Uses call instead of data, because data expects status 200 and a member the service does not
    // accept must be refused with 400.
    EXPECT_EQ(call(kCreate,
                  { { "doctor_service_id", QVariant(9005) }, { "member_id", QVariant("9999") },
                      { "target_doctor_id", QVariant("0") } })
                  .status,
        400);
}

TEST_F(DemoReferralTest, HistoryIncomeAndPagesOfTheDemoService)
{
    const RequestParams service { { "clinic_id", QVariant(301) }, { "doctor_id", QVariant(101) },
        { "service_id", QVariant(9005) } };
    const QJsonArray history = data(kHistory, service).toArray();
    ASSERT_FALSE(history.isEmpty());
    // Both kinds of order must occur in the demo history, so that either form of the order screen
    // can be reached from it.
    bool withAttendee = false;
    bool withoutAttendee = false;
    for (const QJsonValue& v : history) {
        const QJsonObject order
            = data(kDetails, { { "order_id", QVariant(v.toObject().value("order_id").toString()) } }).toObject();
        const bool attendee
            = order.value("order_item").toArray().first().toObject().value("referral").toObject().contains("patient");
        (attendee ? withAttendee : withoutAttendee) = true;
    }
    EXPECT_TRUE(withAttendee && withoutAttendee);
    // Collects the sign of the income records; contains compares whole elements, so the last check
    // needs a record whose sign is really empty.
    QStringList signs;
    bool red = false;
    for (const QJsonValue& v : data(kIncome, service).toArray()) {
        signs << v.toObject().value("minus").toString();
        red |= v.toObject().value("type").toInt() == 0;
    }
    EXPECT_TRUE(signs.contains("+") && signs.contains("-") && signs.contains(""));
    EXPECT_TRUE(red);
    // A service without income answers 200 with an empty array, not with an error.
    EXPECT_TRUE(data(
        kIncome, { { "clinic_id", QVariant(301) }, { "doctor_id", QVariant(101) }, { "service_id", QVariant(7001) } })
                    .toArray()
                    .isEmpty());
    for (const char* page : { "/help/referral-statement", "/help/referral-income" }) {
        // Fetched with the app's own network manager and without a token. The call returns at
        // once, so the status and body can be read only after the wait below.
        QNetworkReply* reply
            = BaseRequest::shared().networkAccessManager().get(QNetworkRequest(QUrl(server().baseUrl() + page)));
        ASSERT_TRUE(harness::waitUntil([&] { return reply->isFinished(); })) << page;
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200) << page;
        EXPECT_TRUE(reply->readAll().contains("<h1>")) << page;
        // The caller owns a reply from the manager, and it is released after its body has been
        // read.
        reply->deleteLater();
    }
}

} // namespace
