/*
 * Hands a push payload or a URL from a newly started process to the instance already running, over
 * a local socket. The sender writes one JSON line and waits for a one-line answer; the listener
 * decodes the line, answers, and queues the command. Queued commands wait until a handler for
 * their kind is set, so handlers may be installed after listening starts. Both sides must derive
 * the same server name, and all waiting is done through the event loop, except for the short probe
 * in listen.
 */
#include "Platform/kits/CommandChannel.h"

#include "Platform/Config.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#include <unistd.h>

namespace platform {

namespace {
constexpr auto kPushKey = "push";
constexpr auto kOpenUrlKey = "open-url";
constexpr QByteArrayView kReceipt = "ok\n";
constexpr QByteArrayView kRefusal = "invalid\n";
// A client that connects and says nothing is dropped after this long.
constexpr int kIdleConnectionMs = 5000;

void complain(const QString& what)
{
    qWarning().noquote() << "quordoctor:" << what;
}

// Compact JSON escapes line breaks inside strings, so the newline added here is the only one and
// can mark the command's end. Length is not checked; the receiver refuses a line over its limit.
QByteArray encode(const AppCommand& command)
{
    QJsonObject o;
    if (command.kind == AppCommand::Kind::Push)
        o.insert(QLatin1String(kPushKey), command.payload);
    else
        o.insert(QLatin1String(kOpenUrlKey), command.url.toString(QUrl::FullyEncoded));
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

// Exactly one of the two keys must be present; both or neither is an unknown command. An empty
// object is a valid push, while null is refused because it is present but not an object. Unlike
// the public parsers, this needs a non-null `why`.
std::optional<AppCommand> decode(const QByteArray& line, QString* why)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        *why = QStringLiteral("a command that is not JSON");
        return std::nullopt;
    }
    const QJsonObject o = doc.object();
    const QJsonValue push = o.value(QLatin1String(kPushKey));
    const QJsonValue url = o.value(QLatin1String(kOpenUrlKey));
    if (!push.isUndefined() && url.isUndefined()) {
        if (!push.isObject()) {
            *why = QStringLiteral("a push payload that is not a JSON object");
            return std::nullopt;
        }
        return AppCommand::push(push.toObject());
    }
    if (!url.isUndefined() && push.isUndefined()) {
        if (!url.isString()) {
            *why = QStringLiteral("a URL that is not text");
            return std::nullopt;
        }
        return CommandChannel::openUrlFromText(url.toString(), why);
    }
    *why = QStringLiteral("an unknown command");
    return std::nullopt;
}
} // namespace

CommandChannel::CommandChannel(const QString& serverName, QObject* parent)
    : QObject(parent)
    , m_serverName(serverName)
{
}

CommandChannel::~CommandChannel() = default;

std::shared_ptr<CommandChannel> CommandChannel::createDefault()
{
    return std::make_shared<CommandChannel>();
}

QString CommandChannel::defaultServerName()
{
    return serverNameFor(Config::defaultPath(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString CommandChannel::serverNameFor(const QString& configPath, const QString& dataFolder)
{
    // A full path in the user's own runtime folder (mode 0700): in the shared temporary folder
    // another user could take the name first and receive what is meant for this user's instance.
    // The digest keeps the name short: a local socket's path has room for about a hundred bytes.
    const QByteArray which
        = QFileInfo(configPath).absoluteFilePath().toUtf8() + '\n' + QFileInfo(dataFolder).absoluteFilePath().toUtf8();
    // Sixteen hexadecimal digits of the digest. The newline between the paths keeps "/a" with
    // "/b/c" apart from "/a/b" with "/c".
    const QString digest
        = QString::fromLatin1(QCryptographicHash::hash(which, QCryptographicHash::Sha256).toHex().left(16));
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString name = QStringLiteral("quordoctor-%1-%2").arg(::getuid()).arg(digest);
    return runtime.isEmpty() ? name : QDir(runtime).filePath(name);
}

std::optional<AppCommand> CommandChannel::pushFromText(const QByteArray& json, QString* why)
{
    QString ignored;
    QString& reason = why ? *why : ignored;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        reason = QStringLiteral("the push payload is not JSON: %1").arg(error.errorString());
        return std::nullopt;
    }
    if (!doc.isObject()) {
        reason = QStringLiteral("the push payload is not a JSON object");
        return std::nullopt;
    }
    return AppCommand::push(doc.object());
}

std::optional<AppCommand> CommandChannel::openUrlFromText(const QString& text, QString* why)
{
    QString ignored;
    QString& reason = why ? *why : ignored;
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    // Tested before validity because an empty QUrl is invalid but has no error text to report.
    if (text.trimmed().isEmpty()) {
        reason = QStringLiteral("an empty URL");
        return std::nullopt;
    }
    // A relative reference such as "page" parses as valid, so the missing scheme needs its own
    // test.
    if (!url.isValid() || url.scheme().isEmpty()) {
        reason = QStringLiteral("not a URL: %1").arg(url.isValid() ? QStringLiteral("no scheme") : url.errorString());
        return std::nullopt;
    }
    return AppCommand::openUrl(url);
}

// Starts after the program name and settles on the first option found: if its value is bad the
// result is nullopt, and later options are not tried.
std::optional<AppCommand> CommandChannel::commandFromArguments(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        for (const QString& option : { QStringLiteral("--push"), QStringLiteral("--open-url") }) {
            QString value;
            if (arg == option) {
                if (i + 1 >= arguments.size()) {
                    complain(QStringLiteral("%1 needs a value; ignored").arg(option));
                    return std::nullopt;
                }
                value = arguments.at(i + 1);
            } else if (arg.startsWith(option + u'=')) {
                // For "--push={}" the option has 6 characters, so the value starts at index 7 and
                // is "{}".
                value = arg.mid(option.size() + 1);
            } else {
                continue;
            }
            QString why;
            const std::optional<AppCommand> command
                = option == u"--push" ? pushFromText(value.toUtf8(), &why) : openUrlFromText(value, &why);
            if (!command)
                complain(QStringLiteral("%1 ignored: %2").arg(option, why));
            return command;
        }
    }
    return std::nullopt;
}

// True means that a full answer line came back, even a refusal: an instance is running and has
// read the command. A failed connection, an early disconnect or the timeout gives false.
bool CommandChannel::sendToRunningInstance(const AppCommand& command, int timeoutMs)
{
    QLocalSocket socket;
    QEventLoop loop;
    QByteArray reply;
    bool answered = false;
    connect(&socket, &QLocalSocket::connected, &loop, [&] { socket.write(encode(command)); });
    connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
        reply += socket.readAll();
        if (reply.contains('\n')) {
            answered = true;
            loop.quit();
        }
    });
    connect(&socket, &QLocalSocket::errorOccurred, &loop, [&] { loop.quit(); });
    connect(&socket, &QLocalSocket::disconnected, &loop, [&] { loop.quit(); });
    // The running instance may be in this very thread (tests): wait by running the event loop.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    socket.connectToServer(m_serverName);
    // A connection that fails at once has already called quit, which has no effect before exec;
    // entering the loop then would wait out the whole timeout.
    if (socket.state() != QLocalSocket::UnconnectedState)
        loop.exec();
    socket.abort();
    if (answered && reply.startsWith(kRefusal))
        complain(QStringLiteral("the running instance refused the command"));
    return answered;
}

bool CommandChannel::listen()
{
    if (isListening())
        return true;
    {
        // A successful probe means another instance owns the name, so its socket must not be
        // removed below.
        QLocalSocket probe;
        probe.connectToServer(m_serverName);
        if (probe.waitForConnected(500)) {
            probe.abort();
            return false;
        }
    }
    // Nobody answers: whatever is left under the name belongs to a process that is gone.
    QLocalServer::removeServer(m_serverName);
    auto* server = new QLocalServer(this);
    // The access option takes effect only when set before listen.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_serverName)) {
        complain(QStringLiteral("cannot listen for commands: %1").arg(server->errorString()));
        delete server;
        return false;
    }
    m_server = server;
    connect(server, &QLocalServer::newConnection, this, &CommandChannel::onNewConnection);
    return true;
}

bool CommandChannel::isListening() const
{
    return m_server && m_server->isListening();
}

void CommandChannel::onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        // The time runs from the connection and is not renewed by incoming data, so a command that
        // trickles in is cut off too. With the socket as context, the timer ends with it.
        QTimer::singleShot(kIdleConnectionMs, socket, [socket] { socket->abort(); });
        // Bytes that arrived before readyRead was connected would raise no further signal by
        // themselves.
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void CommandChannel::onReadyRead(QLocalSocket* socket)
{
    // One command line per connection; its end is the first newline.
    QByteArray buffer = socket->property("commandBuffer").toByteArray();
    // Reads at most one byte past the limit, which leaves room for the newline after a command of
    // exactly the permitted length while bounding the memory a client can take.
    buffer += socket->read(kMaxCommandBytes + 1 - buffer.size());
    const qsizetype end = buffer.indexOf('\n');
    if (end < 0) {
        if (buffer.size() > kMaxCommandBytes) {
            complain(QStringLiteral("a command longer than %1 bytes; ignored").arg(kMaxCommandBytes));
            socket->write(kRefusal.data(), kRefusal.size());
            socket->disconnectFromServer();
            return;
        }
        socket->setProperty("commandBuffer", buffer);
        return;
    }
    socket->setProperty("commandBuffer", QVariant());
    QString why;
    const std::optional<AppCommand> command = decode(buffer.left(end), &why);
    if (!command)
        complain(QStringLiteral("a command from another process ignored: %1").arg(why));
    const QByteArrayView answer = command ? kReceipt : kRefusal;
    // The answer goes out before delivery, so the sender does not wait for a handler. A receipt
    // therefore means that the command was understood, not that it was carried out.
    socket->write(answer.data(), answer.size());
    socket->disconnectFromServer();
    if (command)
        deliver(*command);
}

void CommandChannel::setPushHandler(PushHandler handler)
{
    m_pushHandler = std::move(handler);
    flushPending();
}

void CommandChannel::setOpenUrlHandler(OpenUrlHandler handler)
{
    m_openUrlHandler = std::move(handler);
    flushPending();
}

void CommandChannel::deliver(const AppCommand& command)
{
    // Nobody may ever take commands of a kind; keep the newest ones only.
    constexpr qsizetype kPendingKept = 100;
    m_pending << command;
    // Both kinds share the limit, so the 101st waiting command drops the oldest, whatever its
    // kind. If a handler caused this call, the shifted indices do no harm, since the walk restarts
    // at 0 after it.
    if (m_pending.size() > kPendingKept)
        m_pending.removeFirst();
    flushPending();
}

void CommandChannel::flushPending()
{
    // A handler may deliver again (a kit answering with a callback URL): the running walk below
    // picks that up, so the order holds and nothing is delivered twice.
    if (m_flushing)
        return;
    m_flushing = true;
    // With push A, URL B and push C waiting and only a URL handler set, A is passed over, B is
    // delivered, and the walk restarts and ends with A and C still waiting in order.
    for (qsizetype i = 0; i < m_pending.size();) {
        const AppCommand command = m_pending.at(i);
        const bool push = command.kind == AppCommand::Kind::Push;
        if (push ? !m_pushHandler : !m_openUrlHandler) {
            ++i;
            continue;
        }
        // Removed before the handler runs, because a nested deliver can change the list and make
        // this index point at another command.
        m_pending.removeAt(i);
        if (push)
            m_pushHandler(command.payload);
        else
            m_openUrlHandler(command.url);
        i = 0; // the handler may have set the other handler
    }
    m_flushing = false;
}

} // namespace platform
