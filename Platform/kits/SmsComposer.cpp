/*
 * Sends a text message by opening an "sms:" URL in the desktop's registered program. compose()
 * first asks canSendText(), which looks up the handler and remembers the answer, then builds the
 * URL and opens it. The lookup and the opener are passed in as functions, and the default
 * constructor supplies the real ones.
 */
#include "Platform/kits/SmsComposer.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace platform {

std::shared_ptr<SmsComposer> SmsComposer::createDefault()
{
    return std::make_shared<LocalSmsComposer>();
}

QUrl SmsComposer::smsUrl(const QString& body, const QStringList& recipients)
{
    QStringList encoded;
    // Encoding before the join keeps a comma inside a recipient apart from the separators: " +1,2
    // " and "3" give "+1%2C2,3".
    for (const QString& r : recipients)
        encoded << QString::fromLatin1(QUrl::toPercentEncoding(r.trimmed(), "+"));
    QUrl url;
    url.setScheme(QStringLiteral("sms"));
    url.setPath(encoded.join(u','), QUrl::StrictMode);
    // An "&" in the body becomes "%26", so it cannot start another query pair.
    url.setQuery(QStringLiteral("body=") + QString::fromLatin1(QUrl::toPercentEncoding(body)), QUrl::StrictMode);
    return url;
}

LocalSmsComposer::LocalSmsComposer()
    : LocalSmsComposer(
        &LocalSmsComposer::queryDesktopHandler, [](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
}

LocalSmsComposer::LocalSmsComposer(HandlerQuery query, UrlOpener open)
    : m_query(std::move(query))
    , m_open(std::move(open))
{
}

// Blocks the calling thread. The waits for start, end and kill have a limit each, so the worst
// case is about three times kQueryTimeoutMs. Failures give the same empty string as a missing
// handler.
QString LocalSmsComposer::queryDesktopHandler(const QString& scheme)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (program.isEmpty())
        return {};
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(
        program, { QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/") + scheme });
    if (!process.waitForStarted(kQueryTimeoutMs))
        return {};
    if (!process.waitForFinished(kQueryTimeoutMs)) {
        process.kill();
        // kill() does not wait, so this lets the process end before its QProcess is destroyed.
        process.waitForFinished(kQueryTimeoutMs);
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

bool LocalSmsComposer::canSendText()
{
    // Asked once: starting a process on every share tap would stall the screen.
    if (!m_canSend)
        m_canSend = m_query && !m_query(QStringLiteral("sms")).isEmpty();
    // A "no" is remembered too; a handler installed later is not noticed by this composer.
    return *m_canSend;
}

void LocalSmsComposer::compose(const QString& body, const QStringList& recipients, Finished finished)
{
    // The opener is not tried without a handler. Failed is reported before compose() returns.
    const bool handedOver = canSendText() && m_open && m_open(smsUrl(body, recipients));
    if (!handedOver && finished)
        finished(MessageComposeResult::Failed);
}

} // namespace platform
