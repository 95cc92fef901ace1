#include "App/AppDelegate.h"
#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Pay/AliPayViewController.h"
#include "Models/Base/SessionKeys.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/kits/LocalPaymentKit.h"
#include "Platform/kits/PaymentKit.h"
#include "Platform/ui/NavigationController.h"
#include "standin/DemoMerchant.h"
#include "support/Harness.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

namespace {

using platform::Services;
using standin::DemoMerchant;

// The payment kit of the tests: records what it is handed and answers as the test says.
class PaymentKitFake final : public platform::PaymentKit {
public:
    void payOrder(const QString& orderString, const QString& fromScheme, ResultBlock callback) override
    {
        orders << orderString;
        schemes << fromScheme;
        if (callback)
            callback(answer);
    }

    QStringList orders;
    QStringList schemes;
    QVariantMap answer { { "resultStatus", "9000" } };
};

// One merchant key for the whole run: making an RSA key takes a while.
DemoMerchant& merchant()
{
    static QTemporaryDir dir;
    static std::unique_ptr<DemoMerchant> m = DemoMerchant::open(dir.path() + "/merchant-key.pem");
    return *m;
}

// What the test itself checks a signature with: the merchant's public key and libcrypto, not the
// service's own code.
bool verifiedWithPublicKey(const QByteArray& publicPem, const QByteArray& data, const QByteArray& signature)
{
    BIO* bio = BIO_new_mem_buf(publicPem.constData(), int(publicPem.size()));
    EVP_PKEY* key = PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    if (!key)
        return false;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_PKEY_CTX* keyCtx = nullptr;
    bool ok = EVP_DigestVerifyInit(ctx, &keyCtx, EVP_sha1(), nullptr, key) == 1
        && EVP_PKEY_CTX_set_rsa_padding(keyCtx, RSA_PKCS1_PADDING) == 1
        && EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(signature.constData()),
               size_t(signature.size()), reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()))
            == 1;
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);
    return ok;
}

const char* const kExpectedKeys[] = { "partner", "seller_id", "out_trade_no", "subject", "body", "total_fee",
    "notify_url", "service", "payment_type", "_input_charset", "it_b_pay", "show_url", "sign", "sign_type" };

class PayTest : public harness::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        Services::defaults().setObject(QString::fromLatin1(SessionKeys::userToken), QStringLiteral("tok-1"));
        setSetting("payment/partner", "2088000000000001");
        setSetting("payment/seller", "pay@quordoctor.example");
        setSetting("payment/notify_url", "https://pay.quordoctor.example/notify");
        setSetting("payment/show_url", "m.alipay.com");
        setSetting("payment/signer", server().baseUrl() + DemoMerchant::kSignPath);
        merchant().install(server());
        kit = std::make_shared<PaymentKitFake>();
        Services::install<platform::PaymentKit>(kit);
        nav = showInNavigation(new BaseViewController);
        page = new AliPayViewController;
        nav->pushViewController(page, false);
        harness::processEvents();
        ASSERT_TRUE(harness::waitUntil([&] { return page->field() && page->nextButton(); }));
    }

    void typeAmount(const QString& text)
    {
        page->field()->clear();
        harness::typeText(page->field(), text);
    }
    void tapNext()
    {
        harness::tap(page->nextButton());
        harness::processEvents();
    }

    std::shared_ptr<PaymentKitFake> kit;
    BaseNaviViewController* nav = nullptr;
    AliPayViewController* page = nullptr;
};

TEST_F(PayTest, TheOrderTextHasTheTwelvePairsInTheServicesOrder)
{
    EXPECT_EQ(AliPayViewController::orderText("0123456789ABCDE", "12.50").toStdString(),
        "partner=\"2088000000000001\"&seller_id=\"pay@quordoctor.example\"&out_trade_no=\"0123456789ABCDE\""
        "&subject=\"服务\"&body=\"预约服务\"&total_fee=\"12.50\"&notify_url=\"https://pay.quordoctor.example/notify\""
        "&service=\"mobile.securitypay.pay\"&payment_type=\"1\"&_input_charset=\"utf-8\"&it_b_pay=\"30m\""
        "&show_url=\"m.alipay.com\"");
}

TEST_F(PayTest, AmountsAreWrittenFromTheExactDecimalWithTwoPlaces)
{
    const std::pair<const char*, std::optional<QString>> cases[] = {
        { "12.5", "12.50" },
        { "0.1", "0.10" },
        { "1234567.89", "1234567.89" },
        { "007.5", "7.50" },
        { "3", "3.00" },
        { "", std::nullopt },
        { "abc", std::nullopt },
        { "0", std::nullopt },
        { "0.00", std::nullopt },
        { "1.234", std::nullopt },
        { "-1", std::nullopt },
        { "1e3", std::nullopt },
    };
    for (const auto& [typed, fee] : cases)
        EXPECT_EQ(AliPayViewController::totalFee(QString::fromUtf8(typed)), fee) << typed;
}

TEST_F(PayTest, NextHandsTheMerchantSignedOrderToThePaymentServiceWhicheverRowIsTicked)
{
    harness::screenshot(window, "pay-page");
    EXPECT_EQ(page->index(), 0); // the balance row: the order still goes to the payment service
    typeAmount("12.5");
    tapNext();
    ASSERT_TRUE(harness::waitUntil([&] { return kit->orders.size() == 1; }));
    EXPECT_EQ(kit->schemes.value(0), "quordoctorAlipay");
    const QString handed = kit->orders.first();
    QStringList keys;
    for (const QString& pair : handed.split('&'))
        keys << pair.section('=', 0, 0);
    QStringList expected;
    for (const char* key : kExpectedKeys)
        expected << key;
    EXPECT_EQ(keys, expected);
    EXPECT_TRUE(handed.contains("&total_fee=\"12.50\"&"));
    EXPECT_TRUE(handed.endsWith("&sign_type=\"RSA\""));
    EXPECT_TRUE(QRegularExpression("out_trade_no=\"[0-9A-Z]{15}\"").match(handed).hasMatch());

    const auto parts = DemoMerchant::splitSignedOrder(handed);
    ASSERT_TRUE(parts);
    const QString encoded = handed.section("&sign=\"", 1).section('"', 0, 0);
    EXPECT_FALSE(encoded.contains('+') || encoded.contains('/') || encoded.contains('='));
    const QByteArray signature = QByteArray::fromBase64(QUrl::fromPercentEncoding(encoded.toLatin1()).toLatin1());
    EXPECT_TRUE(verifiedWithPublicKey(merchant().publicKeyPem(), parts->first.toUtf8(), signature));
    EXPECT_FALSE(verifiedWithPublicKey(
        merchant().publicKeyPem(), QString(parts->first).replace("12.50", "1.50").toUtf8(), signature));

    tapRow(page->baseTable(), 0, 1);
    harness::processEvents();
    EXPECT_EQ(page->index(), 1);
    EXPECT_EQ(page->baseTable()->cellForRowAtIndexPath({ 0, 1 })->accessoryType(),
        platform::TableViewCell::AccessoryType::Checkmark);
    EXPECT_EQ(page->baseTable()->cellForRowAtIndexPath({ 0, 0 })->accessoryType(),
        platform::TableViewCell::AccessoryType::None);
    tapNext();
    ASSERT_TRUE(harness::waitUntil([&] { return kit->orders.size() == 2; }));
    EXPECT_NE(kit->orders[0].section('"', 5, 5), kit->orders[1].section('"', 5, 5)); // a new trade number
}

TEST_F(PayTest, AnAmountThatIsNotOneShowsItsHintAndSignsNothing)
{
    for (const char* typed : { "", "abc", "0" }) {
        typeAmount(QString::fromUtf8(typed));
        tapNext();
        EXPECT_TRUE(harness::hintHudTexts().contains("请输入金额")) << typed;
        settle(2000);
    }
    ASSERT_TRUE(waitForServerIdle());
    EXPECT_TRUE(server().requestsTo(DemoMerchant::kSignPath).isEmpty());
    EXPECT_TRUE(kit->orders.isEmpty());
}

TEST_F(PayTest, WithoutASignerOrASignatureNothingIsHandedOverOrShown)
{
    for (const QString& signer : { QString(), server().baseUrl() + "/no-such-signer" }) {
        setSetting("payment/signer", signer);
        typeAmount("8");
        tapNext();
        ASSERT_TRUE(waitForServerIdle());
        settle(100);
        EXPECT_TRUE(kit->orders.isEmpty()) << signer.toStdString();
        EXPECT_TRUE(harness::hintHudTexts().isEmpty()) << signer.toStdString();
    }
}

TEST_F(PayTest, TradeNumbersMadeInOneGoAreDistinct)
{
    QSet<QString> seen;
    const QRegularExpression shape("^[0-9A-Z]{15}$");
    for (int i = 0; i < 1000; ++i) {
        const QString number = AliPayViewController::generateTradeNO();
        EXPECT_TRUE(shape.match(number).hasMatch()) << number.toStdString();
        seen.insert(number);
    }
    EXPECT_EQ(seen.size(), 1000);
}

TEST_F(PayTest, TheLocalKitPaysAnOrderOnlyWhenTheMerchantsSignatureHolds)
{
    setSetting("payment/gateway", server().baseUrl() + DemoMerchant::kPayPath);
    platform::LocalPaymentKit local;
    const QString order = AliPayViewController::orderText("ABCDEFGHIJKLMNO", "1.00");
    const QString good = order + "&sign=\"" + QUrl::toPercentEncoding(*merchant().sign(order)) + "\"&sign_type=\"RSA\"";
    QString forged = good;
    forged.replace("\"1.00\"", "\"0.01\"");
    const std::pair<QString, const char*> cases[] = { { good, "9000" }, { forged, "4000" } };
    for (const auto& [signedOrder, status] : cases) {
        std::optional<QVariantMap> result;
        local.payOrder(signedOrder, "quordoctorAlipay", [&](const QVariantMap& r) { result = r; });
        ASSERT_TRUE(harness::waitUntil([&] { return result.has_value(); }));
        EXPECT_EQ(result->value("resultStatus").toString(), status);
    }
    setSetting("payment/gateway", "http://pay.example.com/gateway");
    std::optional<QVariantMap> refused;
    local.payOrder(good, "quordoctorAlipay", [&](const QVariantMap& r) { refused = r; });
    ASSERT_TRUE(harness::waitUntil([&] { return refused.has_value(); }));
    EXPECT_EQ(refused->value("resultStatus").toString(), "6002");
}

TEST_F(PayTest, AddressesOfTheReturnSchemeReachNoKit)
{
    setSetting("kits/wechat_app_id", "wxd930ea5d5a258f4f");
    setSetting("kits/qq_app_id", "1105123456");
    AppDelegate::shared().handleOpenURL(
        QUrl("quordoctoralipay://safepay/?%7B%22memo%22%3A%7B%22ResultStatus%22%3A%229000%22%7D%7D"));
    EXPECT_TRUE(kits().wechat->openedUrls.isEmpty());
    EXPECT_TRUE(kits().qq->openedUrls.isEmpty());
    EXPECT_TRUE(kit->orders.isEmpty());
}

} // namespace
