#pragma once

#include "Controllers/Utils/Dialogs/PageShare.h"

#include <QPointer>
#include <QString>
#include <optional>

class QLineEdit;
namespace platform {
class ContactPickerViewController;
class ViewController;
} // namespace platform

// The name and mobile fields of the screens that invite a person (a partner, a doctor, a manager),
// and the sending of the invitation text to the invitation panel's targets.
struct InviteForm final {
    static constexpr int kMaxLength = 11;
    static constexpr auto kTooLongHint = "不能输入更多";
    static constexpr auto kDigitsHint = "请输入0~9数字";
    static constexpr auto kPickerErrorTitle = "错误提示";
    static constexpr auto kPickerErrorText = "请选择正确手机号";
    // The invitation panel's targets, by index; the fourth place is blank and sends nothing.
    enum Target : int { WeChat = 0, Sms = 1, QQ = 2 };

    // The hint that refuses a change of a field, or nothing when the change may stay. Only a change
    // that makes the text longer is held to the limit, so that a long number taken from the address
    // book can still be shortened; a mobile field takes digits (and the line feed of a paste) only.
    static std::optional<QString> refusal(int currentLength, int removed, const QString& inserted, bool digitsOnly);
    static bool isMobileNumber(const QString& mobile);
    // A number taken from the address book as the mobile field holds it: without its dashes.
    static QString cleanedPhone(const QString& phone);
    // Whether a cleaned number may close the address-book picker.
    static bool isPickable(const QString& cleaned) { return cleaned.size() == kMaxLength; }

    // Presents the address-book picker over `screen` unless `picker` already shows one. The chosen person
    // fills both fields; a mobile number closes the picker, anything else leaves it open with the error alert.
    static void pickContact(platform::ViewController* screen, QPointer<platform::ContactPickerViewController>& picker,
        QLineEdit* nameField, QLineEdit* mobileField);
    // Pushes the help page of an invitation screen on its navigation stack.
    static void openHelp(platform::ViewController* screen, const QString& title, const QString& path);

    // Sends the text to the target: WeChat as a chat message, SMS to the one recipient, QQ as text.
    // `showInfo` shows WeChat missing, the QQ kit's refusals and the composer's outcome.
    static void send(int index, const QString& text, const QString& recipient, const PageShare::ShowInfo& showInfo);
};
