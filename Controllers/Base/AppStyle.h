#pragma once

#include "Controllers/Base/Palette.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

// What every screen shares: the phone's size and the app's font and brand colours.
namespace AppStyle {

inline constexpr int kScreenWidth = 375;
inline constexpr int kScreenHeight = 667;
inline constexpr int kStatusBarHeight = 20;

// Pinned by name so that text looks the same on every machine.
inline constexpr auto kFontFamily = "WenQuanYi Micro Hei";

inline QFont systemFont(qreal pointSize, bool bold = false)
{
    QFont f { QString::fromLatin1(kFontFamily) };
    f.setPixelSize(int(pointSize));
    f.setBold(bold);
    return f;
}

using Palette::kBackground;
using Palette::kGreen;
using Palette::kPressedGreen;
// The phone's own red (the system red): badges, destructive choices.
using Palette::kSystemRed;

// The colour a widget draws its text in: a label's, a field's.
inline void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette pal = widget->palette();
    pal.setColor(widget->foregroundRole(), color);
    widget->setPalette(pal);
}

} // namespace AppStyle
