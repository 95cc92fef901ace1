/*
 * Translates between the kit's messages and the XML stanzas that travel over XMPP. messageStanza
 * builds an outgoing stanza from a message; messageFromStanza checks a received one and rebuilds
 * the message, or gives nothing. Both rely on one table of kind names and on the same attribute
 * names, so a change on one side needs its twin on the other. Most zero numbers and empty strings
 * are left out when writing, and the readers turn a missing attribute back into zero or empty. The
 * small readers accept a null stanza, which lets lookups be chained without checks in between.
 */
#include "Platform/kits/XmppStanzas.h"

#include "Platform/kits/MessageStore.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QUrl>
#include <cmath>
#include <strophe.h>

namespace platform::xmpp {

namespace {

struct KindName {
    MessageBodyType type;
    const char* name;
};
// Read by kindName when sending and by kindFromName when receiving, so one row keeps both
// directions in step. The strings are part of the wire format: after renaming one, messages from
// peers that still use the old name would be taken for text.
constexpr KindName kKinds[] = {
    { MessageBodyType::Text, "text" },
    { MessageBodyType::Image, "image" },
    { MessageBodyType::Video, "video" },
    { MessageBodyType::Location, "location" },
    { MessageBodyType::Voice, "voice" },
    { MessageBodyType::File, "file" },
    { MessageBodyType::Command, "cmd" },
};

const char* kindName(MessageBodyType t)
{
    for (const KindName& k : kKinds)
        if (k.type == t)
            return k.name;
    return "text";
}

// The match is exact and case-sensitive, so "Image" finds nothing; the caller decides what an
// unknown kind becomes.
std::optional<MessageBodyType> kindFromName(const QString& name)
{
    for (const KindName& k : kKinds)
        if (name == QLatin1String(k.name))
            return k.type;
    return std::nullopt;
}

// An empty value writes no attribute, which attribute() reads back as an empty string. The UTF-8
// temporary may die after the call because libstrophe copies the value.
void setStanzaAttr(xmpp_stanza_t* s, const char* name, const QString& value)
{
    if (!value.isEmpty())
        xmpp_stanza_set_attribute(s, name, value.toUtf8().constData());
}

// Zero counts as "not given" and is left out; integerAttr reads the missing attribute as 0 again.
// A negative value is written, and the receiver's lower bound lifts it to 0.
void setStanzaAttr(xmpp_stanza_t* s, const char* name, qint64 value)
{
    if (value != 0)
        xmpp_stanza_set_attribute(s, name, QByteArray::number(value).constData());
}

// Hands the child over to its parent. libstrophe takes a reference of its own when adding, so the
// caller's must be dropped here or the child would leak; the caller must not release it again.
void addChild(xmpp_stanza_t* parent, xmpp_stanza_t* child)
{
    xmpp_stanza_add_child(parent, child);
    xmpp_stanza_release(child);
}

xmpp_stanza_t* stanzaElement(xmpp_ctx_t* ctx, const char* name, const char* ns)
{
    xmpp_stanza_t* e = xmpp_stanza_new(ctx);
    xmpp_stanza_set_name(e, name);
    if (ns)
        xmpp_stanza_set_ns(e, ns);
    return e;
}

// Text is a node of its own in libstrophe, so the element gets a text child. The size passed is
// the UTF-8 byte count, not the character count: "é" is one character but two bytes.
xmpp_stanza_t* textElement(xmpp_ctx_t* ctx, const char* name, const char* ns, const QString& text)
{
    xmpp_stanza_t* e = stanzaElement(ctx, name, ns);
    xmpp_stanza_t* t = xmpp_stanza_new(ctx);
    const QByteArray utf8 = text.toUtf8();
    xmpp_stanza_set_text_with_size(t, utf8.constData(), size_t(utf8.size()));
    addChild(e, t);
    return e;
}

// A missing attribute or one that is no integer gives 0, while a number outside the range moves to
// the nearer bound. With a range of 0 to 100000, "250000" becomes 100000 and "-1" becomes 0.
qint64 integerAttr(xmpp_stanza_t* s, const char* name, qint64 lo, qint64 hi)
{
    bool ok = false;
    const qint64 v = attribute(s, name).toLongLong(&ok);
    return ok ? std::clamp(v, lo, hi) : 0;
}

double coordinateAttr(xmpp_stanza_t* s, const char* name, double limit)
{
    bool ok = false;
    const double v = attribute(s, name).toDouble(&ok);
    return ok && std::isfinite(v) && std::fabs(v) <= limit ? v : 0;
}

// An attachment address from a peer: only http(s), never a local file or another scheme.
QString remoteUrl(xmpp_stanza_t* s, const char* name)
{
    // A missing attribute gives an empty QUrl, which counts as invalid. QUrl lowercases the
    // scheme, so an address starting with "HTTPS:" passes the comparison as well.
    const QUrl url(attribute(s, name), QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https") || url.host().isEmpty())
        return {};
    return url.toString(QUrl::FullyEncoded);
}

// May be empty, for a command or a location without an address; messageStanza then writes no body,
// and the receiver has to recognise the message by its kit element.
QString fallbackText(const MessageBody& b)
{
    switch (b.type) {
    case MessageBodyType::Location:
        return b.address;
    case MessageBodyType::Command:
        return QString();
    default:
        return b.remotePath;
    }
}

} // namespace

xmpp_stanza_t* childOf(xmpp_stanza_t* stanza, const char* name)
{
    return stanza ? xmpp_stanza_get_child_by_name(stanza, name) : nullptr;
}

xmpp_stanza_t* childOfNs(xmpp_stanza_t* stanza, const char* name, const char* ns)
{
    return stanza ? xmpp_stanza_get_child_by_name_and_ns(stanza, name, ns) : nullptr;
}

QString attribute(xmpp_stanza_t* stanza, const char* name)
{
    const char* v = stanza ? xmpp_stanza_get_attribute(stanza, name) : nullptr;
    return v ? QString::fromUtf8(v) : QString();
}

QString childText(xmpp_stanza_t* stanza, const char* name, const char* ns)
{
    if (!stanza)
        return {};
    xmpp_stanza_t* c = ns ? childOfNs(stanza, name, ns) : childOf(stanza, name);
    if (!c)
        return {};
    char* text = xmpp_stanza_get_text(c);
    if (!text)
        return {};
    const QString out = QString::fromUtf8(text);
    // xmpp_stanza_get_text returns an allocated copy, which has to be freed through the context it
    // came from.
    xmpp_free(xmpp_stanza_get_context(stanza), text);
    return out;
}

bool isValidName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_.-]{1,64}$"));
    return pattern.match(name).hasMatch();
}

QString localPart(const QString& jid, const QString& domain)
{
    const QString bare = jid.section(u'/', 0, 0);
    const qsizetype at = bare.indexOf(u'@');
    if (at <= 0 || bare.mid(at + 1).compare(domain, Qt::CaseInsensitive) != 0)
        return {};
    const QString node = bare.left(at);
    return isValidName(node) ? node.toLower() : QString();
}

std::optional<qint64> delayStamp(xmpp_stanza_t* stanza)
{
    xmpp_stanza_t* d = stanza ? childOfNs(stanza, "delay", "urn:xmpp:delay") : nullptr;
    if (!d)
        return std::nullopt;
    // A stamp of "1970-01-01T00:00:01Z" gives 1000. One that does not parse is treated like a
    // missing one, so the caller's own fallback applies.
    const QDateTime t = QDateTime::fromString(attribute(d, "stamp"), Qt::ISODateWithMs);
    if (!t.isValid())
        return std::nullopt;
    return t.toMSecsSinceEpoch();
}

xmpp_stanza_t* messageStanza(xmpp_ctx_t* ctx, const MessagingMessage& m, const Domains& domains)
{
    const bool room = m.messageType != MessagingConversationType::Chat;
    const QString service = m.messageType == MessagingConversationType::ChatRoom ? domains.chatrooms
        : room                                                                   ? domains.conference
                                                                                 : domains.domain;
    const QString to = m.conversationChatter + u'@' + service;
    xmpp_stanza_t* s
        = xmpp_message_new(ctx, room ? "groupchat" : "chat", to.toUtf8().constData(), m.messageId.toUtf8().constData());
    // value(0) gives a default body when the message has none, where first() would be undefined
    // behaviour.
    const MessageBody body = m.bodies.value(0);
    const QString text = body.type == MessageBodyType::Text ? body.text : fallbackText(body);
    if (!text.isEmpty())
        addChild(s, textElement(ctx, "body", nullptr, text));

    xmpp_stanza_t* kit = stanzaElement(ctx, "kit", kKitNs);
    xmpp_stanza_set_attribute(kit, "kind", kindName(body.type));
    setStanzaAttr(kit, "ts", m.timestamp);
    switch (body.type) {
    case MessageBodyType::Command:
        setStanzaAttr(kit, "action", body.text);
        break;
    case MessageBodyType::Location:
        // Written directly, not through setStanzaAttr, so a coordinate of exactly 0 still appears
        // on the wire.
        xmpp_stanza_set_attribute(kit, "lat", QByteArray::number(body.latitude, 'g', 12).constData());
        xmpp_stanza_set_attribute(kit, "lng", QByteArray::number(body.longitude, 'g', 12).constData());
        setStanzaAttr(kit, "address", body.address);
        break;
    case MessageBodyType::Text:
        break;
    // Image, video, voice and file share this form. Only remote addresses are sent, never local
    // paths, so the upload must have filled them in before the message gets here.
    default:
        setStanzaAttr(kit, "url", body.remotePath);
        setStanzaAttr(kit, "name", body.displayName);
        setStanzaAttr(kit, "length", body.fileLength);
        setStanzaAttr(kit, "w", body.size.width());
        setStanzaAttr(kit, "h", body.size.height());
        setStanzaAttr(kit, "thumb", body.thumbnailRemotePath);
        setStanzaAttr(kit, "tw", body.thumbnailSize.width());
        setStanzaAttr(kit, "th", body.thumbnailSize.height());
        setStanzaAttr(kit, "duration", body.duration);
        break;
    }
    addChild(s, kit);
    // isPlayed is this device's own mark: it never travels.
    QVariantMap ext = m.ext;
    ext.remove(QStringLiteral("isPlayed"));
    if (!ext.isEmpty())
        addChild(s, textElement(ctx, "ext", kExtNs, QString::fromUtf8(MessageStore::extToJson(ext))));
    // Receipts and read markers are requested in one-to-one chats only; in a room every occupant
    // would be asked to answer.
    if (!room) {
        addChild(s, stanzaElement(ctx, "request", "urn:xmpp:receipts"));
        addChild(s, stanzaElement(ctx, "markable", "urn:xmpp:chat-markers:0"));
    }
    // Archived and kept for an absent peer whatever it carries.
    addChild(s, stanzaElement(ctx, "store", "urn:xmpp:hints"));
    return s;
}

// `ownUser` must already be lower case, since names from the stanza are lowercased and then
// compared exactly. The checks run before anything is built, so a rejected stanza leaves nothing
// half made.
std::optional<MessagingMessage> messageFromStanza(
    xmpp_stanza_t* stanza, const QString& ownUser, const Domains& domains, qint64 now)
{
    if (!stanza || !xmpp_stanza_is_tag(stanza))
        return std::nullopt;
    const char* name = xmpp_stanza_get_name(stanza);
    if (!name || qstrcmp(name, "message") != 0)
        return std::nullopt;
    const QString type = attribute(stanza, "type");
    if (type == u"error")
        return std::nullopt;
    const QString id = attribute(stanza, "id");
    if (id.isEmpty() || id.size() > 128)
        return std::nullopt;
    // `kit` may stay null when there is a plain body, as from another XMPP client. Each read from
    // it below then gives empty or 0, and the message ends up as text.
    xmpp_stanza_t* kit = childOfNs(stanza, "kit", kKitNs);
    const bool hasBody = childOf(stanza, "body") != nullptr;
    if (!kit && !hasBody)
        return std::nullopt;

    MessagingMessage m;
    m.messageId = id;
    const QString from = attribute(stanza, "from");
    const QString to = attribute(stanza, "to");
    if (type == u"groupchat") {
        const QString group = localPart(from, domains.conference);
        const QString room = group.isEmpty() ? localPart(from, domains.chatrooms) : group;
        const QString nick = from.section(u'/', 1);
        if (room.isEmpty() || !isValidName(nick))
            return std::nullopt;
        m.conversationChatter = room;
        m.messageType = group.isEmpty() ? MessagingConversationType::ChatRoom : MessagingConversationType::GroupChat;
        m.groupSenderName = nick.toLower();
        m.from = m.groupSenderName;
        m.to = room;
        m.isOutgoing = m.from == ownUser;
    } else {
        const QString sender = localPart(from, domains.domain);
        const QString receiver = localPart(to, domains.domain);
        if (sender.isEmpty() || receiver.isEmpty())
            return std::nullopt;
        m.from = sender;
        m.to = receiver;
        m.isOutgoing = sender == ownUser;
        // One of the two addresses has to be ours. A message we sent, perhaps from another device,
        // is filed under its receiver, and any other under its sender, so both directions share
        // one conversation.
        if (!m.isOutgoing && receiver != ownUser)
            return std::nullopt;
        m.conversationChatter = m.isOutgoing ? receiver : sender;
        m.messageType = MessagingConversationType::Chat;
    }
    // The sender's time comes first, then the server's delay stamp, then `now`. A missing, broken
    // or negative "ts" reads as 0 and so falls through to the next source.
    const qint64 sent = integerAttr(kit, "ts", 0, 32503680000000LL);
    m.timestamp = sent > 0 ? sent : delayStamp(stanza).value_or(now);
    m.deliveryState = MessageDeliveryState::Delivered;
    m.isRead = m.isOutgoing;

    MessageBody b;
    const auto kind = kindFromName(attribute(kit, "kind"));
    // An unknown kind, such as one a newer peer might send, is shown as text from its `<body>`.
    b.type = kind.value_or(MessageBodyType::Text);
    switch (b.type) {
    case MessageBodyType::Text:
        b.text = childText(stanza, "body");
        break;
    case MessageBodyType::Command:
        b.text = attribute(kit, "action");
        break;
    case MessageBodyType::Location:
        b.latitude = coordinateAttr(kit, "lat", 90);
        b.longitude = coordinateAttr(kit, "lng", 180);
        b.address = attribute(kit, "address");
        break;
    default:
        b.remotePath = remoteUrl(kit, "url");
        b.displayName = attribute(kit, "name").left(255);
        b.fileLength = integerAttr(kit, "length", 0, qint64(1) << 40);
        // The upper bounds also make sure that the 64-bit values fit into int before the casts.
        b.size = QSize(int(integerAttr(kit, "w", 0, 100000)), int(integerAttr(kit, "h", 0, 100000)));
        b.thumbnailRemotePath = remoteUrl(kit, "thumb");
        b.thumbnailSize = QSize(int(integerAttr(kit, "tw", 0, 100000)), int(integerAttr(kit, "th", 0, 100000)));
        b.duration = int(integerAttr(kit, "duration", 0, 86400));
        b.attachmentDownloadState = AttachmentDownloadState::Pending;
        b.thumbnailDownloadState = AttachmentDownloadState::Pending;
        if (b.remotePath.isEmpty()) {
            // An attachment without a usable address is shown as the text it came with.
            b = MessageBody {};
            b.text = childText(stanza, "body");
        }
        break;
    }
    m.bodies = { b };
    m.ext = MessageStore::extFromJson(childText(stanza, "ext", kExtNs).toUtf8());
    return m;
}

} // namespace platform::xmpp
