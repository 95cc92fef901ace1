/*
 * Feeds MessageModelManager::modelWithMessage a grid of messages, pairing ten extension maps with
 * ten body kinds plus a message without a body. A model must come back for each pair and keep the
 * message id. The signed-in state is set on the fixture's kits before the first model is built.
 */
#include "Controllers/Chat/MessageModelManager.h"
#include "support/Harness.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using platform::MessageBody;
using platform::MessageBodyType;
using platform::MessagingMessage;

namespace {

// Whatever a peer or a damaged store hands over still becomes a model (run under the sanitizers by
// scripts/sanitize).
class MessageModelInput : public harness::AppTest { };

TEST_F(MessageModelInput, HugeTextsOddExtValuesAndUnknownKindsStillGiveModels)
{
    kits().messaging->loggedIn = true;
    kits().messaging->username = QStringLiteral("doc_101");
    // Seven UTF-16 units, the emoji among them as a surrogate pair, repeated 131072 times: 917504
    // units.
    const QString huge = QString::fromUtf8("[):]😀,").repeated(1024 * 1024 / 8);
    const QJsonObject every = QJsonDocument::fromJson(R"({"null": null, "true": true, "zero": 0, "big": 1e308,
        "negative": -5, "text": "a,b", "array": [1, "x", null], "object": {"k": [{}]}})")
                                  .object();
    QList<QVariantMap> exts { {} };
    // One value goes under all seven keys at once, so one map gives each key a number, another a
    // list, and so on.
    for (auto it = every.begin(); it != every.end(); ++it) {
        const QVariant value = it.value().toVariant();
        QVariantMap ext;
        for (const char* key :
            { "head_image", "real_name", "image_urls", "private_to", "private_to_image", "isFristMessage", "isPlayed" })
            ext.insert(QString::fromLatin1(key), value);
        exts << ext;
    }
    exts << QVariantMap { { QStringLiteral("image_urls"), huge }, { QStringLiteral("head_image"), huge } };

    QList<MessageBody> bodies;
    for (int kind : { 1, 2, 3, 4, 5, 6, 7, 0, 99, -1 }) {
        MessageBody b;
        b.type = MessageBodyType(kind);
        b.text = huge;
        b.localPath = huge;
        b.thumbnailLocalPath = QStringLiteral("/nonexistent/x.jpg");
        b.duration = -3;
        bodies << b;
    }
    int built = 0;
    for (const QVariantMap& ext : exts) {
        // The bound is inclusive: at index 10 no body is attached, which tests a message with an
        // empty body list.
        for (int withBody = 0; withBody <= int(bodies.size()); ++withBody) {
            MessagingMessage m;
            m.messageId = QStringLiteral("odd-%1").arg(built);
            m.from = huge;
            m.messageType = platform::MessagingConversationType(built % 4);
            m.ext = ext;
            if (withBody < bodies.size())
                m.bodies = { bodies.at(withBody) };
            const MessageModelPtr model = MessageModelManager::modelWithMessage(
                m, QVariantMap { { QStringLiteral("images"), ext.value(QStringLiteral("text")) } });
            ASSERT_NE(model, nullptr);
            EXPECT_EQ(model->messageId(), m.messageId);
            // Indexes 5 to 9 hold kinds 6, 7, 0, 99 and -1, whose models carry no content; for
            // kinds 1 to 5 the content is left unchecked.
            if (m.bodies.isEmpty() || withBody >= 5) {
                EXPECT_TRUE(model->content.isNull());
            }
            ++built;
        }
    }
    // Ten maps (the empty one, eight value kinds, the huge one) times eleven body choices gives
    // 110 models.
    EXPECT_EQ(built, int(exts.size()) * (int(bodies.size()) + 1));
}

} // namespace
