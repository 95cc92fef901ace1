#pragma once

#include "Platform/ui/Button.h"

#include <functional>

// A button that runs its share block when tapped; nothing without one.
class ShareButton : public platform::Button {
    Q_OBJECT
public:
    explicit ShareButton(QWidget* parent = nullptr);
    explicit ShareButton(const QRect& frame, QWidget* parent = nullptr);

    std::function<void()> shareBlock;

private:
    void clickedAction();
};

namespace UINavigationControllerRightShareItem {

// A 30 × 30 bar button item (at 0, 20) showing the named picture, whose tap runs the block: the
// share item the news article page puts on the right.
ShareButton* navBarItemWithbackImage(const QString& imageName, std::function<void()> shareBtnBlock);

} // namespace UINavigationControllerRightShareItem
