/*
 * Checks what is typed into an invitation's name and mobile fields, fills them from the address
 * book and sends the finished text. It keeps no state: the screen owns the fields and the picker
 * pointer and passes them in. Results that come later, from the picker or the SMS composer, arrive
 * in callbacks that hold weak pointers or copies.
 */
#include "Controllers/Utils/Widgets/InviteForm.h"

#include "Controllers/Utils/Screens/WebViewController.h"
#include "Network/quordoctorApi.h"
#include "Platform/Services.h"
#include "Platform/kits/ContactPicker.h"
#include "Platform/kits/SmsComposer.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/NavigationController.h"

#include <QLineEdit>
#include <QRegularExpression>

std::optional<QString> InviteForm::refusal(int currentLength, int removed, const QString& inserted, bool digitsOnly)
{
    const int next = currentLength - removed + int(inserted.size());
    // At 11 characters, one more gives 12 and is refused, while replacing three by three stays at
    // 11 and passes. Deleting one of 13 leaves 12, over the limit but shorter than before, so it
    // passes.
    if (next > currentLength && next > kMaxLength)
        return QString::fromUtf8(kTooLongHint);
    // Only the inserted characters are looked at, so a pure deletion never gets this hint.
    if (digitsOnly)
        for (const QChar c : inserted)
            if ((c < u'0' || c > u'9') && c != u'\n')
                return QString::fromUtf8(kDigitsHint);
    return std::nullopt;
}

bool InviteForm::isMobileNumber(const QString& mobile)
{
    // Static, so the pattern is built once and shared by later calls.
    static const QRegularExpression rule(QStringLiteral("^1\\d{10}$"));
    return rule.match(mobile).hasMatch();
}

QString InviteForm::cleanedPhone(const QString& phone)
{
    QString number = phone;
    // A number written as 3, 4 and 4 digits with two dashes shrinks from 13 characters to the 11
    // that isPickable asks for. Other characters stay and count.
    number.remove(u'-');
    return number;
}

void InviteForm::pickContact(platform::ViewController* screen, QPointer<platform::ContactPickerViewController>& picker,
    QLineEdit* nameField, QLineEdit* mobileField)
{
    // The caller's QPointer clears itself when the picker is destroyed, so a new one can be shown
    // only after that.
    if (picker)
        return;
    auto* shown = new platform::ContactPickerViewController;
    picker = shown;
    // The choice comes after this function has returned, when the fields may already be gone.
    const QPointer<QLineEdit> name(nameField);
    const QPointer<QLineEdit> mobile(mobileField);
    const QPointer<platform::ContactPickerViewController> self(shown);
    shown->setOnPhoneChosen([name, mobile, self](const QString& fullName, const QString& phone) {
        const QString number = cleanedPhone(phone);
        if (name)
            name->setText(fullName);
        if (mobile)
            mobile->setText(number);
        // The fields are filled before this test, so a refused number still shows in the mobile
        // field behind the alert.
        if (isPickable(number)) {
            if (self)
                self->dismissViewController(true);
            return;
        }
        platform::AlertView::show(
            QString::fromUtf8(kPickerErrorTitle), QString::fromUtf8(kPickerErrorText), QStringLiteral("确定"), {});
    });
    screen->presentViewController(shown, true);
}

void InviteForm::openHelp(platform::ViewController* screen, const QString& title, const QString& path)
{
    auto* web = new WebViewController;
    web->setWebTitle(title);
    web->setWebUrlString(quordoctorApi::getServerApi(path));
    // The page is created without a parent; if there is no navigation stack to push it on, it has
    // to be deleted here. The screen itself must not be null.
    if (platform::NavigationController* nav = screen->navigationController())
        nav->pushViewController(web, true);
    else
        delete web;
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
        // The callback takes its own copy of showInfo because the outcome may come after send has
        // returned. An empty message means there is nothing to show.
        composer.compose(text, { recipient }, [showInfo](platform::MessageComposeResult result) {
            const QString message = PageShare::smsResultMessage(result);
            if (showInfo && !message.isEmpty())
                showInfo(message);
        });
        break;
    }
    case QQ:
        // sendQQ runs in the initialiser, so the text is sent even when showInfo is empty.
        if (const QString message = PageShare::qqResultMessage(PageShare::sendQQ(text)); showInfo && !message.isEmpty())
            showInfo(message);
        break;
    default:
        break;
    }
}
