/*
 * Checks what is typed into an invitation form and sends the text by WeChat, SMS or QQ. refusal()
 * judges an edit from the length before it, and send() picks the channel by index and reports
 * through showInfo when one is given.
 */
#include "Controllers/Utils/InviteForm.h"

#include "Platform/Services.h"
#include "Platform/kits/SmsComposer.h"

#include <QRegularExpression>

std::optional<QString> InviteForm::refusal(int currentLength, int removed, const QString& inserted, bool digitsOnly)
{
    const int next = currentLength - removed + int(inserted.size());
    // Only an edit that lengthens the text can be too long, so text already over the limit can
    // still be shortened.
    if (next > currentLength && next > kMaxLength)
        return QString::fromUtf8(kTooLongHint);
    // A line break passes the digit rule, and so does a deletion, which inserts nothing.
    if (digitsOnly)
        for (const QChar c : inserted)
            if ((c < u'0' || c > u'9') && c != u'\n')
                return QString::fromUtf8(kDigitsHint);
    return std::nullopt;
}

bool InviteForm::isMobileNumber(const QString& mobile)
{
    static const QRegularExpression rule(QStringLiteral("^1\\d{10}$"));
    return rule.match(mobile).hasMatch();
}

QString InviteForm::cleanedPhone(const QString& phone)
{
    QString number = phone;
    // Only hyphens go: "12-34" becomes "1234", but spaces stay.
    number.remove(u'-');
    return number;
}

void InviteForm::send(int index, const QString& text, const QString& recipient, const PageShare::ShowInfo& showInfo)
{
    switch (index) {
    case WeChat:
        PageShare::sendWeChat(false, text, showInfo);
        break;
    case Sms: {
        auto& composer = platform::Services::get<platform::SmsComposer>();
        if (!composer.canSendText())
            return;
        // showInfo is captured by value, as the result may arrive after send() has returned.
        composer.compose(text, { recipient }, [showInfo](platform::MessageComposeResult result) {
            const QString message = PageShare::smsResultMessage(result);
            if (showInfo && !message.isEmpty())
                showInfo(message);
        });
        break;
    }
    case QQ:
        if (const QString message = PageShare::qqResultMessage(PageShare::sendQQ(text)); showInfo && !message.isEmpty())
            showInfo(message);
        break;
    default:
        break;
    }
}
