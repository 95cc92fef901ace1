/*
 * Drives the friend calls of the demo service as one signed-in doctor, from search and request to
 * agreement, address-book match and QR code. post adds the token to the parameters and data takes
 * the payload out of the answer, so the tests compare payloads alone. The sign-in in SetUp goes
 * through post as well, which works because the token is still empty then and is left out. The QR
 * test runs full circle: the picture is downloaded, decoded by the scanner, and its text is sent
 * back to the service.
 */
#include "Platform/kits/QrScanner.h"
#include "standin/DemoService.h"
#include "support/Harness.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

using standin::DemoService;

namespace {

using Reply = harness::RequestOutcome;

// The demo service's friends: search, requests and their agreement, the address-book match and the
// friend QR codes, for the demo doctor 李明 (101).
class DemoFriendsTest : public harness::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        demo.install(server());
        // The client secret is read from the service's own fixture, so it need not be repeated
        // here.
        const QJsonObject oauth = DemoService::fixture("app_config").value("oauth").toObject();
        const Reply grant = post("/oauth/auth",
            { { "username", "13800000001" }, { "password", "demo1234" }, { "grant_type", "password" },
                { "client_id", "qrv_doctor" }, { "client_secret", oauth.value("doctor_client_secret").toString() } });
        token = grant.answer.value_or(QJsonObject()).value("access_token").toString();
        ASSERT_FALSE(token.isEmpty());
    }
    Reply post(const QString& path, RequestParams params)
    {
        if (!token.isEmpty())
            params.add("access_token", QVariant(token));
        return harness::sendRequest(path, params);
    }
    // A missing payload comes back as an undefined JSON value, for which isNull() is false; the
    // tests that expect null therefore demand an explicit null in the answer.
    QJsonValue data(const Reply& reply) const { return reply.answer.value_or(QJsonObject()).value("data"); }

    DemoService demo;
    QString token;
};

TEST_F(DemoFriendsTest, SearchFindsRegisteredNumbersAndRefusesOthers)
{
    Reply found = post("/api/friend/search", { { "mobile", "13800000003" } });
    EXPECT_EQ(found.status, 200);
    EXPECT_EQ(data(found).toObject().value("realname").toString(), "陈静");
    // This number is found, but without a name: the status is 200 and realname must be present
    // with the value null.
    found = post("/api/friend/search", { { "mobile", "13800000008" } });
    EXPECT_EQ(found.status, 200);
    EXPECT_TRUE(data(found).toObject().value("realname").isNull());
    const Reply unknown = post("/api/friend/search", { { "mobile", "13000000000" } });
    EXPECT_NE(unknown.status, 200);
    EXPECT_FALSE(unknown.msg.value_or(QString()).isEmpty());
}

TEST_F(DemoFriendsTest, AddMakesAPendingRequestAndAgreeSettlesIt)
{
    // The doctor's own number cannot be added as a friend.
    EXPECT_NE(post("/api/friend/add", { { "mobile", "13800000001" }, { "remark", "" } }).status, 200);
    // 刘洋 (105) is already a friend.
    const Reply friendAlready = post("/api/friend/add", { { "mobile", "13800000005" }, { "remark", "" } });
    EXPECT_NE(friendAlready.status, 200);
    EXPECT_FALSE(friendAlready.msg.value_or(QString()).isEmpty());
    const Reply added = post("/api/friend/add", { { "mobile", "13800000006" }, { "remark", "你好" } });
    EXPECT_EQ(added.status, 200);
    EXPECT_TRUE(data(added).isNull());
    bool listed = false;
    // One row must match on target, status and remark together, so the remark is known to be
    // stored with this request and not with another.
    for (const QJsonValue& r : data(post("/api/friend/invite", {})).toArray())
        listed |= r.toObject().value("target_id").toInt() == 106 && r.toObject().value("status").toInt() == 0
            && r.toObject().value("remark").toString() == "你好";
    EXPECT_TRUE(listed);

    // Agreeing answers with a null payload, so its effect is read from the list, where the settled
    // request has status 5 and the new one above has 0.
    const Reply agreed = post("/api/friend/agree", { { "invite_id", "41" } });
    EXPECT_EQ(agreed.status, 200);
    EXPECT_TRUE(data(agreed).isNull());
    for (const QJsonValue& r : data(post("/api/friend/invite", {})).toArray())
        if (r.toObject().value("id").toInt() == 41) {
            EXPECT_EQ(r.toObject().value("status").toInt(), 5);
        }
    // A settled request cannot be agreed to a second time.
    EXPECT_NE(post("/api/friend/agree", { { "invite_id", "41" } }).status, 200);
}

TEST_F(DemoFriendsTest, MatchAnswersPerPairWithTheNameEscaped)
{
    // The whole list is escaped at once, separating commas included, so the service has to decode
    // it before it can split it. Names and numbers are paired by position, and the lone space
    // after the last comma keeps the third place for a name without a number.
    const QString names = QString::fromLatin1(QUrl::toPercentEncoding("刘洋,陈静,无名"));
    const Reply match = post("/api/friend/match", { { "name", names }, { "mobile", "13800000005,13800000003, " } });
    ASSERT_EQ(match.status, 200);
    const QJsonArray list = data(match).toArray();
    ASSERT_EQ(list.size(), 3);
    QList<int> statuses;
    for (const QJsonValue& r : list)
        statuses << r.toObject().value("status").toInt();
    // In the order sent: 2 for the existing friend, 1 for the number that search finds, 0 for the
    // entry without a number.
    EXPECT_EQ(statuses, QList<int>({ 2, 1, 0 }));
    // Names are escaped in the answer too, so the comparison is with the encoded form.
    EXPECT_EQ(list[1].toObject().value("realname").toString(), QString::fromLatin1(QUrl::toPercentEncoding("陈静")));
}

TEST_F(DemoFriendsTest, TheOwnCodeIsAFriendLinkThatTheQrAddResolves)
{
    QNetworkAccessManager nam;
    QNetworkReply* reply = nam.get(QNetworkRequest(QUrl(server().baseUrl() + "/api/inviteqrcode/103")));
    ASSERT_TRUE(harness::waitUntil([&] { return reply->isFinished(); }));
    const QImage picture = QImage::fromData(reply->readAll());
    reply->deleteLater();
    // Bytes that are not a picture give a null image, which stops the test before the scanner sees
    // it.
    ASSERT_FALSE(picture.isNull());
    const QStringList texts = platform::QrScanner::decode(picture);
    // Exactly one code may be found; the check also guards the uses of texts[0] below.
    ASSERT_EQ(texts.size(), 1);
    // The link carries the base URL of the running server, so it is built here and not written
    // out.
    EXPECT_EQ(texts[0], server().baseUrl() + "/f/103");

    const Reply resolved = post("/api/friend/qrcode-add", { { "href", texts[0] } });
    EXPECT_EQ(resolved.status, 200);
    EXPECT_EQ(data(resolved).toObject().value("realname").toString(), "陈静");
    // Each link spoils one part of the good one: the host, the doctor's id, or the path letter
    // before the id.
    for (const QString& href :
        { QString("https://example.com/f/103"), server().baseUrl() + "/f/999", server().baseUrl() + "/d/103" }) {
        const Reply refused = post("/api/friend/qrcode-add", { { "href", href } });
        EXPECT_NE(refused.status, 200) << href.toStdString();
        EXPECT_FALSE(refused.msg.value_or(QString()).isEmpty());
    }
}

} // namespace
