/*
 * Plays both sides of a video consultation against the demo service: the patient through control()
 * on the /standin/ routes, the doctor through call() with the token from SetUp. What the service
 * pushes is gathered in pushes, so the tests can wait for a push and check its place in the order.
 * A meeting has to be invited, agreed to and joined in that order. The tests follow one with a
 * local meeting kit in a window, run one with a script as the patient program, and go through
 * cancelling, withdrawing and the fast requests.
 */
#include "Platform/kits/LocalMeetingKit.h"
#include "Platform/ui/OverlayHost.h"
#include "standin/DemoService.h"
#include "support/Harness.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QUrlQuery>

using standin::DemoService;

namespace {

// Answer of a control route. The status stays 0 when no HTTP answer came, and the body is empty
// when it was not a JSON object.
struct ControlReply {
    int http = 0;
    QJsonObject body;
};

// Records what the meeting kit tells its delegate.
class KitListener final : public QObject, public platform::MeetingServiceDelegate {
public:
    void onMeetingReturn(int result, int) override { results << result; }
    void onMeetingStateChange(int state) override { states << state; }
    // Both lists are only appended to, so a test can check the whole sequence and not just the
    // latest value.
    QList<int> results;
    QList<int> states;
};

class DemoMeetingTest : public harness::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Pushes are kept in order of arrival, and the tests address them by position. It is set
        // before the service is installed, so none is missed.
        demo.setPushOutlet([this](const QJsonObject& payload) { pushes << payload; });
        demo.install(server());
        nam.setProxy(QNetworkProxy::NoProxy);
        const QString secret
            = DemoService::fixture("app_config").value("oauth").toObject().value("doctor_client_secret").toString();
        const auto grant = harness::sendRequest(server().baseUrl() + "/oauth/auth",
            { { "username", "13800000001" }, { "password", "demo1234" }, { "grant_type", "password" },
                { "client_id", "qrv_doctor" }, { "client_secret", secret } });
        token = grant.answer.value_or(QJsonObject()).value("access_token").toString();
        // Being fatal, this keeps the test body from running without a session.
        ASSERT_FALSE(token.isEmpty());
    }

    // The patient's side: a loopback control route.
    ControlReply control(const QString& path, const QList<QPair<QString, QString>>& query = {})
    {
        QUrl url(server().baseUrl() + path);
        QUrlQuery q;
        for (const auto& [k, v] : query)
            q.addQueryItem(k, v);
        // Replaces any query already written in the path, so parameters have to be passed through
        // the query argument.
        url.setQuery(q);
        QNetworkReply* reply = nam.get(QNetworkRequest(url));
        harness::waitUntil([&] { return reply->isFinished(); });
        ControlReply r { reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
            QJsonDocument::fromJson(reply->readAll()).object() };
        reply->deleteLater();
        return r;
    }
    harness::RequestOutcome call(const QString& path, RequestParams params = {})
    {
        params.add("access_token", QVariant(token));
        return harness::sendRequest(server().baseUrl() + path, params);
    }
    // Gives an empty object for a missing answer or missing data, so a failed request reads as
    // absent values: state 0, empty texts.
    QJsonObject data(const harness::RequestOutcome& r)
    {
        return r.answer.value_or(QJsonObject()).value("data").toObject();
    }

    DemoService demo;
    QList<QJsonObject> pushes;
    QNetworkAccessManager nam;
    QString token;
};

// The meeting's state is checked from each side in turn: the push, the service's status, the kit's
// delegate and finally the order that it leaves behind.
TEST_F(DemoMeetingTest, AnInvitationRunsAsAMeetingTheKitFollowsAndEndsAsAnOrder)
{
    const ControlReply invited = control("/standin/invite");
    ASSERT_EQ(invited.http, 200);
    const QString request = invited.body.value("request_token").toString();
    const QString meetingId = invited.body.value("meeting_id").toString();
    // The push need not have arrived when the invitation is answered, so it is waited for.
    ASSERT_TRUE(harness::waitUntil([&] { return pushes.size() == 1; }));
    EXPECT_EQ(pushes[0]["extras"].toObject()["type"].toInt(), 101);
    EXPECT_EQ(pushes[0]["extras"].toObject()["other_id"].toString(), request);

    const QJsonObject pending = data(call("/quordoc/meeting/meeting-status", { { "request_token", request } }));
    // The state is 0 while the invitation is open and 6 once the doctor agreed and the patient
    // joined. A cancelled one reads 8 in the last test.
    EXPECT_EQ(pending.value("state").toInt(), 0);
    EXPECT_EQ(pending.value("patient").toObject().value("name").toString(), "欧阳晓明");
    EXPECT_EQ(pending.value("meeting_id").toString(), meetingId);
    // This request does not name the invitation, yet it finds the same one. A doctor who missed
    // the push can still learn of it this way.
    const auto notice = harness::sendRequest(
        server().baseUrl() + "/api/clientrequest/notice", { { "access_token", QVariant(token) } }, nullptr, true);
    EXPECT_EQ(data(notice).value("request_token").toString(), request);

    // The patient joins only after the doctor agreed.
    EXPECT_EQ(control("/standin/join").http, 409);
    EXPECT_EQ(call("/quordoc/meeting/agree", { { "request_token", request } }).status, 200);
    EXPECT_EQ(control("/standin/join").http, 200);
    EXPECT_EQ(
        data(call("/quordoc/meeting/meeting-status", { { "request_token", request } })).value("state").toInt(), 6);

    // The kit's view becomes a child of this window. The window is therefore declared before the
    // kit, and the overlay host lets go of it before it is destroyed.
    QWidget window;
    window.resize(375, 667);
    platform::OverlayHost::setWindow(&window);
    platform::LocalMeetingKit kit(QUrl(server().baseUrl()));
    KitListener listener;
    kit.setDelegate(&listener, &listener);
    ASSERT_TRUE(harness::waitUntil([&] { return kit.hasMeetingService(); }));
    // No meeting has this number. The failed join must report a result but no state and show no
    // view; the states are compared as a whole list after the second join, so a stray one would
    // fail there.
    kit.joinMeeting("999", "药房");
    ASSERT_TRUE(harness::waitUntil([&] { return !listener.results.isEmpty(); }));
    EXPECT_NE(listener.results[0], platform::MeetingJoinResult::Success);
    EXPECT_FALSE(kit.meetingView());

    kit.joinMeeting(meetingId, "国大药房望京店");
    // The second result belongs to this join, as the failed one stays first in the list.
    ASSERT_TRUE(harness::waitUntil([&] { return listener.results.size() == 2; }));
    EXPECT_EQ(listener.results[1], platform::MeetingJoinResult::Success);
    EXPECT_EQ(listener.states, QList<int>({ platform::MeetingStatus::Connecting, platform::MeetingStatus::InMeeting }));
    ASSERT_TRUE(kit.meetingView());
    EXPECT_EQ(kit.meetingView()->parentWidget(), &window);

    // The patient hangs up: the kit reports the end and takes its view away.
    EXPECT_EQ(control("/standin/end").http, 200);
    // Nothing is called on the kit here; it has to notice the end by itself, so the wait gets a
    // limit of its own.
    ASSERT_TRUE(harness::waitUntil([&] { return listener.states.size() == 3; }, 5000));
    EXPECT_EQ(listener.states.last(), platform::MeetingStatus::Idle);
    // Lets pending events run first, as the view need not vanish in the same step as the state
    // changes.
    harness::processEvents();
    EXPECT_FALSE(kit.meetingView());
    platform::OverlayHost::setWindow(nullptr);

    // A short meeting is a refunded video order under the ended tab.
    const auto orders = call("/api/order/doctor/list", { { "state", "4" }, { "clinic_id", "301" } });
    // The order just made has to be at the head of the list. The request token checked last proves
    // that it belongs to this meeting and not to a fixture.
    const QJsonObject first = data(orders).value("list").toArray().at(0).toObject();
    const QJsonObject item = first.value("order_item").toArray().at(0).toObject();
    EXPECT_EQ(item.value("type").toInt(), 5);
    EXPECT_EQ(item.value("status").toInt(), 18);
    EXPECT_EQ(item.value("appointment").toObject().value("request_token").toString(), request);
}

// With a real meeting server the patient program joins the meeting's room, and the consultation's end
// closes the room, which ends the doctor's meeting even if the patient never came.
TEST_F(DemoMeetingTest, WithAMeetingServerThePatientProgramJoinsAndTheEndClosesTheRoom)
{
    // The script and its record live here and are deleted with the directory when the test ends.
    QTemporaryDir dir;
    const QString calls = dir.filePath("calls");
    const QString program = dir.filePath("patient");
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Each run appends its arguments to the calls file as one line. With --close-room it exits at
    // once; otherwise it stays for 30 seconds like a patient in the room. The exec makes the sleep
    // take the shell's place, so stopping the process leaves no child behind.
    script.write("#!/bin/sh\nprintf '%s\\n' \"$*\" >>'" + calls.toUtf8()
        + "'\ncase \"$*\" in *--close-room*) exit 0 ;; esac\nexec sleep 30\n");
    // Closing writes out the buffered text, which has to be in the file before it is run.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("QUORDOCTOR_MEETING_PATIENT", program.toUtf8());
    // Nothing has to listen at this address, since the script only records it.
    qputenv("QUORDOCTOR_MEETING_SERVER", "ws://127.0.0.1:9");
    // Clears the variables even when an assertion leaves the test early, so that later tests do
    // not start the script.
    const auto restore = qScopeGuard([] {
        qunsetenv("QUORDOCTOR_MEETING_PATIENT");
        qunsetenv("QUORDOCTOR_MEETING_SERVER");
    });
    // Read afresh on each call. Before the first run the file does not exist, which counts as no
    // lines and lets the waits below simply go on.
    const auto lines = [&] {
        QFile f(calls);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)
                                           : QStringList();
    };

    const ControlReply invited = control("/standin/invite");
    const QString request = invited.body.value("request_token").toString();
    const QString room = "--server ws://127.0.0.1:9 --room " + invited.body.value("meeting_id").toString();
    EXPECT_EQ(call("/quordoc/meeting/agree", { { "request_token", request } }).status, 200);
    EXPECT_EQ(control("/standin/join").http, 200);
    // The program runs as a process of its own, so its line may come after the join was answered.
    ASSERT_TRUE(harness::waitUntil([&] { return lines().size() == 1; }));
    // Only the beginning is fixed, so further arguments may follow the name. The closing call
    // below is compared in full.
    EXPECT_TRUE(lines()[0].startsWith(room + " --name 欧阳晓明")) << lines()[0].toStdString();

    EXPECT_EQ(call("/quordoc/meeting/end", { { "request_token", request } }).status, 200);
    ASSERT_TRUE(harness::waitUntil([&] { return lines().size() == 2; }));
    EXPECT_EQ(lines()[1], room + " --close-room");
}

TEST_F(DemoMeetingTest, CancelWithdrawAndTheQuickRequests)
{
    const QString request = control("/standin/invite").body.value("request_token").toString();
    EXPECT_EQ(control("/standin/cancel").http, 200);
    EXPECT_EQ(
        data(call("/quordoc/meeting/meeting-status", { { "request_token", request } })).value("state").toInt(), 8);
    EXPECT_EQ(control("/standin/withdraw").http, 200);
    EXPECT_EQ(control("/standin/push103", { { "time", "2016-12-17 10:00:00" } }).http, 200);
    EXPECT_EQ(control("/standin/push104").http, 200);
    // Five control calls make four pushes: the invitation, a single one of type 102 for cancelling
    // and withdrawing together, then 103 and 104.
    ASSERT_TRUE(harness::waitUntil([&] { return pushes.size() == 4; }));
    EXPECT_EQ(pushes[1]["extras"].toObject()["type"].toInt(), 102);
    EXPECT_EQ(pushes[2]["extras"].toObject()["type"].toInt(), 103);
    // The time comes through unchanged, including its blank.
    EXPECT_EQ(pushes[2]["extras"].toObject()["time"].toString(), "2016-12-17 10:00:00");
    EXPECT_EQ(pushes[3]["extras"].toObject()["type"].toInt(), 104);

    // Every status is listed; accepting answers 1, 3 or 4, and only for the signed-in doctor.
    const QJsonArray list = data(call("/api/fast/fast-list", { { "doctor_id", "101" } })).value("list").toArray();
    QSet<int> statuses;
    for (const QJsonValue& v : list)
        statuses << v.toObject().value("status").toInt();
    // Comparing sets ignores order and repeats, but each status from 0 to 4 has to occur and no
    // other may.
    EXPECT_EQ(statuses, QSet<int>({ 0, 1, 2, 3, 4 }));
    const auto accept = [&](const QString& order, const QString& doctor) {
        return call("/api/fast/sure-order", { { "doctor_id", doctor }, { "user_id", "5101" }, { "order_id", order } });
    };
    // Refused although the order exists: the next line accepts the same order for doctor 101, so
    // it is the doctor that decides.
    EXPECT_EQ(accept("Q201612170001", "102").status, 403);
    // The status inside the data is meant here, not the HTTP status. It depends on the order: the
    // one ending in 1 gives 1, in 4 gives 3 and in 5 gives 4.
    EXPECT_EQ(data(accept("Q201612170001", "101")).value("status").toInt(), 1);
    EXPECT_EQ(data(accept("Q201612170004", "101")).value("status").toInt(), 3);
    EXPECT_EQ(data(accept("Q201612170005", "101")).value("status").toInt(), 4);
}

} // namespace
