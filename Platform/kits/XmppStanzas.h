#pragma once

#include "Platform/kits/MessagingTypes.h"

#include <QString>
#include <optional>

typedef struct _xmpp_ctx_t xmpp_ctx_t;
typedef struct _xmpp_stanza_t xmpp_stanza_t;

namespace platform::xmpp {

// Namespaces of our own on the wire: the extension dictionary as JSON text, and what a message
// carries beside its text (kind, time, attachment, location).
inline constexpr const char* kExtNs = "urn:x-quordoctor:ext";
inline constexpr const char* kKitNs = "urn:x-quordoctor:msg";

// Where the service's addresses live: users under `domain`, groups under `conference`, chatrooms
// under `chatrooms`.
struct Domains {
    QString domain;
    QString conference;
    QString chatrooms;
};

// The message as a stanza, ready to send (the caller releases it). A text's `<body>` is the text;
// other kinds carry a readable `<body>` too, so that the server stores and forwards them.
xmpp_stanza_t* messageStanza(xmpp_ctx_t* ctx, const MessagingMessage& message, const Domains& domains);

// A received `<message/>` with content, as the kit stores it; nothing for a stanza that carries no
// chat message (receipts, markers, errors, invitations) or whose addresses do not fit. A broken
// extension leaves an empty extension; a broken attachment description leaves the text.
// `ownUser` decides which side the message is on; `now` stands in for a missing time.
std::optional<MessagingMessage> messageFromStanza(
    xmpp_stanza_t* stanza, const QString& ownUser, const Domains& domains, qint64 now);

// The local part of a user or room address in our domains; empty when it is another domain's or
// not a valid name of the service.
QString localPart(const QString& jid, const QString& domain);
// A name the kit accepts for a user, group or chatroom: ASCII letters, digits, "_", "-", ".".
bool isValidName(const QString& name);

// The stamp of `<delay xmlns="urn:xmpp:delay" stamp=…/>` in milliseconds, if any.
std::optional<qint64> delayStamp(xmpp_stanza_t* stanza);

// A child by name (and namespace); null for a null stanza, which libstrophe itself does not check.
xmpp_stanza_t* childOf(xmpp_stanza_t* stanza, const char* name);
xmpp_stanza_t* childOfNs(xmpp_stanza_t* stanza, const char* name, const char* ns);
// The text of a stanza's child, or empty.
QString childText(xmpp_stanza_t* stanza, const char* name, const char* ns = nullptr);
QString attribute(xmpp_stanza_t* stanza, const char* name);

} // namespace platform::xmpp
