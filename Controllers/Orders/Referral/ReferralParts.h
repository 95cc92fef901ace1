#pragma once

#include "Controllers/Base/Palette.h"

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;

// What the referral screens share: their colours, the framed notice above a list, the green section
// titles and the framed placeholder of an empty row.
namespace ReferralParts {

inline const QColor kBackground = Palette::kBackground;
inline const QColor kNotice = Palette::kOrange;
inline const QColor kGreen = Palette::kGreen;
inline const QColor kLine = Palette::kHairline;
inline const QColor kLightGrey = Palette::kQuietGrey;

int screenWidth();

// The framed notice label's height for the text: the text measured 20 narrower than the label,
// plus the label's insets.
int noticeLabelHeight(const QString& text);
// The notice label at (10, 10) in `parent`, screen width − 20 wide.
QLabel* noticeLabel(QWidget* parent, const QString& text);
// A section header holding only the notice: its height is the label's plus 20.
QWidget* noticeHeader(const QString& text);
int noticeHeaderHeight(const QString& text);

// A white header of 40 with the title in green over a green hairline; `topHairline` adds a grey one
// along its top edge.
inline constexpr int kTitleHeaderHeight = 40;
QWidget* titleHeader(const QString& title, bool topHairline);

// A framed note in the notice colour at (10, 10) of a row's content.
QLabel* placeholderLabel(QWidget* parent, const QString& text, int fontSize, bool wrap);

} // namespace ReferralParts
