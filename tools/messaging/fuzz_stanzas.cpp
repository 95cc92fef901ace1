#include "Platform/kits/MessageStore.h"
#include "Platform/kits/XmppStanzas.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTextStream>
#include <memory>
#include <strophe.h>

// Builds received stanzas field by field (ids, senders, addressees, kinds, bodies, the extension's
// JSON, attachment and place attributes, delays, receipts, archive results) from pools of awkward
// values, each now and then with its bytes mutated, writes them out and reads them back through the
// XML parser as the connection does, then maps them and stores them. Nothing may crash, read out of
// bounds or hang (run under AddressSanitizer and UBSan); every message that comes out must hold only
// what the kit allows, come from the sender and conversation the stanza names (the group member's
// name included), and read back from the store as it went in, once per conversation, sender and id.
//   fuzz_stanzas [count] [seed]
namespace {

using namespace platform;

QRandomGenerator* rng = nullptr;

quint32 below(quint32 n)
{
    return n == 0 ? 0 : rng->bounded(n);
}

template <class T, size_t N> const T& pick(const T (&pool)[N])
{
    return pool[below(quint32(N))];
}

// A value from the pool: seven times in eight one of its first `usual` values (those a real peer
// sends), else any; one time in sixteen with a few bytes changed. So most stanzas reach the mapping
// and the store, and every field is awkward often enough.
QString pickMutated(const QStringList& pool, int usual)
{
    const quint32 from = below(8) != 0 ? quint32(std::min<qsizetype>(usual, pool.size())) : quint32(pool.size());
    QByteArray v = pool[below(from)].toUtf8();
    if (below(16) == 0) {
        static const char kBytes[] = "<>&\"'/@.-_ {}[]:,\\aAzZ09\xc3\xa9\xe4\xbd\xa0";
        const int edits = 1 + int(below(3));
        for (int e = 0; e < edits; ++e) {
            const qsizetype at = v.isEmpty() ? 0 : qsizetype(below(quint32(v.size())));
            switch (below(4)) {
            case 0:
                v.insert(at, kBytes[below(sizeof kBytes - 1)]);
                break;
            case 1:
                v.remove(at, 1 + qsizetype(below(4)));
                break;
            case 2:
                v.insert(at, v.mid(at, qsizetype(below(40))));
                break;
            default:
                if (!v.isEmpty())
                    v[at] = kBytes[below(sizeof kBytes - 1)];
                break;
            }
        }
    }
    return QString::fromUtf8(v);
}

// The first half of a pool is its usual part.
QString pickMutated(const QStringList& pool)
{
    return pickMutated(pool, int((pool.size() + 1) / 2));
}

// The first values of each pool are the usual ones (see pickMutated).
const QStringList kNames { "alice", "Alice", "BOB", "bob", "doc_101", "a.b-c", QString(64, u'y'), "Doc_101", "", "a b",
    "a/b", "a@b", "张三", QString(65, u'x'), "..", "-", "n\tl" };
const QStringList kUserDomains { "localhost", "LocalHost", "", "evil.example", "localhost.", "conference.localhost" };
const QStringList kRoomDomains { "conference.localhost", "chatrooms.localhost", "CONFERENCE.localhost", "localhost",
    "conference.evil", "" };
const QStringList kResources { "desk", "Alice", "bob", "Doc_101", "", "x y", "a/b/c", "张", QString(70, u'r') };
const QStringList kTypes { "chat", "groupchat", "normal", "", "headline", "error", "Chat" };
const QStringList kIds { "m1", "1", "中文id", "a'b\"c<d>&", QString(128, u'i'), "", QString(129, u'j'), " " };
const QStringList kBodies { "你好 <b>&amp;</b>", "", "http://127.0.0.1:1/a.jpg", QString(5000, u'长'),
    "line\nbreak\ttab", "🙂👍", "]]>", "javascript:alert(1)" };
const QStringList kKinds { "text", "image", "video", "location", "voice", "file", "cmd", "", "IMAGE", "sticker" };
const QStringList kNumbers { "0", "1", "640", "1700000000123", "2147483648", "-1", "99999999999999999999999", "1e308",
    "-1e308", "nan", "inf", "12abc", "" };
const QStringList kCoordinates { "31.23", "121.47", "-90", "90.0001", "180", "-180.5", "nan", "inf", "1e400", "" };
const QStringList kUrls { "http://127.0.0.1:1/file_share/x/a.jpg", "https://h.example/v.amr", "file:///etc/passwd",
    "javascript:alert(1)", "", "http://", "//no.scheme/x", "HTTP://UPPER.example/x", "http://[::1]:5/x", "ftp://h/x",
    "http://h/%zz" };
const QStringList kTexts { "上海 <1>", "", "image.jpg", "../../etc/passwd", "refresh", QString(300, u'n') };
const QStringList kExts { R"({"real_name":"张\"三\"","head_image":"https://i/a.png","image_urls":""})",
    R"({"isPlayed":true,"n":1,"a":[1],"o":{"x":"y"},"nul":null})", "{}", "[]", "", "{", "not json",
    R"({"real_name":"\ud800"})", R"({"private_to":"a,b,","private_to_image":"x"})", "\"string\"" };
const QStringList kStamps { "2024-01-02T03:04:05.678Z", "2024-01-02T03:04:05Z", "garbage", "", "9999-99-99" };

struct Attr {
    const char* name;
    const QStringList* pool;
};
const Attr kKitAttrs[] = { { "ts", &kNumbers }, { "url", &kUrls }, { "thumb", &kUrls }, { "w", &kNumbers },
    { "h", &kNumbers }, { "tw", &kNumbers }, { "th", &kNumbers }, { "length", &kNumbers }, { "duration", &kNumbers },
    { "lat", &kCoordinates }, { "lng", &kCoordinates }, { "address", &kTexts }, { "name", &kTexts },
    { "action", &kTexts } };

// What the stanza was made of, kept to judge what the mapping gave.
struct Made {
    QString type;
    QString fromNode, fromDomain, fromResource;
    QString toNode, toDomain;
    bool hasTo = false;
    QString id;
};

xmpp_stanza_t* element(xmpp_ctx_t* ctx, const char* name, const char* ns = nullptr)
{
    xmpp_stanza_t* e = xmpp_stanza_new(ctx);
    xmpp_stanza_set_name(e, name);
    if (ns)
        xmpp_stanza_set_ns(e, ns);
    return e;
}

void addChild(xmpp_stanza_t* parent, xmpp_stanza_t* child)
{
    xmpp_stanza_add_child(parent, child);
    xmpp_stanza_release(child);
}

void setAttr(xmpp_stanza_t* s, const char* name, const QString& value)
{
    xmpp_stanza_set_attribute(s, name, value.toUtf8().constData());
}

xmpp_stanza_t* textElement(xmpp_ctx_t* ctx, const char* name, const char* ns, const QString& text)
{
    xmpp_stanza_t* e = element(ctx, name, ns);
    xmpp_stanza_t* t = xmpp_stanza_new(ctx);
    const QByteArray u = text.toUtf8();
    xmpp_stanza_set_text_with_size(t, u.constData(), size_t(u.size()));
    addChild(e, t);
    return e;
}

QString address(const QString& node, const QString& domain, const QString& resource)
{
    QString a = node.isEmpty() ? domain : node + u'@' + domain;
    if (!resource.isEmpty())
        a += u'/' + resource;
    return a;
}

// A received message of every kind the wire carries, built from its fields.
xmpp_stanza_t* makeMessage(xmpp_ctx_t* ctx, Made& made)
{
    made.type = pickMutated(kTypes, 3);
    const bool group = made.type == u"groupchat";
    made.fromNode = pickMutated(kNames);
    made.fromDomain = group && below(8) != 0 ? pickMutated(kRoomDomains, 3) : pickMutated(kUserDomains, 2);
    made.fromResource = pickMutated(kResources, 4);
    made.toNode = below(12) == 0 ? pickMutated(kNames) : QStringLiteral("bob");
    made.toDomain = below(12) == 0 ? pickMutated(kUserDomains, 2) : QStringLiteral("localhost");
    made.id = pickMutated(kIds);
    xmpp_stanza_t* m = element(ctx, "message");
    if (!made.type.isEmpty())
        setAttr(m, "type", made.type);
    setAttr(m, "from", address(made.fromNode, made.fromDomain, made.fromResource));
    made.hasTo = below(20) != 0;
    if (made.hasTo)
        setAttr(m, "to", address(made.toNode, made.toDomain, below(2) ? QStringLiteral("r") : QString()));
    if (!made.id.isEmpty() || below(2))
        setAttr(m, "id", made.id);
    if (below(6) != 0)
        addChild(m, textElement(ctx, "body", nullptr, pickMutated(kBodies)));
    if (below(8) != 0) {
        xmpp_stanza_t* kit = element(ctx, "kit", xmpp::kKitNs);
        setAttr(kit, "kind", pickMutated(kKinds));
        const int attrs = int(below(8));
        for (int i = 0; i < attrs; ++i) {
            const Attr& a = pick(kKitAttrs);
            setAttr(kit, a.name, pickMutated(*a.pool));
        }
        addChild(m, kit);
    }
    if (below(2))
        addChild(m, textElement(ctx, "ext", xmpp::kExtNs, pickMutated(kExts)));
    if (below(4) == 0) {
        xmpp_stanza_t* d = element(ctx, "delay", "urn:xmpp:delay");
        setAttr(d, "stamp", pickMutated(kStamps));
        addChild(m, d);
    }
    if (below(10) == 0) {
        // A receipt or a read marker riding along, or standing alone.
        xmpp_stanza_t* r = below(2) ? element(ctx, "received", "urn:xmpp:receipts")
                                    : element(ctx, "displayed", "urn:xmpp:chat-markers:0");
        setAttr(r, "id", pickMutated(kIds));
        addChild(m, r);
    }
    return m;
}

// The archive's result around a message, as a history sync receives it.
xmpp_stanza_t* wrapInArchive(xmpp_ctx_t* ctx, xmpp_stanza_t* inner)
{
    xmpp_stanza_t* outer = element(ctx, "message");
    setAttr(outer, "from", below(4) ? QStringLiteral("bob@localhost") : pickMutated(kNames) + "@localhost");
    xmpp_stanza_t* result = element(ctx, "result", "urn:xmpp:mam:2");
    setAttr(result, "queryid", QStringLiteral("q1"));
    setAttr(result, "id", pickMutated(kIds));
    xmpp_stanza_t* forwarded = element(ctx, "forwarded", "urn:xmpp:forward:0");
    xmpp_stanza_t* d = element(ctx, "delay", "urn:xmpp:delay");
    setAttr(d, "stamp", pickMutated(kStamps));
    addChild(forwarded, d);
    addChild(forwarded, inner);
    addChild(result, forwarded);
    addChild(outer, result);
    return outer;
}

bool validName(const QString& s)
{
    return xmpp::isValidName(s);
}

// An address read by its grammar: the resource after the first "/", the local part before the first
// "@" of what is left. A field may hold either character, so what was made is read the same way.
struct Jid {
    QString node, domain, resource;
};
Jid split(const QString& address)
{
    const qsizetype slash = address.indexOf(u'/');
    const QString bare = slash < 0 ? address : address.left(slash);
    const qsizetype at = bare.indexOf(u'@');
    return { at < 0 ? QString() : bare.left(at), bare.mid(at + 1), slash < 0 ? QString() : address.mid(slash + 1) };
}

// What the mapping must give for what was made: nothing, or a message from the named sender in the
// named conversation. A fault here is a message filed under the wrong person or group.
QString judge(const Made& asMade, const std::optional<MessagingMessage>& m)
{
    Made made = asMade;
    const Jid from = split(address(made.fromNode, made.fromDomain, made.fromResource));
    made.fromNode = from.node;
    made.fromDomain = from.domain;
    made.fromResource = from.resource;
    const Jid to = split(address(made.toNode, made.toDomain, {}));
    made.toNode = to.node;
    made.toDomain = to.domain;
    const bool group = made.type == u"groupchat";
    const bool room = made.fromDomain.compare(u"conference.localhost", Qt::CaseInsensitive) == 0
        || made.fromDomain.compare(u"chatrooms.localhost", Qt::CaseInsensitive) == 0;
    if (!m)
        return {};
    if (made.type == u"error")
        return QStringLiteral("an error was taken for a message");
    if (m->messageId != made.id || made.id.size() > 128 || made.id.isEmpty())
        return QStringLiteral("the id changed or should not pass");
    for (auto it = m->ext.cbegin(); it != m->ext.cend(); ++it)
        if (it->typeId() != QMetaType::QString && it->typeId() != QMetaType::Bool)
            return QStringLiteral("an extension value that is neither text nor flag");
    for (const MessageBody& b : m->bodies) {
        for (const QString& url : { b.remotePath, b.thumbnailRemotePath })
            if (!url.isEmpty() && !url.startsWith(QStringLiteral("http://"))
                && !url.startsWith(QStringLiteral("https://")))
                return QStringLiteral("an attachment address that is not http(s)");
        if (!(b.latitude >= -90 && b.latitude <= 90 && b.longitude >= -180 && b.longitude <= 180))
            return QStringLiteral("a place off the globe");
        // An unset size is QSize()'s -1 × -1; a size read from a peer is never negative.
        const bool badSize = b.size != QSize() && (b.size.width() < 0 || b.size.height() < 0);
        if (badSize || b.duration < 0 || b.fileLength < 0)
            return QStringLiteral("a negative size");
    }
    if (group) {
        if (!room || !validName(made.fromNode))
            return QStringLiteral("a group message from no group of ours");
        // The member who spoke is the resource of the room's address, folded: no other name.
        if (!validName(made.fromResource))
            return QStringLiteral("a group message from a member with no valid name");
        if (m->groupSenderName != made.fromResource.toLower() || m->from != m->groupSenderName)
            return QStringLiteral("the group member's name is not the one who spoke");
        if (m->conversationChatter != made.fromNode.toLower())
            return QStringLiteral("filed under another group");
        const bool chatroom = made.fromDomain.compare(u"chatrooms.localhost", Qt::CaseInsensitive) == 0;
        if (m->messageType != (chatroom ? MessagingConversationType::ChatRoom : MessagingConversationType::GroupChat))
            return QStringLiteral("a group message of the wrong kind");
        if (m->isOutgoing != (m->groupSenderName == u"bob"))
            return QStringLiteral("the wrong side");
        return {};
    }
    if (made.fromDomain.compare(u"localhost", Qt::CaseInsensitive) != 0 || !validName(made.fromNode))
        return QStringLiteral("a message from no user of ours");
    if (m->from != made.fromNode.toLower() || !m->groupSenderName.isEmpty())
        return QStringLiteral("the sender is not the one named");
    if (m->messageType != MessagingConversationType::Chat)
        return QStringLiteral("a single chat of the wrong kind");
    if (!made.hasTo || made.toDomain.compare(u"localhost", Qt::CaseInsensitive) != 0)
        return QStringLiteral("a single chat to no user of ours");
    const QString expectedChatter = m->isOutgoing ? made.toNode.toLower() : made.fromNode.toLower();
    if (m->conversationChatter != expectedChatter || !validName(m->conversationChatter))
        return QStringLiteral("filed under another conversation");
    if (!m->isOutgoing && made.toNode.toLower() != u"bob")
        return QStringLiteral("a message to someone else");
    return {};
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const qint64 count = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100000;
    QRandomGenerator random(argc > 2 ? QByteArray(argv[2]).toUInt() : 1);
    rng = &random;
    xmpp_initialize();
    xmpp_ctx_t* ctx = xmpp_ctx_new(nullptr, nullptr);
    const xmpp::Domains domains { QStringLiteral("localhost"), QStringLiteral("conference.localhost"),
        QStringLiteral("chatrooms.localhost") };
    std::unique_ptr<MessageStore> held;
    qint64 parsed = 0, mapped = 0, stored = 0;
    for (qint64 i = 0; i < count; ++i) {
        // A fresh store now and then, so that a long run stays in memory (and finds duplicates).
        if (i % 20000 == 0)
            held = std::make_unique<MessageStore>(QString {});
        MessageStore& store = *held;
        Made made;
        xmpp_stanza_t* built = makeMessage(ctx, made);
        const bool archived = below(4) == 0;
        if (archived)
            built = wrapInArchive(ctx, built);
        // Out to text and back through the parser, as the connection hands stanzas over.
        char* text = nullptr;
        size_t length = 0;
        xmpp_stanza_to_text(built, &text, &length);
        xmpp_stanza_release(built);
        const QByteArray wire(text, qsizetype(length));
        xmpp_free(ctx, text);
        xmpp_stanza_t* stanza = xmpp_stanza_new_from_string(ctx, wire.constData());
        if (!stanza)
            continue;
        ++parsed;
        xmpp_stanza_t* message = stanza;
        if (archived) {
            xmpp_stanza_t* result = xmpp::childOfNs(stanza, "result", "urn:xmpp:mam:2");
            xmpp_stanza_t* forwarded = xmpp::childOfNs(result, "forwarded", "urn:xmpp:forward:0");
            message = forwarded ? xmpp::childOf(forwarded, "message") : nullptr;
        }
        const auto m = xmpp::messageFromStanza(message, QStringLiteral("bob"), domains, 1);
        const QString fault = judge(made, m);
        if (!fault.isEmpty()) {
            QTextStream(stderr) << "input " << i << ": " << fault << "\n" << QString::fromUtf8(wire) << "\n";
            return 1;
        }
        if (m) {
            ++mapped;
            // Stored once per conversation, sender and id, and read back as it went in.
            const bool fresh = !store.message(m->conversationChatter, m->from, m->messageId);
            if (store.insert(*m, !m->isOutgoing) != fresh) {
                QTextStream(stderr) << "input " << i << ": stored twice or not at all\n"
                                    << QString::fromUtf8(wire) << "\n";
                return 1;
            }
            stored += fresh ? 1 : 0;
            const auto back = store.message(m->conversationChatter, m->from, m->messageId);
            if (fresh
                && (!back || back->bodies != m->bodies || back->ext != m->ext || back->timestamp != m->timestamp)) {
                QTextStream(stderr) << "input " << i << ": the store gave back another message\n"
                                    << QString::fromUtf8(wire) << "\n";
                return 1;
            }
        }
        // The extension and body texts alone, as the store reads them back.
        MessageStore::extFromJson(wire.mid(wire.indexOf('{')));
        MessageStore::bodiesFromJson(wire);
        xmpp_stanza_release(stanza);
    }
    xmpp_ctx_free(ctx);
    xmpp_shutdown();
    QTextStream(stdout) << count << " inputs, " << parsed << " parsed, " << mapped << " mapped to messages ("
                        << (count ? 100 * mapped / count : 0) << " %), " << stored << " stored, no fault\n";
    return 0;
}
