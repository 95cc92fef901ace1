/*
 * Hands a URL to the desktop only after finding that something there handles its scheme. openURL()
 * first rejects an invalid URL, then has hasHandlerForScheme() run xdg-mime, and passes the URL to
 * QDesktopServices only on a positive answer.
 */
#include "Platform/UrlOpener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace platform {

std::shared_ptr<UrlOpener> UrlOpener::createDefault()
{
    return std::make_shared<DesktopUrlOpener>();
}

// For "tel" this asks for the default of "x-scheme-handler/tel". Empty output means no handler.
// The call blocks its thread for up to three seconds.
bool DesktopUrlOpener::hasHandlerForScheme(const QString& scheme)
{
    static const QRegularExpression plainScheme(QStringLiteral("^[a-z][a-z0-9+.-]*$"));
    if (!plainScheme.match(scheme).hasMatch())
        return false;
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return false;
    QProcess query;
    query.start(
        xdgMime, { QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/") + scheme });
    if (!query.waitForFinished(3000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return false;
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

bool DesktopUrlOpener::openURL(const QUrl& url)
{
    if (!url.isValid())
        return false;
    // Without a handler the desktop would show an error of its own, or open a browser on the address.
    if (!hasHandlerForScheme(url.scheme()))
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace platform
