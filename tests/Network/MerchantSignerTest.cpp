/*
 * Sends the same signing request to the harness's server once per case, with a different answer
 * set up beforehand, and compares what reaches the callback with what the case expects. An
 * accepted answer must deliver the signature text unchanged, a refused one an empty optional. The
 * cases run in one test body, so they share the server, the setting and the list of received
 * requests.
 */
#include "Network/MerchantSigner.h"
#include "support/Harness.h"

using standin::Answer;

namespace {

class MerchantSignerTest : public harness::AppTest { };

TEST_F(MerchantSignerTest, TheSignatureIsTakenOnlyFromAnAnswerThatPassesTheRoadsChecks)
{
    const QString signature = QStringLiteral("QUJDREVGR0hJSktMTU5PUA==");
    const QJsonObject data { { "sign", signature } };
    const auto json = [](const QJsonObject& body, int http = 200) {
        return Answer::raw(QJsonDocument(body).toJson(QJsonDocument::Compact), "application/json", http);
    };
    struct Case {
        const char* what;
        Answer answer;
        bool signs;
    };
    // The refused HTTP and text/html cases carry the good body of the first case, so nothing but
    // the status code or the content type can be the reason for the refusal.
    const Case cases[] = {
        { "status as a number", json({ { "status", 200 }, { "data", data } }), true },
        { "status as a text", json({ { "status", "200" }, { "data", data } }), true },
        { "status refused", json({ { "status", 500 }, { "data", data } }), false },
        { "HTTP error", json({ { "status", 200 }, { "data", data } }, 500), false },
        { "not JSON by its type",
            Answer::raw(QJsonDocument(QJsonObject { { "status", 200 }, { "data", data } }).toJson(), "text/html"),
            false },
        { "not JSON", Answer::raw("{\"status\":200,", "application/json"), false },
        { "no signature", json({ { "status", 200 }, { "data", QJsonObject { { "sign", "abc" } } } }), false },
    };
    setSetting(MerchantSigner::kSignerKey, server().baseUrl() + QStringLiteral("/merchant/sign"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server().on("/merchant/sign", c.answer);
        // A refusal calls back too, with no value, so the wait needs a flag of its own; signed_
        // alone would look the same before and after.
        bool called = false;
        std::optional<QString> signed_;
        MerchantSigner::sign(QStringLiteral("partner=\"2088\"&total_fee=\"1.00\""), QVariant(QStringLiteral("tok")),
            [&](const std::optional<QString>& s) {
                called = true;
                signed_ = s;
            });
        ASSERT_TRUE(harness::waitUntil([&] { return called; }));
        EXPECT_EQ(signed_.has_value(), c.signs);
        EXPECT_EQ(signed_.value_or(QString()), c.signs ? signature : QString());
    }
    EXPECT_EQ(server().requestsTo("/merchant/sign").value(0).field("access_token"), "tok");
}

} // namespace
