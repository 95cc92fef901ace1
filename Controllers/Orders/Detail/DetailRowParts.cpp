/*
 * Supplies the measurements, text conversions and small widgets that the detail rows build on.
 * Sizes are derived from the main screen's width, not from the parent widget. The picture strip
 * creates its four buttons once and afterwards only moves, shows or hides them, so a row can be
 * filled repeatedly without new widgets.
 */
#include "Controllers/Orders/Detail/DetailRowParts.h"

#include "Controllers/Orders/List/OrderRowText.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/MainScreen.h"

#include <cmath>

namespace DetailRowParts {

int screenWidth()
{
    return platform::MainScreen::main().width();
}

double pictureSide()
{
    // The 50 is five gaps of 10: two at the edges and three between pictures. A screen 375 wide
    // gives 325 / 4 = 81.25.
    return double(float(screenWidth() - 50) / 4.0f);
}

QStringList splitHrefs(const QString& hrefs)
{
    // QString::split turns an empty text into a list with one empty entry, which would count as a
    // picture.
    if (hrefs.isEmpty())
        return {};
    return hrefs.split(QLatin1Char(','));
}

QString dateText(const QString& serverTime)
{
    const std::optional<OrderRowText::ServerTime> time = OrderRowText::parseServerTime(serverTime);
    return time ? OrderRowText::shortTime(*time) : QString();
}

QWidget* hairline(QWidget* parent, const QColor& color)
{
    auto* view = new QWidget(parent);
    fillBackground(view, color);
    return view;
}

PictureStrip::PictureStrip(QWidget* parent, const QString& accessiblePrefix)
{
    for (int i = 0; i < 4; ++i) {
        auto* button = new platform::Button(parent);
        button->setProperty("tag", 100 + i);
        button->setAccessibleName(QStringLiteral("%1%2").arg(accessiblePrefix).arg(i + 1));
        auto* picture = new QLabel(button);
        picture->setScaledContents(true);
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_buttons[std::size_t(i)] = button;
        m_pictures[std::size_t(i)] = picture;
        // The lambda keeps this strip's address, so the strip must not move while its buttons
        // live. The callback is looked up at the tap, so it may be set after construction.
        QObject::connect(button, &QAbstractButton::clicked, button, [this, i] {
            if (m_onTap)
                m_onTap(i);
        });
        button->hide();
    }
}

double PictureStrip::show(const QStringList& hrefs, double top, const QString& placeholder)
{
    const double side = pictureSide();
    m_visible = int(std::min<qsizetype>(hrefs.size(), 4));
    for (int i = 0; i < 4; ++i) {
        platform::Button* button = m_buttons[std::size_t(i)];
        // Positions are rounded one by one from the fractional side, so the error does not add up:
        // 81.25 gives 10, 101, 193 and 284.
        const double x = 10 + i * (side + 10);
        button->setGeometry(QRect(int(std::lround(x)), int(std::lround(top)), int(side), int(side)));
        m_pictures[std::size_t(i)]->setGeometry(0, 0, int(side), int(side));
        const bool shown = i < m_visible;
        button->setVisible(shown);
        if (shown)
            RemoteImage::setImage(m_pictures[std::size_t(i)], hrefs[i], placeholder);
    }
    return m_visible > 0 ? top + side : top;
}

} // namespace DetailRowParts
