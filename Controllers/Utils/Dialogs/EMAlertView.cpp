/*
 * Builds alerts whose button taps go to a block together with the alert itself. Showing an alert
 * uses the same construction, after a check that at least one button would exist.
 */
#include "Controllers/Utils/Dialogs/EMAlertView.h"

#include "Platform/ui/AlertView.h"

platform::AlertView* EMAlertView::initWithTitle(const QString& title, const QString& message,
    CompletionBlock completionBlock, const QString& cancelButtonTitle, const QStringList& otherButtonTitles)
{
    auto* alert = new platform::AlertView(title, message, nullptr, cancelButtonTitle);
    for (const QString& other : otherButtonTitles)
        alert->addButtonWithTitle(other);
    if (completionBlock)
        alert->setOnButtonClicked([alert, block = std::move(completionBlock)](int index) { block(index, alert); });
    return alert;
}

platform::AlertView* EMAlertView::showAlertWithTitle(const QString& title, const QString& message,
    CompletionBlock completionBlock, const QString& cancelButtonTitle, const QStringList& otherButtonTitles)
{
    if (cancelButtonTitle.isEmpty() && otherButtonTitles.isEmpty())
        return nullptr;
    // Passes no other titles here, because the loop below adds them; passing them in both places
    // would give each button twice.
    platform::AlertView* alert = initWithTitle(title, message, std::move(completionBlock), cancelButtonTitle, {});
    for (const QString& other : otherButtonTitles)
        alert->addButtonWithTitle(other);
    alert->show();
    return alert;
}
