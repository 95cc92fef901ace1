/*
 * Notes each call before working out its answer, so refused calls are recorded too.
 */
#include "support/fakes/WeChatKitFake.h"

namespace fakes {

bool WeChatKitFake::registerApp(const QString& appId)
{
    registeredAppIds << appId;
    return isValidAppId(appId);
}

bool WeChatKitFake::handleOpenURL(const QUrl& url, platform::WeChatApiDelegate* delegate)
{
    openedUrls << url;
    if (registeredAppIds.isEmpty())
        return false;
    // The latest id is used, even one registerApp answered false to, as it is recorded before the
    // check.
    const auto callback = parseCallbackUrl(url, registeredAppIds.last());
    if (!callback)
        return false;
    if (delegate) {
        if (const auto* resp = std::get_if<platform::WeChatResp>(&*callback))
            delegate->onResp(*resp);
        else
            delegate->onReq(std::get<platform::WeChatReq>(*callback));
    }
    return true;
}

bool WeChatKitFake::sendReq(const platform::WeChatSendMessageReq& req)
{
    // Counts attempts: a request answered with false is still in the list.
    sent << req;
    return installed && sendAnswer;
}

} // namespace fakes
