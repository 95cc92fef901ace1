#pragma once

#include <QColor>
#include <QLabel>
#include <QWidget>

// What the rows of the video and voice order detail share beyond the appointment rows' parts.
namespace VideoAudioRowParts {

inline const QColor kValueGrey { 160, 160, 160 };
inline const QColor kCaptionGrey { 180, 180, 180 };
inline const QColor kDarkGrey { 27, 27, 27 };
inline const QColor kLineGreen { 34, 172, 56 };

// A row's 17-point title at the top left with its line below, 40 points in all; the line is handed
// back through `line`.
QLabel* sectionTitle(QWidget* parent, QWidget*& line, const QColor& lineColour);

} // namespace VideoAudioRowParts
