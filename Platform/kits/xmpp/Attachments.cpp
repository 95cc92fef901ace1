/*
 * Moves attachment files between the device and the server: uploads before a message is sent,
 * downloads when one is asked for. An upload runs in passes. Each pass of uploadThenSend asks the
 * server over XMPP for an upload slot, puts one file there by HTTP, notes its address in the
 * message and starts the next pass; when nothing is left to upload, the message goes to the
 * outbox. A download works on the stored copy of the message where there is one, and writes its
 * state back to the store before telling anyone.
 */
#include "Platform/kits/xmpp/Attachments.h"

#include "Platform/PrivateFiles.h"
#include "Platform/kits/xmpp/Outbox.h"
#include "Platform/kits/xmpp/Session.h"
#include "Platform/kits/xmpp/Wire.h"
#include "Platform/net/UrlPolicy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeDatabase>
#include <QNetworkReply>
#include <QSaveFile>
#include <QStandardPaths>

namespace platform::xmpp {

namespace {

// The suffix follows the message kind and not the file's content, so a PNG sent as an image is
// also named ".jpg".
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

} // namespace

Attachments::Attachments(Session& session, const Parts& parts)
    : m_session(session)
    , m_parts(parts)
{
    // Both uploads and downloads go out directly, past any proxy set for the application or the
    // system.
    m_network.setProxy(QNetworkProxy::NoProxy);
}

std::optional<MessagingMessage> Attachments::storedMessage(const QString& messageId) const
{
    return m_session.store() ? m_session.store()->message(messageId) : std::nullopt;
}

// The message needs at least one body, as first() requires. An image with no addresses yet takes
// three passes: the picture, then its thumbnail, then the transmission. A text takes one. Any
// failure ends the chain through the outbox, and the message is not transmitted.
void Attachments::uploadThenSend(MessagingMessage m)
{
    MessageBody& body = m.bodies.first();
    const bool attachment = body.type == MessageBodyType::Image || body.type == MessageBodyType::Video
        || body.type == MessageBodyType::Voice || body.type == MessageBodyType::File;
    const bool needsFile = attachment && body.remotePath.isEmpty();
    bool needsThumb = false;
    // Requiring needsFile limits this to the first pass, before the picture has a remote address.
    // A file that cannot be read as an image gets no thumbnail but is still uploaded.
    if (attachment && body.type == MessageBodyType::Image && body.thumbnailLocalPath.isEmpty() && needsFile) {
        // The peer shows a small picture first.
        QImage image(body.localPath);
        if (!image.isNull()) {
            body.size = image.size();
            // Fits the picture into a 200 by 200 box and keeps its proportions: 4000 by 3000
            // becomes 200 by 150. `body.size` keeps the size of the original.
            const QImage thumb = image.scaled(200, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            const QString path = attachmentPath(m, true);
            makePrivateFolder(QFileInfo(path).absolutePath());
            if (thumb.save(path, "JPG", 60)) {
                body.thumbnailLocalPath = path;
                body.thumbnailSize = thumb.size();
            }
        }
    }
    // Also covers a thumbnail that came with the message, such as a video's, and not just the one
    // made above.
    if (attachment && !body.thumbnailLocalPath.isEmpty() && body.thumbnailRemotePath.isEmpty())
        needsThumb = true;
    if (!needsFile && !needsThumb) {
        m_uploading.remove(m.messageId);
        m_session.store()->update(m);
        m_parts.outbox->transmit(m);
        return;
    }
    // The file itself goes first. The thumbnail's turn comes in a later pass, once `remotePath` is
    // set and needsFile is false.
    const bool thumbnail = !needsFile;
    const QString path = thumbnail ? body.thumbnailLocalPath : body.localPath;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_parts.outbox->fail(
            m.messageId, MessagingError { kMessagingErrorAttachmentUpload, QStringLiteral("the file cannot be read") });
        return;
    }
    const QByteArray data = file.readAll();
    // Only the main file sets the length; in the thumbnail pass it would otherwise be replaced by
    // the thumbnail's size.
    if (!thumbnail)
        body.fileLength = data.size();
    const QString contentType = QMimeDatabase().mimeTypeForFile(path).name();
    if (!m_session.isUp()) {
        m_parts.outbox->fail(
            m.messageId, MessagingError { kMessagingErrorServerNotReachable, QStringLiteral("not connected") });
        return;
    }
    m_uploading.insert(m.messageId);
    xmpp_ctx_t* ctx = m_session.ctx();
    xmpp_stanza_t* iq = xmpp_iq_new(ctx, "get", nullptr);
    setAttr(iq, "to", m_session.server().uploadDomain());
    xmpp_stanza_t* request = add(iq, element(ctx, "request", "urn:xmpp:http:upload:0"));
    // The server sees a name of ours, never the file's own name.
    setAttr(request, "filename",
        m.messageId + (thumbnail ? QStringLiteral("_thumb") : QString()) + suffixFor(body.type, thumbnail));
    // The slot is granted for this size and type, so the PUT below sends the same bytes and the
    // same content type, both captured by the callback instead of being read again.
    setAttr(request, "size", QString::number(data.size()));
    setAttr(request, "content-type", contentType);
    m_session.sendIq(
        iq,
        [this, m, data, contentType, thumbnail](xmpp_stanza_t* reply) mutable {
            if (const auto e = iqError(reply)) {
                m_parts.outbox->fail(m.messageId, MessagingError { kMessagingErrorAttachmentUpload, e->description });
                return;
            }
            // If the reply has no slot, the null passes through childOf and attribute, and both
            // addresses come out empty.
            xmpp_stanza_t* slot = childOfNs(reply, "slot", "urn:xmpp:http:upload:0");
            const QUrl put(attribute(childOf(slot, "put"), "url"));
            const QUrl get(attribute(childOf(slot, "get"), "url"));
            // Both addresses are checked before any data leaves: the file is sent to `put`, while
            // `get` is what the peer will receive in the message.
            if (!isAllowedServiceUrl(put) || !isAllowedServiceUrl(get)) {
                m_parts.outbox->fail(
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
            QNetworkReply* r = m_network.put(request, data);
            // As a child of this object the reply is destroyed with it, and `this` as the
            // connection's context keeps the callback from running after that.
            r->setParent(this);
            connect(r, &QNetworkReply::finished, this, [this, r, m, get, thumbnail]() mutable {
                r->deleteLater();
                const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                // NoError alone would also let through other success codes, such as 204, so the
                // status has to be 200 or 201.
                if (r->error() != QNetworkReply::NoError || (status != 200 && status != 201)) {
                    m_parts.outbox->fail(m.messageId,
                        MessagingError { kMessagingErrorAttachmentUpload, QStringLiteral("upload refused") });
                    return;
                }
                MessageBody& b = m.bodies.first();
                if (thumbnail)
                    b.thumbnailRemotePath = get.toString(QUrl::FullyEncoded);
                else
                    b.remotePath = get.toString(QUrl::FullyEncoded);
                // The address is so far only in this copy of the message; the store gets it in the
                // last pass, just before transmission.
                uploadThenSend(m);
            });
        },
        15000);
}

// Builds the path for both directions, so a thumbnail made here and one fetched later follow the
// same rule. Message "m1" of user "ann" gives "messaging/ann/m1_thumb.jpg" under the cache folder.
// The digest matters for ids with characters such as "/", which would otherwise change the path.
QString Attachments::attachmentPath(const MessagingMessage& m, bool thumbnail) const
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // The name is ours: the message id when it is a plain name, else its digest; never a peer's name.
    const QString stem = isValidName(m.messageId)
        ? m.messageId
        : QString::fromLatin1(QCryptographicHash::hash(utf8(m.messageId), QCryptographicHash::Sha1).toHex());
    return QDir(cache).filePath(QStringLiteral("messaging/") + m_session.user() + u'/' + stem
        + (thumbnail ? QStringLiteral("_thumb") : QString()) + suffixFor(m.bodies.value(0).type, thumbnail));
}

void Attachments::fetchMessageThumbnail(const MessagingMessage& message, MessagingResult<MessagingMessage> done)
{
    fetch(message, true, std::move(done));
}

void Attachments::fetchMessage(const MessagingMessage& message, MessagingResult<MessagingMessage> done)
{
    fetch(message, false, std::move(done));
}

// Common path of both fetches; `thumbnail` selects which address, state and local path are used.
// The stored message wins over the one passed in, which serves only when the store has none under
// that id.
void Attachments::fetch(const MessagingMessage& message, bool thumbnail, MessagingResult<MessagingMessage> done)
{
    std::optional<MessagingMessage> stored
        = message.messageId.isEmpty() ? std::nullopt : storedMessage(message.messageId);
    MessagingMessage m = stored.value_or(message);
    if (m.bodies.isEmpty()) {
        m_session.answer<MessagingMessage>(
            std::move(done), std::nullopt, MessagingError { kMessagingErrorNotFound, QStringLiteral("no attachment") });
        return;
    }
    const QUrl url(thumbnail ? m.bodies.first().thumbnailRemotePath : m.bodies.first().remotePath);
    // This check is needed even after remoteUrl, which also admits plain http, and because a
    // message handed in by the caller may never have passed through it.
    if (!isAllowedServiceUrl(url)) {
        m_session.answer<MessagingMessage>(std::move(done), std::nullopt,
            MessagingError { kMessagingErrorAttachmentDownload, QStringLiteral("no secure address") });
        return;
    }
    (thumbnail ? m.bodies.first().thumbnailDownloadState : m.bodies.first().attachmentDownloadState)
        = AttachmentDownloadState::Downloading;
    if (m_session.store())
        m_session.store()->update(m);
    QNetworkRequest request(url);
    // The timeout counts time without any data moving, in milliseconds, so a slow download that
    // keeps receiving is not cut off after 30 seconds.
    request.setTransferTimeout(30000);
    QNetworkReply* r = m_network.get(request);
    r->setParent(this);
    connect(r, &QNetworkReply::downloadProgress, this, [this, m](qint64 got, qint64 total) {
        // `total` is -1 when the server does not announce a size, and no progress is reported
        // then. With 50 of 200 bytes received, delegates get 0.25.
        if (total > 0)
            m_session.notify(
                [&](ChatManagerDelegate& d) { d.didFetchingMessageAttachments(m, double(got) / double(total)); });
    });
    connect(r, &QNetworkReply::finished, this, [this, r, m, thumbnail, done = std::move(done)]() mutable {
        r->deleteLater();
        MessageBody& b = m.bodies.first();
        AttachmentDownloadState& state = thumbnail ? b.thumbnailDownloadState : b.attachmentDownloadState;
        const QString path = attachmentPath(m, thumbnail);
        makePrivateFolder(QFileInfo(path).absolutePath());
        QSaveFile file(path);
        // The order matters: after a network error the file is not even opened. QSaveFile puts the
        // data in place only at commit, so a failed attempt leaves an earlier file at that path as
        // it was.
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
        // The store is updated first, so that a delegate or `done` that looks the message up finds
        // the new state. It is checked again because it may have been closed while the download
        // ran.
        if (m_session.store())
            m_session.store()->update(m);
        m_session.notify([&](ChatManagerDelegate& d) { d.didMessageAttachmentsStatusChanged(m, error); });
        // The caller gets either the message or the error, never both, and only after the
        // delegates were told.
        if (done)
            done(error ? std::nullopt : std::optional<MessagingMessage>(m), error);
    });
}

} // namespace platform::xmpp
