#pragma once

#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Builder.h"

#include <QColor>

// The colours the news screens share.
namespace NewsStyle {
inline const QColor kGreen = Palette::kGreen;
inline const QColor kTitleGrey = Palette::kNewsGrey;
inline const QColor kHairline = Palette::kHairline;
inline const QColor kPageBackground = Palette::kBackground;

// The sort button's red frame; the delete badge, round at its side.
inline QString sortButtonSheet()
{
    return QStringLiteral("border: 1px solid %1; border-radius: 5px;").arg(Palette::css(Palette::kRed));
}
inline QString roundBadgeSheet(int side)
{
    return QStringLiteral("border-radius: %1px;").arg(side / 2);
}
inline const QColor kReadTitle = Palette::kQuietGrey;
inline const QColor kUnreadTitle = Palette::kText;
inline const QColor kSourceGrey = Palette::kCaptionGrey;
// The labels and buttons of the screens and cells.
inline const LabelStyle kEditorTitle { .fontSize = 17, .bold = true, .color = Palette::kLightGrey };
inline const LabelStyle kEditorHint { .fontSize = 11, .color = Palette::kLightGrey };
inline const ButtonStyle kSortButton { .fontSize = 13, .titleColor = Palette::kRed, .cornerRadius = 5 };
inline const LabelStyle kListHeader { .fontSize = 14 };
inline const LabelStyle kTransitionText {
    .fontSize = 15, .color = Palette::kSecondaryText, .alignment = Qt::AlignCenter
};

} // namespace NewsStyle
