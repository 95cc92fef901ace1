#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>
#include <variant>

namespace platform {

enum class WeChatScene { Session = 0, Timeline = 1 }; // a chat with friends, the moments

// The error codes of WeChat's answers.
namespace WeChatErrCode {
inline constexpr int Success = 0;
inline constexpr int Common = -1;
inline constexpr int UserCancel = -2;
inline constexpr int SentFail = -3;
inline constexpr int AuthDeny = -4;
inline constexpr int Unsupport = -5;
} // namespace WeChatErrCode

// What the application sends: a text (bText) to a scene.
struct WeChatSendMessageReq {
    QString text;
    bool bText = true;
    WeChatScene scene = WeChatScene::Session;
};

// WeChat's answers to what the application sent.
struct WeChatSendMessageResp {
    int errCode = WeChatErrCode::Success;
    QString errStr;
    QString lang;
    QString country;
};
struct WeChatAuthResp {
    int errCode = WeChatErrCode::Success;
    QString errStr;
    QString code;
    QString state;
};
struct WeChatCardItem {
    QString cardId;
    QString extMsg;
    quint32 cardState = 0;
};
struct WeChatAddCardResp {
    int errCode = WeChatErrCode::Success;
    QString errStr;
    QList<WeChatCardItem> cardAry;
};
using WeChatResp = std::variant<WeChatSendMessageResp, WeChatAuthResp, WeChatAddCardResp>;

// Requests WeChat sends to the application.
struct WeChatMediaMessage {
    QString title;
    QString description;
    QByteArray thumbData;
    QString messageExt;
    QString extInfo; // the media object's extra information
};
struct WeChatGetMessageReq {
    QString openID;
};
struct WeChatShowMessageReq {
    QString openID;
    WeChatMediaMessage message;
};
struct WeChatLaunchReq {
    QString openID;
    WeChatMediaMessage message;
};
using WeChatReq = std::variant<WeChatGetMessageReq, WeChatShowMessageReq, WeChatLaunchReq>;

using WeChatCallback = std::variant<WeChatReq, WeChatResp>;

// Receives what WeChat calls the application back with, from inside handleOpenURL.
class WeChatApiDelegate {
public:
    virtual ~WeChatApiDelegate() = default;
    virtual void onReq(const WeChatReq&) { }
    virtual void onResp(const WeChatResp&) { }
};

// The WeChat kit: registration of the application id, the callback URLs WeChat opens the
// application with (their scheme is the application id), the check whether WeChat is installed, and
// sending to WeChat.
class WeChatKit {
public:
    virtual ~WeChatKit() = default;
    // The kit on this machine: WeChat counts as installed only when the configuration's [kits]
    // wechat_installed is true; then a send is answered with a callback URL through the command
    // channel, as WeChat would open the application.
    static std::shared_ptr<WeChatKit> createDefault();

    // False when the id cannot be a URL scheme.
    virtual bool registerApp(const QString& appId) = 0;
    // Hands a callback URL to the kit; a URL of the registered id calls the delegate's onReq or onResp
    // before returning true. Any other URL: false, and no call.
    virtual bool handleOpenURL(const QUrl& url, WeChatApiDelegate* delegate) = 0;
    virtual bool isWXAppInstalled() const = 0;
    // True when the request went to WeChat; its answer comes later as a callback URL.
    virtual bool sendReq(const WeChatSendMessageReq& req) = 0;

    // The callback URLs of this machine's WeChat stand-in: "<app id>://resp/sendmessage?errCode=…"
    // and the like. Tests and the stand-in build them; the kits read them.
    static QUrl callbackUrl(const QString& appId, const WeChatCallback& callback);
    static std::optional<WeChatCallback> parseCallbackUrl(const QUrl& url, const QString& appId);
    static bool isValidAppId(const QString& appId);
};

} // namespace platform
