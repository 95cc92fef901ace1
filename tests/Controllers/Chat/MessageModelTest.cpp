/*
 * Builds chat models from kit messages with MessageModelManager and checks what each field takes
 * from the message, its body, its ext and the signed-in user. The messages come from one helper
 * and the fixture signs a fake kit in as doc_101, so a message counts as someone else's unless a
 * test changes its sender or the kit's user. The last tests check the two ties between model and
 * kit: the unplayed mark that building a voice model writes to the store, and the delivery state
 * that the model looks up whenever it is asked.
 */
#include "Controllers/Chat/MessageModelManager.h"
#include "support/Harness.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <thread>

using platform::MessageBody;
using platform::MessageBodyType;
using platform::MessageDeliveryState;
using platform::MessagingConversationType;
using platform::MessagingMessage;

namespace {

// Makes a message with one body of the given type, sent by the patient by default. The body
// carries a text whatever its type, so a test can tell whether a model wrongly takes its content
// from a body that is not text.
MessagingMessage message(
    MessageBodyType type, const QVariantMap& ext = {}, const QString& from = QStringLiteral("patient_1"))
{
    // Kept between calls, so every message of the program run gets its own id: m1, m2 and so on.
    // The store finds messages by id, and a repeated one would mix them up.
    static int n = 0;
    MessagingMessage m;
    m.messageId = QStringLiteral("m%1").arg(++n);
    m.conversationChatter = from;
    m.from = from;
    m.to = QStringLiteral("doc_101");
    m.ext = ext;
    MessageBody b;
    b.type = type;
    b.text = QStringLiteral("[):] 你好");
    m.bodies = { b };
    return m;
}

class MessageModelTest : public harness::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Both values matter for isSender: the kit has to be logged in and its username has to
        // match the message's sender.
        kits().messaging->loggedIn = true;
        kits().messaging->username = QStringLiteral("doc_101");
    }
    fakes::MessagingKitFake& kit() { return *kits().messaging; }
};

TEST_F(MessageModelTest, ListsOfTheExtSplitAtEveryCommaAndOtherTypesCountAsAbsent)
{
    // Keeps an absent list (nullopt) apart from a list without entries, since the model makes that
    // difference too.
    struct Case {
        QVariant value; // invalid: the key is absent
        std::optional<QStringList> list;
    };
    // Splitting neither trims nor drops anything: " a ,,b" gives three entries, the first with its
    // spaces and the second empty, and "a," gives two. A number, a boolean, a list or a map under
    // the key counts as if the key were missing; it is not converted to text.
    const Case cases[] = {
        { QStringLiteral(""), QStringList() },
        { QStringLiteral("a"), QStringList { QStringLiteral("a") } },
        { QStringLiteral("a,b"), QStringList { QStringLiteral("a"), QStringLiteral("b") } },
        { QStringLiteral("a,"), QStringList { QStringLiteral("a"), QStringLiteral("") } },
        { QStringLiteral(" a ,,b"), QStringList { QStringLiteral(" a "), QStringLiteral(""), QStringLiteral("b") } },
        { QVariant(), std::nullopt },
        { 3, std::nullopt },
        { true, std::nullopt },
        { QVariantList { QStringLiteral("a") }, std::nullopt },
        { QVariantMap { { QStringLiteral("a"), 1 } }, std::nullopt },
    };
    // The three keys follow the same rule, so the ten cases run for each of them, 30 models in
    // all.
    for (const char* key : { "image_urls", "private_to", "private_to_image" }) {
        for (const Case& c : cases) {
            // The type name is part of the trace because a list or a map turns into empty text and
            // could not be told from the other cases.
            SCOPED_TRACE(std::string(key) + " = " + c.value.toString().toStdString() + " ("
                + (c.value.isValid() ? c.value.typeName() : "absent") + ")");
            QVariantMap ext;
            if (c.value.isValid())
                ext.insert(QString::fromLatin1(key), c.value);
            const MessageModelPtr model = MessageModelManager::modelWithMessage(message(MessageBodyType::Text, ext));
            // The reference points into the model, which the pointer above keeps alive until the
            // comparison is done.
            const std::optional<QStringList>& list = QByteArray(key) == "image_urls" ? model->imageUrls
                : QByteArray(key) == "private_to"                                    ? model->private_to
                                                                                     : model->private_to_image;
            EXPECT_EQ(list, c.list);
        }
    }
}

TEST_F(MessageModelTest, SenderNameAvatarAndTextFromTheMessage)
{
    const QVariantMap ext { { QStringLiteral("real_name"), QStringLiteral("王患者") },
        { QStringLiteral("head_image"), QStringLiteral("http://127.0.0.1/p.png") } };
    MessageModelPtr model = MessageModelManager::modelWithMessage(message(MessageBodyType::Text, ext));
    EXPECT_EQ(model->type, MessageModel::Text);
    EXPECT_EQ(model->nickName, QStringLiteral("王患者"));
    EXPECT_EQ(model->headImageURL, QUrl(QStringLiteral("http://127.0.0.1/p.png")));
    // The code [):] in the text becomes 😊 again, and the rest of the text is untouched.
    EXPECT_EQ(model->content, QString::fromUtf8("😊 你好"));
    EXPECT_EQ(model->username, QStringLiteral("patient_1"));
    EXPECT_FALSE(model->isSender);
    EXPECT_EQ(model->messageType, MessageModel::SingleChat);

    // An object where a text belongs, and no ext at all: no name, no avatar.
    for (const QVariantMap& odd :
        { QVariantMap { { QStringLiteral("real_name"), QVariantMap() }, { QStringLiteral("head_image"), 5 } },
            QVariantMap() }) {
        model = MessageModelManager::modelWithMessage(message(MessageBodyType::Text, odd));
        // Checked with isNull because a missing name and an empty one are different results;
        // isEmpty alone would accept both.
        EXPECT_TRUE(model->nickName.isNull());
        EXPECT_TRUE(model->headImageURL.isEmpty());
        EXPECT_EQ(model->imageUrls, std::nullopt);
    }
    // Present but empty: an empty name, not a missing one.
    model = MessageModelManager::modelWithMessage(
        message(MessageBodyType::Text, { { QStringLiteral("real_name"), QStringLiteral("") } }));
    EXPECT_FALSE(model->nickName.isNull());
    EXPECT_TRUE(model->nickName.isEmpty());
}

TEST_F(MessageModelTest, TheUsersOwnMessageIgnoresCaseAndAGroupsSenderIsTheMember)
{
    // The whole name is compared without regard to case: Doc1 is the user doc1, while doc10 is
    // not, although it begins the same way.
    kit().username = QStringLiteral("doc1");
    EXPECT_TRUE(
        MessageModelManager::modelWithMessage(message(MessageBodyType::Text, {}, QStringLiteral("Doc1")))->isSender);
    EXPECT_FALSE(
        MessageModelManager::modelWithMessage(message(MessageBodyType::Text, {}, QStringLiteral("doc10")))->isSender);

    // In a group, from holds the group's name and groupSenderName the member's. The model takes
    // username and isSender from the member, so DOC1 matches the signed-in doc1 although the
    // message comes from fans_101.
    MessagingMessage inGroup = message(MessageBodyType::Text, {}, QStringLiteral("fans_101"));
    inGroup.messageType = MessagingConversationType::GroupChat;
    inGroup.groupSenderName = QStringLiteral("DOC1");
    MessageModelPtr model = MessageModelManager::modelWithMessage(inGroup);
    EXPECT_EQ(model->username, QStringLiteral("DOC1"));
    EXPECT_TRUE(model->isSender);
    EXPECT_EQ(model->messageType, MessageModel::GroupChat);
    inGroup.groupSenderName = QStringLiteral("patient_2");
    EXPECT_EQ(MessageModelManager::modelWithMessage(inGroup)->username, QStringLiteral("patient_2"));

    // Signed out, or a message without a sender: nobody's own.
    kit().loggedIn = false;
    // Sender and username are equal here, so the missing login alone makes the answer false.
    EXPECT_FALSE(
        MessageModelManager::modelWithMessage(message(MessageBodyType::Text, {}, QStringLiteral("doc1")))->isSender);
    kit().loggedIn = true;
    EXPECT_FALSE(MessageModelManager::modelWithMessage(message(MessageBodyType::Text, {}, QString()))->isSender);
}

TEST_F(MessageModelTest, LocalPicturesStayOnlyOnTheUsersOwnText)
{
    // The pictures travel beside the message in a separate map under the key images, not in its
    // ext.
    const QVariantMap extra { { QStringLiteral("images"), QVariantList { QImage(4, 4, QImage::Format_RGB32) } } };
    MessagingMessage own = message(MessageBodyType::Text, {}, QStringLiteral("doc_101"));
    const MessageModelPtr mine = MessageModelManager::modelWithMessage(own, extra);
    ASSERT_TRUE(mine->images.has_value());
    EXPECT_EQ(mine->images->size(), 1);
    EXPECT_EQ(MessageModelManager::modelWithMessage(own, std::nullopt)->images, std::nullopt);
    // Two conditions have to hold together: this is a text but not the user's own, and the next
    // one is the user's own but not a text. Both lose the pictures.
    EXPECT_EQ(MessageModelManager::modelWithMessage(message(MessageBodyType::Text), extra)->images, std::nullopt);
    MessagingMessage ownPicture = message(MessageBodyType::Image, {}, QStringLiteral("doc_101"));
    EXPECT_EQ(MessageModelManager::modelWithMessage(ownPicture, extra)->images, std::nullopt);
}

TEST_F(MessageModelTest, PicturesVideosAndPlacesFromTheirBodies)
{
    const QString thumb = tempPath() + QStringLiteral("/thumb.jpg");
    // The real file is 20 by 10 while the sizes written in the bodies are different, so a check
    // can tell a picture loaded from disk from a size copied out of the body.
    ASSERT_TRUE(QImage(20, 10, QImage::Format_RGB32).save(thumb));
    MessagingMessage picture = message(MessageBodyType::Image);
    picture.bodies[0].thumbnailLocalPath = thumb;
    picture.bodies[0].localPath = QStringLiteral("/files/full.jpg");
    picture.bodies[0].remotePath = QStringLiteral("http://127.0.0.1:5280/file_share/a.jpg");
    picture.bodies[0].size = QSize(800, 400);
    picture.bodies[0].thumbnailSize = QSize(200, 100);
    MessageModelPtr model = MessageModelManager::modelWithMessage(picture);
    EXPECT_EQ(model->type, MessageModel::Image);
    EXPECT_EQ(model->size, QSize(800, 400));
    EXPECT_EQ(model->thumbnailSize, QSize(200, 100));
    EXPECT_EQ(model->localPath, QStringLiteral("/files/full.jpg"));
    EXPECT_EQ(model->thumbnailImage.size(), QSize(20, 10));
    // For a received picture the full image stays null and the remote address is set, so it can be
    // fetched later. On the user's own message it is the other way round, as checked next.
    EXPECT_TRUE(model->image.isNull());
    EXPECT_EQ(model->imageRemoteURL, QUrl(picture.bodies[0].remotePath));
    picture.from = QStringLiteral("doc_101");
    model = MessageModelManager::modelWithMessage(picture);
    EXPECT_EQ(model->image.size(), QSize(20, 10)); // the thumbnail, not the full picture
    EXPECT_TRUE(model->imageRemoteURL.isEmpty());
    // A thumbnail file that does not exist leaves a null image; the model is still built.
    picture.bodies[0].thumbnailLocalPath = tempPath() + QStringLiteral("/gone.jpg");
    EXPECT_TRUE(MessageModelManager::modelWithMessage(picture)->thumbnailImage.isNull());

    MessagingMessage video = message(MessageBodyType::Video);
    video.bodies[0].thumbnailLocalPath = thumb;
    video.bodies[0].size = QSize(640, 480);
    // Deliberately unlike size: for a video the model takes its thumbnail size from size, giving
    // 640 by 480, and ignores this value.
    video.bodies[0].thumbnailSize = QSize(1, 1);
    model = MessageModelManager::modelWithMessage(video);
    EXPECT_EQ(model->thumbnailSize, QSize(640, 480));
    // For a video, localPath is the path of the thumbnail, not of the film, and image is filled
    // although the message was received.
    EXPECT_EQ(model->localPath, thumb);
    EXPECT_EQ(model->image.size(), QSize(20, 10));

    MessagingMessage place = message(MessageBodyType::Location);
    place.bodies[0].latitude = 31.23;
    place.bodies[0].longitude = 121.47;
    place.bodies[0].address = QStringLiteral("上海 人民广场");
    model = MessageModelManager::modelWithMessage(place);
    EXPECT_EQ(model->type, MessageModel::Location);
    EXPECT_EQ(model->address, QStringLiteral("上海 人民广场"));
    EXPECT_DOUBLE_EQ(model->latitude, 31.23);
    EXPECT_DOUBLE_EQ(model->longitude, 121.47);
    // The body does carry a text, set by the helper, so this shows that a place does not pass it
    // on as content.
    EXPECT_TRUE(model->content.isNull());
}

TEST_F(MessageModelTest, AVoiceMessageWithoutExtIsMarkedUnplayedOnce)
{
    MessagingMessage voice = message(MessageBodyType::Voice);
    voice.bodies[0].duration = 7;
    voice.bodies[0].localPath = QStringLiteral("/voice/a.amr");
    // The message has to be in the store first, because the mark is written to the stored copy and
    // read back from there below.
    ASSERT_TRUE(kit().insertMessage(voice));
    // Built where the chat screen builds it: on its formatting thread.
    MessageModelPtr model;
    std::thread([&] { model = MessageModelManager::modelWithMessage(voice); }).join();
    EXPECT_EQ(model->time, 7);
    // The model carries the whole voice body, and its time is the body's duration.
    EXPECT_EQ(model->chatVoice, voice.bodies[0]);
    EXPECT_FALSE(model->isPlayed);
    const QVariantMap unplayed { { QStringLiteral("isPlayed"), false } };
    // The mark has to be in both places: in the model's own copy of the message and in the stored
    // one.
    EXPECT_EQ(model->message.ext, unplayed);
    EXPECT_EQ(kit().message(voice.messageId)->ext, unplayed);
    // Formatted again from the store: the mark is there, nothing more is written.
    MessageModelManager::modelWithMessage(*kit().message(voice.messageId));
    ASSERT_EQ(kit().extSaves().size(), 1);
    EXPECT_EQ(kit().extSaves().first(), std::make_pair(voice.messageId, unplayed));

    // An ext without the mark is left alone; the mark counts as a boolean or a number.
    struct Case {
        QVariant mark;
        bool played;
    };
    const Case cases[] = { { QVariant(), false }, { true, true }, { false, false }, { 1, true }, { 0.0, false },
        { 2.5, true }, { QStringLiteral("true"), false }, { QVariantMap(), false } };
    for (const Case& c : cases) {
        // The name keeps the ext from being empty even when there is no mark, so none of these
        // messages qualifies for marking.
        QVariantMap ext { { QStringLiteral("real_name"), QStringLiteral("王患者") } };
        if (c.mark.isValid())
            ext.insert(QStringLiteral("isPlayed"), c.mark);
        EXPECT_EQ(MessageModelManager::modelWithMessage(message(MessageBodyType::Voice, ext))->isPlayed, c.played)
            << c.mark.toString().toStdString();
    }
    // Still the single save from the first part: none of the eight cases wrote to the store.
    EXPECT_EQ(kit().extSaves().size(), 1);
}

TEST_F(MessageModelTest, TheDeliveryStateIsReadFromTheKitEachTime)
{
    MessagingMessage text = message(MessageBodyType::Text);
    text.conversationChatter = QStringLiteral("patient_1");
    // The kit's returned message is used from here on, as its id is the one under which the store
    // keeps the state.
    const MessagingMessage sent = kit().sendMessage(text);
    const MessageModelPtr model = MessageModelManager::modelWithMessage(sent);
    EXPECT_EQ(model->messageId(), sent.messageId);
    EXPECT_EQ(model->status(), MessageModel::Delivering);
    // The state is changed in the store alone and the model is left untouched, so Failed can only
    // come from a fresh lookup.
    kit().store.setDeliveryState(sent.messageId, MessageDeliveryState::Failure);
    EXPECT_EQ(model->status(), MessageModel::Failed);
    kit().store.removeMessage(sent.messageId);
    // A message that is no longer in the store has no state to read, and the model then answers
    // Delivering rather than the last state it saw.
    EXPECT_EQ(model->status(), MessageModel::Delivering);
}

} // namespace
