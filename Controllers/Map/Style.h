#pragma once

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Builder.h"

// The look of the map and address screens.
namespace MapStyle {

inline const QColor kLine = Palette::kHairline;
inline const QColor kAddressText = Palette::kGreen;
inline const QColor kNearbyGreen = Palette::kLineGreen;
inline const QColor kSubtitle = Palette::kMidGrey;
inline const QColor kTipBackground = Palette::kTipGreen;
inline const QColor kCityText = Palette::kCaptionGrey;

inline const LabelStyle kRowTitle { .fontSize = 15, .color = Palette::kBlack };
inline const LabelStyle kNearbyHeader { .fontSize = 15, .color = kNearbyGreen };
inline const ButtonStyle kBarButton {
    .fontSize = 14, .titleColor = Palette::kWhite, .pressedTitleColor = Palette::withAlpha(Palette::kWhite, 120)
};
inline const LabelStyle kFormTitle { .fontSize = 16, .color = Palette::kBlack };
inline const LabelStyle kFormValue {
    .fontSize = 16, .color = kCityText, .alignment = Qt::AlignRight | Qt::AlignVCenter
};

// The place search bar: a field inset in the bar's own grey.
inline QString placeSearchSheet()
{
    const QString grey = Palette::css(Palette::kSearchFieldGrey);
    return QStringLiteral("QLineEdit { background: %1; border: 6px solid %1;"
                          " border-radius: 0px; padding-left: 8px; }")
        .arg(grey);
}

// The labels and buttons of the screens and cells.
inline const LabelStyle kPinHint { .fontSize = 13, .color = Palette::kWhite, .alignment = Qt::AlignCenter };
inline const LabelStyle kToast {
    .fontSize = 16, .color = Palette::kWhite, .alignment = Qt::AlignCenter, .wordWrap = true
};

} // namespace MapStyle
