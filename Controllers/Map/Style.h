#pragma once

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Utils/Builder.h"

// The look of the map and address screens.
namespace MapStyle {

inline const QColor kLine { 210, 210, 210 };
inline const QColor kAddressText { 34, 173, 56 };
inline const QColor kNearbyGreen { 34, 172, 56 };
inline const QColor kSubtitle { 128, 128, 128 };
inline const QColor kTipBackground { 65, 181, 96 };
inline const QColor kCityText { 180, 180, 180 };

inline const LabelStyle kRowTitle { .fontSize = 15, .color = Qt::black };
inline const LabelStyle kNearbyHeader { .fontSize = 15, .color = kNearbyGreen };
inline const ButtonStyle kBarButton {
    .fontSize = 14, .titleColor = Qt::white, .pressedTitleColor = QColor(255, 255, 255, 120)
};
inline const LabelStyle kFormTitle { .fontSize = 16, .color = Qt::black };
inline const LabelStyle kFormValue {
    .fontSize = 16, .color = kCityText, .alignment = Qt::AlignRight | Qt::AlignVCenter
};

} // namespace MapStyle
