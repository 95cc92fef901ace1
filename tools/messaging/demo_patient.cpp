#include "Platform/kits/XmppMessagingKit.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

using namespace platform;

namespace {

QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

// A demo patient on the messaging server: answers every text after a second, and sends what the
// command line asks for to the demo doctor, printing the doctor's app's receipts.
class DemoPatient final : public ChatManagerDelegate {
public:
    DemoPatient(XmppMessagingKit& kit, const QString& doctor)
        : m_kit(kit)
        , m_doctor(doctor)
    {
    }

    void didReceiveMessage(const MessagingMessage& m) override
    {
        const MessageBody body = m.bodies.value(0);
        out() << "received from " << m.from << ": "
              << (body.type == MessageBodyType::Text ? body.text : QStringLiteral("[kind %1]").arg(int(body.type)))
              << Qt::endl;
        if (body.type != MessageBodyType::Text)
            return;
        const QString peer = m.conversationChatter;
        const QString text = body.text;
        QTimer::singleShot(1000, [this, peer, text] { send(peer, textBody(QStringLiteral("收到：") + text)); });
    }
    void didUpdateDeliveryState(const MessagingMessage& m) override
    {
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

    static MessageBody textBody(const QString& text)
    {
        MessageBody b;
        b.text = text;
        return b;
    }

    void send(const QString& to, const MessageBody& body)
    {
        MessagingMessage m;
        m.conversationChatter = to;
        m.bodies = { body };
        m.ext = { { QStringLiteral("real_name"), QStringLiteral("演示患者") } };
        out() << "sending " << m_kit.sendMessage(m).messageId << Qt::endl;
    }
    QString doctor() const { return m_doctor; }

private:
    XmppMessagingKit& m_kit;
    QString m_doctor;
};

} // namespace

int main(int argc, char* argv[])
{
    // Offscreen: pictures are scaled for their thumbnails without any display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quordoctor-demo-patient"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A demo patient on the local messaging server."));
    parser.addHelpOption();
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
    opt("text", "Send this text to the doctor.", "text");
    opt("picture", "Send this picture file to the doctor.", "file");
    opt("voice", "Send this voice file (AMR) to the doctor.", "file");
    opt("seconds", "The voice file's duration.", "n", "1");
    opt("location", "Send a location: latitude,longitude,address.", "where");
    parser.process(app);

    const QByteArray password = qgetenv(parser.value(QStringLiteral("password-env")).toUtf8().constData());
    if (password.isEmpty()) {
        QTextStream(stderr) << "set the password in $" << parser.value(QStringLiteral("password-env")) << Qt::endl;
        return 2;
    }
    XmppServer server;
    server.port = quint16(parser.value(QStringLiteral("port")).toUInt());
    QTemporaryDir store; // the patient keeps nothing between runs
    XmppMessagingKit kit(server, store.path());
    DemoPatient patient(kit, parser.value(QStringLiteral("to")));
    kit.addDelegate(&patient);
    kit.start(QStringLiteral("standin#patient"), QStringLiteral("apns"));
    kit.login(parser.value(QStringLiteral("user")), QString::fromUtf8(password),
        [&](const std::optional<MessagingLoginInfo>& info, const std::optional<MessagingError>& error) {
            if (!info) {
                out() << "log-in failed (" << (error ? error->code : 0) << ")" << Qt::endl;
                app.exit(1);
                return;
            }
            out() << "signed in as " << info->username << Qt::endl;
            const QString to = patient.doctor();
            if (parser.isSet(QStringLiteral("text")))
                patient.send(to, DemoPatient::textBody(parser.value(QStringLiteral("text"))));
            if (parser.isSet(QStringLiteral("picture"))) {
                MessageBody b;
                b.type = MessageBodyType::Image;
                b.localPath = parser.value(QStringLiteral("picture"));
                patient.send(to, b);
            }
            if (parser.isSet(QStringLiteral("voice"))) {
                MessageBody b;
                b.type = MessageBodyType::Voice;
                b.localPath = parser.value(QStringLiteral("voice"));
                b.duration = parser.value(QStringLiteral("seconds")).toInt();
                patient.send(to, b);
            }
            if (parser.isSet(QStringLiteral("location"))) {
                const QStringList parts = parser.value(QStringLiteral("location")).split(u',');
                MessageBody b;
                b.type = MessageBodyType::Location;
                b.latitude = parts.value(0).toDouble();
                b.longitude = parts.value(1).toDouble();
                b.address = parts.mid(2).join(u',');
                patient.send(to, b);
            }
        });
    return app.exec();
}
