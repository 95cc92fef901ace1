/*
 * Plays the WeChat client's part: sendReq records a message and queues a success answer as a
 * callback URL, and handleOpenURL parses such a URL and passes it to the delegate. Both need the
 * id that registerApp stores.
 */
#include "Platform/kits/LocalWeChatKit.h"

#include "Platform/Config.h"
#include "Platform/Services.h"
#include "Platform/kits/CommandChannel.h"
#include "Platform/kits/KitConfig.h"

namespace platform {

bool LocalWeChatKit::registerApp(const QString& appId)
{
    // A malformed id is refused, and an id registered earlier stays in force.
    if (!isValidAppId(appId))
        return false;
    m_appId = appId;
    return true;
}

bool LocalWeChatKit::handleOpenURL(const QUrl& url, WeChatApiDelegate* delegate)
{
    if (m_appId.isEmpty())
        return false;
    const std::optional<WeChatCallback> callback = parseCallbackUrl(url, m_appId);
    if (!callback)
        return false;
    // A parsed callback counts as handled even when there is no delegate to tell.
    if (delegate) {
        if (const auto* resp = std::get_if<WeChatResp>(&*callback))
            delegate->onResp(*resp);
        else
            delegate->onReq(std::get<WeChatReq>(*callback));
    }
    return true;
}

bool LocalWeChatKit::isWXAppInstalled() const
{
    return configFlag(QString::fromLatin1(kInstalledKey));
}

bool LocalWeChatKit::sendReq(const WeChatSendMessageReq& req)
{
    // Only a text message is checked for content here.
    if (m_appId.isEmpty() || !isWXAppInstalled() || (req.bText && req.text.isEmpty()))
        return false;
    constexpr qsizetype kKept = 50;
    m_sent << req;
    if (m_sent.size() > kKept)
        m_sent.removeFirst();
    // WeChat answers by opening the application's callback URL, after the send call has returned.
    const QUrl answer
        = callbackUrl(m_appId, WeChatResp { WeChatSendMessageResp { WeChatErrCode::Success, {}, {}, {} } });
    QMetaObject::invokeMethod(
        this, [answer] { Services::get<CommandChannel>().deliver(AppCommand::openUrl(answer)); }, Qt::QueuedConnection);
    return true;
}

} // namespace platform
