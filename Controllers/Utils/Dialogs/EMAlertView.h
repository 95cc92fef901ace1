#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace platform {
class AlertView;
}

// An alert that reports the tapped button's index to a block instead of a delegate: with a cancel
// title the cancel button is 0 and the others follow from 1, without one the others start at 0.
class EMAlertView final {
public:
    using CompletionBlock = std::function<void(int buttonIndex, platform::AlertView* alertView)>;

    EMAlertView() = delete;

    // Makes and shows the alert; with neither a cancel title nor another title it shows nothing and
    // answers none.
    static platform::AlertView* showAlertWithTitle(const QString& title, const QString& message,
        CompletionBlock completionBlock, const QString& cancelButtonTitle, const QStringList& otherButtonTitles);
    // Makes the alert without showing it. The alert deletes itself once dismissed after being shown.
    static platform::AlertView* initWithTitle(const QString& title, const QString& message,
        CompletionBlock completionBlock, const QString& cancelButtonTitle, const QStringList& otherButtonTitles);
};
