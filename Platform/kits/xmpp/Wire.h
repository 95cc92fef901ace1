#pragma once

#include "Platform/kits/MessagingTypes.h"
#include "Platform/kits/XmppStanzas.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <strophe.h>
#include <utility>

// What the messaging kit's parts share to build and read stanzas.
namespace platform::xmpp {

inline constexpr const char* kMucNs = "http://jabber.org/protocol/muc";
inline constexpr const char* kMucUserNs = "http://jabber.org/protocol/muc#user";
inline constexpr const char* kMucAdminNs = "http://jabber.org/protocol/muc#admin";
inline constexpr const char* kMucOwnerNs = "http://jabber.org/protocol/muc#owner";
inline constexpr const char* kMamNs = "urn:xmpp:mam:2";
inline constexpr const char* kDataNs = "jabber:x:data";
inline constexpr const char* kDiscoInfoNs = "http://jabber.org/protocol/disco#info";
inline constexpr const char* kDiscoItemsNs = "http://jabber.org/protocol/disco#items";
inline constexpr const char* kRsmNs = "http://jabber.org/protocol/rsm";
inline constexpr const char* kConferenceNs = "jabber:x:conference";
inline constexpr const char* kApplyNs = "urn:x-quordoctor:apply";

// User, group and chatroom names as the kit keeps them: the server folds the case of a name, so
// "Doc_101" and "doc_101" are one account and must be one conversation.
inline QString keptName(const QString& name)
{
    return name.toLower();
}

// Now, in ms since 1970: the time the kit stamps and bounds its messages with.
inline qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

inline QByteArray utf8(const QString& s)
{
    return s.toUtf8();
}

using FormFields = QList<std::pair<QString, QString>>;

// A new element, owned by the caller.
xmpp_stanza_t* element(xmpp_ctx_t* ctx, const char* name, const char* ns = nullptr);
// Adds child to parent and hands it back, still owned by the parent.
xmpp_stanza_t* add(xmpp_stanza_t* parent, xmpp_stanza_t* child);
// Adds `<name>text</name>` to parent and hands it back.
xmpp_stanza_t* addText(xmpp_stanza_t* parent, const char* name, const QString& text);
void setAttr(xmpp_stanza_t* s, const char* name, const QString& value);
// A fresh id for a stanza of ours.
QString newStanzaId();
// A data form of type submit with these fields.
xmpp_stanza_t* submitForm(xmpp_ctx_t* ctx, const QString& formType, const FormFields& fields);
// The value of a field of a data form.
QString formValue(xmpp_stanza_t* form, const char* var);
bool hasFeature(xmpp_stanza_t* query, const char* feature);
// What the server answered an iq (or a presence) with, as the kit's error; nothing for a result.
std::optional<MessagingError> iqError(xmpp_stanza_t* reply);

template <class F> void forEachChild(xmpp_stanza_t* parent, const char* name, F f)
{
    for (xmpp_stanza_t* c = parent ? xmpp_stanza_get_children(parent) : nullptr; c; c = xmpp_stanza_get_next(c)) {
        const char* n = xmpp_stanza_get_name(c);
        if (n && qstrcmp(n, name) == 0)
            f(c);
    }
}

} // namespace platform::xmpp
