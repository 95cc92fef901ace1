/*
 * Checks the demo service's medicine catalogues, the advice filed on ended consultations and the
 * voice calls that a local call kit receives, all through HTTP requests to the harness server.
 * SetUp installs the service and signs a doctor in; call() sends the resulting token with each
 * request and data() unwraps the answer. The /standin/ routes are fetched through nam without a
 * token and play the other side of a consultation or call. State lives in the service, so the
 * tests change it with one request and read it back with another.
 */
#include "standin/DemoService.h"
#include "support/Harness.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>

using standin::DemoService;

namespace {

class DemoMedicinesTest : public harness::AppTest {
protected:
    // The order matters: the service has to be installed on the server before the sign-in request,
    // which it answers.
    void SetUp() override
    {
        AppTest::SetUp();
        // No test here looks at pushes, so the outlet drops them.
        demo.setPushOutlet([](const QJsonObject&) {});
        demo.install(server());
        // The server is local, so a proxy set on the machine must not get between it and these
        // requests.
        nam.setProxy(QNetworkProxy::NoProxy);
        // Taken from the app_config fixture rather than written out, so the sign-in follows a
        // change of the fixture. A missing key gives an empty text here and shows up as a refused
        // sign-in.
        const QString secret
            = DemoService::fixture("app_config").value("oauth").toObject().value("doctor_client_secret").toString();
        const auto grant = harness::sendRequest(server().baseUrl() + "/oauth/auth",
            { { "username", "13800000001" }, { "password", "demo1234" }, { "grant_type", "password" },
                { "client_id", "qrv_doctor" }, { "client_secret", secret } });
        // A failed request ends as an empty token. The fatal assertion in SetUp then keeps the
        // test body from running, so the tests can rely on having a session.
        token = grant.answer.value_or(QJsonObject()).value("access_token").toString();
        ASSERT_FALSE(token.isEmpty());
    }
    harness::RequestOutcome call(const QString& path, RequestParams params = {})
    {
        params.add("access_token", QVariant(token));
        return harness::sendRequest(server().baseUrl() + path, params);
    }
    // Falls back to an empty object when there is no answer, no data, or data of another kind.
    // Tests for an empty value therefore cannot tell a refusal from an empty result; check the
    // status where that matters.
    QJsonObject data(const harness::RequestOutcome& r)
    {
        return r.answer.value_or(QJsonObject()).value("data").toObject();
    }
    // Starts a consultation from the patient's side and returns its request token, which the
    // doctor's requests then use. An answer that is not JSON gives an empty token.
    QString invite()
    {
        QNetworkReply* reply = nam.get(QNetworkRequest(QUrl(server().baseUrl() + "/standin/invite")));
        harness::waitUntil([&] { return reply->isFinished(); });
        const QString request = QJsonDocument::fromJson(reply->readAll()).object().value("request_token").toString();
        reply->deleteLater();
        return request;
    }
    // Reads the list afresh on each call, so it shows what the last request changed. It looks at
    // the first item of each order; an order without items yields an empty appointment and is
    // passed over. No match gives an empty object.
    QJsonObject endedAppointment(const QString& request)
    {
        const auto orders = call("/api/order/doctor/list", { { "state", "4" }, { "clinic_id", "301" } });
        for (const QJsonValue& o : data(orders).value("list").toArray()) {
            const QJsonObject a
                = o.toObject().value("order_item").toArray().at(0).toObject().value("appointment").toObject();
            if (a.value("request_token").toString() == request)
                return a;
        }
        return {};
    }

    DemoService demo;
    QNetworkAccessManager nam;
    QString token;
};

TEST_F(DemoMedicinesTest, EachPharmacyHasItsCatalogue)
{
    const QJsonObject shop = data(call("/quordoc/medicine/type", { { "tenant_id", "600101" } }));
    const QJsonArray types = shop.value("type_list").toArray();
    const QJsonObject medicines = shop.value("medicine").toObject();
    // Two types are the least that can show one medicine in two categories.
    ASSERT_GE(types.size(), 2);
    // One medicine in two categories, one without an introduction, one id missing from the map.
    QHash<QString, int> seen;
    bool missing = false;
    for (const QJsonValue& t : types)
        for (const QJsonValue& id : t.toObject().value("medicine_ids").toArray()) {
            // Ids may come as texts or numbers, while the keys of the medicine map are texts.
            // Bringing both to text makes 12 and "12" count as the same medicine and lets the
            // lookup work.
            const QString key = id.isString() ? id.toString() : QString::number(id.toInteger());
            ++seen[key];
            missing = missing || !medicines.contains(key);
        }
    EXPECT_TRUE(missing);
    // A count above 1 means that the id was listed more than once over all the types.
    EXPECT_TRUE(std::any_of(seen.cbegin(), seen.cend(), [](int n) { return n > 1; }));
    EXPECT_TRUE(std::any_of(medicines.begin(), medicines.end(),
        [](const QJsonValue& m) { return m.toObject().value("descriptions").toString().isEmpty(); }));

    // Tenant 0 has a catalogue as well, while the unknown tenant 42 gets an empty list.
    EXPECT_FALSE(data(call("/quordoc/medicine/type", { { "tenant_id", "0" } })).value("type_list").toArray().isEmpty());
    EXPECT_TRUE(data(call("/quordoc/medicine/type", { { "tenant_id", "42" } })).value("type_list").toArray().isEmpty());
}

TEST_F(DemoMedicinesTest, AdviceIsKeptOnTheEndedOrder)
{
    const QString request = invite();
    // An empty token would also match an appointment that has none in endedAppointment(), so it is
    // ruled out first.
    ASSERT_FALSE(request.isEmpty());
    // The meeting is ended first because endedAppointment() searches the ended orders, and the
    // advice is read back from there.
    ASSERT_EQ(call("/quordoc/meeting/end", { { "request_token", request } }).status, 200);
    ASSERT_FALSE(endedAppointment(request).isEmpty());

    // Lists that do not pair up are refused and change nothing.
    EXPECT_EQ(call("/quordoc/advice/add",
                  { { "request_token", request }, { "content", "多喝水" }, { "medicines", "A,B" }, { "numbers", "2" },
                      { "companys", "X,Y" } })
                  .status,
        400);
    // Two medicines came with one number. The key itself must be absent, so not even the content
    // text was kept from the refused request.
    EXPECT_FALSE(endedAppointment(request).contains("advice"));

    EXPECT_EQ(call("/quordoc/advice/add",
                  { { "request_token", request }, { "content", "多喝水" }, { "medicines", "A,B" }, { "numbers", "2,1" },
                      { "companys", "X,Y" } })
                  .status,
        200);
    const QJsonObject advice = endedAppointment(request).value("advice").toObject();
    EXPECT_EQ(advice.value("doctor_advice").toString(), "多喝水");
    const QJsonArray prescriptions = advice.value("doctor_prescription").toArray();
    ASSERT_EQ(prescriptions.size(), 2);
    // The three lists are paired by position: A,B with 2,1 and X,Y makes the second entry B, 1, Y.
    // The number stays a text.
    EXPECT_EQ(prescriptions[1].toObject(), QJsonObject({ { "name", "B" }, { "number", "1" }, { "company", "Y" } }));

    EXPECT_EQ(call("/quordoc/advice/add-voice", { { "voice_id", "no-such-call" }, { "medicines", "" } }).status, 404);
}

} // namespace

namespace {

TEST_F(DemoMedicinesTest, EndedCallOrdersTakeAdviceLater)
{
    // Asks the service on each call, so a value read after a change is the current one. The order
    // number goes in, and the appointment of the order's first item comes out.
    const auto detail = [this](const QString& id) {
        return data(call("/api/order/details", { { "order_id", id } }))
            .value("order_item")
            .toArray()
            .at(0)
            .toObject()
            .value("appointment")
            .toObject();
    };
    // The ended video order (status 8) and voice order (status 6), both without advice.
    const QJsonObject video = detail("201603050028");
    // The checks pin the JSON types too: talk_time has to be a text and tenant_id a number, since
    // the Qt getters do not convert between them.
    EXPECT_EQ(video.value("talk_time").toString(), "3725");
    EXPECT_EQ(video.value("tenant_id").toInteger(), 600101);
    EXPECT_TRUE(video.value("advice").toObject().value("doctor_advice").toString().isEmpty());
    EXPECT_FALSE(video.value("patients").toObject().value("realname").toString().isEmpty());
    const QJsonObject voice = detail("201603050033");
    // This id, not the order number, is what the voice requests below take as voice_id.
    EXPECT_EQ(voice.value("id").toInteger(), 7033);
    EXPECT_TRUE(voice.value("advice").toObject().value("doctor_prescription").toArray().isEmpty());
    // Finished ones carry messages with pictures; one that is not finished has none.
    const QJsonArray messages
        = data(call("/api/order/details", { { "order_id", "201603050028" } })).value("common_message").toArray();
    ASSERT_FALSE(messages.isEmpty());
    // The picture addresses are absolute and carry the server's own base address.
    EXPECT_TRUE(messages[0].toObject().value("img_hrefs").toString().contains(server().baseUrl()));
    EXPECT_TRUE(data(call("/api/order/details", { { "order_id", "201603050018" } }))
                    .value("common_message")
                    .toArray()
                    .isEmpty());

    // A voice consultation goes by its detail's id, a video one by its request token.
    ASSERT_EQ(call("/quordoc/advice/add-voice",
                  { { "voice_id", "7033" }, { "content", "多喝水" }, { "medicines", "A" }, { "numbers", "1" },
                      { "companys", "X" } })
                  .status,
        200);
    // Ending the consultation after the advice was filed must not lose it, which the next line
    // reads back.
    EXPECT_EQ(call("/api/request/end-voice", { { "voice_id", "7033" } }).status, 200);
    EXPECT_EQ(detail("201603050033").value("advice").toObject().value("doctor_advice").toString(), "多喝水");
    // Empty lists pair up as well, so advice without any medicine or content is accepted.
    ASSERT_EQ(
        call("/quordoc/advice/add", { { "request_token", "rq-201603050028" }, { "medicines", "" }, { "numbers", "" } })
            .status,
        200);
    // This order was already ended, and ending it again still answers 200. An unknown token gives
    // 404.
    EXPECT_EQ(call("/quordoc/meeting/end", { { "request_token", "rq-201603050028" } }).status, 200);
    EXPECT_EQ(call("/quordoc/meeting/end", { { "request_token", "rq-none" } }).status, 404);

    // The connected voice call's report answers the consultation's record.
    const auto talk = call("/api/request/talk-response", { { "voice_id", "7041" }, { "call_id", "12" } });
    ASSERT_EQ(talk.status, 200);
    // The record is named by the voice_id that was sent, returned as a text.
    EXPECT_EQ(data(talk).value("request_token").toString(), "7041");
    EXPECT_EQ(data(talk).value("tenant_id").toInteger(), 600101);
    EXPECT_EQ(call("/api/request/talk-response", { { "voice_id", "7028" }, { "call_id", "12" } }).status, 404);
}

} // namespace

#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/kits/LocalCallKit.h"

namespace {

// Counts the login answers, which arrive through the delegate after login() has returned, so that
// the test can wait for them.
struct LoginOutcome final : platform::CallKitLoginDelegate {
    void onLoginSucceeded() override { ++succeeded; }
    void onLoginFailed(int) override { ++failed; }
    int succeeded = 0;
    int failed = 0;
};

// Follows one call from end to end: the password comes from the service, the kit signs in with it,
// the service rings, the doctor answers and the other side hangs up.
TEST_F(DemoMedicinesTest, CallServicePlaysThePatientForTheLocalCallKit)
{
    // Each signed-in user gets only their own account's password.
    EXPECT_EQ(call("/api/request/voice-account", { { "account", "doctor102" } }).status, 403);
    const QString password
        = data(call("/api/request/voice-account", { { "account", "doctor101" } })).value("password").toString();
    ASSERT_GE(password.size(), 8);

    platform::LocalCallKit kit;
    LoginOutcome outcome;
    kit.setLoginDelegate(&outcome);
    EXPECT_FALSE(kit.login("doctor101", password, server().baseUrl())); // not started
    ASSERT_TRUE(kit.start("0123456789abcdef01234567"));
    EXPECT_FALSE(kit.login("doctor101", password, "http://call.example")); // not this machine
    // A true result means only that the attempt was started. The wrong password is reported later
    // through onLoginFailed.
    ASSERT_TRUE(kit.login("doctor101", password + "x", server().baseUrl()));
    ASSERT_TRUE(harness::waitUntil([&] { return outcome.failed == 1; }));
    ASSERT_TRUE(kit.login("doctor101", password, server().baseUrl()));
    ASSERT_TRUE(harness::waitUntil([&] { return outcome.succeeded == 1; }));

    // Gathers the three kinds of notification in order of arrival, so its size tells how far the
    // call has come: 1 incoming, 2 talking, 3 ended by the other side.
    QList<platform::Notification> seen;
    QObject owner;
    for (const char* name : { platform::CallKit::kCallIncomingNotification, platform::CallKit::kCallTalkingNotification,
             platform::CallKit::kCallEndedByOtherNotification })
        platform::Services::notifications().addObserver(
            name, &owner, [&](const platform::Notification& n) { seen.push_back(n); });
    const auto control = [this](const QString& path) {
        QNetworkReply* reply = nam.get(QNetworkRequest(QUrl(server().baseUrl() + path)));
        harness::waitUntil([&] { return reply->isFinished(); });
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        return answer;
    };
    // A missing call_id reads as 0, hence the check below. The voice_id given here has to come
    // back as the user data of the incoming call.
    const qint64 callId = control("/standin/call-doctor?account=doctor101&voice_id=7041").value("call_id").toInteger();
    ASSERT_GT(callId, 0);
    // The ringing and the hang-up happen on the server, so keepAlive() is called before waiting
    // for either. The doctor's own answer() is waited for without it.
    kit.keepAlive();
    ASSERT_TRUE(harness::waitUntil([&] { return seen.size() == 1; }));
    EXPECT_EQ(seen[0].name, platform::CallKit::kCallIncomingNotification);
    EXPECT_EQ(seen[0].userInfo.value(platform::CallKit::kUserDataKey).toString(), "7041");
    EXPECT_EQ(seen[0].userInfo.value(platform::CallKit::kCallIdKey).toLongLong(), callId);
    kit.answer(callId);
    ASSERT_TRUE(harness::waitUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen[1].name, platform::CallKit::kCallTalkingNotification);
    control(QStringLiteral("/standin/hang-up?call_id=%1").arg(callId));
    kit.keepAlive();
    ASSERT_TRUE(harness::waitUntil([&] { return seen.size() == 3; }));
    EXPECT_EQ(seen[2].name, platform::CallKit::kCallEndedByOtherNotification);
    // Signs out while the delegate and the list that the observers write to still exist.
    kit.logout();
}

} // namespace
