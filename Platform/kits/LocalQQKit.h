#pragma once

#include "Platform/kits/QQKit.h"

#include <QList>
#include <QObject>
#include <variant>

namespace platform {

// QQ on this machine. "Installed" only when the configuration says so ([kits] qq_installed = true);
// then a valid send is answered with Sent and, as QQ would, a callback URL through the command
// channel. Sends are kept for looking at.
class LocalQQKit final : public QObject, public QQKit {
public:
    static constexpr auto kInstalledKey = "kits/qq_installed";
    using Sent = std::variant<QQApiTextObject, QQApiNewsObject>;

    void initWithAppId(const QString& appId) override;
    bool handleOpenURL(const QUrl& url) override;
    bool isQQInstalled() const override;
    int sendReq(const QQApiTextObject& text) override;
    int sendReqToQZone(const QQApiNewsObject& news) override;

    QString appId() const { return m_appId; }
    QList<Sent> sent() const { return m_sent; }
    // The error code of the last callback URL handled; -1 before any.
    int lastCallbackError() const { return m_lastCallbackError; }

private:
    int send(const Sent& object, int contentCheck);

    QString m_appId;
    QList<Sent> m_sent;
    int m_lastCallbackError = -1;
};

} // namespace platform
