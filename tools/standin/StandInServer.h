#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

namespace standin {

// A file part of a multipart/form-data body.
struct FormFile {
    QString name;
    QString fileName;
    QByteArray data;
};

// One request as the service received it.
struct RecordedRequest {
    QString method; // "POST", "GET"
    QString path; // always with its leading "/"
    QList<QPair<QString, QString>> fields; // form fields of the body, then of the query, in order
    QList<FormFile> files; // the file parts of a multipart body, in order
    QByteArray body;
    QByteArray contentType;
    QList<QPair<QByteArray, QByteArray>> headers;

    bool has(const QString& key) const;
    QString field(const QString& key) const; // the first value, or a null text
    QStringList keys() const;
    QByteArray header(const QByteArray& name) const;
    const FormFile* file(const QString& name) const; // the first file part of that name, or none
};

// How the service answers one request.
struct Answer {
    int httpStatus = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    int delayMs = 0; // answer after this long (real time)
    bool cutConnection = false; // close the connection without answering

    // The service's envelope {data, status, msg}; an invalid `data` leaves the key out.
    static Answer envelope(const QJsonValue& data, int status = 200, const QString& msg = {});
    static Answer json(const QJsonObject& object);
    static Answer raw(const QByteArray& body, const QByteArray& contentType, int httpStatus = 200);
};

using Handler = std::function<Answer(const RecordedRequest&)>;

// The engine of the local stand-in service and of the tests' fake server: routes by path (a path
// with or without its leading "/" is the same route), records every request, and answers with what
// it was told. Unknown paths get HTTP 404.
class StandInServer final : public QAbstractHttpServer {
    Q_OBJECT
public:
    explicit StandInServer(QObject* parent = nullptr);

    // Port 0 picks a free one. Listens on loopback only.
    bool start(quint16 port = 0, const QHostAddress& address = QHostAddress::LocalHost);
    quint16 port() const { return m_port; }
    QString baseUrl() const;

    void on(const QString& path, Handler handler);
    void on(const QString& path, const Answer& answer);
    void off(const QString& path);
    // Every path under the prefix that has no route of its own (pages named by an id).
    void onPrefix(const QString& prefix, Handler handler);
    void setFallback(Handler handler) { m_fallback = std::move(handler); }

    const QList<RecordedRequest>& log() const { return m_log; }
    QList<RecordedRequest> requestsTo(const QString& path) const;
    QStringList paths() const; // the paths of the log, in order
    void clearLog() { m_log.clear(); }

    static QString normalisePath(const QString& path);
    static QList<QPair<QString, QString>> decodeForm(const QByteArray& encoded);
    // The text fields and the file parts of a multipart/form-data body; nothing for another type.
    static void decodeMultipart(const QByteArray& contentType, const QByteArray& body,
        QList<QPair<QString, QString>>& fields, QList<FormFile>& files);

signals:
    void requestReceived(const standin::RecordedRequest& request);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    void respond(QTcpSocket* socket, const Answer& answer);

    QHash<QString, Handler> m_routes;
    QList<QPair<QString, Handler>> m_prefixRoutes;
    Handler m_fallback;
    QList<RecordedRequest> m_log;
    quint16 m_port = 0;
};

} // namespace standin
