#pragma once

#include "Platform/kits/MessageStore.h"
#include "Platform/kits/MessagingKit.h"
#include "Platform/kits/XmppStanzas.h"

#include <QHash>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <mutex>

typedef struct _xmpp_conn_t xmpp_conn_t;

namespace platform {

// Where the messaging server is: the configuration's [messaging] section.
struct XmppServer {
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = 5222;
    QString domain = QStringLiteral("localhost");
    QString conference; // the rooms' service; "conference." + domain when empty
    QString chatrooms; // the public rooms' service; "chatrooms." + domain when empty
    QString upload; // the HTTP upload service; "upload." + domain when empty
    QString caFile; // extra certificate authority for a server off this machine
    int connectTimeoutMs = 5000;
    int pingIntervalMs = 20000; // a silent connection is probed this often…
    int pingTimeoutMs = 5000; // …and dropped when the probe is not answered in time
    // A lost session is tried again after reconnectDelayMs, then after twice as long each time up to
    // reconnectMaxDelayMs (each wait with jitter); at once when the network or the app comes back.
    int reconnectDelayMs = 100;
    int reconnectMaxDelayMs = 30000;
    // A message the server has not taken this long after it was sent is shown as failed.
    int sendTimeoutMs = 30000;

    static XmppServer fromConfig();
    QString conferenceDomain() const
    {
        return conference.isEmpty() ? QStringLiteral("conference.") + domain : conference;
    }
    QString chatroomDomain() const { return chatrooms.isEmpty() ? QStringLiteral("chatrooms.") + domain : chatrooms; }
    QString uploadDomain() const { return upload.isEmpty() ? QStringLiteral("upload.") + domain : upload; }
};

namespace xmpp {

class Connection;

// Whether the host is this machine: only there does the stream go without TLS.
bool isLoopbackHost(const QString& host);

// The messaging kit's connection to its server, and what every other part of the kit works through:
// the signed-in user and their message store, the stream (opened, probed while silent, tried again
// with back-off when lost), stanzas out, iq round trips, and the kit's delegates.
class Session final : public QObject {
public:
    using IqReply = std::function<void(xmpp_stanza_t* reply)>; // null: no answer in time
    using Notify = std::function<void(const std::function<void(ChatManagerDelegate&)>&)>;
    // What the kit does when the stream changes or a stanza arrives.
    struct Events {
        std::function<void()> connected;
        std::function<void(int error, int streamErrorType, bool hadStreamError)> disconnected;
        std::function<void(xmpp_stanza_t*)> message;
        std::function<void(xmpp_stanza_t*)> presence;
        std::function<void(xmpp_stanza_t* query)> rosterPush;
        // Whether the user is signed in; a lost stream is opened again only then.
        std::function<bool()> signedIn;
    };

    Session(XmppServer server, Notify notify);
    ~Session() override;
    void setEvents(Events events) { m_events = std::move(events); }

    const XmppServer& server() const { return m_server; }
    const Domains& domains() const { return m_domains; }
    const QString& user() const { return m_user; }
    void setUser(const QString& user) { m_user = user; }
    // In memory for reconnections only; kept on disk solely in the keychain.
    const QString& password() const { return m_password; }
    void setPassword(const QString& password) { m_password = password; }
    QString bareJid(const QString& user) const;
    bool isSignedIn() const { return m_events.signedIn && m_events.signedIn(); }

    // The signed-in user's store; null while nobody is signed in.
    MessageStore* store() const { return m_store.get(); }
    // The store for a caller off the GUI thread, which keeps it alive while it works.
    std::shared_ptr<MessageStore> sharedStore();
    void openStore(const QString& path);
    void closeStore();

    // True while a server session is up.
    bool isUp() const { return m_up; }
    bool hasConnection() const { return m_connection != nullptr; }
    xmpp_ctx_t* ctx() const;
    // Sessions opened since the kit was made.
    int sessionCount() const { return m_sessionCount; }
    // Whether the server said anything on the stream that ended last.
    bool serverSpoke() const { return m_serverSpoke; }

    void open();
    // Ends the stream (politely when `clean`), stops its timers, and forgets its probe.
    void close(bool clean);
    // Answers every iq still waiting with "no answer".
    void failPendingIqs();
    // The stream is up and the kit has set it up: silent spells are probed from now on.
    void startProbing() { m_pingTimer.start(); }
    void scheduleReconnect();
    // Back at once (the network or the app came back), if signed in and without a stream.
    void reconnectNow();

    // Sends and releases the stanza; it is dropped while no session is up.
    void send(xmpp_stanza_t* stanza);
    // Sends the iq; `reply` gets the answer, or null when none came in time or no session is up.
    void sendIq(xmpp_stanza_t* iq, IqReply reply, int timeoutMs = 10000);

    // Runs the task from the event loop, after the current call.
    void later(std::function<void()> task);
    void notify(const std::function<void(ChatManagerDelegate&)>& call) { m_notify(call); }
    template <class T> void answer(MessagingResult<T> done, std::optional<T> value, std::optional<MessagingError> e)
    {
        later([done = std::move(done), value = std::move(value), e = std::move(e)] {
            if (done)
                done(value, e);
        });
    }
    void answer(MessagingDone done, std::optional<MessagingError> e);

    // What a call that needs the stream hears while none is up (signed in, between two attempts to come back).
    static MessagingError notConnected() { return { kMessagingErrorNotLoggedIn, QStringLiteral("not connected") }; }
    // Answers `done` with notConnected() when no stream is up: true then, and the caller stops there.
    bool refuseWhenDown(MessagingDone& done)
    {
        if (m_up)
            return false;
        answer(std::move(done), notConnected());
        return true;
    }
    template <class T> bool refuseWhenDown(MessagingResult<T>& done)
    {
        if (m_up)
            return false;
        answer<T>(std::move(done), std::nullopt, notConnected());
        return true;
    }

private:
    struct Glue;
    void established();
    void handleIq(xmpp_stanza_t* stanza);
    void ping();

    XmppServer m_server;
    Domains m_domains;
    Notify m_notify;
    Events m_events;
    QString m_user;
    QString m_password;
    QString m_resource;
    std::unique_ptr<Connection> m_connection;
    // Swapped only on the GUI thread (log-in, log-off), under m_storeSwap, because a worker may take
    // its own reference; the store itself is safe from any thread.
    std::shared_ptr<MessageStore> m_store;
    std::mutex m_storeSwap;
    QHash<QString, IqReply> m_iqs;
    bool m_up = false;
    bool m_serverSpoke = false;
    int m_sessionCount = 0;
    QTimer m_connectTimer;
    QTimer m_pingTimer;
    QTimer m_reconnectTimer;
    int m_reconnectAttempts = 0;
    QString m_pingId;
    // Stanzas received in this session, and how many when the outstanding probe went out: a server
    // that keeps sending (a long history sync) is alive even when the probe's answer is queued.
    quint64 m_stanzasIn = 0;
    quint64 m_stanzasAtPing = 0;
};

} // namespace xmpp
} // namespace platform
