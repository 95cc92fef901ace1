#pragma once

#include "Platform/kits/WeChatKit.h"

#include <QList>
#include <QObject>

namespace platform {

// WeChat on this machine. "Installed" only when the configuration says so ([kits] wechat_installed =
// true); then every send succeeds and WeChat's answer comes back as a callback URL through the
// command channel, so the whole road from the share button to the toast can be tried here.
class LocalWeChatKit final : public QObject, public WeChatKit {
public:
    static constexpr auto kInstalledKey = "kits/wechat_installed";

    bool registerApp(const QString& appId) override;
    bool handleOpenURL(const QUrl& url, WeChatApiDelegate* delegate) override;
    bool isWXAppInstalled() const override;
    bool sendReq(const WeChatSendMessageReq& req) override;

    QString registeredAppId() const { return m_appId; }
    QList<WeChatSendMessageReq> sentRequests() const { return m_sent; }

private:
    QString m_appId;
    QList<WeChatSendMessageReq> m_sent;
};

} // namespace platform
