#pragma once

#include "Controllers/Base/Palette.h"

#include <QColor>
#include <QLabel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>

namespace platform {
class Button;
}

// What the rows of the appointment detail share: the screen's width, the line colour, picture
// lists and the strip of up to four square pictures.
namespace DetailRowParts {

inline const QColor kLineColor = Palette::kHairline;
inline const QColor kGreen = Palette::kGreen;
inline const QColor kOrange = Palette::kOrange;
inline const QColor kGrey = Palette::kMidGrey;

int screenWidth();
// The side of a strip picture: (screen − 50) / 4, kept fractional as the rows lay out with it.
double pictureSide();

// `img_hrefs` split at ","; an empty text is no list at all (a trailing comma still counts).
QStringList splitHrefs(const QString& hrefs);

// "yyyy/MM/dd HH:mm:ss" as "2016/3/5 09:30"; empty when the text cannot be read.
QString dateText(const QString& serverTime);

QWidget* hairline(QWidget* parent, const QColor& color = kLineColor);

// Four square picture buttons tagged 100 to 103. Each shows the remote picture of its address over
// the placeholder; a tap reports the tapped index (tag − 100).
class PictureStrip final {
public:
    PictureStrip(QWidget* parent, const QString& accessiblePrefix);

    // Shows the first min(n, 4) buttons, at `top`, and hides the others. Answers the strip's
    // bottom, or `top` when no button is shown.
    double show(const QStringList& hrefs, double top, const QString& placeholder);
    void setOnTap(std::function<void(int index)> onTap) { m_onTap = std::move(onTap); }
    platform::Button* button(int index) const { return m_buttons[std::size_t(index)]; }
    int visibleCount() const { return m_visible; }

private:
    std::array<platform::Button*, 4> m_buttons {};
    std::array<QLabel*, 4> m_pictures {};
    std::function<void(int)> m_onTap;
    int m_visible = 0;
};

} // namespace DetailRowParts
