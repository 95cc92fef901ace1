/*
 * Serves fixed or computed answers over HTTP and keeps a log of what was asked. handleRequest
 * turns each request into a RecordedRequest, logs and announces it, then picks a handler: exact
 * path, then prefix, then m_fallback, then a 404. The handler returns an Answer, which respond
 * writes to the socket, at once or after a delay. Paths go through normalisePath both when
 * registered and when looked up, and start must succeed before baseUrl names a usable port.
 */
#include "standin/StandInServer.h"

#include <algorithm>

#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

namespace standin {

bool RecordedRequest::has(const QString& key) const
{
    for (const auto& f : fields)
        if (f.first == key)
            return true;
    return false;
}

// fields is a list, so a name may occur twice and the first one wins. handleRequest puts body
// fields before query fields, so the body wins over the query. A missing field and an empty one
// look alike here; has tells them apart.
QString RecordedRequest::field(const QString& key) const
{
    for (const auto& f : fields)
        if (f.first == key)
            return f.second;
    return {};
}

QStringList RecordedRequest::keys() const
{
    QStringList out;
    for (const auto& f : fields)
        out << f.first;
    return out;
}

const FormFile* RecordedRequest::file(const QString& name) const
{
    for (const FormFile& f : files)
        if (f.name == name)
            return &f;
    return nullptr;
}

QByteArray RecordedRequest::header(const QByteArray& name) const
{
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

Answer Answer::envelope(const QJsonValue& data, int status, const QString& msg)
{
    QJsonObject o;
    // Undefined leaves the data key out; a JSON null is still written as null.
    if (!data.isUndefined())
        o.insert(QStringLiteral("data"), data);
    o.insert(QStringLiteral("status"), status);
    o.insert(QStringLiteral("msg"), msg);
    return json(o);
}

Answer Answer::json(const QJsonObject& object)
{
    Answer a;
    a.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return a;
}

Answer Answer::raw(const QByteArray& body, const QByteArray& contentType, int httpStatus)
{
    Answer a;
    a.body = body;
    a.contentType = contentType;
    a.httpStatus = httpStatus;
    return a;
}

StandInServer::StandInServer(QObject* parent)
    : QAbstractHttpServer(parent)
{
}

// listen gives the bound port, or 0 on failure. Asked for port 0, the system picks a free one,
// which baseUrl then reports.
bool StandInServer::start(quint16 port, const QHostAddress& address)
{
    m_port = listen(address, port);
    return m_port != 0;
}

QString StandInServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

QString StandInServer::normalisePath(const QString& path)
{
    QString p = path;
    if (!p.startsWith(u'/'))
        p.prepend(u'/');
    return p;
}

// Splits the body at its delimiters: a part with a filename becomes a file, one with only a name a
// field, and one with neither is skipped. Parts read before a broken one are kept.
void StandInServer::decodeMultipart(const QByteArray& contentType, const QByteArray& body,
    QList<QPair<QString, QString>>& fields, QList<FormFile>& files)
{
    // Qt builds multipart bodies but reads none; the app's uploads are the only ones this sees.
    const qsizetype at = contentType.indexOf("boundary=");
    if (!contentType.startsWith("multipart/form-data") || at < 0)
        return;
    QByteArray boundary = contentType.mid(at + 9);
    if (const qsizetype end = boundary.indexOf(';'); end >= 0)
        boundary.truncate(end);
    boundary = boundary.trimmed();
    // The header may quote the boundary, but the body's delimiters carry it without quotes.
    if (boundary.size() >= 2 && boundary.startsWith('"') && boundary.endsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    if (boundary.isEmpty())
        return;
    const QByteArray delimiter = "--" + boundary;
    // The leading semicolon or space keeps this from matching the tail of filename=.
    static const QRegularExpression nameRule(QStringLiteral("[; ]name=\"([^\"]*)\""));
    static const QRegularExpression fileNameRule(QStringLiteral("filename=\"([^\"]*)\""));
    qsizetype from = body.indexOf(delimiter);
    while (from >= 0) {
        const qsizetype headerStart = from + delimiter.size();
        if (body.mid(headerStart, 2) == "--")
            break;
        const qsizetype headerEnd = body.indexOf("\r\n\r\n", headerStart);
        if (headerEnd < 0)
            break;
        // The line break before a delimiter belongs to the delimiter, not to the data, so a file
        // gains no extra bytes. A part with no delimiter after it is dropped.
        const qsizetype next = body.indexOf("\r\n" + delimiter, headerEnd);
        if (next < 0)
            break;
        const QString headers = QString::fromUtf8(body.mid(headerStart, headerEnd - headerStart));
        // 4 is the length of the two line breaks that end the headers. With headerEnd at 45 and
        // next at 50 the data is 50 - 45 - 4 = 1 byte, at 49.
        const QByteArray data = body.mid(headerEnd + 4, next - headerEnd - 4);
        const QRegularExpressionMatch name = nameRule.match(headers);
        const QRegularExpressionMatch fileName = fileNameRule.match(headers);
        if (fileName.hasMatch())
            files.push_back({ name.captured(1), fileName.captured(1), data });
        else if (name.hasMatch())
            fields.push_back({ name.captured(1), QString::fromUtf8(data) });
        // Skips the line break and lands on the delimiter already found, at 52 in that example.
        from = next + 2;
    }
}

QList<QPair<QString, QString>> StandInServer::decodeForm(const QByteArray& encoded)
{
    QList<QPair<QString, QString>> out;
    if (encoded.isEmpty())
        return out;
    const QList<QByteArray> pairs = encoded.split('&');
    for (const QByteArray& pair : pairs) {
        if (pair.isEmpty())
            continue;
        const qsizetype eq = pair.indexOf('=');
        QByteArray key = eq < 0 ? pair : pair.left(eq);
        QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        // Plus becomes a space before the percent codes are decoded, so an encoded plus survives:
        // a+b%2Bc gives "a b+c".
        key.replace('+', ' ');
        value.replace('+', ' ');
        out.push_back({ QString::fromUtf8(QByteArray::fromPercentEncoding(key)),
            QString::fromUtf8(QByteArray::fromPercentEncoding(value)) });
    }
    return out;
}

void StandInServer::on(const QString& path, Handler handler)
{
    m_routes.insert(normalisePath(path), std::move(handler));
}

void StandInServer::on(const QString& path, const Answer& answer)
{
    on(path, [answer](const RecordedRequest&) { return answer; });
}

void StandInServer::off(const QString& path)
{
    m_routes.remove(normalisePath(path));
}

// The first registered prefix that fits wins, not the longest: with /api before /api/bank,
// /api/bank/list goes to /api.
void StandInServer::onPrefix(const QString& prefix, Handler handler)
{
    m_prefixRoutes.push_back({ normalisePath(prefix), std::move(handler) });
}

QList<RecordedRequest> StandInServer::requestsTo(const QString& path) const
{
    QList<RecordedRequest> out;
    const QString p = normalisePath(path);
    for (const RecordedRequest& r : m_log)
        if (r.path == p)
            out.push_back(r);
    return out;
}

QStringList StandInServer::paths() const
{
    QStringList out;
    for (const RecordedRequest& r : m_log)
        out << r.path;
    return out;
}

bool StandInServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    RecordedRequest rec;
    switch (request.method()) {
    case QHttpServerRequest::Method::Get:
        rec.method = QStringLiteral("GET");
        break;
    case QHttpServerRequest::Method::Post:
        rec.method = QStringLiteral("POST");
        break;
    case QHttpServerRequest::Method::Put:
        rec.method = QStringLiteral("PUT");
        break;
    case QHttpServerRequest::Method::Delete:
        rec.method = QStringLiteral("DELETE");
        break;
    default:
        rec.method = QStringLiteral("OTHER");
        break;
    }
    rec.path = normalisePath(request.url().path());
    rec.body = request.body();
    rec.headers = request.headers();
    rec.contentType = rec.header("Content-Type");
    if (rec.contentType.startsWith("application/x-www-form-urlencoded"))
        rec.fields = decodeForm(rec.body);
    else
        decodeMultipart(rec.contentType, rec.body, rec.fields, rec.files);
    // The query is taken still encoded because decodeForm splits at & first; decoded earlier, an
    // escaped & in a value would cut it in two.
    rec.fields += decodeForm(request.url().query(QUrl::FullyEncoded).toLatin1());
    // Logged and announced before a handler runs, so the request shows up even if its answer is
    // late or cut off.
    m_log.push_back(rec);
    emit requestReceived(rec);

    Answer answer;
    const auto prefixed = std::find_if(m_prefixRoutes.cbegin(), m_prefixRoutes.cend(),
        [&rec](const QPair<QString, Handler>& route) { return rec.path.startsWith(route.first); });
    if (const auto it = m_routes.constFind(rec.path); it != m_routes.constEnd())
        answer = (*it)(rec);
    else if (prefixed != m_prefixRoutes.cend())
        answer = prefixed->second(rec);
    else if (m_fallback)
        answer = m_fallback(rec);
    else
        answer = Answer::raw("not found", "text/plain", 404);

    if (answer.delayMs > 0) {
        // The client may hang up during the delay: the guard turns null once the socket is
        // deleted, and the timer does not fire once the server is gone.
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(answer.delayMs, this, [this, guard, answer] {
            if (guard)
                respond(guard, answer);
        });
    } else {
        respond(socket, answer);
    }
    return true;
}

void StandInServer::missingHandler(const QHttpServerRequest&, QTcpSocket* socket)
{
    respond(socket, Answer::raw("not found", "text/plain", 404));
}

void StandInServer::respond(QTcpSocket* socket, const Answer& answer)
{
    if (answer.cutConnection) {
        socket->abort();
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.httpStatus) + " "
        + (answer.httpStatus == 200 ? QByteArray("OK") : QByteArray("Status")) + "\r\n";
    head += "Content-Type: " + answer.contentType + "\r\n";
    // The connection is not closed after the reply, so the client needs this byte count to find
    // the end of the body.
    head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    head += "\r\n";
    socket->write(head + answer.body);
}

} // namespace standin
