#pragma once

#include "Controllers/Utils/Widgets/InsetsLabel.h"

#include <QColor>

// A framed note: text inside insets of 3, a frame 1 wide in the text's colour.
class PMTCustomLable : public InsetsLabel {
    Q_OBJECT
public:
    explicit PMTCustomLable(QWidget* parent = nullptr);
    explicit PMTCustomLable(const QRect& frame, QWidget* parent = nullptr);

    // The note across the screen (width screen width − 20), as tall as the text needs + 6.
    void InsetsLab(const QString& text, const QColor& textColor, int textFont);
    // The note as wide and as tall as the text + 6 (at most the screen width − 26 wide); an empty text
    // leaves the label as it is.
    void text(const QString& text, const QColor& textColor, int textFont);
    using InsetsLabel::text;

private:
    void style(const QString& text, const QColor& textColor, int textFont);
};
