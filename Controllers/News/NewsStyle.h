#pragma once

#include <QColor>

// The colours the news screens share.
namespace NewsStyle {
inline const QColor kGreen { 34, 173, 56 };
inline const QColor kTitleGrey { 111, 111, 111 };
inline const QColor kHairline { 210, 210, 210 };
inline const QColor kPageBackground { 248, 248, 248 };
inline const QColor kReadTitle { 160, 160, 160 };
inline const QColor kUnreadTitle { 51, 51, 51 };
inline const QColor kSourceGrey { 180, 180, 180 };
} // namespace NewsStyle
