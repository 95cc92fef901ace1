/*
 * Connects a button's click signal to a replaceable callback, and offers a factory that builds
 * such a button with a picture, a frame and an accessible name.
 */
#include "Controllers/Utils/Widgets/ShareButton.h"

#include "Platform/ui/Image.h"

ShareButton::ShareButton(QWidget* parent)
    : platform::Button(parent)
{
    connect(this, &QAbstractButton::clicked, this, &ShareButton::clickedAction);
}

ShareButton::ShareButton(const QRect& frame, QWidget* parent)
    : ShareButton(parent)
{
    setGeometry(frame);
}

void ShareButton::clickedAction()
{
    if (shareBlock) {
        // The copy keeps the callable alive while it runs, even if the block replaces shareBlock
        // or deletes the button.
        const auto block = shareBlock;
        block();
    }
}

namespace UINavigationControllerRightShareItem {

ShareButton* navBarItemWithbackImage(const QString& imageName, std::function<void()> shareBtnBlock)
{
    auto* button = new ShareButton(QRect(0, 20, 30, 30));
    button->setImage(platform::imageNamed(imageName));
    button->setAccessibleName(QStringLiteral("分享"));
    button->shareBlock = [block = std::move(shareBtnBlock)] {
        if (block)
            block();
    };
    return button;
}

} // namespace UINavigationControllerRightShareItem
