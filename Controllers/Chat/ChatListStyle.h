#pragma once

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Builder.h"

// The look of the chat tab and its rows.
namespace ChatListStyle {

inline const QColor kBackground = Palette::kBackground;
inline const QColor kHairline = Palette::withAlpha(Palette::kCellLine, int(0.7 * 255));
inline const QColor kServiceName = AppStyle::kGreen;
inline const QColor kPeerName = Palette::kBlack;

inline const LabelStyle kTime {
    .fontSize = 13, .color = Palette::kSilver, .alignment = Qt::AlignRight | Qt::AlignVCenter
};
inline const LabelStyle kDetail { .fontSize = 15, .color = Palette::kSilver };
inline const LabelStyle kName { .fontSize = 17, .color = kPeerName };
inline const LabelStyle kSignInNotice { .fontSize = 14, .color = Palette::kNoticeBrown, .wordWrap = true };
inline const QColor kSignInNoticeBackground = Palette::kNoticeBackground;

} // namespace ChatListStyle
