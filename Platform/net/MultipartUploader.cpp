/*
 * Builds multipart bodies in memory, posts them and reports each outcome through a callback. Every
 * upload has a shared state object, held by the running list and by the handlers connected to its
 * reply. An upload ends through finish, fail or cancelAll; each sets the done flag and takes it
 * off the list, and later events for it are then ignored. A refused upload takes the same road
 * through fail, without ever having a reply.
 */
#include "Platform/net/MultipartUploader.h"

#include "Platform/Reachability.h"
#include "Platform/Services.h"
#include "Platform/net/UrlPolicy.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRandomGenerator>
#include <algorithm>

namespace platform {

struct MultipartUploader::Upload {
    QPointer<QNetworkReply> reply;
    Progress progress;
    Completion completion;
    // Starts below any real count, so a first report of 0 bytes sent is still passed on.
    qint64 lastSent = -1;
    bool done = false;
};

namespace {
// A name or file name inside a quoted header parameter: a quote or a line break would end the
// header early and let the text write headers of its own.
QByteArray quoted(const QString& text)
{
    QByteArray out = text.toUtf8();
    out.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + out + '"';
}

// Draws a new boundary until no file contains it, since a match inside the data would end that
// part early. Padding each number to 8 hex digits keeps the length fixed at 11 + 32 = 43
// characters, within the 70 that multipart allows.
QByteArray makeBoundary(const QList<UploadFilePart>& files)
{
    for (;;) {
        QByteArray b = "quordoctor-";
        for (int i = 0; i < 4; ++i)
            b += QByteArray::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, '0');
        if (std::none_of(files.begin(), files.end(), [&](const UploadFilePart& f) { return f.data.contains(b); }))
            return b;
    }
}

// The same rule as JsonAnswer's check, so a type accepted in one place needs adding in the other.
// Parameters and case are ignored: "Application/JSON; charset=utf-8" passes.
bool isJsonContentType(const QString& header)
{
    const QString type = header.section(u';', 0, 0).trimmed().toLower();
    return type == u"application/json" || type == u"text/json" || type == u"text/javascript";
}
} // namespace

MultipartUploader::MultipartUploader(QNetworkAccessManager& manager, QObject* parent)
    : QObject(parent)
    , m_nam(&manager)
{
}

MultipartUploader::~MultipartUploader()
{
    cancelAll();
}

QByteArray MultipartUploader::encodeBody(
    const FormFields& fields, const UploadFilePart& file, const QByteArray& boundary)
{
    return encodeBody(fields, QList<UploadFilePart> { file }, boundary);
}

QByteArray MultipartUploader::encodeBody(
    const FormFields& fields, const QList<UploadFilePart>& files, const QByteArray& boundary)
{
    QByteArray body;
    for (const auto& [name, value] : fields) {
        body += "--" + boundary + "\r\n";
        // The empty line ends the part's headers. The line break after the value belongs to the
        // next delimiter, not to the value.
        body += "Content-Disposition: form-data; name=" + quoted(name) + "\r\n\r\n";
        body += value.toUtf8() + "\r\n";
    }
    for (const UploadFilePart& file : files) {
        QByteArray mime = file.mimeType.toLatin1();
        // The type is written unquoted, so line breaks are removed rather than escaped; otherwise
        // they could start another header.
        mime.replace('\r', "").replace('\n', "");
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=" + quoted(file.fieldName) + "; filename=" + quoted(file.fileName)
            + "\r\n";
        body += "Content-Type: " + (mime.isEmpty() ? QByteArray("application/octet-stream") : mime) + "\r\n\r\n";
        body += file.data + "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    return body;
}

void MultipartUploader::upload(
    const QUrl& url, const FormFields& fields, const UploadFilePart& file, Progress progress, Completion completion)
{
    upload(url, fields, QList<UploadFilePart> { file }, std::move(progress), std::move(completion));
}

void MultipartUploader::upload(const QUrl& url, const FormFields& fields, const QList<UploadFilePart>& files,
    Progress progress, Completion completion)
{
    auto upload = std::make_shared<Upload>();
    upload->progress = std::move(progress);
    upload->completion = std::move(completion);
    // Listed before the address check, so cancelAll also reaches a refused upload whose failure is
    // still queued.
    m_running.push_back(upload);

    if (!isAllowedServiceUrl(url) || !m_nam) {
        // Never send a session over plain http to another machine; nor anything once the client has
        // gone at exit. Still called back later, never from inside this call.
        const NetError error { -1, m_nam ? QStringLiteral("refused address") : QStringLiteral("no HTTP client") };
        // With this object as context, Qt drops the queued call if the uploader is destroyed
        // first.
        QMetaObject::invokeMethod(
            this, [this, upload, error] { fail(upload, error); }, Qt::QueuedConnection);
        return;
    }

    const QByteArray boundary = makeBoundary(files);
    QNetworkRequest request(url);
    request.setTransferTimeout(kTimeoutMs);
    request.setRawHeader("Accept", "application/json, text/json, text/javascript");
    request.setHeader(QNetworkRequest::ContentTypeHeader, "multipart/form-data; boundary=" + boundary);
    QNetworkReply* reply = m_nam->post(request, encodeBody(fields, files, boundary));
    upload->reply = reply;

    // The handlers keep the state alive through their captured pointer, while the state refers to
    // the reply only weakly, so neither keeps the other from being freed.
    connect(reply, &QNetworkReply::uploadProgress, this, [upload](qint64 sent, qint64 total) {
        // Qt reports 0/0 once the body is gone; only real, new figures are passed on.
        if (upload->done || total <= 0 || sent == upload->lastSent)
            return;
        upload->lastSent = sent;
        if (upload->progress)
            upload->progress(sent, total);
    });
    connect(reply, &QNetworkReply::finished, this, [this, upload] { finish(upload); });
}

void MultipartUploader::finish(const std::shared_ptr<Upload>& upload)
{
    QNetworkReply* reply = upload->reply;
    if (!reply || upload->done)
        return;
    // The reply is still emitting its signal and is read below, so it may only be deleted once
    // control is back in the event loop.
    reply->deleteLater();

    const int http = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Only a failure without an HTTP status counts as a transport error here. Qt also flags a 404
    // as an error, but that goes on to the status check and reaches the caller with its status, as
    // "HTTP 404".
    if (reply->error() != QNetworkReply::NoError && http == 0) {
        if (Services::reachability().status() == Reachability::Status::NotReachable)
            fail(upload, NetError::notConnected());
        else
            fail(upload, { -int(reply->error()), reply->errorString() });
        return;
    }
    if (http < 200 || http > 299) {
        fail(upload, { -1011, QStringLiteral("HTTP %1").arg(http) }, http);
        return;
    }
    if (!isJsonContentType(reply->header(QNetworkRequest::ContentTypeHeader).toString())) {
        fail(upload, { -1016, QStringLiteral("unacceptable content type") }, http);
        return;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        fail(upload, { 3840, QStringLiteral("the answer is not a JSON object") }, http);
        return;
    }
    // The upload is closed before the callback runs, so a completion that starts another upload or
    // asks for the running count finds this one gone.
    upload->done = true;
    std::erase(m_running, upload);
    if (upload->completion)
        upload->completion(http, doc.object(), std::nullopt);
}

// The done check keeps completion to a single call and silences a queued refusal after cancelAll.
// Pass a pointer of your own, not a reference to an element of the running list, because erasing
// shifts those elements while they are compared.
void MultipartUploader::fail(const std::shared_ptr<Upload>& upload, const NetError& error, int httpStatus)
{
    if (upload->done)
        return;
    upload->done = true;
    std::erase(m_running, upload);
    if (upload->completion)
        upload->completion(httpStatus, std::nullopt, error);
}

void MultipartUploader::cancelAll()
{
    // The list is emptied first, so the count is already 0 while the replies are being aborted.
    auto running = std::move(m_running);
    m_running.clear();
    for (const auto& upload : running) {
        upload->done = true;
        if (upload->reply) {
            // Aborting emits finished, which would lead back into finish, so the reply is
            // disconnected and the upload marked done beforehand.
            upload->reply->disconnect(this);
            upload->reply->abort();
            upload->reply->deleteLater();
        }
    }
}

} // namespace platform
