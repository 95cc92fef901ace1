#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace platform {

// What reaches the application from outside on this machine: a remote notification's payload or a
// callback URL (the social kits' answers, payment returns).
struct AppCommand {
    enum class Kind { Push, OpenUrl };
    Kind kind = Kind::Push;
    QJsonObject payload; // Push
    QUrl url; // OpenUrl

    static AppCommand push(const QJsonObject& payload) { return { Kind::Push, payload, {} }; }
    static AppCommand openUrl(const QUrl& url) { return { Kind::OpenUrl, {}, url }; }
};

// The single-instance command channel. `quordoctor --push '<json>'` and
// `quordoctor --open-url '<url>'` hand their command to the instance already running, over a local
// socket that only this user can reach; that instance delivers it to its handlers on the GUI thread.
// When no instance runs, the new process keeps the command and delivers it to itself once started.
// Bad input (a payload that is not a JSON object, a URL that does not parse) is ignored with a
// message on stderr, on both ends.
//
// The app's channel is Services::get<CommandChannel>(): the local social kits answer through it.
// In the app:  auto command = CommandChannel::commandFromArguments(app.arguments());
//              if (command && channel.sendToRunningInstance(*command)) return 0;
//              channel.listen(); ... set the handlers ...; if (command) channel.deliver(*command);
class CommandChannel final : public QObject {
public:
    using PushHandler = std::function<void(const QJsonObject& payload)>;
    using OpenUrlHandler = std::function<void(const QUrl& url)>;

    // The longest command line accepted over the socket.
    static constexpr qsizetype kMaxCommandBytes = 1024 * 1024;

    explicit CommandChannel(const QString& serverName = defaultServerName(), QObject* parent = nullptr);
    ~CommandChannel() override;
    // Not listening yet: the app calls listen() once it is the running instance.
    static std::shared_ptr<CommandChannel> createDefault();
    // The channel of this run's configuration and data folder (serverNameFor).
    static QString defaultServerName();
    // "quordoctor-<uid>-<digest of both paths>" in the user's private runtime folder: runs side by
    // side with other configurations or data folders (two profiles, test runs) never take each
    // other's commands, and a second start of one configuration finds its running instance.
    static QString serverNameFor(const QString& configPath, const QString& dataFolder);

    // The command among the program's arguments ("--push <json>", "--open-url <url>", or the
    // "--push=<json>" form); none when there is none or it is not valid.
    static std::optional<AppCommand> commandFromArguments(const QStringList& arguments);
    // Checked forms of outside input; a reason for the refusal goes to `why`.
    static std::optional<AppCommand> pushFromText(const QByteArray& json, QString* why = nullptr);
    static std::optional<AppCommand> openUrlFromText(const QString& text, QString* why = nullptr);

    // Hands the command to the instance that listens under the server name and waits (running the
    // event loop) for its receipt. False when no instance answers within the time.
    bool sendToRunningInstance(const AppCommand& command, int timeoutMs = 3000);

    // Becomes the running instance. False when another instance already listens (a stale socket
    // left by a crashed one is replaced).
    bool listen();
    bool isListening() const;
    QString serverName() const { return m_serverName; }

    // Commands that arrive before their handler is set are kept and delivered, in order, when it is.
    void setPushHandler(PushHandler handler);
    void setOpenUrlHandler(OpenUrlHandler handler);
    // Delivers a command to this instance's handlers (the new process's own command, a kit's callback
    // URL, or what came over the socket).
    void deliver(const AppCommand& command);

private:
    void onNewConnection();
    void onReadyRead(QLocalSocket* socket);
    void flushPending();

    QString m_serverName;
    QLocalServer* m_server = nullptr;
    PushHandler m_pushHandler;
    OpenUrlHandler m_openUrlHandler;
    QList<AppCommand> m_pending;
    bool m_flushing = false;
};

} // namespace platform
