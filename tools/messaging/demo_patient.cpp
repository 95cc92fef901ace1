/*
 * Runs a command-line chat partner that signs in to the messaging server, sends what the options
 * ask for and prints one line for each event it handles. main checks the input, installs a
 * temporary settings store and the messaging kit in Services, and registers a DemoPatient as the
 * kit's delegate before logging in. Sending is held back until the kit reports its offline
 * messages received, and with a group until the group is entered. The sends then go through
 * DemoPatient, which adds the sender's name and avatar to each message. After a successful log-in
 * the event loop keeps running, so the program goes on answering texts until it is stopped from
 * outside.
 */
#include "Controllers/Utils/Media/ChatSendHelper.h"
#include "Models/Account/accessToken.h"
#include "Models/Base/SessionKeys.h"
#include "Network/QRVUpLoadImageTool.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/audio/EMVoiceConverter.h"
#include "Platform/kits/XmppMessagingKit.h"
#include "Session/AccountTool.h"
#include "standin/DemoService.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

using namespace platform;

namespace {

// One stream is shared by all the output, and the callers end each line with Qt::endl, which also
// flushes, so a script reading through a pipe gets a line as soon as it is written.
QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

// The name and avatar of the fixture patient with this messaging user name, as the app's own
// messages carry them; the avatar lies on the stand-in service at `host`.
QVariantMap senderExt(const QString& user, const QString& host)
{
    // A user who is not among the fixture's patients gets the fallback name and an empty avatar,
    // so the result has both keys either way. With --as the doctor's user name goes through this
    // same look-up.
    const QJsonArray patients
        = standin::DemoService::fixture(QStringLiteral("patients")).value(QStringLiteral("patients")).toArray();
    for (const QJsonValue& p : patients) {
        const QJsonObject patient = p.toObject();
        if (patient.value(QStringLiteral("easemobusername")).toString() != user)
            continue;
        return { { QStringLiteral("real_name"), patient.value(QStringLiteral("realname")).toString() },
            { QStringLiteral("head_image"),
                patient.value(QStringLiteral("avatar")).toString().replace(QStringLiteral("{host}"), host) } };
    }
    return { { QStringLiteral("real_name"), QStringLiteral("演示患者") }, { QStringLiteral("head_image"), QString() } };
}

// A demo patient on the messaging server: answers every text after a second, and sends what the
// command line asks for to the demo doctor, printing the doctor's app's receipts. It sends as the
// app does, through ChatSendHelper: emoji travel as codes, and every message names its patient.
class DemoPatient final : public ChatManagerDelegate {
public:
    DemoPatient(const QString& doctor, const QVariantMap& ext)
        : m_doctor(doctor)
        , m_ext(ext)
    {
    }

    void didReceiveMessage(const MessagingMessage& m) override
    {
        // Only the first body is looked at; value(0) gives a default-constructed one if the
        // message has none.
        const MessageBody body = m.bodies.value(0);
        // A doctor's first message after agreeing to a friend request.
        if (m.ext.value(QStringLiteral("isFristMessage")).toString() == QLatin1String("isFristMessage")) {
            out() << "greeting from " << m.from << ": " << body.text << " (real_name "
                  << m.ext.value(QStringLiteral("real_name")).toString() << ", head_image "
                  << m.ext.value(QStringLiteral("head_image")).toString() << ")" << Qt::endl;
            // A greeting is printed but not answered: returning here skips the delayed reply
            // below.
            return;
        }
        out() << "received from " << m.from << ": "
              << (body.type == MessageBodyType::Text ? body.text : QStringLiteral("[kind %1]").arg(int(body.type)))
              << Qt::endl;
        // Pictures, voices and other kinds are printed as their numeric kind and get no reply.
        if (body.type != MessageBodyType::Text)
            return;
        const QString peer = m.conversationChatter;
        const QString text = body.text;
        // The lambda holds a bare this, which works because the patient lives in main's frame
        // until the event loop has ended. Peer and text are copied, since the message reference is
        // only good during this call.
        QTimer::singleShot(1000, [this, peer, text] { sendText(peer, QStringLiteral("收到：") + text); });
    }
    void didUpdateDeliveryState(const MessagingMessage& m) override
    {
        // Other delivery states pass without a line, so a message that stays undelivered shows
        // only its "sending" line, or a "failed" one.
        if (m.deliveryState == MessageDeliveryState::Delivered)
            out() << "delivered " << m.messageId << " to " << m.conversationChatter << Qt::endl;
    }
    void didReceiveHasReadResponse(const QString& chatter, const QString& id) override
    {
        out() << "read " << id << " by " << chatter << Qt::endl;
    }
    void didFailToSendMessage(const QString& id, const QString&, const MessagingError& e) override
    {
        out() << "failed " << id << " (" << e.code << ")" << Qt::endl;
    }
    // What the command line asks for goes once the kit has caught up after signing in, on the next
    // turn: right after telling this, the kit sends its unsent messages again, and one whose
    // attachment is still uploading would go without it.
    void didFinishedReceiveOfflineMessages(const QList<MessagingMessage>&) override
    {
        // std::exchange empties m_whenSynced as it hands the function to the timer, so if the kit
        // reports this again later, the command line's messages are not sent a second time.
        if (m_whenSynced)
            QTimer::singleShot(0, std::exchange(m_whenSynced, nullptr));
    }
    // Holds a single function, and a second call replaces the first. It has to be set before the
    // log-in, or the report it waits for may already have passed.
    void whenSynced(std::function<void()> send) { m_whenSynced = std::move(send); }

    void sendText(const QString& to, const QString& text, const QVariantMap& extra = {})
    {
        QVariantMap ext = m_ext;
        // Works on a copy, so the extra entries go with this one message and m_ext stays as it
        // was. An extra entry replaces one of the same key from m_ext.
        ext.insert(extra);
        sent(ChatSendHelper::sendTextMessageWithString(text, to, m_inGroup, false, ext));
    }
    void sendPicture(const QString& to, const QString& file)
    {
        sent(ChatSendHelper::sendImageMessageWithImage(QImage(file), to, m_inGroup, false, m_ext));
    }
    void sendVoice(const QString& to, const MessageBody& voice)
    {
        sent(ChatSendHelper::sendVoice(voice, to, m_inGroup, false, m_ext));
    }
    void sendVideo(const QString& to, const MessageBody& video)
    {
        sent(ChatSendHelper::sendVideo(video, to, m_inGroup, false, m_ext));
    }
    void sendLocation(const QString& to, double latitude, double longitude, const QString& address)
    {
        sent(ChatSendHelper::sendLocationLatitude(latitude, longitude, address, to, m_inGroup, false, m_ext));
    }
    QString doctor() const { return m_doctor; }
    // Everything goes to this group instead of to the doctor.
    void writeInGroup(const QString& group)
    {
        // The target and the flag change together: every send method passes m_inGroup along with
        // the address it is given, so a group id with the flag still false would be sent as if to
        // a person.
        m_doctor = group;
        m_inGroup = true;
    }

private:
    // Prints the id by which a message can be matched with the later "delivered", "read" or
    // "failed" lines.
    static void sent(const MessagingMessage& m) { out() << "sending " << m.messageId << Qt::endl; }

    // The default addressee; it holds the group's id once writeInGroup has run.
    QString m_doctor;
    QVariantMap m_ext;
    bool m_inGroup = false;
    std::function<void()> m_whenSynced;
};

// The voice file to send: an AMR file as it is, a WAV file converted as the app converts its
// recordings. The duration is the file's own whole seconds (at least one, as the app's minimum).
std::optional<MessageBody> voiceBody(const QString& file, const QString& workFolder)
{
    MessageBody b;
    b.type = MessageBodyType::Voice;
    if (EMVoiceConverter::isAMRFile(file)) {
        b.localPath = file;
    } else {
        // The converted file stays in the work folder and the body only carries its path, so the
        // folder must last until the voice has been sent.
        b.localPath = workFolder + QStringLiteral("/voice.amr");
        if (EMVoiceConverter::wavToAmr(file, b.localPath) != 0)
            return std::nullopt;
    }
    // Decoding serves to count the frames and also tests the file: an AMR file taken as it is
    // still gets refused here if no frame can be decoded.
    const int frames = voice_amr_to_wav_file(b.localPath, workFolder + QStringLiteral("/voice.wav"));
    if (frames <= 0)
        return std::nullopt;
    // Multiplying before dividing matters, as whole-number division would otherwise lose the
    // fraction of a second each frame stands for. With 160 samples a frame at 8000 a second, 120
    // frames give 19200 / 8000 = 2 seconds, and 20 frames give 0, which is raised to 1.
    b.duration = std::max(1, frames * kVoiceFrameSamples / kVoiceSampleRate);
    return b;
}

// Signs in to the stand-in service named by the app's configuration ($QUORDOCTOR_CONFIG) with the
// demo accounts' password, and uploads the pictures as the app's chat does, in one request at JPEG
// quality 10; `done` gets the service's joined addresses, or none.
void uploadAsTheApp(
    const QString& user, const QList<QImage>& pictures, std::function<void(std::optional<QString>)> done)
{
    const QString password
        = standin::DemoService::fixture(QStringLiteral("accounts")).value(QStringLiteral("password")).toString();
    // The patient is the one signed in on this private store, so signing in forgets nothing.
    Services::defaults().setObject(QString::fromLatin1(SessionKeys::name), user);
    AccountTool::accountWithUserName(
        user, password, true,
        [pictures, done](const accessToken& token) {
            // An answer without a token counts as a failed sign-in, so nothing is uploaded and
            // done gets none, as it does on the two error paths.
            if (token.access_token.isEmpty()) {
                done(std::nullopt);
                return;
            }
            AccountTool::saveAccessToken(token);
            QRVUpLoadImageTool::shared().postImagesWithImages(
                pictures, 10, [done](const QString& href) { done(href); },
                [done](const auto&, const auto&) { done(std::nullopt); });
        },
        [done](const auto&) { done(std::nullopt); });
}

} // namespace

// Returns 2 for input that cannot be used, before anything connects, and 1 when the log-in fails.
// A failed upload or a group that cannot be entered is only printed, and the program keeps
// running.
int main(int argc, char* argv[])
{
    // Offscreen: pictures are scaled for their thumbnails without any display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is chosen while this object is constructed, so the variable has to be
    // set before it. A platform already named in the environment is kept.
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quordoctor-demo-patient"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A demo patient on the local messaging server."));
    parser.addHelpOption();
    // The value name is what makes an option take a value instead of being a plain switch. A
    // default is returned by value() but does not make isSet() true, so the optional sends below
    // have no default and are tested with isSet().
    const auto opt = [&](const char* name, const char* help, const char* value = nullptr, const char* def = nullptr) {
        QCommandLineOption o(QString::fromLatin1(name), QString::fromUtf8(help));
        if (value)
            o.setValueName(QString::fromLatin1(value));
        if (def)
            o.setDefaultValue(QString::fromLatin1(def));
        parser.addOption(o);
    };
    opt("port", "The messaging server's client port.", "port", "5222");
    opt("user", "The patient's messaging user name.", "name", "patient_1");
    opt("password-env", "Environment variable holding the password.", "var", "QUORDOCTOR_PATIENT_PASSWORD");
    opt("to", "The doctor's messaging user name.", "name", "doc_101");
    opt("text", "Send this text to the doctor; given again, each text in turn.", "text");
    opt("with-picture",
        "With --text: sign in to the stand-in service ($QUORDOCTOR_CONFIG), upload this picture as the app does and "
        "send its address with the text; may be given up to 8 times.",
        "file");
    opt("picture", "Send this picture file to the doctor.", "file");
    opt("voice", "Send this voice file to the doctor: AMR as it is, WAV (8 kHz mono 16-bit) converted.", "file");
    opt("seconds", "The voice's duration in seconds, in place of the file's own.", "n");
    opt("video", "Send this MP4 video file to the doctor.", "file");
    opt("thumbnail", "The video's thumbnail picture.", "file");
    opt("location", "Send a location: latitude,longitude,address.", "where");
    opt("group", "Write in this group (the doctor's fan group) instead of to the doctor.", "id");
    opt("api", "The stand-in service, where the patient's avatar lies.", "url", "http://127.0.0.1:8600");
    opt("as",
        "Sign in as this demo doctor instead (doc_103: the pending friend requester), with the password its "
        "record carries, and print the greeting its friend sends.",
        "name");
    parser.process(app);

    // The option gives the name of the variable, not the password. An unset variable yields an
    // empty array, which is caught below unless --as supplies a password.
    QByteArray password = qgetenv(parser.value(QStringLiteral("password-env")).toUtf8().constData());
    const QString asDoctor = parser.value(QStringLiteral("as"));
    if (!asDoctor.isEmpty()) {
        // Dropping the patient's password first means that an unknown doctor ends in the error
        // below instead of a log-in with the wrong account's password.
        password.clear();
        const QJsonArray doctors
            = standin::DemoService::fixture(QStringLiteral("doctors")).value(QStringLiteral("doctors")).toArray();
        for (const QJsonValue& d : doctors)
            if (d.toObject().value(QStringLiteral("easemobusername")).toString() == asDoctor)
                password = d.toObject().value(QStringLiteral("easemobpassword")).toString().toUtf8();
        if (password.isEmpty()) {
            QTextStream(stderr) << "no demo doctor " << asDoctor << Qt::endl;
            return 2;
        }
    }
    if (password.isEmpty()) {
        QTextStream(stderr) << "set the password in $" << parser.value(QStringLiteral("password-env")) << Qt::endl;
        return 2;
    }
    // Holds the settings, the kit's data and the converted voice, and is deleted when main
    // returns, so it has to be declared out here and not in a narrower block.
    QTemporaryDir store; // the patient keeps nothing between runs
    Services::install<UserDefaults>(std::make_shared<UserDefaults>(store.filePath(QStringLiteral("defaults.ini"))));
    QList<QImage> textPictures;
    for (const QString& file : parser.values(QStringLiteral("with-picture"))) {
        const QImage picture(file);
        // The size is tested before the picture is added: the eighth finds 7 and is taken, the
        // ninth finds 8 and ends the program. Pictures without --text are refused too, as they
        // travel only as addresses attached to a text.
        if (picture.isNull() || !parser.isSet(QStringLiteral("text")) || textPictures.size() == 8) {
            QTextStream(stderr) << "cannot send with the text: " << file << Qt::endl;
            return 2;
        }
        textPictures << picture;
    }
    std::optional<MessageBody> voice;
    if (parser.isSet(QStringLiteral("voice"))) {
        voice = voiceBody(parser.value(QStringLiteral("voice")), store.path());
        if (!voice) {
            QTextStream(stderr) << "not a voice file: " << parser.value(QStringLiteral("voice")) << Qt::endl;
            return 2;
        }
        if (parser.isSet(QStringLiteral("seconds")))
            voice->duration = parser.value(QStringLiteral("seconds")).toInt();
    }
    XmppServer server;
    server.port = quint16(parser.value(QStringLiteral("port")).toUInt());
    // Kept as the concrete type for the calls below, while Services shares ownership of the same
    // object through the interface.
    auto kit = std::make_shared<XmppMessagingKit>(server, store.path());
    Services::install<MessagingKit>(std::static_pointer_cast<MessagingKit>(kit));
    const QString user = asDoctor.isEmpty() ? parser.value(QStringLiteral("user")) : asDoctor;
    DemoPatient patient(parser.value(QStringLiteral("to")), senderExt(user, parser.value(QStringLiteral("api"))));
    // The kit gets a plain pointer to an object on the stack, which stays valid while app.exec()
    // runs. Registering before start() and login() lets the patient hear whatever these two bring
    // about.
    kit->addDelegate(&patient);
    kit->start(QStringLiteral("standin#patient"), QStringLiteral("apns"));
    const auto sendAll = [&] {
        // Read when sending starts and not earlier, so that it gives the group's id once
        // writeInGroup has been called.
        const QString to = patient.doctor();
        if (textPictures.isEmpty())
            for (const QString& text : parser.values(QStringLiteral("text")))
                patient.sendText(to, text);
        if (!textPictures.isEmpty()) {
            // The upload finishes later, from the event loop, so the sends below do not wait for
            // it and may go out before this text. Only one text goes with the pictures: value()
            // returns the last --text given.
            uploadAsTheApp(user, textPictures,
                [&patient, to, text = parser.value(QStringLiteral("text"))](const std::optional<QString>& href) {
                    if (!href) {
                        out() << "upload failed" << Qt::endl;
                        return;
                    }
                    out() << "uploaded " << *href << Qt::endl;
                    patient.sendText(to, text, { { QStringLiteral("image_urls"), *href } });
                });
        }
        if (parser.isSet(QStringLiteral("picture")))
            patient.sendPicture(to, parser.value(QStringLiteral("picture")));
        if (voice)
            patient.sendVoice(to, *voice);
        if (parser.isSet(QStringLiteral("video"))) {
            MessageBody video;
            video.type = MessageBodyType::Video;
            video.localPath = parser.value(QStringLiteral("video"));
            video.displayName = QStringLiteral("video.mp4");
            video.thumbnailLocalPath = parser.value(QStringLiteral("thumbnail"));
            const QImage thumbnail(video.thumbnailLocalPath);
            // The thumbnail's size stands in for the video's own, as the video file is not opened
            // here. Without a readable thumbnail both sizes are 0 × 0.
            video.thumbnailSize = thumbnail.size();
            video.size = thumbnail.size();
            video.duration = 1;
            patient.sendVideo(to, video);
        }
        if (parser.isSet(QStringLiteral("location"))) {
            // The address may itself contain commas: "31.2,121.5,Long Road 5, Gate 2" splits into
            // four parts, and joining from the third on restores "Long Road 5, Gate 2". A missing
            // or unreadable coordinate becomes 0.
            const QStringList parts = parser.value(QStringLiteral("location")).split(u',');
            patient.sendLocation(to, parts.value(0).toDouble(), parts.value(1).toDouble(), parts.mid(2).join(u','));
        }
    };
    const QString group = parser.value(QStringLiteral("group"));
    // The references captured here, and in the nested callback, point to main's locals, which
    // outlast the event loop that runs them.
    patient.whenSynced([&, group] {
        if (group.isEmpty()) {
            sendAll();
            return;
        }
        // A group's messages reach only those in its room: enter it first.
        patient.writeInGroup(group);
        kit->joinPublicGroup(group, [&, group](const auto&, const std::optional<MessagingError>& error) {
            if (error) {
                out() << "cannot enter group " << group << " (" << error->code << ")" << Qt::endl;
                return;
            }
            sendAll();
        });
    });
    kit->login(user, QString::fromUtf8(password),
        [&](const std::optional<MessagingLoginInfo>& info, const std::optional<MessagingError>& error) {
            // Success only prints a line, because the sending is started by the offline-messages
            // report and not by the log-in itself. The code printed is 0 if the kit gives no error
            // along with the missing info.
            if (!info) {
                out() << "log-in failed (" << (error ? error->code : 0) << ")" << Qt::endl;
                app.exit(1);
                return;
            }
            out() << "signed in as " << info->username << Qt::endl;
        });
    return app.exec();
}
