#pragma once

#include "Platform/net/NetError.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QNetworkAccessManager;

namespace platform {

// The one file of a multipart upload.
struct UploadFilePart {
    QString fieldName;
    QString fileName;
    QString mimeType; // "application/octet-stream" when empty
    QByteArray data;
};

// POSTs multipart/form-data (the form fields in order, then the file part) with progress. Progress
// and completion come on the GUI thread; exactly one completion per upload. Only addresses that
// isAllowedServiceUrl accepts are contacted. It sends through the HTTP client it is given, which
// belongs to the app's request road and outlives it.
class MultipartUploader final : public QObject {
public:
    using FormFields = QList<QPair<QString, QString>>;
    using Progress = std::function<void(qint64 bytesSent, qint64 bytesTotal)>;
    // httpStatus is 0 when no HTTP answer came. Exactly one of answer and error is set: the answer
    // is the body when the status is 2xx, the content type JSON (application/json, text/json,
    // text/javascript) and the body a JSON object; anything else is an error.
    using Completion = std::function<void(
        int httpStatus, const std::optional<QJsonObject>& answer, const std::optional<NetError>& error)>;

    // An upload with no progress for this long fails.
    static constexpr int kTimeoutMs = 30000;

    explicit MultipartUploader(QNetworkAccessManager& manager, QObject* parent = nullptr);
    ~MultipartUploader() override;

    void upload(const QUrl& url, const FormFields& fields, const UploadFilePart& file, Progress progress,
        Completion completion);
    // Several file parts, in order, after the form fields.
    void upload(const QUrl& url, const FormFields& fields, const QList<UploadFilePart>& files, Progress progress,
        Completion completion);

    // Drops every running upload without calling back (between tests, at exit).
    void cancelAll();
    int runningCount() const { return int(m_running.size()); }

    // The multipart body as sent (for a given boundary); exposed for checking the encoding.
    static QByteArray encodeBody(const FormFields& fields, const UploadFilePart& file, const QByteArray& boundary);
    static QByteArray encodeBody(
        const FormFields& fields, const QList<UploadFilePart>& files, const QByteArray& boundary);

private:
    struct Upload;
    void finish(const std::shared_ptr<Upload>& upload);
    void fail(const std::shared_ptr<Upload>& upload, const NetError& error, int httpStatus = 0);

    QPointer<QNetworkAccessManager> m_nam;
    std::vector<std::shared_ptr<Upload>> m_running;
};

} // namespace platform
