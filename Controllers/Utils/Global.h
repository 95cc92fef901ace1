#pragma once

#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Widgets/LayoutButton.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <functional>

class NavBarLeftBtn;

// Factories of the app's styled buttons.
//
// Action buttons: full width less 10 on each side (x 10, y 40, 44 high), 20-point titles, rounded by
// 3; callers move them by their top edge and connect their own action. Bar buttons are the custom
// views of navigation-bar items: white 14-point titles, the action sent on a tap (bound to `target`'s
// lifetime when one is given), and an optional image from the app's pictures.
class Global final {
public:
    static inline const QColor kWhitePressed = Palette::kPressedWhite;
    static inline const QColor kGreenPressed = Palette::kPressedGreen;
    static inline const QColor kRed = Palette::kRejectRed;
    static inline const QColor kRedPressed = Palette::kPressedRejectRed;
    static inline const QColor kLightGray = Palette::kLightGrey;
    static constexpr int kActionButtonHeight = 44;

    static platform::Button* buttonWithLightWhiteAndHeilightDarkWhiteButtonTitle(const QString& title);
    static platform::Button* buttonWithLightGreenAndHeilightDarkGreenButtonTitle(const QString& title);
    static platform::Button* buttonWithLightRedAndHeilightDarkRedButtonTitle(const QString& title);

    // 90 × 25 at x 20, white border 1 wide rounded by 5; the image pulled 25 points to the left.
    static LayoutButton* barButtonByBackWith(
        QObject* target, std::function<void()> action, const QString& title, const QString& bacImage = {});
    // A NavBarLeftBtn at the origin, 94 wide with a 14-point title (84 and 13 on a 320-point screen),
    // 25 high, bordered like the above, its title centred.
    static NavBarLeftBtn* navBarLeftBtnBackWith(
        QObject* target, std::function<void()> action, const QString& title, const QString& bacImage = {});
    // The current clinic on the tabs' left button: "<" + the name's first four characters (dots fill a
    // shorter name) + "...". A character made of two UTF-16 units is never cut in half.
    static QString clinicTitle(const QString& name);
    // 12 × 20 at x 0, y 10, no border: the back arrow.
    static LayoutButton* barButtonByBackWithNoborder(
        QObject* target, std::function<void()> action, const QString& title, const QString& bacImage = {});

private:
    static platform::Button* actionButton(const QString& title);
    static void connectAction(QAbstractButton* button, QObject* target, std::function<void()> action);
};
