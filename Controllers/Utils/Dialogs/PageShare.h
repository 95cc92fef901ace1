#pragma once

#include "Models/Account/DoctorInfoModel.h"
#include "Platform/kits/SmsComposer.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class BaseViewController;

// Sharing a page of the service (a doctor's home page, a clinic, a service): the texts every screen
// that shares these pages sends, and the sending itself to the targets of the page-share panel.
class PageShare final {
public:
    // The page-share panel's targets, by index.
    enum Target : int { WeChatSession = 0, WeChatTimeline = 1, Sms = 2, QQ = 3, QZone = 4 };
    using ShowInfo = std::function<void(const QString& text)>;

    static QString doctorText(const QString& pageUrl);
    // Names the bound doctors of the list. A list without any bound doctor shares the text of a
    // clinic without doctors rather than an empty name.
    static QString clinicText(const QList<std::shared_ptr<DoctorInfoModel>>& doctors, const QString& pageUrl);
    static QString serviceText(const QString& serviceName, const QString& pageUrl);

    // Sends the share text to the target (any other index does nothing); `showInfo` shows what the
    // person should know: WeChat missing, the QQ kit's refusals, the SMS composer's outcome.
    static void send(int index, const QString& shareStr, const QString& pageUrl, const ShowInfo& showInfo);
    // Shows the outcome in the page's HUD while the page is there: the SMS composer may finish after
    // the page has gone.
    static ShowInfo hudOn(BaseViewController* page);
    static void sendWeChat(bool moments, const QString& shareStr, const ShowInfo& showInfo);
    static void sendSms(const QString& shareStr, const ShowInfo& showInfo);
    // Text to QQ, and the page as a link to QZone (its address also as the preview picture's); both
    // return the QQ kit's immediate result.
    static int sendQQ(const QString& shareStr);
    static int sendQZone(const QString& shareStr, const QString& pageUrl);

    // The message for the QQ kit's immediate result ("" for none).
    static QString qqResultMessage(int code);
    static QString smsResultMessage(platform::MessageComposeResult result);
};
