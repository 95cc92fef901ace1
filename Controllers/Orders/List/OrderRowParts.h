#pragma once

#include <QLabel>
#include <QWidget>

// The widgets both order rows are made of, built alike.
namespace OrderRowParts {

inline constexpr int kMargin = 10;
inline constexpr int kServiceImageSide = 50;
inline constexpr int kAvatarSide = 24;
inline constexpr int kPhoneSide = 24;
inline constexpr int kArrowWidth = 8;
inline constexpr int kArrowHeight = 13;

QLabel* picture(QWidget* parent, int cornerRadius, const QString& accessibleName = {});
// A plain label of the app's system font at the size, wrapping (from the top) when asked.
QLabel* label(QWidget* parent, int fontSize, const QColor& color, bool wrap);
QWidget* line(QWidget* parent, const QColor& color);
// The new-message mark: a small red tag.
QLabel* messageMark(QWidget* parent);
// The width of the text in the label's font, at most `limit`.
int textWidth(const QLabel* label, const QString& text, int limit);

} // namespace OrderRowParts
