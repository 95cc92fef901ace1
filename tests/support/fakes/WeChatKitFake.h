#pragma once

#include "Platform/kits/WeChatKit.h"

#include <QList>
#include <QStringList>

namespace fakes {

// The WeChat kit of the tests: records every call. Callback URLs are read like the kit on this
// machine reads them (build them with WeChatKit::callbackUrl), so a test can drive the delegate
// through the application's URL road. Not installed unless the test says so.
class WeChatKitFake final : public platform::WeChatKit {
public:
    bool registerApp(const QString& appId) override;
    bool handleOpenURL(const QUrl& url, platform::WeChatApiDelegate* delegate) override;
    bool isWXAppInstalled() const override { return installed; }
    bool sendReq(const platform::WeChatSendMessageReq& req) override;

    bool installed = false;
    bool sendAnswer = true; // what sendReq answers while installed
    QStringList registeredAppIds;
    QList<platform::WeChatSendMessageReq> sent;
    QList<QUrl> openedUrls;
};

} // namespace fakes
