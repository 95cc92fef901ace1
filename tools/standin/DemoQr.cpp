/*
 * Loads the pending codes and help pages from the fixture, then answers the log-in path by
 * checking the session first and the code second. The same source also derives the second host
 * name that goes into the app's configuration.
 */
#include "standin/DemoService.h"

#include <QHostAddress>
#include <QUrl>

// The web console's QR log-in: the console shows a code, the app confirms it with the session's
// token, and the code is used up.
namespace standin {

namespace {

Answer answer(int status, const QString& msg)
{
    return Answer::envelope(QJsonValue::Undefined, status, msg);
}

} // namespace

void DemoService::installQrLogin(StandInServer& server)
{
    const QJsonObject qr = fixture(QStringLiteral("qr_login"));
    for (const QJsonValue& code : qr.value(QStringLiteral("pending_codes")).toArray())
        m_pendingQrCodes << code.toString();
    const QJsonObject pages = qr.value(QStringLiteral("pages")).toObject();
    for (auto it = pages.begin(); it != pages.end(); ++it) {
        const QString page = it.key();
        m_helpPages.insert(page, it.value());
        server.on(QStringLiteral("/help/") + page, [this, page](const RecordedRequest&) { return helpPage(page); });
    }
    server.on(QStringLiteral("/api/qr-login"), [this](const RecordedRequest& r) { return qrLogin(r); });
}

// A request without a valid session is refused before the code is looked up, so the code stays
// pending for another try.
Answer DemoService::qrLogin(const RecordedRequest& request)
{
    if (!sessionOf(request))
        return answer(400, QStringLiteral("登录已过期"));
    const qsizetype pending = m_pendingQrCodes.indexOf(request.field(QStringLiteral("qr_code")));
    if (pending < 0)
        return answer(400, QStringLiteral("二维码已失效"));
    // Removing the code makes it work once: the same code sent again is refused as no longer
    // valid.
    m_pendingQrCodes.removeAt(pending);
    return answer(200, QStringLiteral("登录成功"));
}

QString DemoService::secondHostFor(const QString& baseUrl)
{
    QUrl url(baseUrl);
    if (QHostAddress(url.host()) == QHostAddress(QHostAddress::LocalHost))
        url.setHost(QStringLiteral("localhost"));
    return url.toString();
}

} // namespace standin
