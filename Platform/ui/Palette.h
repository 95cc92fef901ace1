#pragma once

#include <QColor>
#include <QString>

// Every colour the platform's own widgets, map and meeting pictures paint with; the app's colours
// live in its own palette. One constant per colour, named by what it is for.
namespace platform::palette {

inline const QColor kWhite { 255, 255, 255 };
inline const QColor kBlack { 0, 0, 0 };
// The status HUD's dark background.
inline const QColor kDark { 27, 27, 27 };
// The photo picker's check mark.
inline const QColor kGreen { 34, 173, 56 };

// The phone's system colours: the tint of its buttons and bars, its destructive red.
inline const QColor kSystemBlue { 0, 122, 255 };
inline const QColor kSystemRed { 255, 59, 48 };
// Text links where the caller gives no colour.
inline const QColor kLinkBlue { 0, 0, 255 };

// Bars, sheets and pickers.
inline const QColor kBarGrey { 245, 245, 245 };
inline const QColor kNavigationBar { 247, 247, 247 };
inline const QColor kDivider { 220, 220, 220 };
inline const QColor kTabGrey { 146, 146, 146 };
inline const QColor kQuietGrey { 160, 160, 160 };
inline const QColor kHairline { 210, 210, 210 };
inline const QColor kGroupedBackground { 239, 239, 244 };
inline const QColor kBackground { 248, 248, 248 };

// Table rows: the separator, the disclosure mark, the detail text, a selected row.
inline const QColor kSeparator { 200, 199, 204 };
inline const QColor kAccessoryGrey { 199, 199, 204 };
inline const QColor kGreyText { 142, 142, 147 };
inline const QColor kGroupedTitle { 109, 109, 114 };
inline const QColor kSelectedGrey { 217, 217, 217 };
inline const QColor kPressedGrey { 230, 230, 230 };
inline const QColor kPressedWhite { 250, 250, 250 };

// The alert box and its text field.
inline const QColor kAlertHairline { 219, 219, 223 };
inline const QColor kAlertBackground { 224, 224, 228 };
inline const QColor kFieldBorder { 200, 200, 204 };

// The edit menu's dark bubble, the pull-to-refresh text.
inline const QColor kMenuBackground { 30, 30, 30 };
inline const QColor kRefreshText { 90, 90, 90 };

// The number stepper and the switch.
inline const QColor kStepperText { 80, 80, 80 };
inline const QColor kStepperDisabled { 190, 190, 190 };
inline const QColor kPaleGrey { 229, 229, 229 };
inline const QColor kSwitchOn { 76, 217, 100 };

// The map: ground, graticule, places and their kinds.
inline const QColor kMapGround { 244, 242, 236 };
inline const QColor kMapGraticule { 220, 216, 206 };
inline const QColor kMapPlaceText { 88, 96, 104 };
inline const QColor kMapLabel { 110, 110, 110 };
inline const QColor kMapGreen { 76, 175, 80 };
inline const QColor kMapPurple { 156, 39, 176 };
inline const QColor kMapRed { 229, 57, 53 };

// The slate tones of the meeting's pictures and the map's place dots.
inline const QColor kSlate { 120, 144, 156 };
inline const QColor kDarkSlate { 55, 71, 79 };
inline const QColor kDeeperSlate { 38, 50, 56 };
inline const QColor kNightSlate { 17, 24, 28 };
inline const QColor kMidSlate { 84, 110, 122 };
inline const QColor kPaleSlate { 176, 190, 197 };

// A palette colour with another opacity: veils, pressed and disabled titles.
inline QColor withAlpha(QColor color, int alpha)
{
    color.setAlpha(alpha);
    return color;
}

// A colour as style sheets and rich text write it.
inline QString css(const QColor& color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

// The platform widgets' style sheets.
// The alert's labels, clear over a window's own style sheet.
inline QString alertLabelsSheet()
{
    return QStringLiteral("QLabel { background: transparent; }");
}
inline QString alertFieldSheet()
{
    return QStringLiteral("QLineEdit { background: %1; border: 1px solid %2; border-radius: 4px; }")
        .arg(css(kWhite), css(kFieldBorder));
}
inline QString editMenuButtonSheet()
{
    return QStringLiteral("QPushButton { color: %1; border: none; font-size: 14px; }").arg(css(kWhite));
}
inline QString movieDoneButtonSheet()
{
    return QStringLiteral("QPushButton { color: %1; font-size: 16px; border: none; }").arg(css(kWhite));
}
inline QString stepperFieldSheet()
{
    return QStringLiteral("QLineEdit { border: 1px solid %1; background: %2; }").arg(css(kHairline), css(kWhite));
}
inline QString photoCounterSheet()
{
    return QStringLiteral("color: %1;").arg(css(kWhite));
}
inline QString deleteButtonSheet()
{
    return QStringLiteral("QPushButton { background: %1; color: %2; border: none; padding: 0; }")
        .arg(css(kSystemRed), css(kWhite));
}

} // namespace platform::palette
