#pragma once

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Utils/Builder.h"

// The look of the chat tab and its rows.
namespace ChatListStyle {

inline const QColor kBackground { 248, 248, 248 };
inline const QColor kHairline { 207, 210, 213, int(0.7 * 255) };
inline const QColor kServiceName = AppStyle::kGreen;
inline const QColor kPeerName = Qt::black;

inline const LabelStyle kTime {
    .fontSize = 13, .color = Qt::lightGray, .alignment = Qt::AlignRight | Qt::AlignVCenter
};
inline const LabelStyle kDetail { .fontSize = 15, .color = Qt::lightGray };
inline const LabelStyle kName { .fontSize = 17, .color = kPeerName };
inline const LabelStyle kSignInNotice { .fontSize = 14, .color = QColor(153, 102, 0), .wordWrap = true };
inline const QColor kSignInNoticeBackground { 255, 248, 225 };

} // namespace ChatListStyle
