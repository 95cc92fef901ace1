#pragma once

#include <QString>
#include <QUrl>
#include <memory>

namespace platform {

// The QQ kit's immediate answer to a send.
namespace QQApiSendResultCode {
inline constexpr int Sent = 0;
inline constexpr int QQNotInstalled = 1;
inline constexpr int QQNotSupportApi = 2;
inline constexpr int MessageTypeInvalid = 3;
inline constexpr int MessageContentNull = 4;
inline constexpr int MessageContentInvalid = 5;
inline constexpr int AppNotRegistered = 6;
inline constexpr int SendFailed = -1;
} // namespace QQApiSendResultCode

struct QQApiTextObject {
    QString text;
};

// A link with a title, a description and the address of its preview picture.
struct QQApiNewsObject {
    QUrl url;
    QString title;
    QString description;
    QUrl previewImageURL;
};

// The QQ kit: the application's QQ id, the callback URLs QQ opens the application with (scheme
// "tencent" + id), whether QQ is installed, and sending text to QQ and news to QZone.
class QQKit {
public:
    virtual ~QQKit() = default;
    // The kit on this machine: QQ counts as installed only when the configuration's [kits]
    // qq_installed is true; then a send is also answered with a callback URL through the command
    // channel, as QQ would open the application.
    static std::shared_ptr<QQKit> createDefault();

    // The authorisation object of the application's QQ id (no delegate); kept for the whole run.
    virtual void initWithAppId(const QString& appId) = 0;
    // True when the URL is QQ's callback to this application and was handled.
    virtual bool handleOpenURL(const QUrl& url) = 0;
    virtual bool isQQInstalled() const = 0;
    // A QQApiSendResultCode, at once.
    virtual int sendReq(const QQApiTextObject& text) = 0;
    virtual int sendReqToQZone(const QQApiNewsObject& news) = 0;

    // "tencent" + the id: the scheme of QQ's callback URLs.
    static QString callbackScheme(const QString& appId) { return QStringLiteral("tencent") + appId; }
    // This machine's QQ stand-in answers with "tencent<id>://response_from_qq?error=<code>".
    static QUrl callbackUrl(const QString& appId, int error);
};

} // namespace platform
