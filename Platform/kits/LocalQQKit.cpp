/*
 * Plays the QQ client's part: a send is checked, recorded and answered by a callback URL through
 * the command channel, and handleOpenURL reads such a URL back into an error code. The app id
 * forms the scheme that the answer is sent under and recognised by, so initWithAppId has to come
 * first.
 */
#include "Platform/kits/LocalQQKit.h"

#include "Platform/Services.h"
#include "Platform/kits/CommandChannel.h"
#include "Platform/kits/KitConfig.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace platform {

void LocalQQKit::initWithAppId(const QString& appId)
{
    // QQ ids are numbers; anything else could not form the callback scheme.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,20}$"));
    // A malformed id also clears an earlier one; sends then return AppNotRegistered and callbacks
    // are refused.
    m_appId = digits.match(appId).hasMatch() ? appId : QString();
}

bool LocalQQKit::handleOpenURL(const QUrl& url)
{
    if (m_appId.isEmpty() || !url.isValid() || url.scheme() != callbackScheme(m_appId))
        return false;
    if (url.host() != u"response_from_qq")
        return false;
    bool ok = false;
    const int error = QUrlQuery(url).queryItemValue(QStringLiteral("error")).toInt(&ok);
    // A missing or non-numeric error leaves the last code as it was.
    if (!ok)
        return false;
    m_lastCallbackError = error;
    return true;
}

bool LocalQQKit::isQQInstalled() const
{
    return configFlag(QString::fromLatin1(kInstalledKey));
}

int LocalQQKit::sendReq(const QQApiTextObject& text)
{
    return send(text, text.text.isEmpty() ? QQApiSendResultCode::MessageContentNull : QQApiSendResultCode::Sent);
}

int LocalQQKit::sendReqToQZone(const QQApiNewsObject& news)
{
    const bool complete = news.url.isValid() && !news.url.isEmpty() && !news.title.isEmpty();
    return send(news, complete ? QQApiSendResultCode::Sent : QQApiSendResultCode::MessageContentInvalid);
}

int LocalQQKit::send(const Sent& object, int contentCheck)
{
    // The order decides which code wins: an empty text without an app id gives AppNotRegistered,
    // not MessageContentNull.
    if (m_appId.isEmpty())
        return QQApiSendResultCode::AppNotRegistered;
    if (contentCheck != QQApiSendResultCode::Sent)
        return contentCheck;
    if (!isQQInstalled())
        return QQApiSendResultCode::QQNotInstalled;
    constexpr qsizetype kKept = 50;
    m_sent << object;
    if (m_sent.size() > kKept)
        m_sent.removeFirst();
    const QUrl answer = callbackUrl(m_appId, 0);
    // Queued, so the answer comes after Sent has been returned.
    QMetaObject::invokeMethod(
        this, [answer] { Services::get<CommandChannel>().deliver(AppCommand::openUrl(answer)); }, Qt::QueuedConnection);
    return QQApiSendResultCode::Sent;
}

} // namespace platform
