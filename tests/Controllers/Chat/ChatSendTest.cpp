/*
 * Sends chat messages through ChatSendHelper between two signed-in XMPP kits on a local Prosody
 * server, then checks what arrives, what the chat model makes of it and what the store keeps. The
 * fixture registers two fresh users and installs the sender's kit as the app's MessagingKit; tests
 * that look from the other side install the receiver's kit before building a model. Arrivals and
 * delivery reports collect in the two Heard records, which the tests poll with waitUntil. The
 * later tests run the demo patient as a separate process writing to the receiver, and check its
 * texts, picture uploads and voice messages.
 */
#include "Controllers/Chat/MessageModelManager.h"
#include "Controllers/Utils/Media/ChatSendHelper.h"
#include "Controllers/Utils/Media/EMCDDeviceManager.h"
#include "Platform/Services.h"
#include "Platform/kits/MessageStore.h"
#include "Platform/kits/XmppMessagingKit.h"
#include "standin/DemoService.h"
#include "support/Harness.h"
#include "support/ServerKits.h"
#include "support/fakes/AudioDeviceFake.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <atomic>
#include <thread>

using namespace platform;
using messaging_test::ProsodyServer;

namespace {

using messaging_test::Heard;

// Two doctors' kits on a private messaging server; the sender's kit is the app's.
class ChatSendTest : public harness::AppTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, and a server that did not start ends the setup here, before
        // any user is registered or signed in.
        AppTest::SetUp();
        ASSERT_TRUE(ProsodyServer::shared().ensureStarted()) << "prosody did not start";
        senderName = newUser("send");
        receiverName = newUser("recv");
        sender = signedIn(senderName, senderHeard);
        receiver = signedIn(receiverName, receiverHeard);
        // From here on, a test that builds a model from the receiver's point of view has to
        // install the receiver's kit itself.
        Services::install<MessagingKit>(std::static_pointer_cast<MessagingKit>(sender));
    }
    void TearDown() override
    {
        // Both kits stop reporting to the Heard members before the base fixture is torn down.
        sender->removeDelegate(&senderHeard);
        receiver->removeDelegate(&receiverHeard);
        AppTest::TearDown();
    }

    static QString newUser(const char* stem) { return messaging_test::newServerUser(stem); }
    std::shared_ptr<XmppMessagingKit> signedIn(const QString& user, Heard& heard)
    {
        // The condition refers to the caller's Heard, so that record has to outlive the wait.
        // Sign-in counts as done once at least one sync has been heard.
        return messaging_test::signedInKit(user, tempPath(), heard, [&] { return heard.synced > 0; });
    }
    // The user name appears twice in the path, as a directory inside a directory of the same name,
    // so two users under one tempPath() never share a database.
    QString storePath(const QString& user) const
    {
        return tempPath() + u'/' + user + u'/' + user + QStringLiteral("/messages.db");
    }

    QString senderName, receiverName;
    // Declared before the kits: members are destroyed in reverse order, so the fixture lets go of
    // its kits while the records they report to still exist.
    Heard senderHeard, receiverHeard;
    std::shared_ptr<XmppMessagingKit> sender, receiver;
};

TEST_F(ChatSendTest, EmojiTravelAsCodesAndTheReturnedMessageIsTheOneThatChanges)
{
    // A bool in the third place chooses between a single chat (false) and a group chat (true); the
    // variant taking a MessagingConversationType names the type outright.
    const MessagingMessage sent
        = ChatSendHelper::sendTextMessageWithString(QString::fromUtf8("Nice😊👍"), receiverName, false, false, {});
    EXPECT_EQ(sent.messageType, MessagingConversationType::Chat);
    EXPECT_EQ(sent.deliveryState, MessageDeliveryState::Delivering);
    // Built while the message is still being delivered and kept until after the delivery report,
    // so that the later status check shows whether an old model follows the change.
    const MessageModelPtr mine = MessageModelManager::modelWithMessage(sent);
    EXPECT_TRUE(mine->isSender);
    EXPECT_EQ(mine->content, QString::fromUtf8("Nice😊👍"));

    // Arrival at the receiver and the delivery report to the sender are separate events with no
    // fixed order between them, so both are awaited.
    ASSERT_TRUE(harness::waitUntil(
        [&] { return !receiverHeard.received.isEmpty() && !senderHeard.delivered.isEmpty(); }, 10000));
    const MessagingMessage got = receiverHeard.received.first();
    // Each emoji is replaced by its bracketed code: 😊 becomes [):] and 👍 becomes [(D)], while the
    // plain letters stay as they are.
    EXPECT_EQ(got.bodies.value(0).text, QStringLiteral("Nice[):][(D)]"));
    EXPECT_TRUE(got.ext.isEmpty());
    EXPECT_EQ(got.messageType, MessagingConversationType::Chat);
    // Comparing the whole list also shows that the report came once and for the id that the send
    // call returned.
    EXPECT_EQ(senderHeard.delivered, QStringList { sent.messageId });
    // The model built when it was sent reads the change.
    EXPECT_EQ(mine->status(), MessageModel::Delivered);

    // With an ext, what was given arrives as given, and the receiver's model shows emoji again.
    const QVariantMap ext { { QStringLiteral("real_name"), QStringLiteral("李医生") },
        { QStringLiteral("head_image"), QStringLiteral("") }, { QStringLiteral("image_urls"), QStringLiteral("") },
        { QStringLiteral("private_to"), QStringLiteral("") },
        { QStringLiteral("private_to_image"), QStringLiteral("") } };
    // The text mixes a code that is already typed out with a real emoji. The code passes through
    // unchanged and 😞 becomes [:(], so the receiver gets two codes and its model shows two emoji.
    ChatSendHelper::sendTextMessageWithString(
        QString::fromUtf8("[):]😞"), receiverName, MessagingConversationType::Chat, false, ext);
    ASSERT_TRUE(harness::waitUntil([&] { return receiverHeard.received.size() == 2; }, 10000));
    EXPECT_EQ(receiverHeard.received.at(1).ext, ext);
    EXPECT_EQ(receiverHeard.received.at(1).bodies.value(0).text, QStringLiteral("[):][:(]"));
    // The model decides whose message it is by the user of the installed kit. With the sender's
    // kit still in place this message would count as the user's own.
    Services::install<MessagingKit>(std::static_pointer_cast<MessagingKit>(receiver));
    const MessageModelPtr theirs = MessageModelManager::modelWithMessage(receiverHeard.received.at(1));
    EXPECT_FALSE(theirs->isSender);
    EXPECT_EQ(theirs->content, QString::fromUtf8("😊😞"));
    EXPECT_EQ(theirs->nickName, QStringLiteral("李医生"));
    EXPECT_EQ(theirs->private_to, QStringList());
}

TEST_F(ChatSendTest, EachKindGoesInItsBodyAndTheChatTypeFollowsTheVariant)
{
    QImage photo(320, 240, QImage::Format_RGB32);
    photo.fill(QColor(34, 173, 56));
    const MessagingMessage picture = ChatSendHelper::sendImageMessageWithImage(photo, receiverName, false, false, {});
    ASSERT_EQ(picture.bodies.size(), 1);
    EXPECT_EQ(picture.bodies[0].type, MessageBodyType::Image);
    EXPECT_EQ(picture.bodies[0].displayName, QStringLiteral("image.jpg"));
    // The file the kit sends is the picture as JPEG at quality 0.6.
    QFile file(picture.bodies[0].localPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Encoding the same pixels with the same Qt writer at quality 60 gives the same bytes, so the
    // file can be compared whole instead of by size or look.
    QBuffer expected;
    expected.open(QIODevice::WriteOnly);
    ASSERT_TRUE(photo.save(&expected, "JPG", 60));
    EXPECT_EQ(file.readAll(), expected.data());

    const QString voiceFile = tempPath() + QStringLiteral("/v.amr");
    {
        // The inner scope closes the file, which flushes it, before the helper is given its path.
        // It holds the 6-byte AMR header and one 32-byte frame, 38 bytes in all.
        QFile f(voiceFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("#!AMR\n") + QByteArray(32, '\x3c'));
    }
    MessageBody voice;
    voice.localPath = voiceFile;
    // The duration is set by hand and travels as given: a single frame lasts far less than two
    // seconds, yet the receiver is expected to read 2.
    voice.duration = 2;
    const QVariantMap who { { QStringLiteral("real_name"), QStringLiteral("李医生") },
        { QStringLiteral("head_image"), QStringLiteral("") } };
    ChatSendHelper::sendVoice(voice, receiverName, MessagingConversationType::Chat, false, who);
    ChatSendHelper::sendLocationLatitude(
        31.23, 121.47, QStringLiteral("上海 人民广场"), receiverName, false, false, {});
    ASSERT_TRUE(harness::waitUntil([&] { return receiverHeard.received.size() == 3; }, 10000));
    // Keyed by body type, so the checks do not depend on which of the three messages arrives
    // first. Two messages of one kind would share a key and leave fewer than three entries.
    std::map<MessageBodyType, MessagingMessage> byKind;
    for (const MessagingMessage& m : receiverHeard.received)
        byKind[m.bodies.value(0).type] = m;
    ASSERT_EQ(byKind.size(), 3);
    EXPECT_EQ(byKind[MessageBodyType::Image].bodies[0].size, QSize(320, 240));
    EXPECT_EQ(byKind[MessageBodyType::Voice].bodies[0].duration, 2);
    EXPECT_EQ(byKind[MessageBodyType::Voice].ext, who);
    EXPECT_EQ(byKind[MessageBodyType::Location].bodies[0].address, QStringLiteral("上海 人民广场"));
    EXPECT_TRUE(byKind[MessageBodyType::Location].ext.isEmpty());

    // For the group and the room, just the message returned by the helper is checked; nothing
    // waits for these to arrive anywhere.
    EXPECT_EQ(ChatSendHelper::sendTextMessageWithString(QStringLiteral("hi"), QStringLiteral("fans"), true, false, {})
                  .messageType,
        MessagingConversationType::GroupChat);
    // A chat room needs the variant with the explicit type, since the bool can only tell single
    // from group.
    EXPECT_EQ(ChatSendHelper::sendLocationLatitude(
                  0, 0, QString(), QStringLiteral("room"), MessagingConversationType::ChatRoom, false, {})
                  .messageType,
        MessagingConversationType::ChatRoom);
    // The AMR file stands in for a film, as nothing but the type of the returned body is checked.
    MessageBody video;
    video.localPath = voiceFile;
    EXPECT_EQ(ChatSendHelper::sendVideo(video, QStringLiteral("fans"), true, true, {}).bodies.value(0).type,
        MessageBodyType::Video);
}

TEST_F(ChatSendTest, AReceivedVoiceIsMarkedUnplayedFromAWorkerAndTheStoreKeepsIt)
{
    const QString voiceFile = tempPath() + QStringLiteral("/v.amr");
    {
        QFile f(voiceFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One frame is enough, because the test is about the played mark and not about the sound.
        f.write(QByteArray("#!AMR\n") + QByteArray(32, '\x3c'));
    }
    MessageBody voice;
    voice.localPath = voiceFile;
    voice.duration = 1;
    const MessagingMessage sent = ChatSendHelper::sendVoice(voice, receiverName, false, false, {});
    ASSERT_TRUE(harness::waitUntil([&] { return !receiverHeard.received.isEmpty(); }, 10000));
    const MessagingMessage got = receiverHeard.received.first();
    // The mark is added to a voice message that has no ext, so the test means nothing unless the
    // message arrived without one.
    ASSERT_TRUE(got.ext.isEmpty());
    // The receiver's kit has to be the app's before the model is built, since the mark is saved
    // through the installed kit.
    Services::install<MessagingKit>(std::static_pointer_cast<MessagingKit>(receiver));
    MessageModelPtr model;
    // The join comes straight after the start, so model is read after the worker has written it.
    // The main thread is blocked meanwhile, and a build that waited for its event loop would hang
    // here.
    std::thread([&] { model = MessageModelManager::modelWithMessage(got); }).join();
    EXPECT_FALSE(model->isPlayed);
    const QVariantMap unplayed { { QStringLiteral("isPlayed"), false } };
    // A second store opened on the same file shows that the mark was written to disk and is not
    // merely held by the running kit.
    MessageStore reopened(storePath(receiverName));
    ASSERT_TRUE(reopened.isOpen());
    // A missing message becomes an empty one here, whose ext differs from the mark, so the check
    // fails instead of reading an empty optional.
    EXPECT_EQ(reopened.message(sent.messageId).value_or(MessagingMessage()).ext, unplayed);

    // A save from a worker while the user logs off reaches the store or nothing, never a store that
    // is gone.
    std::atomic<bool> stop = false;
    // Counted by the worker and read by the main thread, as stop is read by the worker, hence the
    // atomics.
    std::atomic<int> saves = 0;
    std::thread worker([&] {
        while (!stop) {
            receiver->updateMessageExt(sent.messageId, unplayed);
            ++saves;
        }
    });
    // The logoff must fall among running saves, so it waits until the worker is well into its
    // loop.
    ASSERT_TRUE(harness::waitUntil([&] { return saves > 10; }));
    bool off = false;
    receiver->logoff(false, [&](const auto&) { off = true; });
    ASSERT_TRUE(harness::waitUntil([&] { return off; }));
    const int atLogoff = saves;
    // Ten more saves after the logoff show that the worker still gets its calls answered and is
    // not stuck on a closed store.
    ASSERT_TRUE(harness::waitUntil([&] { return saves > atLogoff + 10; }));
    // The flag has to be set before the join, which would otherwise wait for a loop that never
    // ends.
    stop = true;
    worker.join();
    // Once logged off, the save reports false: there is no store to reach.
    EXPECT_FALSE(receiver->updateMessageExt(sent.messageId, unplayed));
}

TEST_F(ChatSendTest, TheDemoPatientSendsAsItsFixturePatient)
{
    // The fixture's first patient; the shared server is this program's own.
    const QString patient = QStringLiteral("patient_1");
    // The account has to exist on the server before the demo process tries to sign in with it.
    ASSERT_TRUE(ProsodyServer::shared().registerUser(patient));
    QProcess demo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORDOCTOR_PATIENT_PASSWORD"), ProsodyServer::passwordOf(patient));
    // Qt takes the user data directory from this variable on Linux, so the demo keeps its files
    // under the test's temporary directory instead of the user's own.
    env.insert(QStringLiteral("XDG_DATA_HOME"), tempPath() + QStringLiteral("/patient-data"));
    demo.setProcessEnvironment(env);
    demo.start(QStringLiteral(QUORDOCTOR_DEMO_PATIENT),
        { QStringLiteral("--port"), QString::number(ProsodyServer::shared().port()), QStringLiteral("--user"), patient,
            QStringLiteral("--to"), receiverName, QStringLiteral("--text"), QString::fromUtf8("医生好👍"),
            QStringLiteral("--api"), QStringLiteral("http://127.0.0.1:8600") });
    ASSERT_TRUE(demo.waitForStarted());
    // The result is kept and asserted later, so that the process is stopped whether or not the
    // message came, and its output can be shown on failure.
    const bool arrived = harness::waitUntil([&] { return !receiverHeard.received.isEmpty(); }, 15000);
    demo.kill();
    demo.waitForFinished();
    ASSERT_TRUE(arrived) << demo.readAllStandardOutput().toStdString();
    const MessagingMessage got = receiverHeard.received.first();
    EXPECT_EQ(got.from, patient);
    // The demo patient uses the same emoji codes as the app: the final 👍 arrives as [(D)].
    EXPECT_EQ(got.bodies.value(0).text, QString::fromUtf8("医生好[(D)]"));
    EXPECT_EQ(got.ext.value(QStringLiteral("real_name")), QStringLiteral("王小明"));
    // The address of the picture is the --api value followed by the fixture's path.
    EXPECT_EQ(
        got.ext.value(QStringLiteral("head_image")), QStringLiteral("http://127.0.0.1:8600/demo-images/member-1.png"));
}

// The demo patient signs in to the stand-in service, uploads as the app does and names the addresses.
TEST_F(ChatSendTest, TheDemoPatientSendsATextWithPicturesUploadedAsTheAppDoes)
{
    standin::DemoService demoService;
    demoService.install(server());
    // The config file points the demo process at this test's HTTP server; it is passed on below
    // through QUORDOCTOR_CONFIG.
    const QString config = tempPath() + QStringLiteral("/run/config.ini");
    ASSERT_TRUE(demoService.writeAppConfig(config, server().baseUrl()));
    QStringList pictures;
    for (const QColor color : { QColor(Qt::red), QColor(Qt::blue) }) {
        QImage picture(60, 40, QImage::Format_RGB32);
        picture.fill(color);
        // The number is worked out before the name is appended, so the files are picture1.png and
        // picture2.png.
        pictures << tempPath() + QStringLiteral("/picture%1.png").arg(pictures.size() + 1);
        ASSERT_TRUE(picture.save(pictures.last()));
    }
    const QString patient = QStringLiteral("mem_5002");
    ASSERT_TRUE(ProsodyServer::shared().registerUser(patient));
    QProcess demo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORDOCTOR_PATIENT_PASSWORD"), ProsodyServer::passwordOf(patient));
    env.insert(QStringLiteral("QUORDOCTOR_CONFIG"), config);
    env.insert(QStringLiteral("XDG_DATA_HOME"), tempPath() + QStringLiteral("/patient-data"));
    demo.setProcessEnvironment(env);
    demo.start(QStringLiteral(QUORDOCTOR_DEMO_PATIENT),
        { QStringLiteral("--port"), QString::number(ProsodyServer::shared().port()), QStringLiteral("--user"), patient,
            QStringLiteral("--to"), receiverName, QStringLiteral("--text"), QStringLiteral("看看这两张"),
            QStringLiteral("--with-picture"), pictures.at(0), QStringLiteral("--with-picture"), pictures.at(1) });
    ASSERT_TRUE(demo.waitForStarted());
    const bool arrived = harness::waitUntil([&] { return !receiverHeard.received.isEmpty(); }, 15000);
    demo.kill();
    demo.waitForFinished();
    ASSERT_TRUE(arrived) << demo.readAllStandardOutput().toStdString();
    // Text and pictures travel together: one message, not one for the text and one for each
    // picture.
    ASSERT_EQ(receiverHeard.received.size(), 1);
    const MessagingMessage got = receiverHeard.received.first();
    EXPECT_EQ(got.bodies.value(0).text, QStringLiteral("看看这两张"));

    const QList<standin::RecordedRequest> uploads = server().requestsTo(QStringLiteral("/api/image/upload-list"));
    // Both pictures go up in a single request, as parts named image1 and image2.
    ASSERT_EQ(uploads.size(), 1);
    EXPECT_FALSE(uploads.first().field(QStringLiteral("access_token")).isEmpty());
    for (int i = 0; i < 2; ++i) {
        const standin::FormFile* part = uploads.first().file(QStringLiteral("image%1").arg(i + 1));
        ASSERT_NE(part, nullptr);
        // The files were saved as PNG, so the JPEG start bytes show that the demo converted them
        // before the upload.
        EXPECT_TRUE(part->data.startsWith("\xff\xd8")) << "a JPEG";
    }
    // The addresses are joined by commas in one string, the form that the message model splits
    // again.
    const QStringList urls = got.ext.value(QStringLiteral("image_urls")).toString().split(u',');
    ASSERT_EQ(urls.size(), 2);
    EXPECT_TRUE(urls.first().startsWith(server().baseUrl()));
}
} // namespace

namespace {

// The README's example: the generated WAV sample goes out as an AMR voice message of its length.
TEST_F(ChatSendTest, TheDemoPatientSendsAWavAsAnAmrVoiceMessage)
{
    const QString patient = QStringLiteral("patient_2");
    ASSERT_TRUE(ProsodyServer::shared().registerUser(patient));
    QProcess demo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORDOCTOR_PATIENT_PASSWORD"), ProsodyServer::passwordOf(patient));
    env.insert(QStringLiteral("XDG_DATA_HOME"), tempPath() + QStringLiteral("/patient-data"));
    demo.setProcessEnvironment(env);
    demo.start(QStringLiteral(QUORDOCTOR_DEMO_PATIENT),
        { QStringLiteral("--port"), QString::number(ProsodyServer::shared().port()), QStringLiteral("--user"), patient,
            QStringLiteral("--to"), receiverName, QStringLiteral("--voice"), QStringLiteral(QUORDOCTOR_VOICE_SAMPLE) });
    ASSERT_TRUE(demo.waitForStarted());
    // Looks for the first voice message rather than the first message, and is run again at each
    // poll. Both returns name the optional type, because the lambda's return type is deduced from
    // them.
    const auto voice = [&] {
        for (const MessagingMessage& m : receiverHeard.received)
            if (m.bodies.value(0).type == MessageBodyType::Voice)
                return std::optional<MessagingMessage>(m);
        return std::optional<MessagingMessage>();
    };
    const bool arrived = harness::waitUntil([&] { return voice().has_value(); }, 15000);
    demo.kill();
    demo.waitForFinished();
    ASSERT_TRUE(arrived) << demo.readAllStandardOutput().toStdString();
    const MessagingMessage got = *voice();
    EXPECT_EQ(got.bodies.value(0).duration, 2);
    std::optional<MessagingMessage> fetched;
    // The arrived message is passed to fetchMessage, and the file is read from the localPath of
    // the message handed to the callback, not from the one that arrived.
    receiver->fetchMessage(got, [&](const auto& m, const auto&) { fetched = m; });
    ASSERT_TRUE(harness::waitUntil([&] { return fetched.has_value(); }, 10000));
    QFile amr(fetched->bodies.value(0).localPath);
    ASSERT_TRUE(amr.open(QIODevice::ReadOnly));
    // An AMR frame covers 20 ms, so two seconds make 100 frames. At 12.2 kbit/s a frame is 32
    // bytes with its header byte: 6 + 3200 = 3206 bytes.
    EXPECT_EQ(amr.size(), 6 + 100 * 32) << "two seconds in 12.2 kbit/s frames";
    EXPECT_TRUE(amr.read(7).startsWith("#!AMR\n\x3c"));
    // The kit names the file after the message, and playing it puts the WAV twin beside it.
    const QString local = fetched->bodies.value(0).localPath;
    EXPECT_EQ(QFileInfo(local).fileName(), got.messageId + QStringLiteral(".amr"));
    // Installed before playing starts, so that the path is recorded instead of sound going to a
    // real device.
    auto audio = fakes::installAudioDeviceFake();
    EMCDDeviceManager::sharedInstance().asyncPlayingWithPath(local, {});
    ASSERT_TRUE(harness::waitUntil([&] { return !audio->playedPaths.isEmpty(); }));
    EXPECT_EQ(audio->playedPaths.first(), QFileInfo(local).path() + u'/' + got.messageId + QStringLiteral(".wav"));
    // Each 20 ms frame decodes to 160 samples of 16 bits at 8 kHz, which is 320 bytes. With 48
    // bytes ahead of the samples the file has 32048.
    EXPECT_EQ(QFileInfo(audio->playedPaths.first()).size(), 48 + 100 * 320);
    // The manager is shared and outlives this test, so playback is ended here.
    EMCDDeviceManager::sharedInstance().stopPlaying();
}

} // namespace
