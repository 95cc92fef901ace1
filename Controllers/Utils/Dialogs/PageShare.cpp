/*
 * Composes the Chinese share texts and hands them to WeChat, SMS, QQ or QZone. A caller builds a
 * text, then send() picks the target by index and the platform kits do the sending. Outcomes reach
 * the user through the ShowInfo callback: QQ results at once, the SMS result when the composer
 * finishes. No state is kept between calls.
 */
#include "Controllers/Utils/Dialogs/PageShare.h"

#include "Controllers/Base/BaseViewController.h"
#include "Models/Clinic/BindingState.h"
#include "Platform/Services.h"
#include "Platform/kits/QQKit.h"
#include "Platform/kits/WeChatKit.h"

#include <QPointer>

// The texts mix full-width and half-width punctuation as the service's pages always have.
QString PageShare::doctorText(const QString& pageUrl)
{
    return QStringLiteral("这是我的医生主页,欢迎大家关注并推荐给其他好友! 查看详情:%1【ziz】").arg(pageUrl);
}

QString PageShare::clinicText(const QList<std::shared_ptr<DoctorInfoModel>>& doctors, const QString& pageUrl)
{
    QStringList names;
    // Null entries are skipped like unbound doctors, so the list may be non-empty while no name is
    // collected.
    for (const auto& doctor : doctors)
        if (doctor && doctor->state == BindingState::Bound)
            names << doctor->realname;
    if (doctors.isEmpty() || names.isEmpty())
        return QStringLiteral("我开设了一家云诊所，诚邀诸位医生朋友加盟我的医疗团队,欢迎大家关注! 查看详情:%1【ziz】")
            .arg(pageUrl);
    // One doctor or several counts the whole list, bound or not.
    const QString text = doctors.size() == 1
        ? QStringLiteral(
            "我开设了一家云诊所,%1医生都加入了我的医疗团队,诚邀诸位医生朋友加盟，欢迎大家关注！ 查看详情:%2【ziz】")
        : QStringLiteral(
            "我开设了一家云诊所,%1等医生都加入了我的医疗团队,诚邀诸位医生朋友加盟，欢迎大家关注！ 查看详情:%2【ziz】");
    // The two-argument arg() fills both places in one pass, so a name that itself contains "%2"
    // stays as it is. With two doctors listed and only A bound, the text says "A等医生", because the
    // list size picks the wording.
    return text.arg(names.join(u','), pageUrl);
}

QString PageShare::serviceText(const QString& serviceName, const QString& pageUrl)
{
    return QStringLiteral("这是我开设的%1服务,欢迎大家关注并推荐给其他好友! 查看详情:%2【ziz】")
        .arg(serviceName, pageUrl);
}

QString PageShare::qqResultMessage(int code)
{
    namespace Code = platform::QQApiSendResultCode;
    switch (code) {
    case Code::QQNotInstalled:
        return QStringLiteral("尚未安装QQ");
    case Code::QQNotSupportApi:
        return QStringLiteral("API接口不支持");
    case Code::MessageTypeInvalid:
    case Code::MessageContentNull:
    case Code::MessageContentInvalid:
        return QStringLiteral("发送参数错误");
    case Code::AppNotRegistered:
        return QStringLiteral("App未注册");
    case Code::SendFailed:
        return QStringLiteral("发送失败");
    default:
        // A code without a case above gives an empty text, which show() drops, so the user sees no
        // message.
        return {};
    }
}

QString PageShare::smsResultMessage(platform::MessageComposeResult result)
{
    switch (result) {
    case platform::MessageComposeResult::Cancelled:
        return QStringLiteral("已取消");
    case platform::MessageComposeResult::Sent:
        return QStringLiteral("已发送");
    case platform::MessageComposeResult::Failed:
        break;
    }
    // Failed leaves the switch and shares this return with a value outside the enum, so every path
    // yields a text.
    return QStringLiteral("发送失败");
}

namespace {
void show(const PageShare::ShowInfo& showInfo, const QString& text)
{
    // The callback is tested first because calling an empty std::function throws.
    if (showInfo && !text.isEmpty())
        showInfo(text);
}
} // namespace

void PageShare::sendWeChat(bool moments, const QString& shareStr, const ShowInfo& showInfo)
{
    auto& wechat = platform::Services::get<platform::WeChatKit>();
    if (!wechat.isWXAppInstalled()) {
        show(showInfo, QStringLiteral("您尚未安装微信"));
        return;
    }
    platform::WeChatSendMessageReq req;
    req.text = shareStr;
    req.bText = true;
    req.scene = moments ? platform::WeChatScene::Timeline : platform::WeChatScene::Session;
    // WeChat's answer comes back through the application's callback URL, which shows the outcome.
    wechat.sendReq(req);
}

void PageShare::sendSms(const QString& shareStr, const ShowInfo& showInfo)
{
    auto& composer = platform::Services::get<platform::SmsComposer>();
    if (!composer.canSendText())
        return;
    // The lambda keeps its own copy of the callback, since the composer may answer after sendSms()
    // has returned.
    composer.compose(
        shareStr, {}, [showInfo](platform::MessageComposeResult result) { show(showInfo, smsResultMessage(result)); });
}

int PageShare::sendQQ(const QString& shareStr)
{
    return platform::Services::get<platform::QQKit>().sendReq(platform::QQApiTextObject { shareStr });
}

int PageShare::sendQZone(const QString& shareStr, const QString& pageUrl)
{
    platform::QQApiNewsObject news;
    news.url = QUrl(pageUrl);
    news.title = QStringLiteral("ziz");
    news.description = shareStr;
    news.previewImageURL = QUrl(pageUrl);
    return platform::Services::get<platform::QQKit>().sendReqToQZone(news);
}

void PageShare::send(int index, const QString& shareStr, const QString& pageUrl, const ShowInfo& showInfo)
{
    switch (index) {
    case WeChatSession:
    case WeChatTimeline:
        // Both WeChat targets share one path; the comparison is true just for WeChatTimeline and
        // so selects the moments scene.
        sendWeChat(index == WeChatTimeline, shareStr, showInfo);
        break;
    case Sms:
        sendSms(shareStr, showInfo);
        break;
    case QQ:
        show(showInfo, qqResultMessage(sendQQ(shareStr)));
        break;
    case QZone:
        show(showInfo, qqResultMessage(sendQZone(shareStr, pageUrl)));
        break;
    default:
        break;
    }
}

PageShare::ShowInfo PageShare::hudOn(BaseViewController* page)
{
    // A null page is accepted too: the guard is then null from the start and each text is dropped.
    return [guard = QPointer<BaseViewController>(page)](const QString& text) {
        if (guard)
            guard->showMbHudWithInfo(text);
    };
}
