/*
 * Covers the demo service's gifts and the merchant that signs payment orders and later checks
 * them. SetUp hands the merchant to the service, installs the service and signs the doctor in; the
 * merchant is shared by the tests, while service and token are new for each. The claim test
 * follows one gift from unclaimed to claimed and through its states. The payment test fetches a
 * signature over the API but puts the orders to the merchant object directly, and the last test
 * looks at the key file and the written configuration.
 */
#include "standin/DemoMerchant.h"
#include "standin/DemoService.h"
#include "support/Harness.h"

#include "Platform/Config.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QUrl>

using standin::DemoMerchant;
using standin::DemoService;

namespace {

using Reply = harness::RequestOutcome;

// The gifts of the demo doctor 李明 (101): the desk card (1) claimed and shipped, the small one (2) not.
class DemoGiftTest : public harness::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Both statics are made in the first SetUp and last until the program ends, so one key
        // serves all tests here. The directory is declared first and thus destroyed last, after
        // the merchant whose key file lies in it.
        static QTemporaryDir keys;
        static std::shared_ptr<DemoMerchant> shared = DemoMerchant::open(keys.path() + "/merchant-key.pem");
        merchant = shared;
        // The static is initialised once, so a failed open is not tried again and fails each later
        // test as well.
        ASSERT_TRUE(merchant);
        demo.setMerchant(merchant);
        demo.install(server());
        const QJsonObject oauth = DemoService::fixture("app_config").value("oauth").toObject();
        const Reply grant = harness::sendRequest("/oauth/auth",
            { { "username", "13800000001" }, { "password", "demo1234" }, { "grant_type", "password" },
                { "client_id", "qrv_doctor" }, { "client_secret", oauth.value("doctor_client_secret").toString() } });
        token = grant.answer.value_or(QJsonObject()).value("access_token").toString();
        ASSERT_FALSE(token.isEmpty());
    }
    // Passing false for withToken leaves the token out, to see how a caller who is not signed in
    // is answered.
    Reply post(const QString& path, RequestParams params, bool withToken = true)
    {
        if (withToken)
            params.add("access_token", QVariant(token));
        return harness::sendRequest(path, params);
    }
    static QJsonValue data(const Reply& reply) { return reply.answer.value_or(QJsonObject()).value("data"); }
    // The list is fetched anew on each call, so claims made in between are seen. An unknown id
    // gives an empty object, whose receive reads as 0.
    QJsonObject giftNamed(int id)
    {
        for (const QJsonValue& v : data(post("/api/gift/list", {})).toArray())
            if (v.toObject().value("id").toInt() == id)
                return v.toObject();
        return {};
    }
    // A full claim in which only the gift id varies, so that the id decides between acceptance and
    // refusal. Province, city and district are left empty and must be accepted that way.
    static RequestParams form(const QString& id)
    {
        return { { "id", id }, { "type", "2" }, { "name", "张三" }, { "mobile", "13800000009" }, { "country", "中国" },
            { "province", "" }, { "city", "" }, { "district", "" }, { "address", "朝阳路 1 号" }, { "code", "100020" },
            { "descriptions", "心血管" } };
    }

    std::shared_ptr<DemoMerchant> merchant;
    DemoService demo;
    QString token;
};

TEST_F(DemoGiftTest, AClaimIsStoredWaitingAndMarksTheGiftClaimed)
{
    EXPECT_EQ(giftNamed(1).value("receive").toInt(), 1);
    EXPECT_EQ(giftNamed(2).value("receive").toInt(), 0);
    const QJsonObject shipped = data(post("/api/gift/details", { { "id", "1" }, { "type", "1" } })).toObject();
    EXPECT_EQ(shipped.value("state").toInt(), 4);
    EXPECT_FALSE(shipped.value("express_number").toString().isEmpty());
    // An unclaimed gift has no details to show; the same request succeeds at the end of the test,
    // once the claim exists.
    EXPECT_EQ(post("/api/gift/details", { { "id", "2" }, { "type", "2" } }).status, 400);

    const Reply created = post("/api/gift/create", form("2"));
    ASSERT_EQ(created.status, 200);
    EXPECT_EQ(data(created).toObject().value("state").toInt(), 0);
    EXPECT_EQ(data(created).toObject().value("province").toString(), "");
    EXPECT_EQ(giftNamed(2).value("receive").toInt(), 1);
    // A gift is claimed once, so the same form is refused now; below, a gift that does not exist
    // gets the same 400.
    EXPECT_EQ(post("/api/gift/create", form("2")).status, 400);
    EXPECT_EQ(post("/api/gift/create", form("99")).status, 400);

    // The order counts: the state goes to 2, back to 0, and then 3 is refused. The final read must
    // therefore give 0; a 3 there would mean that the refused value had been stored.
    const std::pair<const char*, int> states[] = { { "2", 200 }, { "0", 200 }, { "3", 400 } };
    for (const auto& [state, status] : states)
        EXPECT_EQ(post("/standin/gift-state", { { "id", "2" }, { "state", state } }).status, status) << state;
    EXPECT_EQ(data(post("/api/gift/details", { { "id", "2" }, { "type", "2" } })).toObject().value("state").toInt(), 0);
}

TEST_F(DemoGiftTest, TheMerchantSignsForSignedInUsersAndThePaymentServiceChecksIt)
{
    const QString order = "partner=\"2088000000000001\"&total_fee=\"1.00\"";
    EXPECT_EQ(post(DemoMerchant::kSignPath, { { "content", order } }, false).status, 401);
    const Reply signedReply = post(DemoMerchant::kSignPath, { { "content", order } });
    ASSERT_EQ(signedReply.status, 200);
    const QString signature = data(signedReply).toObject().value("sign").toString();
    EXPECT_TRUE(merchant->verify(order, signature));
    // The signature covers the exact text, so even an appended field makes it invalid.
    EXPECT_FALSE(merchant->verify(order + "&x=\"1\"", signature));

    // The signature is percent-encoded, so that characters such as = or & in it cannot be taken
    // for part of the order text.
    const QString good = order + "&sign=\"" + QUrl::toPercentEncoding(signature) + "\"&sign_type=\"RSA\"";
    QString forged = good;
    // The amount is changed after signing while the old signature stays attached, so the text no
    // longer fits it.
    forged.replace("1.00", "9.00");
    // A properly signed order ends with 9000; the one with the changed amount and the one without
    // a signature both end with 4000.
    const std::pair<QString, const char*> orders[] = { { good, "9000" }, { forged, "4000" }, { order, "4000" } };
    for (const auto& [sent, status] : orders) {
        // The request is built by hand with the single field order and given to payAnswer without
        // going through the server.
        standin::RecordedRequest paying;
        paying.fields << qMakePair(QStringLiteral("order"), sent);
        const QJsonObject paid = QJsonDocument::fromJson(merchant->payAnswer(paying).body).object();
        EXPECT_EQ(paid.value("resultStatus").toString(), status) << sent.toStdString();
    }
}

TEST_F(DemoGiftTest, TheKeyIsKeptForItsOwnerAndTheConfigurationNamesThePaymentSettings)
{
    QTemporaryDir dir;
    // The keys directory does not exist in the fresh temporary directory, so open has to create it
    // along with the file.
    const QString path = dir.path() + "/keys/merchant-key.pem";
    const auto made = DemoMerchant::open(path);
    ASSERT_TRUE(made);
    // The mask holds all group and other bits; one of them set in the file's permissions makes the
    // check below fail.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_FALSE(QFile::permissions(path) & others);
    EXPECT_TRUE(QFile::permissions(path) & QFileDevice::ReadOwner);
    // Opening the same path again has to load the stored key. A newly made one would have another
    // public key, and signatures given earlier would no longer verify.
    const auto reopened = DemoMerchant::open(path);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->publicKeyPem(), made->publicKeyPem());
    QFile keyFile(path);
    ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly));
    // The phrase occurs in the PEM header of both the PKCS#8 and the older RSA form, so either
    // passes.
    EXPECT_TRUE(keyFile.readAll().contains("PRIVATE KEY"));

    const QString configPath = dir.path() + "/config.ini";
    ASSERT_TRUE(demo.writeAppConfig(configPath, server().baseUrl()));
    // The file is read back through the platform's own Config class, so the names are looked up
    // the way its users do it.
    const platform::Config config = platform::Config::fromFile(configPath);
    // Signer and gateway are built from the address passed to writeAppConfig and the merchant's
    // path constants, the first of which the payment test posts to.
    EXPECT_EQ(config.value("payment/signer"), server().baseUrl() + DemoMerchant::kSignPath);
    EXPECT_EQ(config.value("payment/gateway"), server().baseUrl() + DemoMerchant::kPayPath);
    // Sixteen characters, as many as the partner number in the order signed above.
    EXPECT_EQ(config.value("payment/partner").size(), 16);
    EXPECT_FALSE(config.value("payment/seller").isEmpty());
    EXPECT_FALSE(config.value("payment/notify_url").isEmpty());
    EXPECT_FALSE(config.value("payment/show_url").isEmpty());
    EXPECT_FALSE(config.value("gift/official_group").isEmpty());
}

} // namespace
