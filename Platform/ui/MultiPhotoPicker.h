#pragma once

#include "Platform/ui/PhotoPickerItems.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

namespace platform {

// Chooses several pictures from the album. It hands back the pictures already chosen followed by
// those picked now, at most `maximum` in all, or the chosen ones unchanged when the person cancels.
// `closed` runs once, on the GUI thread, after the picker went away, whatever the outcome.
class MultiPhotoPicker {
public:
    using Done = std::function<void(const QList<PhotoPickerItem>& items)>;
    virtual ~MultiPhotoPicker() = default;
    virtual void pick(QWidget* host, const QList<PhotoPickerItem>& alreadyChosen, int maximum, Done done,
        std::function<void()> closed)
        = 0;
    static std::shared_ptr<MultiPhotoPicker> createDefault();
    // The rule every picker keeps: chosen ones first, then new ones, cut at the maximum.
    static QList<PhotoPickerItem> merged(
        const QList<PhotoPickerItem>& alreadyChosen, const QList<PhotoPickerItem>& picked, int maximum);
};

// The album of this machine: a file dialog for pictures that allows several files.
class FileDialogPhotoPicker final : public MultiPhotoPicker {
public:
    void pick(QWidget* host, const QList<PhotoPickerItem>& alreadyChosen, int maximum, Done done,
        std::function<void()> closed) override;
};

} // namespace platform
