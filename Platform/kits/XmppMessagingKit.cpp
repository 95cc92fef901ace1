#include "Platform/kits/XmppMessagingKit.h"

#include "Platform/Config.h"
#include "Platform/Keychain.h"
#include "Platform/PrivateFiles.h"
#include "Platform/Services.h"
#include "Platform/net/UrlPolicy.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QUuid>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <strophe.h>
#include <sys/socket.h>

namespace platform {

using namespace xmpp;

namespace {

constexpr const char* kMucNs = "http://jabber.org/protocol/muc";
constexpr const char* kMucUserNs = "http://jabber.org/protocol/muc#user";
constexpr const char* kMucAdminNs = "http://jabber.org/protocol/muc#admin";
constexpr const char* kMucOwnerNs = "http://jabber.org/protocol/muc#owner";
constexpr const char* kMamNs = "urn:xmpp:mam:2";
constexpr const char* kDataNs = "jabber:x:data";
constexpr const char* kDiscoInfoNs = "http://jabber.org/protocol/disco#info";
constexpr const char* kDiscoItemsNs = "http://jabber.org/protocol/disco#items";
constexpr const char* kRsmNs = "http://jabber.org/protocol/rsm";
constexpr const char* kConferenceNs = "jabber:x:conference";
constexpr const char* kApplyNs = "urn:x-quordoctor:apply";
constexpr int kArchivePage = 100;

bool isValidAppKey(const QString& key)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_.-]+#[A-Za-z0-9_.-]+$"));
    return pattern.match(key).hasMatch();
}

bool isLoopback(const QString& host)
{
    if (host.compare(u"localhost", Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// User, group and chatroom names as the kit keeps them: the server folds the case of a name, so
// "Doc_101" and "doc_101" are one account and must be one conversation.
QString keptName(const QString& name)
{
    return name.toLower();
}

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

QByteArray utf8(const QString& s)
{
    return s.toUtf8();
}

xmpp_stanza_t* element(xmpp_ctx_t* ctx, const char* name, const char* ns = nullptr)
{
    xmpp_stanza_t* e = xmpp_stanza_new(ctx);
    xmpp_stanza_set_name(e, name);
    if (ns)
        xmpp_stanza_set_ns(e, ns);
    return e;
}

// Adds child to parent and hands it back, still owned by the parent.
xmpp_stanza_t* add(xmpp_stanza_t* parent, xmpp_stanza_t* child)
{
    xmpp_stanza_add_child(parent, child);
    xmpp_stanza_release(child);
    return child;
}

xmpp_stanza_t* addText(xmpp_stanza_t* parent, const char* name, const QString& text)
{
    xmpp_ctx_t* ctx = xmpp_stanza_get_context(parent);
    xmpp_stanza_t* e = add(parent, element(ctx, name));
    xmpp_stanza_t* t = xmpp_stanza_new(ctx);
    const QByteArray u = utf8(text);
    xmpp_stanza_set_text_with_size(t, u.constData(), size_t(u.size()));
    add(e, t);
    return e;
}

void setAttr(xmpp_stanza_t* s, const char* name, const QString& value)
{
    xmpp_stanza_set_attribute(s, name, utf8(value).constData());
}

// A data form of type submit with these fields.
xmpp_stanza_t* submitForm(xmpp_ctx_t* ctx, const QString& formType, const QList<std::pair<QString, QString>>& fields)
{
    xmpp_stanza_t* x = element(ctx, "x", kDataNs);
    xmpp_stanza_set_attribute(x, "type", "submit");
    xmpp_stanza_t* f = add(x, element(ctx, "field"));
    xmpp_stanza_set_attribute(f, "var", "FORM_TYPE");
    xmpp_stanza_set_attribute(f, "type", "hidden");
    addText(f, "value", formType);
    for (const auto& [var, value] : fields) {
        xmpp_stanza_t* field = add(x, element(ctx, "field"));
        setAttr(field, "var", var);
        addText(field, "value", value);
    }
    return x;
}

// The value of a field of a data form.
QString formValue(xmpp_stanza_t* form, const char* var)
{
    for (xmpp_stanza_t* f = form ? xmpp_stanza_get_children(form) : nullptr; f; f = xmpp_stanza_get_next(f)) {
        const char* n = xmpp_stanza_get_name(f);
        if (n && qstrcmp(n, "field") == 0 && attribute(f, "var") == QLatin1String(var))
            return childText(f, "value");
    }
    return {};
}

bool hasFeature(xmpp_stanza_t* query, const char* feature)
{
    for (xmpp_stanza_t* c = query ? xmpp_stanza_get_children(query) : nullptr; c; c = xmpp_stanza_get_next(c)) {
        const char* n = xmpp_stanza_get_name(c);
        if (n && qstrcmp(n, "feature") == 0 && attribute(c, "var") == QLatin1String(feature))
            return true;
    }
    return false;
}

template <class F> void forEachChild(xmpp_stanza_t* parent, const char* name, F f)
{
    for (xmpp_stanza_t* c = parent ? xmpp_stanza_get_children(parent) : nullptr; c; c = xmpp_stanza_get_next(c)) {
        const char* n = xmpp_stanza_get_name(c);
        if (n && qstrcmp(n, name) == 0)
            f(c);
    }
}

// What the server answered an iq with, as the kit's error; nothing for a result.
std::optional<MessagingError> iqError(xmpp_stanza_t* reply)
{
    if (!reply)
        return MessagingError { kMessagingErrorServerNotReachable, QStringLiteral("the server did not answer") };
    if (attribute(reply, "type") != u"error")
        return std::nullopt;
    xmpp_stanza_t* error = childOf(reply, "error");
    QString condition;
    for (xmpp_stanza_t* c = error ? xmpp_stanza_get_children(error) : nullptr; c; c = xmpp_stanza_get_next(c))
        if (const char* n = xmpp_stanza_is_tag(c) ? xmpp_stanza_get_name(c) : nullptr; n && qstrcmp(n, "text") != 0) {
            condition = QString::fromUtf8(n);
            break;
        }
    int code = kMessagingErrorServerRefused;
    if (condition == u"forbidden" || condition == u"not-allowed" || condition == u"registration-required"
        || condition == u"not-authorized")
        code = kMessagingErrorPermissionDenied;
    else if (condition == u"item-not-found" || condition == u"recipient-unavailable")
        code = kMessagingErrorNotFound;
    else if (condition == u"policy-violation")
        code = kMessagingErrorForbiddenWords;
    else if (condition == u"conflict")
        code = kMessagingErrorAlreadyInChatroom;
    return MessagingError { code, condition.isEmpty() ? QStringLiteral("refused") : condition };
}

QString suffixFor(MessageBodyType type, bool thumbnail)
{
    if (thumbnail)
        return QStringLiteral(".jpg");
    switch (type) {
    case MessageBodyType::Image:
        return QStringLiteral(".jpg");
    case MessageBodyType::Voice:
        return QStringLiteral(".amr");
    case MessageBodyType::Video:
        return QStringLiteral(".mp4");
    default:
        return QStringLiteral(".bin");
    }
}

int styleOf(bool isPublic, bool membersOnly, bool memberInvites, bool anonymous)
{
    if (isPublic)
        return membersOnly ? 2 : 3;
    if (anonymous)
        return 4;
    return memberInvites ? 1 : 0;
}

QJsonObject groupToJson(const MessagingGroup& g)
{
    return QJsonObject { { "id", g.groupId }, { "subject", g.subject }, { "description", g.description },
        { "owner", g.owner }, { "members", QJsonArray::fromStringList(g.members) },
        { "bans", QJsonArray::fromStringList(g.bans) }, { "style", g.style }, { "public", g.isPublic },
        { "push", g.isPushNotificationEnabled }, { "blocked", g.isBlocked } };
}

MessagingGroup groupFromJson(const QJsonObject& o)
{
    MessagingGroup g;
    g.groupId = o.value("id").toString();
    g.subject = o.value("subject").toString();
    g.description = o.value("description").toString();
    g.owner = o.value("owner").toString();
    for (const QJsonValue& v : o.value("members").toArray())
        g.members << v.toString();
    for (const QJsonValue& v : o.value("bans").toArray())
        g.bans << v.toString();
    g.style = o.value("style").toInt();
    g.isPublic = o.value("public").toBool();
    g.isPushNotificationEnabled = o.value("push").toBool(true);
    g.isBlocked = o.value("blocked").toBool();
    g.occupants = QStringList { g.owner } + g.members;
    g.occupants.removeAll(QString());
    return g;
}

} // namespace

XmppServer XmppServer::fromConfig()
{
    const Config& c = Services::config();
    XmppServer s;
    s.host = c.value(QStringLiteral("messaging/host"), s.host);
    s.port = quint16(c.value(QStringLiteral("messaging/port")).toUInt());
    if (s.port == 0)
        s.port = 5222;
    s.domain = c.value(QStringLiteral("messaging/domain"), s.domain);
    s.conference = c.value(QStringLiteral("messaging/conference"));
    s.chatrooms = c.value(QStringLiteral("messaging/chatrooms"));
    s.upload = c.value(QStringLiteral("messaging/upload"));
    s.caFile = c.value(QStringLiteral("messaging/ca_file"));
    return s;
}

// One libstrophe context and connection, stepped by Qt's event loop: socket notifiers wake it when
// the socket can be read or written, a single-shot timer after each send, and a slow tick for the
// library's own timers (its connect time-out, stream management).
class XmppMessagingKit::Connection {
public:
    explicit Connection(XmppMessagingKit* kit)
        : kit(kit)
    {
        ctx = xmpp_ctx_new(nullptr, nullptr); // no logger: stanzas hold passwords and messages
        conn = xmpp_conn_new(ctx);
        registry().insert(conn, this);
        xmpp_conn_set_sockopt_callback(conn, &Connection::sockopt);
        tick.setInterval(250);
        QObject::connect(&tick, &QTimer::timeout, &anchor, [this] { step(); });
        tick.start();
    }
    ~Connection()
    {
        dying = true;
        dropNotifiers();
        registry().remove(conn);
        xmpp_conn_release(conn);
        xmpp_ctx_free(ctx);
    }

    static QHash<xmpp_conn_t*, Connection*>& registry()
    {
        static QHash<xmpp_conn_t*, Connection*> map;
        return map;
    }

    static int sockopt(xmpp_conn_t* c, void* sock)
    {
        Connection* self = registry().value(c);
        const int fd = *static_cast<int*>(sock);
        // Without it every small stanza waits for the peer's delayed acknowledgement (about 40 ms).
        const int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        if (self)
            self->watch(fd);
        return 0;
    }

    void watch(int socket)
    {
        dropNotifiers();
        fd = socket;
        reader = new QSocketNotifier(fd, QSocketNotifier::Read);
        writer = new QSocketNotifier(fd, QSocketNotifier::Write);
        QObject::connect(reader, &QSocketNotifier::activated, &anchor, [this] { step(); });
        QObject::connect(writer, &QSocketNotifier::activated, &anchor, [this] { step(); });
    }

    // The socket is closed (or about to be): its notifiers go, later, since one may be signalling now.
    void dropNotifiers()
    {
        for (QSocketNotifier* n : { reader, writer })
            if (n) {
                n->setEnabled(false);
                n->deleteLater();
            }
        reader = writer = nullptr;
        fd = -1;
    }

    bool inputWaiting() const
    {
        if (fd < 0)
            return false;
        pollfd p { fd, POLLIN, 0 };
        return ::poll(&p, 1, 0) > 0;
    }

    void step()
    {
        if (dying || stepping)
            return;
        stepping = true;
        if (!heard && fd >= 0) {
            char byte;
            heard = ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
        }
        for (int i = 0; i < 16 && !dying; ++i) {
            xmpp_run_once(ctx, 0);
            if (!inputWaiting()) {
                xmpp_run_once(ctx, 0);
                break;
            }
        }
        stepping = false;
        if (dying)
            return;
        if (!kit->m_connected && !handshakePending) {
            // libstrophe moves some handshake steps only from inside its own loop, not on socket
            // events: until the session is up, the loop turns every millisecond, not every tick.
            handshakePending = true;
            QTimer::singleShot(1, &anchor, [this] {
                handshakePending = false;
                step();
            });
        }
        if (!latePending) {
            // An answer that arrived during the last pass, and whatever the handlers queued.
            latePending = true;
            QTimer::singleShot(1, &anchor, [this] {
                latePending = false;
                if (!dying && !stepping)
                    xmpp_run_once(ctx, 0);
                updateWriter();
            });
        }
        updateWriter();
    }

    void updateWriter()
    {
        if (writer)
            writer->setEnabled(xmpp_conn_is_connecting(conn) || xmpp_conn_send_queue_len(conn) > 0);
    }

    void kick()
    {
        if (!kickPending) {
            kickPending = true;
            QTimer::singleShot(0, &anchor, [this] {
                kickPending = false;
                step();
            });
        }
    }

    // Ends the socket at once: a connection gone silent never answers a polite close.
    void cut()
    {
        if (fd >= 0)
            ::shutdown(fd, SHUT_RDWR);
        kick();
    }

    XmppMessagingKit* kit;
    // Context of every timer and notifier connection: none outlives the connection.
    QObject anchor;
    xmpp_ctx_t* ctx = nullptr;
    xmpp_conn_t* conn = nullptr;
    int fd = -1;
    QSocketNotifier* reader = nullptr;
    QSocketNotifier* writer = nullptr;
    QTimer tick;
    bool latePending = false;
    bool kickPending = false;
    bool handshakePending = false;
    bool stepping = false;
    bool dying = false;
    bool heard = false; // the server has said something: a closed stream after that is a refusal
};

struct XmppMessagingKit::Glue {
    static void connection(
        xmpp_conn_t*, xmpp_conn_event_t event, int error, xmpp_stream_error_t* streamError, void* data)
    {
        auto* kit = static_cast<XmppMessagingKit*>(data);
        if (!kit->m_connection || kit->m_connection->dying)
            return;
        if (event == XMPP_CONN_CONNECT) {
            kit->onConnected();
        } else if (event == XMPP_CONN_DISCONNECT || event == XMPP_CONN_FAIL) {
            kit->m_serverSpoke = kit->m_connection->heard;
            kit->m_connection->dropNotifiers();
            const int type = streamError ? int(streamError->type) : -1;
            // Handled after libstrophe has left the callback: the handler may drop the connection.
            QPointer<XmppMessagingKit> guard(kit);
            QTimer::singleShot(0, kit, [guard, error, type, had = streamError != nullptr] {
                if (guard)
                    guard->onDisconnected(error, type, had);
            });
        }
    }
    static int message(xmpp_conn_t*, xmpp_stanza_t* stanza, void* data)
    {
        auto* kit = static_cast<XmppMessagingKit*>(data);
        ++kit->m_stanzasIn;
        kit->handleMessage(stanza, false, {});
        return 1;
    }
    static int presence(xmpp_conn_t*, xmpp_stanza_t* stanza, void* data)
    {
        auto* kit = static_cast<XmppMessagingKit*>(data);
        ++kit->m_stanzasIn;
        kit->handlePresence(stanza);
        return 1;
    }
    static int iq(xmpp_conn_t*, xmpp_stanza_t* stanza, void* data)
    {
        auto* kit = static_cast<XmppMessagingKit*>(data);
        ++kit->m_stanzasIn;
        kit->handleIq(stanza);
        return 1;
    }
};

XmppMessagingKit::XmppMessagingKit(XmppServer server, const QString& directory)
    : m_server(std::move(server))
    , m_directory(directory)
{
    m_domains = { m_server.domain, m_server.conferenceDomain(), m_server.chatroomDomain() };
    m_connectTimer.setSingleShot(true);
    connect(&m_connectTimer, &QTimer::timeout, this, [this] {
        if (m_connection && !m_connected)
            m_connection->cut();
    });
    m_pingTimer.setInterval(m_server.pingIntervalMs);
    connect(&m_pingTimer, &QTimer::timeout, this, [this] { ping(); });
    m_reconnectTimer.setSingleShot(true);
    connect(&m_reconnectTimer, &QTimer::timeout, this, [this] {
        if (m_loggedIn && !m_connection)
            openSession();
    });
    m_sendBoundTimer.setSingleShot(true);
    connect(&m_sendBoundTimer, &QTimer::timeout, this, [this] { checkSendBounds(); });
    m_network = new QNetworkAccessManager(this);
    m_network->setProxy(QNetworkProxy::NoProxy);
    xmpp_initialize();
    loadState();
}

XmppMessagingKit::~XmppMessagingKit()
{
    m_connection.reset();
    m_iqs.clear();
}

QString XmppMessagingKit::stateFilePath() const
{
    return QDir(m_directory).filePath(QStringLiteral("state.json"));
}

void XmppMessagingKit::loadState()
{
    QFile file(stateFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    // A damaged file is a signed-out kit, never a failed start.
    const QJsonObject state = QJsonDocument::fromJson(file.read(64 * 1024)).object();
    m_username = state.value(QStringLiteral("username")).toString();
    m_autoLogin = state.value(QStringLiteral("autoLogin")).toBool();
    m_appKey = state.value(QStringLiteral("appKey")).toString();
    if (!state.value(QStringLiteral("loggedIn")).toBool() || !isValidName(m_username))
        m_username.clear();
}

void XmppMessagingKit::saveState() const
{
    if (!makePrivateFolder(m_directory))
        return;
    QJsonObject state;
    state.insert(QStringLiteral("appKey"), m_appKey);
    state.insert(QStringLiteral("username"), m_username.isEmpty() ? m_unrestoredUser : m_username);
    state.insert(QStringLiteral("loggedIn"), m_loggedIn || m_restoring || !m_unrestoredUser.isEmpty());
    state.insert(QStringLiteral("autoLogin"), m_autoLogin);
    QSaveFile file(stateFilePath());
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(state).toJson(QJsonDocument::Compact));
    file.commit();
}

void XmppMessagingKit::later(std::function<void()> task)
{
    QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

QString XmppMessagingKit::bareJid(const QString& user) const
{
    return user + u'@' + m_server.domain;
}

QString XmppMessagingKit::roomJid(const QString& room) const
{
    return room + u'@' + (m_chatrooms.contains(room) ? m_domains.chatrooms : m_domains.conference);
}

void XmppMessagingKit::start(const QString& appKey, const QString& apnsCertName)
{
    Q_UNUSED(apnsCertName) // no push certificate on this machine
    if (!isValidAppKey(appKey)) {
        m_started = false;
        return;
    }
    const bool restore = !m_username.isEmpty() && m_autoLogin && appKey == m_appKey && !m_loggedIn && !m_busy;
    m_appKey = appKey;
    m_started = true;
    if (!restore) {
        if (!m_loggedIn && !m_busy)
            m_username.clear();
        return;
    }
    const std::optional<QString> password = Services::keychain().read(QStringLiteral("messaging/") + m_username);
    if (!password || password->isEmpty()) {
        // Said, not swallowed: without it the chat would stay offline with no word why.
        m_unrestoredUser = std::exchange(m_username, {});
        later([this] {
            if (const auto e = autoLoginError())
                notifyDelegates([&](ChatManagerDelegate& d) { d.didAutoLoginWithInfo(std::nullopt, e); });
        });
        return;
    }
    // The session of the last run comes back on its own, as the hosted service's kit does it.
    m_busy = true;
    m_restoring = true;
    m_password = *password;
    later([this] { openSession(); });
}

std::optional<MessagingError> XmppMessagingKit::autoLoginError() const
{
    if (m_unrestoredUser.isEmpty())
        return std::nullopt;
    return MessagingError { kMessagingErrorPasswordNotKept,
        QStringLiteral("the password of the last session was not kept") };
}

void XmppMessagingKit::login(const QString& username, const QString& password, LoginCompletion completion)
{
    std::optional<MessagingError> refusal;
    const QString user = username.trimmed().toLower();
    if (!m_started)
        refusal = MessagingError { kMessagingErrorInvalidAppKey, QStringLiteral("the kit is not started") };
    else if (m_busy)
        refusal = MessagingError { kMessagingErrorOperationUnderWay, QStringLiteral("an operation is under way") };
    else if (user.isEmpty() || password.isEmpty() || !isValidName(user))
        refusal = MessagingError { kMessagingErrorInvalidCredentials,
            QStringLiteral("empty or invalid user name or password") };
    else if (!isLoopback(m_server.host) && m_server.host.isEmpty())
        refusal = MessagingError { kMessagingErrorInsecureServer, QStringLiteral("no server") };
    if (refusal) {
        later([completion = std::move(completion), error = *refusal] {
            if (completion)
                completion(std::nullopt, error);
        });
        return;
    }
    if (m_loggedIn)
        closeSession(true);
    m_busy = true;
    m_username = user;
    m_password = password;
    m_loginCompletion = std::move(completion);
    openSession();
}

void XmppMessagingKit::openSession()
{
    m_connection = std::make_unique<Connection>(this);
    m_connected = false;
    xmpp_conn_t* conn = m_connection->conn;
    // One resource per kit: a second device of the same account replaces this session (a conflict).
    if (m_resource.isEmpty())
        m_resource = QStringLiteral("quordoctor");
    xmpp_conn_set_jid(conn, utf8(bareJid(m_username) + u'/' + m_resource).constData());
    xmpp_conn_set_pass(conn, utf8(m_password).constData());
    long flags = 0;
    if (isLoopback(m_server.host)) {
        flags |= XMPP_CONN_FLAG_DISABLE_TLS;
    } else {
        // Off this machine only with a verified certificate.
        flags |= XMPP_CONN_FLAG_MANDATORY_TLS;
        if (!m_server.caFile.isEmpty())
            xmpp_conn_set_cafile(conn, QFile::encodeName(m_server.caFile).constData());
    }
    // A new session always syncs from the archive, so a resumed stream would only deliver twice.
    flags |= XMPP_CONN_FLAG_DISABLE_SM;
    xmpp_conn_set_flags(conn, flags);
    xmpp_handler_add(conn, &Glue::message, nullptr, "message", nullptr, this);
    xmpp_handler_add(conn, &Glue::presence, nullptr, "presence", nullptr, this);
    xmpp_handler_add(conn, &Glue::iq, nullptr, "iq", nullptr, this);
    // The host and port are always given: without them libstrophe makes a blocking DNS lookup.
    const QByteArray host = utf8(m_server.host);
    if (xmpp_connect_client(conn, host.constData(), m_server.port, &Glue::connection, this) != XMPP_EOK) {
        later([this] { onDisconnected(ECONNREFUSED, -1, false); });
        return;
    }
    m_connectTimer.start(m_server.connectTimeoutMs);
    m_connection->kick();
}

void XmppMessagingKit::closeSession(bool clean)
{
    m_pingTimer.stop();
    m_connectTimer.stop();
    m_reconnectTimer.stop();
    if (m_connection && clean && m_connected) {
        xmpp_stanza_t* p = xmpp_presence_new(m_connection->ctx);
        xmpp_stanza_set_type(p, "unavailable");
        send(p);
        xmpp_disconnect(m_connection->conn);
        m_connection->step();
    }
    m_connected = false;
    m_connection.reset();
    // A probe of the old session must not judge the next one.
    m_pingId.clear();
    m_unprobed.clear();
    m_joinedRooms.clear();
    m_roomOccupants.clear();
    if (std::exchange(m_syncing, false)) {
        // A sync cut short still hands over what it stored: those messages never come as new again.
        announceSynced();
    }
    auto iqs = std::exchange(m_iqs, {});
    for (auto it = iqs.begin(); it != iqs.end(); ++it)
        if (it.value())
            it.value()(nullptr);
    for (auto it = m_entering.begin(); it != m_entering.end(); ++it)
        if (it.value())
            it.value()(MessagingError { kMessagingErrorServerNotReachable, QStringLiteral("connection lost") });
    m_entering.clear();
}

void XmppMessagingKit::openStore()
{
    const QString path = QDir(m_directory).filePath(m_username + QStringLiteral("/messages.db"));
    if (!m_store || m_store->isOpen()) {
        auto store = std::make_shared<MessageStore>(path);
        {
            std::lock_guard lock(m_storeSwap);
            m_store.swap(store);
        }
        loadGroups();
    }
}

void XmppMessagingKit::onConnected()
{
    m_connectTimer.stop();
    m_connected = true;
    ++m_sessionCount;
    m_reconnectAttempts = 0;
    m_receiptsSent.clear();
    const bool firstOfLogin = m_busy;
    if (firstOfLogin) {
        openStore();
        // Left unsent by an earlier run: the bound counts from now.
        for (const MessagingMessage& m : m_store->pendingOutgoing())
            armSendBound(m.messageId);
    }
    m_offline.clear();
    notifyDelegates([](ChatManagerDelegate& d) { d.willReceiveOfflineMessages(); });
    // Nothing addressed to the account arrives before the first presence; offline messages follow it.
    send(xmpp_presence_new(m_connection->ctx));
    xmpp_stanza_t* roster = xmpp_iq_new(m_connection->ctx, "get", nullptr);
    add(roster, element(m_connection->ctx, "query", "jabber:iq:roster"));
    sendIq(roster, [this](xmpp_stanza_t* reply) {
        if (reply && attribute(reply, "type") == u"result")
            handleRosterItems(childOf(reply, "query"), true);
    });
    syncArchive(m_store->value(QStringLiteral("lastArchiveId")).value_or(QString()));
    rejoinRooms();
    m_pingTimer.start();
    if (firstOfLogin)
        finishLogin(std::nullopt);
}

void XmppMessagingKit::finishLogin(const std::optional<MessagingError>& error)
{
    const bool automatic = m_restoring;
    m_busy = false;
    m_restoring = false;
    LoginCompletion completion = std::exchange(m_loginCompletion, {});
    std::optional<MessagingLoginInfo> info;
    if (!error) {
        m_loggedIn = true;
        m_unrestoredUser.clear();
        info = MessagingLoginInfo { m_username };
        if (m_autoLogin)
            Services::keychain().write(QStringLiteral("messaging/") + m_username, m_password);
    } else {
        m_loggedIn = false;
        m_password.clear();
        m_username.clear();
    }
    saveState();
    if (completion)
        completion(info, error);
    notifyDelegates([&](ChatManagerDelegate& d) {
        if (automatic)
            d.didAutoLoginWithInfo(info, error);
        else
            d.didLoginWithInfo(info, error);
    });
}

void XmppMessagingKit::onDisconnected(int error, int streamErrorType, bool hadStreamError)
{
    const bool wasConnected = m_connected;
    // A sign-in that never got a session and ended without a socket error, after the server spoke,
    // was refused: libstrophe closes the stream itself then. A network lost in the middle of the
    // handshake always comes with a socket error.
    const bool refused = !wasConnected && error == 0 && !hadStreamError && m_serverSpoke;
    closeSession(false);
    if (m_busy) {
        const MessagingError e = refused
            ? MessagingError { kMessagingErrorAuthenticationFailed, QStringLiteral("user name or password refused") }
            : MessagingError { kMessagingErrorServerNotReachable, QStringLiteral("the server could not be reached") };
        finishLogin(e);
        return;
    }
    if (!m_loggedIn)
        return;
    if (refused) {
        // The account went or its password changed while the kit was away: trying again would be
        // refused for ever.
        m_loggedIn = false;
        saveState();
        notifyDelegates([](ChatManagerDelegate& d) { d.didRemovedFromServer(); });
        return;
    }
    if (hadStreamError && streamErrorType == XMPP_SE_CONFLICT) {
        m_loggedIn = false;
        saveState();
        notifyDelegates([](ChatManagerDelegate& d) { d.didLoginFromOtherDevice(); });
        return;
    }
    if (hadStreamError && streamErrorType == XMPP_SE_NOT_AUTHORIZED) {
        m_loggedIn = false;
        saveState();
        notifyDelegates([](ChatManagerDelegate& d) { d.didRemovedFromServer(); });
        return;
    }
    scheduleReconnect();
}

void XmppMessagingKit::scheduleReconnect()
{
    if (m_reconnectTimer.isActive())
        return;
    const qint64 first = std::max(1, m_server.reconnectDelayMs);
    const qint64 ceiling = std::max<qint64>(first, m_server.reconnectMaxDelayMs);
    const qint64 delay = std::min(ceiling, first << std::min(m_reconnectAttempts, 30));
    ++m_reconnectAttempts;
    // Half of the wait is random, so that the clients one server restart cut off do not all come back
    // in the same instant; a server away for long costs a few attempts a minute, not ten a second.
    const qint64 jittered = delay / 2 + qint64(QRandomGenerator::global()->bounded(quint32(delay / 2 + 1)));
    m_reconnectTimer.start(int(jittered));
}

void XmppMessagingKit::reconnectNow()
{
    if (!m_loggedIn || m_connection)
        return;
    m_reconnectTimer.stop();
    m_reconnectAttempts = 0;
    openSession();
}

void XmppMessagingKit::reachabilityDidChange(bool reachable)
{
    if (reachable)
        reconnectNow();
}

void XmppMessagingKit::logoff(bool unbindDeviceToken, LogoffCompletion completion)
{
    if (m_busy && !m_restoring) {
        later([completion = std::move(completion)] {
            if (completion)
                completion(
                    MessagingError { kMessagingErrorOperationUnderWay, QStringLiteral("an operation is under way") });
        });
        return;
    }
    if (m_restoring)
        finishLogin(MessagingError { kMessagingErrorOperationUnderWay, QStringLiteral("logged off") });
    closeSession(true);
    if (!m_username.isEmpty())
        Services::keychain().remove(QStringLiteral("messaging/") + m_username);
    m_unrestoredUser.clear();
    m_loggedIn = false;
    m_username.clear();
    m_password.clear();
    {
        std::lock_guard lock(m_storeSwap);
        m_store.reset();
    }
    m_groups.clear();
    m_groupOrder.clear();
    m_buddies.clear();
    m_sendDeadlines.clear();
    m_failedByBound.clear();
    m_sendBoundTimer.stop();
    if (unbindDeviceToken)
        m_deviceToken.clear();
    saveState();
    later([this, completion = std::move(completion)] {
        if (completion)
            completion(std::nullopt);
        notifyDelegates([](ChatManagerDelegate& d) { d.didLogoffWithError(std::nullopt); });
    });
}

void XmppMessagingKit::setAutoLoginEnabled(bool enabled)
{
    m_autoLogin = enabled;
    if (m_loggedIn && !m_username.isEmpty()) {
        if (enabled)
            Services::keychain().write(QStringLiteral("messaging/") + m_username, m_password);
        else
            Services::keychain().remove(QStringLiteral("messaging/") + m_username);
    }
    saveState();
}

void XmppMessagingKit::send(xmpp_stanza_t* stanza)
{
    if (m_connection && m_connected) {
        xmpp_send(m_connection->conn, stanza);
        m_connection->kick();
    }
    xmpp_stanza_release(stanza);
}

void XmppMessagingKit::sendIq(xmpp_stanza_t* iq, IqReply reply, int timeoutMs)
{
    if (!m_connection || !m_connected) {
        xmpp_stanza_release(iq);
        later([reply = std::move(reply)] {
            if (reply)
                reply(nullptr);
        });
        return;
    }
    QString id = attribute(iq, "id");
    if (id.isEmpty()) {
        id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        setAttr(iq, "id", id);
    }
    m_iqs.insert(id, std::move(reply));
    send(iq);
    QTimer::singleShot(timeoutMs, this, [this, id] {
        if (IqReply r = m_iqs.take(id))
            r(nullptr);
    });
}

void XmppMessagingKit::handleIq(xmpp_stanza_t* stanza)
{
    const QString type = attribute(stanza, "type");
    if (type == u"result" || type == u"error") {
        const QString id = attribute(stanza, "id");
        if (id == m_pingId) {
            m_pingId.clear();
            return;
        }
        if (IqReply r = m_iqs.take(id))
            r(stanza);
        return;
    }
    xmpp_stanza_t* query = childOfNs(stanza, "query", "jabber:iq:roster");
    const QString from = attribute(stanza, "from");
    // libstrophe's own reply helper gives nothing for a stanza without "from" (the server's pushes).
    const auto result = [&] {
        xmpp_stanza_t* reply = xmpp_iq_new(m_connection->ctx, "result", utf8(attribute(stanza, "id")).constData());
        if (!from.isEmpty())
            setAttr(reply, "to", from);
        return reply;
    };
    if (type == u"set" && query && (from.isEmpty() || from == bareJid(m_username))) {
        handleRosterItems(query, false);
        send(result());
        return;
    }
    if (type == u"get" || type == u"set") {
        if (childOfNs(stanza, "ping", "urn:xmpp:ping")) {
            send(result());
            return;
        }
        if (!from.isEmpty())
            send(xmpp_stanza_reply_error(stanza, "cancel", "service-unavailable", nullptr));
    }
}

void XmppMessagingKit::ping()
{
    if (!m_connection || !m_connected)
        return;
    // A probe still out, with nothing heard since, is judged by its own time-out, not by the next
    // round: a probe interval shorter than the time-out must not shorten the server's time to answer.
    if (!m_pingId.isEmpty() && m_stanzasIn == m_stanzasAtPing)
        return;
    m_stanzasAtPing = m_stanzasIn;
    m_pingId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    xmpp_stanza_t* iq = xmpp_iq_new(m_connection->ctx, "get", utf8(m_pingId).constData());
    setAttr(iq, "to", m_server.domain);
    add(iq, element(m_connection->ctx, "ping", "urn:xmpp:ping"));
    send(iq);
    const QString id = m_pingId;
    QTimer::singleShot(m_server.pingTimeoutMs, this, [this, id] {
        if (m_pingId == id && m_connection && m_stanzasIn == m_stanzasAtPing) {
            m_pingId.clear();
            m_connection->cut();
        }
    });
}

// ---- history sync ----

void XmppMessagingKit::syncArchive(const QString& afterId)
{
    m_syncing = true;
    m_syncQuery = QUuid::createUuid().toString(QUuid::WithoutBraces);
    xmpp_ctx_t* ctx = m_connection->ctx;
    xmpp_stanza_t* iq = xmpp_iq_new(ctx, "set", nullptr);
    xmpp_stanza_t* query = add(iq, element(ctx, "query", kMamNs));
    setAttr(query, "queryid", m_syncQuery);
    add(query, submitForm(ctx, QString::fromLatin1(kMamNs), {}));
    xmpp_stanza_t* set = add(query, element(ctx, "set", kRsmNs));
    addText(set, "max", QString::number(kArchivePage));
    // A store that never synced takes the newest page only; after that, everything since its last id.
    if (afterId.isEmpty())
        add(set, element(ctx, "before"));
    else
        addText(set, "after", afterId);
    const bool fromStart = afterId.isEmpty();
    sendIq(
        iq,
        [this, fromStart, afterId](xmpp_stanza_t* reply) {
            if (!m_connected)
                return;
            if (const auto e = iqError(reply)) {
                // The archive no longer knows the id (expired): start again from its newest page.
                if (!fromStart && e->code == kMessagingErrorNotFound) {
                    syncArchive({});
                    return;
                }
                finishSync();
                return;
            }
            xmpp_stanza_t* fin = childOfNs(reply, "fin", kMamNs);
            const QString last = childText(childOfNs(fin, "set", kRsmNs), "last");
            if (!last.isEmpty())
                m_store->setValue(QStringLiteral("lastArchiveId"), last);
            if (!fromStart && attribute(fin, "complete") != u"true" && !last.isEmpty() && last != afterId) {
                syncArchive(last);
                return;
            }
            finishSync();
        },
        30000);
}

void XmppMessagingKit::finishSync()
{
    m_syncing = false;
    // Receipts owed since an earlier session (lost in a cut, or never sent): each goes once more.
    if (m_store)
        for (const MessagingMessage& m : m_store->owedReceipts())
            sendReceipt(m.from, m.messageId);
    announceSynced();
    flushPending();
}

void XmppMessagingKit::announceSynced()
{
    const QList<MessagingMessage> offline = std::exchange(m_offline, {});
    if (!offline.isEmpty()) {
        notifyDelegates([&](ChatManagerDelegate& d) { d.didReceiveOfflineMessages(offline); });
        notifyDelegates([](ChatManagerDelegate& d) { d.didUnreadMessagesCountChanged(); });
    }
    notifyDelegates([&](ChatManagerDelegate& d) { d.didFinishedReceiveOfflineMessages(offline); });
}

void XmppMessagingKit::flushPending()
{
    if (!m_store)
        return;
    for (const MessagingMessage& m : m_store->pendingOutgoing()) {
        if (m.messageType != MessagingConversationType::Chat && !m_joinedRooms.contains(m.conversationChatter))
            continue; // goes when the room is entered again
        if (m_uploading.contains(m.messageId))
            continue; // goes when its upload ends
        // Even one the server archived goes again: the peer's receipt may have been lost with a
        // connection, and the peer keeps a message once whatever it is sent. One whose upload was
        // lost uploads again first.
        uploadThenSend(m);
    }
}

// ---- receiving ----

void XmppMessagingKit::handleMessage(xmpp_stanza_t* stanza, bool fromArchive, const QString& archiveId)
{
    if (!m_store)
        return;
    // An archive result wraps the original message.
    if (xmpp_stanza_t* result = childOfNs(stanza, "result", kMamNs)) {
        if (attribute(stanza, "from").section(u'/', 0, 0).compare(bareJid(m_username), Qt::CaseInsensitive) != 0
            && !attribute(stanza, "from").isEmpty())
            return; // only our own archive speaks for us
        xmpp_stanza_t* forwarded = childOfNs(result, "forwarded", "urn:xmpp:forward:0");
        xmpp_stanza_t* inner = forwarded ? childOf(forwarded, "message") : nullptr;
        if (inner && attribute(result, "queryid") == m_syncQuery) {
            // The archive's own time stands in for a message that carries none.
            handleMessage(inner, true, attribute(result, "id"));
        }
        return;
    }
    Q_UNUSED(archiveId)
    const QString type = attribute(stanza, "type");
    const QString id = attribute(stanza, "id");
    const QString from = attribute(stanza, "from");
    const QString sender = localPart(from, m_server.domain);
    if (type == u"error") {
        const auto e = iqError(stanza);
        if (!id.isEmpty() && e)
            fail(id, *e);
        return;
    }
    // Receipts and read markers from the peer (live, or out of the archive).
    if (xmpp_stanza_t* r = childOfNs(stanza, "received", "urn:xmpp:receipts")) {
        const QString ackedId = attribute(r, "id");
        if (!sender.isEmpty() && sender != m_username) {
            if (auto mine = m_store->message(sender, m_username, ackedId); mine && mine->isOutgoing)
                setDeliveryState(ackedId, MessageDeliveryState::Delivered);
        } else if (fromArchive && sender == m_username) {
            // Our own receipt, back from our archive: the server has it, and the sender will hear of it.
            const QString peer = localPart(attribute(stanza, "to"), m_server.domain);
            if (!peer.isEmpty())
                m_store->settleReceipt(peer, peer, ackedId);
        }
        return;
    }
    if (xmpp_stanza_t* d = childOfNs(stanza, "displayed", "urn:xmpp:chat-markers:0")) {
        if (!sender.isEmpty() && sender != m_username) {
            const QString ackedId = attribute(d, "id");
            auto mine = m_store->message(sender, m_username, ackedId);
            if (mine && mine->isOutgoing && m_store->setReadAcked(ackedId)) {
                m_store->setDeliveryState(ackedId, MessageDeliveryState::Delivered);
                notifyDelegates([&](ChatManagerDelegate& del) { del.didReceiveHasReadResponse(sender, ackedId); });
            }
        }
        return;
    }
    // Invitations to a group: direct (from the inviter) or through the room.
    if (xmpp_stanza_t* x = childOfNs(stanza, "x", kConferenceNs)) {
        const QString room = localPart(attribute(x, "jid"), m_domains.conference);
        if (!room.isEmpty() && !m_groups.contains(room)) {
            MessagingGroup g;
            g.groupId = room;
            rememberGroup(g);
            const QString welcome = attribute(x, "reason");
            notifyDelegates([&](ChatManagerDelegate& d) { d.didReceiveGroupInvitation(room, sender, welcome); });
            enterRoom(room, [this, room](std::optional<MessagingError> e) {
                if (e) {
                    forgetGroup(room, MessagingLeaveReason::BeRemoved);
                    return;
                }
                refreshGroup(room, {});
            });
        }
        return;
    }
    if (xmpp_stanza_t* apply = childOfNs(stanza, "apply", kApplyNs)) {
        const QString room = localPart(attribute(apply, "group"), m_domains.conference);
        // An application to an owner who was away comes both from his offline queue and from the
        // history synced after log-in; the applicant's own copy comes back in his history too.
        const QString seen = QStringLiteral("application/") + id;
        if (!room.isEmpty() && !sender.isEmpty() && sender != m_username && !m_store->value(seen)) {
            if (!id.isEmpty())
                m_store->setValue(seen, QStringLiteral("1"));
            const QString reason = childText(stanza, "body");
            notifyDelegates([&](ChatManagerDelegate& d) { d.didReceiveApplyToJoinGroup(room, sender, reason); });
        }
        return;
    }
    if (type == u"groupchat") {
        // The room tells of a changed subject with a message that has only a subject.
        if (childOf(stanza, "subject") && !childOf(stanza, "body")) {
            const QString room = localPart(from, m_domains.conference);
            if (m_groups.contains(room)) {
                MessagingGroup& g = m_groups[room];
                const QString subject = childText(stanza, "subject");
                if (!subject.isEmpty() && g.subject != subject) {
                    g.subject = subject;
                    saveGroups();
                    const MessagingGroup copy = g;
                    notifyDelegates([&](ChatManagerDelegate& d) { d.groupDidUpdateInfo(copy, std::nullopt); });
                }
            }
            return;
        }
    }
    std::optional<MessagingMessage> m = messageFromStanza(stanza, m_username, m_domains, nowMs());
    if (!m)
        return;
    if (m->messageType == MessagingConversationType::GroupChat) {
        const auto g = m_groups.constFind(m->conversationChatter);
        if (g != m_groups.cend() && g->isBlocked && !m->isOutgoing)
            return;
    }
    storeIncoming(std::move(*m), fromArchive);
}

void XmppMessagingKit::storeIncoming(MessagingMessage m, bool fromArchive)
{
    if (m.isOutgoing) {
        // Our own message back: the room's echo, or the archive's copy of it.
        if (std::optional<MessagingMessage> mine = m_store->message(m.conversationChatter, m.from, m.messageId)) {
            if (m.messageType != MessagingConversationType::Chat)
                setDeliveryState(m.messageId, MessageDeliveryState::Delivered);
            return;
        }
        // Sent from another device of this account.
        m.deliveryState = MessageDeliveryState::Delivered;
        m.isRead = true;
        m_store->insert(m);
        return;
    }
    const bool isCommand = m.bodies.value(0).type == MessageBodyType::Command;
    const bool wantsReceipt = m.messageType == MessagingConversationType::Chat && !isCommand;
    if (!m_store->insert(m, wantsReceipt)) {
        // Already here (an offline copy, the archive's, or one sent again): the sender may not have
        // heard the first receipt. During the history sync the owed receipts wait for its end, when
        // our own receipts that came back with it have settled theirs.
        Q_UNUSED(fromArchive)
        if (wantsReceipt && !m_syncing && m_store->owesReceipt(m.conversationChatter, m.from, m.messageId))
            sendReceipt(m.from, m.messageId);
        return;
    }
    if (wantsReceipt)
        sendReceipt(m.from, m.messageId);
    if (m_syncing) {
        m_offline << m;
        return;
    }
    if (isCommand)
        notifyDelegates([&](ChatManagerDelegate& d) { d.didReceiveCmdMessage(m); });
    else
        notifyDelegates([&](ChatManagerDelegate& d) { d.didReceiveMessage(m); });
    notifyDelegates([](ChatManagerDelegate& d) { d.didUnreadMessagesCountChanged(); });
}

void XmppMessagingKit::sendReceipt(const QString& toUser, const QString& messageId)
{
    if (!m_connection || !m_connected)
        return;
    // Once per session: a receipt lost with a connection goes again in the next one.
    const QString key = toUser + u'/' + messageId;
    if (m_receiptsSent.contains(key))
        return;
    m_receiptsSent.insert(key);
    xmpp_stanza_t* s = xmpp_message_new(m_connection->ctx, "chat", utf8(bareJid(toUser)).constData(),
        utf8(QUuid::createUuid().toString(QUuid::WithoutBraces)).constData());
    xmpp_stanza_t* r = add(s, element(m_connection->ctx, "received", "urn:xmpp:receipts"));
    setAttr(r, "id", messageId);
    // Kept for a sender who is away, so his message is marked delivered when he is back.
    add(s, element(m_connection->ctx, "store", "urn:xmpp:hints"));
    send(s);
}

void XmppMessagingKit::setDeliveryState(const QString& messageId, MessageDeliveryState state)
{
    if (state == MessageDeliveryState::Delivered) {
        m_sendDeadlines.remove(messageId);
        m_failedByBound.remove(messageId);
    }
    if (!m_store || !m_store->setDeliveryState(messageId, state))
        return;
    if (const auto m = m_store->message(messageId))
        notifyDelegates([&](ChatManagerDelegate& d) { d.didUpdateDeliveryState(*m); });
}

void XmppMessagingKit::fail(const QString& messageId, const MessagingError& error)
{
    m_uploading.remove(messageId);
    m_sendDeadlines.remove(messageId);
    const auto m = m_store ? m_store->outgoingMessage(messageId) : std::nullopt;
    if (!m)
        return;
    setDeliveryState(messageId, MessageDeliveryState::Failure);
    notifyDelegates([&](ChatManagerDelegate& d) { d.didFailToSendMessage(messageId, m->conversationChatter, error); });
}

void XmppMessagingKit::handlePresence(xmpp_stanza_t* stanza)
{
    const QString from = attribute(stanza, "from");
    const QString type = attribute(stanza, "type");
    const QString group = localPart(from, m_domains.conference);
    const QString chatroom = group.isEmpty() ? localPart(from, m_domains.chatrooms) : QString();
    const QString room = group.isEmpty() ? chatroom : group;
    if (room.isEmpty()) {
        // Subscription requests from other users: the buddy list follows back.
        const QString user = localPart(from, m_server.domain);
        if (!user.isEmpty() && type == u"subscribe" && m_connection) {
            xmpp_stanza_t* p = xmpp_presence_new(m_connection->ctx);
            xmpp_stanza_set_type(p, "subscribed");
            setAttr(p, "to", bareJid(user));
            send(p);
        }
        return;
    }
    const QString nick = from.section(u'/', 1).toLower();
    xmpp_stanza_t* x = childOfNs(stanza, "x", kMucUserNs);
    QSet<QString> codes;
    forEachChild(x, "status", [&](xmpp_stanza_t* s) { codes << attribute(s, "code"); });
    const bool self = codes.contains(QStringLiteral("110")) || nick == m_username;
    if (type == u"error") {
        if (auto entered = m_entering.take(room))
            entered(iqError(stanza));
        return;
    }
    MessagingChatroom chatroomRecord = m_chatrooms.value(room);
    chatroomRecord.chatroomId = room;
    // The room's own lists hide who is present: the presences it sends are the list.
    QStringList& present = m_roomOccupants[room];
    if (type == u"unavailable")
        present.removeAll(nick);
    else if (isValidName(nick) && !present.contains(nick))
        present << nick;
    if (type == u"unavailable") {
        if (!self) {
            if (!chatroom.isEmpty())
                notifyDelegates([&](ChatManagerDelegate& d) { d.chatroomOccupantDidLeave(chatroomRecord, nick); });
            return;
        }
        m_joinedRooms.remove(room);
        const bool destroyed = x && childOf(x, "destroy");
        const bool removed = codes.contains(QStringLiteral("301")) || codes.contains(QStringLiteral("307"))
            || codes.contains(QStringLiteral("321"));
        if (!destroyed && !removed)
            return;
        const MessagingLeaveReason reason
            = destroyed ? MessagingLeaveReason::Destroyed : MessagingLeaveReason::BeRemoved;
        if (!chatroom.isEmpty()) {
            m_chatrooms.remove(room);
            notifyDelegates([&](ChatManagerDelegate& d) { d.beKickedOutFromChatroom(chatroomRecord, reason); });
        } else {
            forgetGroup(room, reason);
        }
        return;
    }
    if (self) {
        m_joinedRooms.insert(room);
        if (auto entered = m_entering.take(room))
            entered(std::nullopt);
        return;
    }
    if (!chatroom.isEmpty() && m_joinedRooms.contains(room))
        notifyDelegates([&](ChatManagerDelegate& d) { d.chatroomOccupantDidJoin(chatroomRecord, nick); });
}

void XmppMessagingKit::handleRosterItems(xmpp_stanza_t* query, bool replace)
{
    if (replace)
        m_buddies.clear();
    forEachChild(query, "item", [&](xmpp_stanza_t* item) {
        const QString user = localPart(attribute(item, "jid"), m_server.domain);
        if (user.isEmpty())
            return;
        const QString sub = attribute(item, "subscription");
        int follow = 0;
        if (sub == u"to")
            follow = 1;
        else if (sub == u"from")
            follow = 2;
        else if (sub == u"both")
            follow = 3;
        m_buddies.erase(std::remove_if(m_buddies.begin(), m_buddies.end(),
                            [&](const MessagingBuddy& b) { return b.username == user; }),
            m_buddies.end());
        if (sub != u"remove")
            m_buddies.append({ user, follow });
    });
    const QList<MessagingBuddy> buddies = m_buddies;
    notifyDelegates([&](ChatManagerDelegate& d) { d.didUpdateBuddyList(buddies); });
}

// ---- the store ----

QList<MessagingConversation> XmppMessagingKit::loadAllConversationsFromDatabase(bool append2Chat)
{
    Q_UNUSED(append2Chat) // the store is the chat list
    return conversations();
}

QList<MessagingConversation> XmppMessagingKit::conversations()
{
    return m_store ? m_store->conversations() : QList<MessagingConversation>();
}

MessagingConversation XmppMessagingKit::conversationForChatter(
    const QString& name, MessagingConversationType type, bool createIfNotExist)
{
    const QString chatter = keptName(name);
    if (!m_store)
        return MessagingConversation { chatter, type, {}, std::nullopt, 0 };
    if (createIfNotExist)
        m_store->ensureConversation(chatter, type);
    return m_store->conversation(chatter).value_or(MessagingConversation { chatter, type, {}, std::nullopt, 0 });
}

QList<MessagingMessage> XmppMessagingKit::loadMessages(const QString& name, qint64 beforeTimestamp, int count)
{
    const QString chatter = keptName(name);
    std::shared_ptr<MessageStore> store;
    {
        std::lock_guard lock(m_storeSwap);
        store = m_store;
    }
    return store ? store->load(chatter, beforeTimestamp, count) : QList<MessagingMessage>();
}

std::optional<MessagingMessage> XmppMessagingKit::message(const QString& messageId)
{
    return m_store ? m_store->message(messageId) : std::nullopt;
}

void XmppMessagingKit::markMessageAsRead(const QString& chatter, const QString& messageId)
{
    if (!m_store)
        return;
    m_store->markRead(keptName(chatter), messageId);
    notifyDelegates([](ChatManagerDelegate& d) { d.didUnreadMessagesCountChanged(); });
}

void XmppMessagingKit::markAllMessagesAsRead(const QString& chatter)
{
    if (!m_store)
        return;
    m_store->markAllRead(keptName(chatter));
    notifyDelegates([](ChatManagerDelegate& d) { d.didUnreadMessagesCountChanged(); });
}

void XmppMessagingKit::removeMessage(const QString& chatter, const QString& messageId)
{
    if (m_store)
        m_store->removeMessage(keptName(chatter), messageId);
}

void XmppMessagingKit::removeAllMessages(const QString& chatter)
{
    if (m_store)
        m_store->removeAllMessages(keptName(chatter));
}

void XmppMessagingKit::removeConversations(const QStringList& chatters, bool deleteMessages)
{
    if (!m_store)
        return;
    for (const QString& c : chatters)
        m_store->removeConversation(keptName(c), deleteMessages);
    notifyDelegates([](ChatManagerDelegate& d) { d.didUnreadMessagesCountChanged(); });
}

void XmppMessagingKit::removeAllConversations(bool deleteMessages)
{
    if (!m_store)
        return;
    QStringList all;
    for (const MessagingConversation& c : m_store->conversations())
        all << c.chatter;
    removeConversations(all, deleteMessages);
}

void XmppMessagingKit::setConversationExt(const QString& chatter, const QVariantMap& ext)
{
    if (m_store)
        m_store->setConversationExt(keptName(chatter), ext);
}

int XmppMessagingKit::totalUnreadMessagesCount()
{
    return m_store ? m_store->totalUnread() : 0;
}

bool XmppMessagingKit::insertMessage(const MessagingMessage& message)
{
    MessagingMessage m = message;
    m.conversationChatter = keptName(m.conversationChatter);
    m.from = keptName(m.from);
    m.to = keptName(m.to);
    m.groupSenderName = keptName(m.groupSenderName);
    return m_store && !m.messageId.isEmpty() && m_store->insert(m);
}

bool XmppMessagingKit::updateMessageExt(const QString& messageId, const QVariantMap& ext)
{
    std::shared_ptr<MessageStore> store;
    {
        std::lock_guard lock(m_storeSwap);
        store = m_store;
    }
    return store && store->updateExt(messageId, ext);
}

// ---- sending ----

MessagingMessage XmppMessagingKit::sendMessage(MessagingMessage m)
{
    m.messageId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m.conversationChatter = keptName(m.conversationChatter);
    m.from = m_username;
    m.to = m.conversationChatter;
    // Strictly increasing, so that paging by time never skips a message sent in the same millisecond.
    m_lastTimestamp = std::max(nowMs(), m_lastTimestamp + 1);
    m.timestamp = m_lastTimestamp;
    m.isOutgoing = true;
    m.isRead = true;
    m.isReadAcked = false;
    m.deliveryState = MessageDeliveryState::Delivering;
    if (m.messageType != MessagingConversationType::Chat)
        m.groupSenderName = m_username;
    if (!m_store || !isValidName(m.conversationChatter) || m.bodies.isEmpty()) {
        m.deliveryState = MessageDeliveryState::Failure;
        const MessagingError e { m_store ? kMessagingErrorNotFound : kMessagingErrorNotLoggedIn,
            QStringLiteral("cannot send") };
        later([this, m, e] {
            notifyDelegates(
                [&](ChatManagerDelegate& d) { d.didFailToSendMessage(m.messageId, m.conversationChatter, e); });
        });
        return m;
    }
    m_store->insert(m);
    const QString id = m.messageId;
    armSendBound(id);
    later([this, id] {
        // Told only if nothing newer has happened to it meanwhile: a later state was told already.
        const std::optional<MessagingMessage> now = message(id);
        if (now && now->deliveryState == MessageDeliveryState::Delivering)
            notifyDelegates([&](ChatManagerDelegate& d) { d.didUpdateDeliveryState(*now); });
    });
    uploadThenSend(m);
    return m;
}

void XmppMessagingKit::resendMessage(const QString& messageId)
{
    std::optional<MessagingMessage> m = message(messageId);
    if (!m || !m->isOutgoing
        || (m->deliveryState != MessageDeliveryState::Failure && m->deliveryState != MessageDeliveryState::Pending))
        return;
    m_failedByBound.remove(messageId);
    setDeliveryState(messageId, MessageDeliveryState::Delivering);
    m->deliveryState = MessageDeliveryState::Delivering;
    armSendBound(messageId);
    uploadThenSend(*m);
}

void XmppMessagingKit::transmit(const MessagingMessage& m)
{
    if (!m_connection || !m_connected)
        return; // goes with the pending messages of the next session
    send(messageStanza(m_connection->ctx, m, m_domains));
    if (!m_sendDeadlines.contains(m.messageId) && !m_failedByBound.contains(m.messageId))
        return;
    m_unprobed << m.messageId;
    if (!m_probeQueued) {
        // One probe for all that go in one pass of the event loop.
        m_probeQueued = true;
        later([this] {
            m_probeQueued = false;
            probeSent();
        });
    }
}

void XmppMessagingKit::armSendBound(const QString& messageId)
{
    m_sendDeadlines.insert(messageId, nowMs() + m_server.sendTimeoutMs);
    if (!m_sendBoundTimer.isActive())
        m_sendBoundTimer.start(m_server.sendTimeoutMs);
}

void XmppMessagingKit::checkSendBounds()
{
    const qint64 now = nowMs();
    QStringList due;
    qint64 next = std::numeric_limits<qint64>::max();
    for (auto it = m_sendDeadlines.cbegin(); it != m_sendDeadlines.cend(); ++it) {
        if (it.value() <= now)
            due << it.key();
        else
            next = std::min(next, it.value());
    }
    for (const QString& id : std::as_const(due)) {
        m_failedByBound.insert(id);
        fail(id,
            MessagingError { kMessagingErrorServerNotReachable, QStringLiteral("the server did not take it in time") });
    }
    if (next != std::numeric_limits<qint64>::max())
        m_sendBoundTimer.start(int(std::clamp<qint64>(next - now, 0, m_server.sendTimeoutMs)));
}

void XmppMessagingKit::probeSent()
{
    if (!m_connection || !m_connected || m_unprobed.isEmpty())
        return;
    const QStringList ids = std::exchange(m_unprobed, {});
    // The server reads a stream in order: its answer to this comes after it has taken every message
    // sent before.
    xmpp_stanza_t* iq = xmpp_iq_new(m_connection->ctx, "get", nullptr);
    setAttr(iq, "to", m_server.domain);
    add(iq, element(m_connection->ctx, "ping", "urn:xmpp:ping"));
    sendIq(
        iq,
        [this, ids](xmpp_stanza_t* reply) {
            if (reply)
                takenByServer(ids);
        },
        m_server.sendTimeoutMs);
}

void XmppMessagingKit::takenByServer(const QStringList& messageIds)
{
    for (const QString& id : messageIds) {
        m_sendDeadlines.remove(id);
        // Failed too early: the server had it after all, so it is on its way again.
        if (m_failedByBound.remove(id)) {
            const auto m = m_store ? m_store->outgoingMessage(id) : std::nullopt;
            if (m && m->deliveryState == MessageDeliveryState::Failure)
                setDeliveryState(id, MessageDeliveryState::Delivering);
        }
    }
}

void XmppMessagingKit::uploadThenSend(MessagingMessage m)
{
    MessageBody& body = m.bodies.first();
    const bool attachment = body.type == MessageBodyType::Image || body.type == MessageBodyType::Video
        || body.type == MessageBodyType::Voice || body.type == MessageBodyType::File;
    const bool needsFile = attachment && body.remotePath.isEmpty();
    bool needsThumb = false;
    if (attachment && body.type == MessageBodyType::Image && body.thumbnailLocalPath.isEmpty() && needsFile) {
        // The peer shows a small picture first.
        QImage image(body.localPath);
        if (!image.isNull()) {
            body.size = image.size();
            const QImage thumb = image.scaled(200, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            const QString path = attachmentPath(m, true);
            makePrivateFolder(QFileInfo(path).absolutePath());
            if (thumb.save(path, "JPG", 60)) {
                body.thumbnailLocalPath = path;
                body.thumbnailSize = thumb.size();
            }
        }
    }
    if (attachment && !body.thumbnailLocalPath.isEmpty() && body.thumbnailRemotePath.isEmpty())
        needsThumb = true;
    if (!needsFile && !needsThumb) {
        m_uploading.remove(m.messageId);
        m_store->update(m);
        transmit(m);
        return;
    }
    const bool thumbnail = !needsFile;
    const QString path = thumbnail ? body.thumbnailLocalPath : body.localPath;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(
            m.messageId, MessagingError { kMessagingErrorAttachmentUpload, QStringLiteral("the file cannot be read") });
        return;
    }
    const QByteArray data = file.readAll();
    if (!thumbnail)
        body.fileLength = data.size();
    const QString contentType = QMimeDatabase().mimeTypeForFile(path).name();
    if (!m_connected) {
        fail(m.messageId, MessagingError { kMessagingErrorServerNotReachable, QStringLiteral("not connected") });
        return;
    }
    m_uploading.insert(m.messageId);
    xmpp_ctx_t* ctx = m_connection->ctx;
    xmpp_stanza_t* iq = xmpp_iq_new(ctx, "get", nullptr);
    setAttr(iq, "to", m_server.uploadDomain());
    xmpp_stanza_t* request = add(iq, element(ctx, "request", "urn:xmpp:http:upload:0"));
    // The server sees a name of ours, never the file's own name.
    setAttr(request, "filename",
        m.messageId + (thumbnail ? QStringLiteral("_thumb") : QString()) + suffixFor(body.type, thumbnail));
    setAttr(request, "size", QString::number(data.size()));
    setAttr(request, "content-type", contentType);
    QPointer<XmppMessagingKit> guard(this);
    sendIq(
        iq,
        [this, guard, m, data, contentType, thumbnail](xmpp_stanza_t* reply) mutable {
            if (const auto e = iqError(reply)) {
                fail(m.messageId, MessagingError { kMessagingErrorAttachmentUpload, e->description });
                return;
            }
            xmpp_stanza_t* slot = childOfNs(reply, "slot", "urn:xmpp:http:upload:0");
            const QUrl put(attribute(childOf(slot, "put"), "url"));
            const QUrl get(attribute(childOf(slot, "get"), "url"));
            if (!isAllowedServiceUrl(put) || !isAllowedServiceUrl(get)) {
                fail(
                    m.messageId, MessagingError { kMessagingErrorAttachmentUpload, QStringLiteral("insecure upload") });
                return;
            }
            QNetworkRequest request(put);
            request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
            forEachChild(childOf(slot, "put"), "header", [&](xmpp_stanza_t* h) {
                // Only the headers the upload protocol allows; a server cannot make us send others.
                const QString name = attribute(h, "name");
                if (name == u"Authorization" || name == u"Cookie" || name == u"Expires") {
                    char* value = xmpp_stanza_get_text(h);
                    if (value) {
                        request.setRawHeader(utf8(name), QByteArray(value).trimmed());
                        xmpp_free(xmpp_stanza_get_context(h), value);
                    }
                }
            });
            QNetworkReply* r = m_network->put(request, data);
            r->setParent(this);
            connect(r, &QNetworkReply::finished, this, [this, guard, r, m, get, thumbnail]() mutable {
                r->deleteLater();
                const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                if (r->error() != QNetworkReply::NoError || (status != 200 && status != 201)) {
                    fail(m.messageId,
                        MessagingError { kMessagingErrorAttachmentUpload, QStringLiteral("upload refused") });
                    return;
                }
                MessageBody& b = m.bodies.first();
                if (thumbnail)
                    b.thumbnailRemotePath = get.toString(QUrl::FullyEncoded);
                else
                    b.remotePath = get.toString(QUrl::FullyEncoded);
                uploadThenSend(m);
            });
        },
        15000);
}

void XmppMessagingKit::sendHasReadResponse(const MessagingMessage& message)
{
    if (!m_store || message.isOutgoing || message.messageType != MessagingConversationType::Chat)
        return;
    m_store->markRead(message.conversationChatter, message.messageId);
    if (!m_connection || !m_connected)
        return;
    xmpp_stanza_t* s = xmpp_message_new(m_connection->ctx, "chat", utf8(bareJid(message.from)).constData(),
        utf8(QUuid::createUuid().toString(QUuid::WithoutBraces)).constData());
    xmpp_stanza_t* d = add(s, element(m_connection->ctx, "displayed", "urn:xmpp:chat-markers:0"));
    setAttr(d, "id", message.messageId);
    add(s, element(m_connection->ctx, "store", "urn:xmpp:hints"));
    send(s);
}

// ---- attachments ----

QString XmppMessagingKit::attachmentPath(const MessagingMessage& m, bool thumbnail) const
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // The name is ours: the message id when it is a plain name, else its digest; never a peer's name.
    const QString stem = isValidName(m.messageId)
        ? m.messageId
        : QString::fromLatin1(QCryptographicHash::hash(utf8(m.messageId), QCryptographicHash::Sha1).toHex());
    return QDir(cache).filePath(QStringLiteral("messaging/") + m_username + u'/' + stem
        + (thumbnail ? QStringLiteral("_thumb") : QString()) + suffixFor(m.bodies.value(0).type, thumbnail));
}

void XmppMessagingKit::fetchMessageThumbnail(const MessagingMessage& message, MessagingResult<MessagingMessage> done)
{
    fetch(message, true, std::move(done));
}

void XmppMessagingKit::fetchMessage(const MessagingMessage& message, MessagingResult<MessagingMessage> done)
{
    fetch(message, false, std::move(done));
}

void XmppMessagingKit::fetch(const MessagingMessage& message, bool thumbnail, MessagingResult<MessagingMessage> done)
{
    std::optional<MessagingMessage> stored
        = message.messageId.isEmpty() ? std::nullopt : this->message(message.messageId);
    MessagingMessage m = stored.value_or(message);
    if (m.bodies.isEmpty()) {
        answer<MessagingMessage>(
            std::move(done), std::nullopt, MessagingError { kMessagingErrorNotFound, QStringLiteral("no attachment") });
        return;
    }
    const QUrl url(thumbnail ? m.bodies.first().thumbnailRemotePath : m.bodies.first().remotePath);
    if (!isAllowedServiceUrl(url)) {
        answer<MessagingMessage>(std::move(done), std::nullopt,
            MessagingError { kMessagingErrorAttachmentDownload, QStringLiteral("no secure address") });
        return;
    }
    (thumbnail ? m.bodies.first().thumbnailDownloadState : m.bodies.first().attachmentDownloadState)
        = AttachmentDownloadState::Downloading;
    if (m_store)
        m_store->update(m);
    QNetworkRequest request(url);
    request.setTransferTimeout(30000);
    QNetworkReply* r = m_network->get(request);
    r->setParent(this);
    connect(r, &QNetworkReply::downloadProgress, this, [this, m](qint64 got, qint64 total) {
        if (total > 0)
            notifyDelegates(
                [&](ChatManagerDelegate& d) { d.didFetchingMessageAttachments(m, double(got) / double(total)); });
    });
    connect(r, &QNetworkReply::finished, this, [this, r, m, thumbnail, done = std::move(done)]() mutable {
        r->deleteLater();
        MessageBody& b = m.bodies.first();
        AttachmentDownloadState& state = thumbnail ? b.thumbnailDownloadState : b.attachmentDownloadState;
        const QString path = attachmentPath(m, thumbnail);
        makePrivateFolder(QFileInfo(path).absolutePath());
        QSaveFile file(path);
        const bool ok = r->error() == QNetworkReply::NoError && file.open(QIODevice::WriteOnly)
            && file.write(r->readAll()) >= 0 && file.commit();
        std::optional<MessagingError> error;
        if (ok) {
            state = AttachmentDownloadState::Successed;
            (thumbnail ? b.thumbnailLocalPath : b.localPath) = path;
        } else {
            state = AttachmentDownloadState::Failed;
            error = MessagingError { kMessagingErrorAttachmentDownload,
                QStringLiteral("the attachment could not be fetched") };
        }
        if (m_store)
            m_store->update(m);
        notifyDelegates([&](ChatManagerDelegate& d) { d.didMessageAttachmentsStatusChanged(m, error); });
        if (done)
            done(error ? std::nullopt : std::optional<MessagingMessage>(m), error);
    });
}

template <class T>
void XmppMessagingKit::answer(MessagingResult<T> done, std::optional<T> value, std::optional<MessagingError> e)
{
    later([done = std::move(done), value = std::move(value), e = std::move(e)] {
        if (done)
            done(value, e);
    });
}

void XmppMessagingKit::answer(MessagingDone done, std::optional<MessagingError> e)
{
    later([done = std::move(done), e = std::move(e)] {
        if (done)
            done(e);
    });
}

// ---- groups ----

void XmppMessagingKit::loadGroups()
{
    m_groups.clear();
    m_groupOrder.clear();
    if (!m_store)
        return;
    const QJsonArray list
        = QJsonDocument::fromJson(utf8(m_store->value(QStringLiteral("groups")).value_or(QString()))).array();
    for (const QJsonValue& v : list) {
        MessagingGroup g = groupFromJson(v.toObject());
        if (!isValidName(g.groupId))
            continue;
        m_groups.insert(g.groupId, g);
        m_groupOrder << g.groupId;
    }
}

void XmppMessagingKit::saveGroups()
{
    if (!m_store)
        return;
    QJsonArray list;
    for (const QString& id : std::as_const(m_groupOrder))
        list.append(groupToJson(m_groups.value(id)));
    m_store->setValue(QStringLiteral("groups"), QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
}

void XmppMessagingKit::rememberGroup(const MessagingGroup& group)
{
    const bool known = m_groups.contains(group.groupId);
    MessagingGroup g = group;
    if (known) {
        g.isBlocked = m_groups.value(group.groupId).isBlocked;
        g.isPushNotificationEnabled = m_groups.value(group.groupId).isPushNotificationEnabled;
    }
    m_groups.insert(g.groupId, g);
    if (!known)
        m_groupOrder << g.groupId;
    saveGroups();
    if (!known) {
        const QList<MessagingGroup> list = groupList();
        notifyDelegates([&](ChatManagerDelegate& d) { d.didUpdateGroupList(list, std::nullopt); });
    }
}

void XmppMessagingKit::forgetGroup(const QString& groupId, MessagingLeaveReason reason)
{
    if (!m_groups.contains(groupId))
        return;
    const MessagingGroup g = m_groups.take(groupId);
    m_groupOrder.removeAll(groupId);
    m_joinedRooms.remove(groupId);
    saveGroups();
    notifyDelegates([&](ChatManagerDelegate& d) { d.didLeaveGroup(g, reason, std::nullopt); });
    const QList<MessagingGroup> list = groupList();
    notifyDelegates([&](ChatManagerDelegate& d) { d.didUpdateGroupList(list, std::nullopt); });
}

QList<MessagingGroup> XmppMessagingKit::groupList()
{
    QList<MessagingGroup> out;
    for (const QString& id : std::as_const(m_groupOrder))
        out << m_groups.value(id);
    return out;
}

void XmppMessagingKit::enterRoom(const QString& room, std::function<void(std::optional<MessagingError>)> entered)
{
    if (!m_connection || !m_connected) {
        later([entered = std::move(entered)] {
            entered(MessagingError { kMessagingErrorNotLoggedIn, QStringLiteral("not connected") });
        });
        return;
    }
    m_entering.insert(room, std::move(entered));
    xmpp_stanza_t* p = xmpp_presence_new(m_connection->ctx);
    setAttr(p, "to", roomJid(room) + u'/' + m_username);
    xmpp_stanza_t* x = add(p, element(m_connection->ctx, "x", kMucNs));
    // What was said while away comes back as the room's recent history (kept once by id).
    xmpp_stanza_t* h = add(x, element(m_connection->ctx, "history"));
    xmpp_stanza_set_attribute(h, "maxstanzas", "50");
    send(p);
    QTimer::singleShot(10000, this, [this, room] {
        if (auto e = m_entering.take(room))
            e(MessagingError { kMessagingErrorServerNotReachable, QStringLiteral("the room did not answer") });
    });
}

void XmppMessagingKit::rejoinRooms()
{
    for (const QString& id : std::as_const(m_groupOrder)) {
        enterRoom(id, [this, id](std::optional<MessagingError> e) {
            if (e && e->code == kMessagingErrorPermissionDenied)
                forgetGroup(id, MessagingLeaveReason::BeRemoved);
            else if (!e)
                flushPending();
        });
    }
    for (auto it = m_chatrooms.begin(); it != m_chatrooms.end(); ++it)
        enterRoom(it.key(), [](std::optional<MessagingError>) {});
}

void XmppMessagingKit::configureRoom(
    const QString& room, const QList<std::pair<QString, QString>>& fields, MessagingDone done)
{
    if (!m_connected) {
        answer(std::move(done), MessagingError { kMessagingErrorNotLoggedIn, QStringLiteral("not connected") });
        return;
    }
    xmpp_ctx_t* ctx = m_connection->ctx;
    xmpp_stanza_t* iq = xmpp_iq_new(ctx, "set", nullptr);
    setAttr(iq, "to", roomJid(room));
    xmpp_stanza_t* q = add(iq, element(ctx, "query", kMucOwnerNs));
    add(q, submitForm(ctx, QStringLiteral("http://jabber.org/protocol/muc#roomconfig"), fields));
    sendIq(iq, [done = std::move(done)](xmpp_stanza_t* reply) {
        if (done)
            done(iqError(reply));
    });
}

void XmppMessagingKit::setAffiliation(
    const QString& room, const QString& user, const QString& affiliation, const QString& reason, MessagingDone done)
{
    if (!m_connected) {
        answer(std::move(done), MessagingError { kMessagingErrorNotLoggedIn, QStringLiteral("not connected") });
        return;
    }
    // One item per request: Prosody applies only the first item of a list and still answers result.
    xmpp_ctx_t* ctx = m_connection->ctx;
    xmpp_stanza_t* iq = xmpp_iq_new(ctx, "set", nullptr);
    setAttr(iq, "to", roomJid(room));
    xmpp_stanza_t* q = add(iq, element(ctx, "query", kMucAdminNs));
    xmpp_stanza_t* item = add(q, element(ctx, "item"));
    setAttr(item, "affiliation", affiliation);
    setAttr(item, "jid", bareJid(user));
    if (!reason.isEmpty())
        addText(item, "reason", reason);
    sendIq(iq, [done = std::move(done)](xmpp_stanza_t* reply) {
        if (done)
            done(iqError(reply));
    });
}

void XmppMessagingKit::fetchAffiliation(
    const QString& room, const QString& affiliation, MessagingResult<QStringList> done)
{
    if (!m_connected) {
        answer<QStringList>(std::move(done), std::nullopt,
            MessagingError { kMessagingErrorNotLoggedIn, QStringLiteral("not connected") });
        return;
    }
    xmpp_ctx_t* ctx = m_connection->ctx;
    xmpp_stanza_t* iq = xmpp_iq_new(ctx, "get", nullptr);
    setAttr(iq, "to", roomJid(room));
    xmpp_stanza_t* q = add(iq, element(ctx, "query", kMucAdminNs));
    xmpp_stanza_t* item = add(q, element(ctx, "item"));
    setAttr(item, "affiliation", affiliation);
    sendIq(iq, [this, done = std::move(done)](xmpp_stanza_t* reply) {
        if (const auto e = iqError(reply)) {
            done(std::nullopt, e);
            return;
        }
        QStringList users;
        forEachChild(childOf(reply, "query"), "item", [&](xmpp_stanza_t* i) {
            const QString u = localPart(attribute(i, "jid"), m_server.domain);
            if (!u.isEmpty())
                users << u;
        });
        done(users, std::nullopt);
    });
}

void XmppMessagingKit::fetchRoomInfo(const QString& room, MessagingResult<MessagingGroup> done)
{
    if (!m_connected) {
        answer<MessagingGroup>(std::move(done), std::nullopt,
            MessagingError { kMessagingErrorNotLoggedIn, QStringLiteral("not connected") });
        return;
    }
    xmpp_ctx_t* ctx = m_connection->ctx;
    xmpp_stanza_t* iq = xmpp_iq_new(ctx, "get", nullptr);
    setAttr(iq, "to", roomJid(room));
    add(iq, element(ctx, "query", kDiscoInfoNs));
    sendIq(iq, [this, room, done = std::move(done)](xmpp_stanza_t* reply) {
        if (const auto e = iqError(reply)) {
            done(std::nullopt, e);
            return;
        }
        xmpp_stanza_t* q = childOf(reply, "query");
        xmpp_stanza_t* form = childOfNs(q, "x", kDataNs);
        MessagingGroup g;
        g.groupId = room;
        // Who may not read the room's lists learns its owner here (to apply to join, to show who owns it).
        g.owner = localPart(formValue(form, "muc#roominfo_contactjid"), m_server.domain);
        g.subject = attribute(childOf(q, "identity"), "name");
        g.description = formValue(form, "muc#roominfo_description");
        g.isPublic = hasFeature(q, "muc_public");
        const QString invites = formValue(form, "{http://prosody.im/protocol/muc}roomconfig_allowmemberinvites");
        g.style = styleOf(g.isPublic, hasFeature(q, "muc_membersonly"), invites == u"1" || invites == u"true",
            hasFeature(q, "muc_semianonymous"));
        done(g, std::nullopt);
    });
}

void XmppMessagingKit::refreshGroup(const QString& groupId, MessagingResult<MessagingGroup> done)
{
    fetchRoomInfo(groupId,
        [this, groupId, done = std::move(done)](
            const std::optional<MessagingGroup>& info, const std::optional<MessagingError>& e) mutable {
            if (!info) {
                if (done)
                    done(std::nullopt, e);
                return;
            }
            auto group = std::make_shared<MessagingGroup>(*info);
            auto finish = [this, group, done = std::move(done)](const std::optional<MessagingError>& e) mutable {
                group->occupants = QStringList { group->owner } + group->members;
                group->occupants.removeAll(QString());
                if (!e && m_groups.contains(group->groupId)) {
                    rememberGroup(*group);
                    *group = m_groups.value(group->groupId);
                    const MessagingGroup copy = *group;
                    notifyDelegates([&](ChatManagerDelegate& d) { d.groupDidUpdateInfo(copy, std::nullopt); });
                }
                if (done)
                    done(e ? std::nullopt : std::optional<MessagingGroup>(*group), e);
            };
            fetchAffiliation(groupId, QStringLiteral("owner"),
                [this, group, groupId, finish = std::move(finish)](
                    const std::optional<QStringList>& owners, const std::optional<MessagingError>& e) mutable {
                    if (!owners) {
                        // Who is no member of an open room may not read its lists: the room's record stands.
                        finish(e && e->code == kMessagingErrorPermissionDenied ? std::nullopt : e);
                        return;
                    }
                    group->owner = owners->value(0);
                    fetchAffiliation(groupId, QStringLiteral("member"),
                        [this, group, groupId, finish = std::move(finish)](
                            const std::optional<QStringList>& members, const std::optional<MessagingError>& e) mutable {
                            if (!members) {
                                finish(e);
                                return;
                            }
                            group->members = *members;
                            fetchAffiliation(groupId, QStringLiteral("outcast"),
                                [group, finish = std::move(finish)](const std::optional<QStringList>& bans,
                                    const std::optional<MessagingError>&) mutable {
                                    // Only the owner may read the ban list in some rooms: the rest of the record
                                    // stands.
                                    group->bans = bans.value_or(QStringList());
                                    finish(std::nullopt);
                                });
                        });
                });
        });
}

void XmppMessagingKit::fetchGroupInfo(
    const QString& groupId, bool includesOccupants, MessagingResult<MessagingGroup> done)
{
    if (!isValidName(groupId)) {
        answer<MessagingGroup>(
            std::move(done), std::nullopt, MessagingError { kMessagingErrorNotFound, QStringLiteral("no such group") });
        return;
    }
    if (!includesOccupants) {
        fetchRoomInfo(groupId, std::move(done));
        return;
    }
    refreshGroup(groupId, std::move(done));
}

std::optional<MessagingError> XmppMessagingKit::refuseForMember(const QString& groupId, bool membersMayDo) const
{
    if (!m_loggedIn)
        return MessagingError { kMessagingErrorNotLoggedIn, QStringLiteral("not signed in") };
    const auto g = m_groups.constFind(groupId);
    if (g == m_groups.cend())
        return MessagingError { kMessagingErrorNotFound, QStringLiteral("not a group of the user") };
    if (g->owner.isEmpty() || g->owner == m_username || membersMayDo)
        return std::nullopt; // an unknown owner is left to the server to judge
    return MessagingError { kMessagingErrorPermissionDenied, QStringLiteral("only the owner may do this") };
}

void XmppMessagingKit::createGroup(const QString& subject, const QString& description, const QStringList& invitees,
    const QString& welcomeMessage, int style, MessagingResult<MessagingGroup> done)
{
    if (!m_connected || style < 0 || style > 4) {
        answer<MessagingGroup>(std::move(done), std::nullopt,
            MessagingError { m_connected ? kMessagingErrorServerRefused : kMessagingErrorNotLoggedIn,
                QStringLiteral("cannot create") });
        return;
    }
    const QString room = QStringLiteral("g") + QString::number(QDateTime::currentMSecsSinceEpoch())
        + QString::number(QRandomGenerator::global()->bounded(1000, 9999));
    auto doneShared = std::make_shared<MessagingResult<MessagingGroup>>(std::move(done));
    enterRoom(room, [=, this](std::optional<MessagingError> e) {
        if (e) {
            (*doneShared)(std::nullopt, e);
            return;
        }
        const bool isPublic = style == 2 || style == 3;
        const QList<std::pair<QString, QString>> fields {
            { QStringLiteral("muc#roomconfig_roomname"), subject },
            { QStringLiteral("muc#roomconfig_roomdesc"), description },
            { QStringLiteral("muc#roomconfig_persistentroom"), QStringLiteral("1") },
            { QStringLiteral("muc#roomconfig_publicroom"), isPublic ? QStringLiteral("1") : QStringLiteral("0") },
            { QStringLiteral("muc#roomconfig_membersonly"), style == 3 ? QStringLiteral("0") : QStringLiteral("1") },
            { QStringLiteral("{http://prosody.im/protocol/muc}roomconfig_allowmemberinvites"),
                style == 1 ? QStringLiteral("1") : QStringLiteral("0") },
            { QStringLiteral("muc#roomconfig_whois"),
                style == 4 ? QStringLiteral("moderators") : QStringLiteral("anyone") },
            { QStringLiteral("muc#roomconfig_changesubject"), QStringLiteral("0") },
            { QStringLiteral("muc#roomconfig_enablearchiving"), QStringLiteral("1") },
        };
        configureRoom(room, fields, [=, this](const std::optional<MessagingError>& e) {
            if (e) {
                (*doneShared)(std::nullopt, e);
                return;
            }
            MessagingGroup g;
            g.groupId = room;
            g.subject = subject;
            g.description = description;
            g.owner = m_username;
            g.style = style;
            g.isPublic = isPublic;
            rememberGroup(g);
            if (invitees.isEmpty()) {
                refreshGroup(room, *doneShared);
                return;
            }
            addOccupants(invitees, room, welcomeMessage, *doneShared);
        });
    });
}

void XmppMessagingKit::addOccupants(const QStringList& usernames, const QString& groupId, const QString& welcomeMessage,
    MessagingResult<MessagingGroup> done)
{
    const bool memberInvites = m_groups.value(groupId).style == 1;
    if (auto refusal = refuseForMember(groupId, memberInvites)) {
        answer<MessagingGroup>(std::move(done), std::nullopt, refusal);
        return;
    }
    QStringList users;
    for (const QString& u : usernames)
        if (isValidName(u.toLower()) && u.toLower() != m_username)
            users << u.toLower();
    const bool owner = m_groups.value(groupId).owner == m_username;
    auto remaining = std::make_shared<int>(int(users.size()));
    auto firstError = std::make_shared<std::optional<MessagingError>>();
    auto finish = [this, groupId, remaining, firstError, done = std::move(done)]() mutable {
        if (*firstError) {
            done(std::nullopt, *firstError);
            return;
        }
        refreshGroup(groupId, std::move(done));
    };
    auto finishShared = std::make_shared<decltype(finish)>(std::move(finish));
    if (users.isEmpty()) {
        (*finishShared)();
        return;
    }
    for (const QString& user : users) {
        auto invite = [this, user, groupId, welcomeMessage, remaining, firstError, finishShared](
                          const std::optional<MessagingError>& e) {
            if (e && !*firstError)
                *firstError = e;
            if (!e && m_connected) {
                // The invitee learns of the group even while away: a direct invitation is stored for him.
                xmpp_stanza_t* s = xmpp_message_new(m_connection->ctx, nullptr, utf8(bareJid(user)).constData(),
                    utf8(QUuid::createUuid().toString(QUuid::WithoutBraces)).constData());
                xmpp_stanza_t* x = add(s, element(m_connection->ctx, "x", kConferenceNs));
                setAttr(x, "jid", roomJid(groupId));
                if (!welcomeMessage.isEmpty())
                    setAttr(x, "reason", welcomeMessage);
                add(s, element(m_connection->ctx, "store", "urn:xmpp:hints"));
                send(s);
            }
            if (--*remaining == 0)
                (*finishShared)();
        };
        if (owner) {
            setAffiliation(groupId, user, QStringLiteral("member"), welcomeMessage, invite);
        } else if (m_connected) {
            // A member invites through the room, which grants membership only where the owner allowed it.
            xmpp_stanza_t* s = xmpp_message_new(m_connection->ctx, nullptr, utf8(roomJid(groupId)).constData(),
                utf8(QUuid::createUuid().toString(QUuid::WithoutBraces)).constData());
            xmpp_stanza_t* x = add(s, element(m_connection->ctx, "x", kMucUserNs));
            xmpp_stanza_t* inv = add(x, element(m_connection->ctx, "invite"));
            setAttr(inv, "to", bareJid(user));
            send(s);
            // The room handles stanzas in order: the member list asked next shows whether it agreed.
            fetchAffiliation(groupId, QStringLiteral("member"),
                [invite, user](const std::optional<QStringList>& members, const std::optional<MessagingError>& e) {
                    if (members && members->contains(user))
                        invite(std::nullopt);
                    else
                        invite(e ? e
                                 : MessagingError { kMessagingErrorPermissionDenied,
                                     QStringLiteral("the room refused the invitation") });
                });
        } else {
            invite(MessagingError { kMessagingErrorNotLoggedIn, QStringLiteral("not connected") });
        }
    }
}

void XmppMessagingKit::removeOccupants(
    const QStringList& usernames, const QString& groupId, MessagingResult<MessagingGroup> done)
{
    setAffiliations(usernames, groupId, QStringLiteral("none"), std::move(done));
}

void XmppMessagingKit::blockOccupants(
    const QStringList& usernames, const QString& groupId, MessagingResult<MessagingGroup> done)
{
    setAffiliations(usernames, groupId, QStringLiteral("outcast"), std::move(done));
}

void XmppMessagingKit::unblockOccupants(
    const QStringList& usernames, const QString& groupId, MessagingResult<MessagingGroup> done)
{
    setAffiliations(usernames, groupId, QStringLiteral("none"), std::move(done));
}

// The owner's change of several occupants: the group is read back once all have answered, or the first
// error is reported.
void XmppMessagingKit::setAffiliations(const QStringList& usernames, const QString& groupId, const QString& affiliation,
    MessagingResult<MessagingGroup> done)
{
    if (auto refusal = refuseForMember(groupId, false)) {
        answer<MessagingGroup>(std::move(done), std::nullopt, refusal);
        return;
    }
    auto remaining = std::make_shared<int>(int(usernames.size()));
    auto firstError = std::make_shared<std::optional<MessagingError>>();
    auto doneShared = std::make_shared<MessagingResult<MessagingGroup>>(std::move(done));
    if (usernames.isEmpty()) {
        refreshGroup(groupId, *doneShared);
        return;
    }
    for (const QString& u : usernames)
        setAffiliation(groupId, u.toLower(), affiliation, {}, [=, this](const std::optional<MessagingError>& e) {
            if (e && !*firstError)
                *firstError = e;
            if (--*remaining == 0) {
                if (*firstError)
                    (*doneShared)(std::nullopt, *firstError);
                else
                    refreshGroup(groupId, *doneShared);
            }
        });
}

void XmppMessagingKit::fetchGroupBans(const QString& groupId, MessagingResult<QStringList> done)
{
    if (auto refusal = refuseForMember(groupId, false)) {
        answer<QStringList>(std::move(done), std::nullopt, refusal);
        return;
    }
    fetchAffiliation(groupId, QStringLiteral("outcast"),
        [this, groupId, done = std::move(done)](
            const std::optional<QStringList>& bans, const std::optional<MessagingError>& e) {
            if (bans && m_groups.contains(groupId)) {
                m_groups[groupId].bans = *bans;
                saveGroups();
            }
            done(bans, e);
        });
}

void XmppMessagingKit::destroyGroup(const QString& groupId, MessagingDone done)
{
    if (auto refusal = refuseForMember(groupId, false)) {
        answer(std::move(done), refusal);
        return;
    }
    xmpp_ctx_t* ctx = m_connection->ctx;
    xmpp_stanza_t* iq = xmpp_iq_new(ctx, "set", nullptr);
    setAttr(iq, "to", roomJid(groupId));
    xmpp_stanza_t* q = add(iq, element(ctx, "query", kMucOwnerNs));
    add(q, element(ctx, "destroy"));
    sendIq(iq, [this, groupId, done = std::move(done)](xmpp_stanza_t* reply) {
        const auto e = iqError(reply);
        if (!e)
            forgetGroup(groupId, MessagingLeaveReason::Destroyed);
        if (done)
            done(e);
    });
}

void XmppMessagingKit::leaveGroup(const QString& groupId, MessagingDone done)
{
    if (auto refusal = refuseForMember(groupId, true)) {
        answer(std::move(done), refusal);
        return;
    }
    if (m_groups.value(groupId).owner == m_username) {
        // The owner cannot walk out of his own group: he dissolves it.
        answer(std::move(done),
            MessagingError { kMessagingErrorPermissionDenied, QStringLiteral("the owner destroys the group") });
        return;
    }
    // Leaving gives up membership too, so the room no longer counts the user in.
    setAffiliation(groupId, m_username, QStringLiteral("none"), {},
        [this, groupId, done = std::move(done)](const std::optional<MessagingError>& e) {
            if (e && e->code != kMessagingErrorPermissionDenied) {
                if (done)
                    done(e);
                return;
            }
            if (m_connected) {
                xmpp_stanza_t* p = xmpp_presence_new(m_connection->ctx);
                xmpp_stanza_set_type(p, "unavailable");
                setAttr(p, "to", roomJid(groupId) + u'/' + m_username);
                send(p);
            }
            forgetGroup(groupId, MessagingLeaveReason::UserLeave);
            if (done)
                done(std::nullopt);
        });
}

void XmppMessagingKit::blockGroup(const QString& groupId, MessagingDone done)
{
    if (!m_groups.contains(groupId)) {
        answer(std::move(done), MessagingError { kMessagingErrorNotFound, QStringLiteral("no such group") });
        return;
    }
    m_groups[groupId].isBlocked = true;
    saveGroups();
    answer(std::move(done), std::nullopt);
}

void XmppMessagingKit::unblockGroup(const QString& groupId, MessagingDone done)
{
    if (!m_groups.contains(groupId)) {
        answer(std::move(done), MessagingError { kMessagingErrorNotFound, QStringLiteral("no such group") });
        return;
    }
    m_groups[groupId].isBlocked = false;
    saveGroups();
    answer(std::move(done), std::nullopt);
}

void XmppMessagingKit::ignoreGroupPushNotification(const QString& groupId, bool ignore, MessagingDone done)
{
    if (!m_groups.contains(groupId)) {
        answer(std::move(done), MessagingError { kMessagingErrorNotFound, QStringLiteral("no such group") });
        return;
    }
    m_groups[groupId].isPushNotificationEnabled = !ignore;
    saveGroups();
    QStringList ignored;
    for (const QString& id : std::as_const(m_groupOrder))
        if (!m_groups.value(id).isPushNotificationEnabled)
            ignored << id;
    later([this, ignored] {
        notifyDelegates([&](ChatManagerDelegate& d) { d.didIgnoreGroupPushNotification(ignored, std::nullopt); });
    });
    answer(std::move(done), std::nullopt);
}

void XmppMessagingKit::changeGroupSubject(
    const QString& subject, const QString& groupId, MessagingResult<MessagingGroup> done)
{
    if (auto refusal = refuseForMember(groupId, false)) {
        answer<MessagingGroup>(std::move(done), std::nullopt, refusal);
        return;
    }
    configureRoom(groupId, { { QStringLiteral("muc#roomconfig_roomname"), subject } },
        [this, groupId, subject, done = std::move(done)](const std::optional<MessagingError>& e) mutable {
            if (e) {
                if (done)
                    done(std::nullopt, e);
                return;
            }
            if (m_connected) {
                // The room's subject line too, so members present hear of it at once.
                xmpp_stanza_t* s = xmpp_message_new(m_connection->ctx, "groupchat", utf8(roomJid(groupId)).constData(),
                    utf8(QUuid::createUuid().toString(QUuid::WithoutBraces)).constData());
                addText(s, "subject", subject);
                send(s);
            }
            refreshGroup(groupId, std::move(done));
        });
}

void XmppMessagingKit::fetchPublicGroups(const QString& cursor, int pageSize, MessagingResult<MessagingGroupPage> done)
{
    if (!m_connected) {
        answer<MessagingGroupPage>(std::move(done), std::nullopt,
            MessagingError { kMessagingErrorNotLoggedIn, QStringLiteral("not connected") });
        return;
    }
    xmpp_ctx_t* ctx = m_connection->ctx;
    xmpp_stanza_t* iq = xmpp_iq_new(ctx, "get", nullptr);
    setAttr(iq, "to", m_domains.conference);
    add(iq, element(ctx, "query", kDiscoItemsNs));
    const int size = std::clamp(pageSize, 1, 500);
    // Prosody lists a room service whole (no result set paging): the page is cut here, in a stable
    // order, and the cursor is the last group of the page.
    sendIq(iq, [this, cursor, size, done = std::move(done)](xmpp_stanza_t* reply) {
        if (const auto e = iqError(reply)) {
            done(std::nullopt, e);
            return;
        }
        QList<MessagingGroup> all;
        forEachChild(childOf(reply, "query"), "item", [&](xmpp_stanza_t* item) {
            const QString room = localPart(attribute(item, "jid"), m_domains.conference);
            if (room.isEmpty())
                return;
            MessagingGroup g;
            g.groupId = room;
            g.subject = attribute(item, "name");
            g.isPublic = true;
            all << g;
        });
        std::sort(all.begin(), all.end(),
            [](const MessagingGroup& a, const MessagingGroup& b) { return a.groupId < b.groupId; });
        qsizetype first = 0;
        if (!cursor.isEmpty())
            first = std::upper_bound(all.begin(), all.end(), cursor, [](const QString& c, const MessagingGroup& g) {
                return c < g.groupId;
            }) - all.begin();
        MessagingGroupPage page;
        page.list = all.mid(first, size);
        if (first + size < all.size())
            page.cursor = page.list.last().groupId;
        done(page, std::nullopt);
    });
}

void XmppMessagingKit::searchPublicGroup(const QString& groupId, MessagingResult<MessagingGroup> done)
{
    if (!isValidName(groupId)) {
        answer<MessagingGroup>(
            std::move(done), std::nullopt, MessagingError { kMessagingErrorNotFound, QStringLiteral("no such group") });
        return;
    }
    fetchRoomInfo(groupId.toLower(),
        [done = std::move(done)](const std::optional<MessagingGroup>& g, const std::optional<MessagingError>& e) {
            if (g && !g->isPublic) {
                done(std::nullopt, MessagingError { kMessagingErrorNotFound, QStringLiteral("no such public group") });
                return;
            }
            done(g, e);
        });
}

void XmppMessagingKit::joinPublicGroup(const QString& groupId, MessagingResult<MessagingGroup> done)
{
    const QString room = groupId.toLower();
    if (!isValidName(room)) {
        answer<MessagingGroup>(
            std::move(done), std::nullopt, MessagingError { kMessagingErrorNotFound, QStringLiteral("no such group") });
        return;
    }
    auto doneShared = std::make_shared<MessagingResult<MessagingGroup>>(std::move(done));
    enterRoom(room, [this, room, doneShared](std::optional<MessagingError> e) {
        if (e) {
            (*doneShared)(std::nullopt, e);
            return;
        }
        MessagingGroup g;
        g.groupId = room;
        g.isPublic = true;
        rememberGroup(g);
        refreshGroup(room, *doneShared);
    });
}

void XmppMessagingKit::applyJoinPublicGroup(
    const QString& groupId, const QString& groupName, const QString& message, MessagingDone done)
{
    Q_UNUSED(groupName)
    const QString room = groupId.toLower();
    fetchAffiliation(room, QStringLiteral("owner"),
        [this, room, message, done = std::move(done)](
            const std::optional<QStringList>& owners, const std::optional<MessagingError>& e) {
            // An applicant who is no member may not read the owner list: the room's record tells.
            auto deliver = [this, room, message, done](const QString& owner) {
                if (owner.isEmpty() || !m_connected) {
                    done(MessagingError { kMessagingErrorNotFound, QStringLiteral("the group has no owner to ask") });
                    return;
                }
                xmpp_stanza_t* s = xmpp_message_new(m_connection->ctx, "normal", utf8(bareJid(owner)).constData(),
                    utf8(QUuid::createUuid().toString(QUuid::WithoutBraces)).constData());
                addText(s, "body", message);
                xmpp_stanza_t* a = add(s, element(m_connection->ctx, "apply", kApplyNs));
                setAttr(a, "group", roomJid(room));
                add(s, element(m_connection->ctx, "store", "urn:xmpp:hints"));
                send(s);
                done(std::nullopt);
            };
            if (owners && !owners->isEmpty()) {
                deliver(owners->first());
                return;
            }
            Q_UNUSED(e)
            fetchRoomInfo(
                room, [deliver](const std::optional<MessagingGroup>& g, const std::optional<MessagingError>&) {
                    deliver(g ? g->owner : QString());
                });
        });
}

// ---- chatrooms ----

void XmppMessagingKit::joinChatroom(const QString& chatroomId, MessagingResult<MessagingChatroom> done)
{
    const QString room = chatroomId.toLower();
    if (!isValidName(room)) {
        answer<MessagingChatroom>(std::move(done), std::nullopt,
            MessagingError { kMessagingErrorNotFound, QStringLiteral("no such chatroom") });
        return;
    }
    MessagingChatroom record = m_chatrooms.value(room);
    record.chatroomId = room;
    if (m_joinedRooms.contains(room)) {
        answer<MessagingChatroom>(std::move(done), record,
            MessagingError { kMessagingErrorAlreadyInChatroom, QStringLiteral("already in the chatroom") });
        return;
    }
    m_chatrooms.insert(room, record);
    auto doneShared = std::make_shared<MessagingResult<MessagingChatroom>>(std::move(done));
    enterRoom(room, [this, room, doneShared](std::optional<MessagingError> e) {
        if (e) {
            m_chatrooms.remove(room);
            (*doneShared)(std::nullopt, e);
            return;
        }
        m_store->ensureConversation(room, MessagingConversationType::ChatRoom);
        fetchChatroomInfo(room,
            [this, room, doneShared](const std::optional<MessagingChatroom>& c, const std::optional<MessagingError>&) {
                if (c)
                    m_chatrooms[room] = *c;
                (*doneShared)(m_chatrooms.value(room), std::nullopt);
            });
    });
}

void XmppMessagingKit::leaveChatroom(const QString& chatroomId, MessagingDone done)
{
    const QString room = chatroomId.toLower();
    if (m_connected && m_joinedRooms.contains(room)) {
        xmpp_stanza_t* p = xmpp_presence_new(m_connection->ctx);
        xmpp_stanza_set_type(p, "unavailable");
        setAttr(p, "to", roomJid(room) + u'/' + m_username);
        send(p);
    }
    m_joinedRooms.remove(room);
    m_chatrooms.remove(room);
    answer(std::move(done), std::nullopt);
}

void XmppMessagingKit::fetchChatrooms(MessagingResult<QList<MessagingChatroom>> done)
{
    if (!m_connected) {
        answer<QList<MessagingChatroom>>(std::move(done), std::nullopt,
            MessagingError { kMessagingErrorNotLoggedIn, QStringLiteral("not connected") });
        return;
    }
    xmpp_ctx_t* ctx = m_connection->ctx;
    xmpp_stanza_t* iq = xmpp_iq_new(ctx, "get", nullptr);
    setAttr(iq, "to", m_domains.chatrooms);
    add(iq, element(ctx, "query", kDiscoItemsNs));
    sendIq(iq, [this, done = std::move(done)](xmpp_stanza_t* reply) {
        if (const auto e = iqError(reply)) {
            done(std::nullopt, e);
            return;
        }
        QList<MessagingChatroom> rooms;
        forEachChild(childOf(reply, "query"), "item", [&](xmpp_stanza_t* item) {
            const QString room = localPart(attribute(item, "jid"), m_domains.chatrooms);
            if (!room.isEmpty())
                rooms << MessagingChatroom { room, attribute(item, "name"), {}, 0, 0 };
        });
        done(rooms, std::nullopt);
    });
}

void XmppMessagingKit::fetchChatroomInfo(const QString& chatroomId, MessagingResult<MessagingChatroom> done)
{
    const QString room = chatroomId.toLower();
    if (!m_connected || !isValidName(room)) {
        answer<MessagingChatroom>(std::move(done), std::nullopt,
            MessagingError { kMessagingErrorNotFound, QStringLiteral("no such chatroom") });
        return;
    }
    xmpp_ctx_t* ctx = m_connection->ctx;
    xmpp_stanza_t* iq = xmpp_iq_new(ctx, "get", nullptr);
    setAttr(iq, "to", room + u'@' + m_domains.chatrooms);
    add(iq, element(ctx, "query", kDiscoInfoNs));
    sendIq(iq, [room, done = std::move(done)](xmpp_stanza_t* reply) {
        if (const auto e = iqError(reply)) {
            done(std::nullopt, e);
            return;
        }
        xmpp_stanza_t* q = childOf(reply, "query");
        xmpp_stanza_t* form = childOfNs(q, "x", kDataNs);
        MessagingChatroom c;
        c.chatroomId = room;
        c.subject = attribute(childOf(q, "identity"), "name");
        c.description = formValue(form, "muc#roominfo_description");
        c.occupantsCount = formValue(form, "muc#roominfo_occupants").toInt();
        c.maxOccupantsCount = formValue(form, "muc#roomconfig_maxusers").toInt();
        done(c, std::nullopt);
    });
}

void XmppMessagingKit::fetchChatroomOccupants(const QString& chatroomId, MessagingResult<QStringList> done)
{
    const QString room = chatroomId.toLower();
    if (!m_joinedRooms.contains(room)) {
        answer<QStringList>(std::move(done), std::nullopt,
            MessagingError { kMessagingErrorNotFound, QStringLiteral("not in the chatroom") });
        return;
    }
    answer<QStringList>(std::move(done), m_roomOccupants.value(room), std::nullopt);
}

// ---- buddies ----

QList<MessagingBuddy> XmppMessagingKit::buddyList()
{
    return m_buddies;
}

void XmppMessagingKit::addBuddy(const QString& username, MessagingDone done)
{
    const QString user = username.toLower();
    if (!m_connected || !isValidName(user) || user == m_username) {
        answer(std::move(done),
            MessagingError {
                m_connected ? kMessagingErrorNotFound : kMessagingErrorNotLoggedIn, QStringLiteral("cannot add") });
        return;
    }
    xmpp_stanza_t* p = xmpp_presence_new(m_connection->ctx);
    xmpp_stanza_set_type(p, "subscribe");
    setAttr(p, "to", bareJid(user));
    send(p);
    answer(std::move(done), std::nullopt);
}

// ---- application ----

void XmppMessagingKit::didFinishLaunchingWithOptions(const QVariant& application, const QVariantMap& launchOptions)
{
    Q_UNUSED(application)
    Q_UNUSED(launchOptions)
}

void XmppMessagingKit::didRegisterForRemoteNotificationsWithDeviceToken(
    const QVariant& application, const QByteArray& deviceToken)
{
    Q_UNUSED(application)
    m_deviceToken = deviceToken;
    if (m_loggedIn && !deviceToken.isEmpty())
        later([this] {
            if (m_loggedIn && !m_deviceToken.isEmpty())
                notifyDelegates([](ChatManagerDelegate& d) { d.didBindDeviceWithError(std::nullopt); });
        });
}

void XmppMessagingKit::applicationEvent(ApplicationEvent event, const QVariant& application)
{
    Q_UNUSED(application)
    constexpr qsizetype kKept = 50;
    m_events << event;
    if (m_events.size() > kKept)
        m_events.removeFirst();
    if (event == ApplicationEvent::DidEnterBackground || event == ApplicationEvent::WillTerminate)
        saveState();
    // Back in front: a connection that died while the app slept is tried again at once.
    if (event == ApplicationEvent::WillEnterForeground || event == ApplicationEvent::DidBecomeActive)
        reconnectNow();
}

} // namespace platform
