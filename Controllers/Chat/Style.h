#pragma once

#include "Controllers/Base/Palette.h"

#include <QColor>
#include <QString>

// The look of the conversation screen's parts: the tool bar, the record view, the bubbles, the photo picker.
namespace ChatStyle {

// A view that shows what lies under it.
inline QString clearBackgroundSheet()
{
    return QStringLiteral("background: transparent;");
}

// The picker's "@" mark.
inline QString assetsAtSheet()
{
    return QStringLiteral("color: %1;").arg(Palette::kGreen.name());
}

// The record view: a grey veil with round corners, and the hint over it on the given background (none where
// it is clear).
inline QString recordBackgroundSheet()
{
    return QStringLiteral("#recordBackground { background: %1; border-radius: 5px; }")
        .arg(Palette::css(Palette::withAlpha(Palette::kMidGrey, 153)));
}
inline QString recordTextSheet(const QColor& background)
{
    return QStringLiteral("#recordText { color: %1; border-radius: 5px; background: %2; }")
        .arg(
            Palette::css(Palette::kWhite), background.alpha() == 0 ? QStringLiteral("transparent") : background.name());
}

// The red dot of a voice message not yet heard.
inline QString unreadDotSheet()
{
    return QStringLiteral("background: %1; border-radius: 5px;").arg(Palette::css(Palette::kRed));
}

// The conversation's notice above the messages: light grey text in a grey frame.
inline QString noticeSheet()
{
    return QStringLiteral("color: %1; border: 1px solid %2;")
        .arg(Palette::kLightGrey.name(), Palette::kFieldBorder.name());
}

} // namespace ChatStyle
