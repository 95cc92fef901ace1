/*
 * Checks how the demo service takes a doctor's answers to clinic invitations and what its two
 * preview pages show. SetUp installs the service on the harness server and then signs the doctor
 * in; the API calls carry that token, while the pages are fetched by plain HTTP without it.
 * Invitations are read again after a change, so a step passes only if the service itself has kept
 * the new state.
 */
#include "Models/Clinic/ClinicModel.h"
#include "standin/DemoService.h"
#include "support/Harness.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

// What the clinic drawers find in the demo service: the answers to invitations and the two pages.
class DemoClinicDrawersServiceTest : public harness::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        demo.install(server());
        // Signing in is itself a request to the demo service, so it has to follow the install.
        doctor = tokenFor("13800000001");
    }
    QString tokenFor(const QString& username)
    {
        const harness::RequestOutcome r = harness::sendRequest(server().baseUrl() + "/oauth/auth",
            { { "username", username }, { "password", "demo1234" }, { "grant_type", "password" },
                { "client_id", "qrv_doctor" }, { "client_secret", "standin-doctor-secret" } });
        return r.answer.value_or(QJsonObject()).value("access_token").toString();
    }
    // The rows of the doctor's invitation list, by invitation id: their states.
    QMap<qint64, qint64> invites()
    {
        const harness::RequestOutcome r = harness::sendRequest(
            "api/doctor/invites", { { "access_token", doctor } }, RecordClass::of<ClinicModel>());
        // A reply without a list gives an empty map, the same as a doctor without invitations.
        QMap<qint64, qint64> states;
        for (const auto& row : records_cast<ClinicModel>(r.list.value_or(RecordList())))
            states.insert(row->id, row->state);
        return states;
    }
    // A web page of the service: its status and body.
    std::pair<int, QString> page(const QString& path, bool post = false)
    {
        QNetworkAccessManager net;
        QNetworkRequest request(QUrl(server().baseUrl() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        QNetworkReply* reply = post ? net.post(request, QByteArray()) : net.get(request);
        // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_TRUE(harness::waitUntil([&] { return reply->isFinished(); }));
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QString body = QString::fromUtf8(reply->readAll());
        reply->deleteLater();
        return { status, body };
    }
    standin::DemoService demo;
    QString doctor;
};

TEST_F(DemoClinicDrawersServiceTest, AnInvitationIsAnsweredOnce)
{
    // The default of -1 tells a missing row from state 0, which is what an unanswered invitation
    // holds; a plain value() would give 0 for both.
    ASSERT_EQ(invites().value(9002, -1), 0) << "the demo doctor keeps his invitation from 望京医院互联网门诊";
    const auto answer = [&](const char* path, qint64 invite) {
        return harness::sendRequest(QString::fromLatin1(path), { { "access_token", doctor }, { "invite_id", invite } });
    };
    EXPECT_EQ(answer("api/doctor/join", 9002).status, 200);
    EXPECT_EQ(invites().value(9002), 20);
    // The second answer is the opposite of the first, so a service that took the latest one would
    // change the state; it has to stay 20.
    const harness::RequestOutcome again = answer("api/doctor/reject", 9002);
    EXPECT_EQ(again.status, 400);
    EXPECT_FALSE(again.msg.value_or(QString()).isEmpty());
    EXPECT_EQ(invites().value(9002), 20);
    // Another doctor's invitation is not his to answer.
    EXPECT_EQ(answer("api/doctor/join", 9004).status, 400);
}

TEST_F(DemoClinicDrawersServiceTest, TheClinicPageAndTheUnbindPage)
{
    auto [status, body] = page("/preview/clinic/302");
    EXPECT_EQ(status, 200);
    EXPECT_TRUE(body.contains("望京医院互联网门诊"));
    EXPECT_EQ(page("/preview/clinic/x").first, 404);

    // std::tie assigns to the two names bound above, which cannot be declared a second time in
    // this scope.
    std::tie(status, body) = page("/preview/show/doctor-cancel/301/101/");
    EXPECT_EQ(status, 200);
    EXPECT_TRUE(body.contains("<form")) << qPrintable(body);
    // The row must be there before the POST, otherwise its absence afterwards would prove nothing.
    ASSERT_TRUE(invites().contains(9001));
    // The same path shows the form on GET and carries out the unbinding on POST; the body is
    // empty, so the ids come from the path.
    std::tie(status, body) = page("/preview/show/doctor-cancel/301/101/", true);
    EXPECT_TRUE(body.contains("已解除绑定"));
    EXPECT_FALSE(invites().contains(9001)) << "the next list lacks the row";
    // Unbound now: the page offers nothing to press.
    EXPECT_FALSE(page("/preview/show/doctor-cancel/301/101/").second.contains("<form"));
}

} // namespace
