#pragma once

#include "Controllers/Base/Palette.h"

#include <QColor>
#include <QLabel>
#include <QWidget>

// What the rows of the video and voice order detail share beyond the appointment rows' parts.
namespace VideoAudioRowParts {

inline const QColor kValueGrey = Palette::kQuietGrey;
inline const QColor kCaptionGrey = Palette::kCaptionGrey;
inline const QColor kDarkGrey = Palette::kDark;
inline const QColor kLineGreen = Palette::kLineGreen;

// A row's 17-point title at the top left with its line below, 40 points in all; the line is handed
// back through `line`.
QLabel* sectionTitle(QWidget* parent, QWidget*& line, const QColor& lineColour);

} // namespace VideoAudioRowParts
