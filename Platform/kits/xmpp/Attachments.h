#pragma once

#include "Platform/kits/MessagingKit.h"
#include "Platform/kits/xmpp/Parts.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QSet>

namespace platform::xmpp {

// A message's files: a picture's thumbnail made, each file put on the server's upload service before
// the message goes (by HTTP, to the slot the server hands out), and fetched back for the peer.
class Attachments final : public QObject {
public:
    Attachments(Session& session, const Parts& parts);

    // Uploads what the message still lacks (thumbnail, file), then hands it to the outbox to send.
    void uploadThenSend(MessagingMessage m);
    // A message whose attachment is on its way up: it goes when the upload ends, never before.
    bool isUploading(const QString& messageId) const { return m_uploading.contains(messageId); }
    void forget(const QString& messageId) { m_uploading.remove(messageId); }

    void fetchMessageThumbnail(const MessagingMessage& message, MessagingResult<MessagingMessage> done);
    void fetchMessage(const MessagingMessage& message, MessagingResult<MessagingMessage> done);

private:
    void fetch(const MessagingMessage& message, bool thumbnail, MessagingResult<MessagingMessage> done);
    QString attachmentPath(const MessagingMessage& m, bool thumbnail) const;
    std::optional<MessagingMessage> storedMessage(const QString& messageId) const;

    Session& m_session;
    const Parts& m_parts;
    QNetworkAccessManager m_network;
    QSet<QString> m_uploading;
};

} // namespace platform::xmpp
