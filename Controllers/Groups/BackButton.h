#pragma once

#include "Platform/ui/Button.h"
#include "Platform/ui/Image.h"

#include <functional>

// The 44 × 44 back button of the group screens' navigation bar: the back picture at its own size in
// the middle, as the phone shows a bar button's image.
inline platform::Button* groupsBackButton(QObject* context, std::function<void()> action)
{
    auto* button = new platform::Button;
    button->resize(44, 44);
    button->setImage(platform::imageNamed(QStringLiteral("back")));
    button->setAccessibleName(QStringLiteral("返回"));
    QObject::connect(button, &QAbstractButton::clicked, context, [action = std::move(action)] { action(); });
    return button;
}
