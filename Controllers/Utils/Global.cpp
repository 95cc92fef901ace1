/*
 * Builds the app's wide action buttons and its navigation-bar back buttons. The wide ones start in
 * actionButton(), which sets the frame and base style, and each factory then lays its own colours
 * for the normal and pressed states on top. The back buttons set their own frames, two of them
 * share the bordered look, and all three hand their action to connectAction(). Wide buttons are
 * made with a null parent, so the caller has to give them one.
 */
#include "Controllers/Utils/Global.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Style.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "Controllers/Utils/Widgets/NavBarLeftBtn.h"
#include "Controllers/Utils/Widgets/UIButton+FillColor.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/MainScreen.h"

using platform::Button;
using UIButtonFillColor::setBackgroundColor;

platform::Button* Global::actionButton(const QString& title)
{
    return textButton(nullptr, title, UtilsStyle::kActionButton,
        QRect(10, 40, platform::MainScreen::main().width() - 20, kActionButtonHeight));
}

platform::Button* Global::buttonWithLightWhiteAndHeilightDarkWhiteButtonTitle(const QString& title)
{
    Button* button = actionButton(title);
    setBackgroundColor(button, Palette::kWhite, Button::State::Normal);
    setBackgroundColor(button, kWhitePressed, Button::State::Highlighted);
    // The title keeps one colour in both states, so a press shows in the background alone.
    button->setTitleColor(AppStyle::kGreen, Button::State::Normal);
    button->setTitleColor(AppStyle::kGreen, Button::State::Highlighted);
    // Of the three wide buttons only the white one gets a border.
    LayerBorder::apply(button, 0.3, kLightGray, 3);
    return button;
}

platform::Button* Global::buttonWithLightGreenAndHeilightDarkGreenButtonTitle(const QString& title)
{
    Button* button = actionButton(title);
    setBackgroundColor(button, AppStyle::kGreen, Button::State::Normal);
    setBackgroundColor(button, kGreenPressed, Button::State::Highlighted);
    button->setTitleColor(Palette::kWhite, Button::State::Normal);
    button->setTitleColor(Palette::kWhite, Button::State::Highlighted);
    return button;
}

platform::Button* Global::buttonWithLightRedAndHeilightDarkRedButtonTitle(const QString& title)
{
    Button* button = actionButton(title);
    setBackgroundColor(button, kRed, Button::State::Normal);
    setBackgroundColor(button, kRedPressed, Button::State::Highlighted);
    button->setTitleColor(Palette::kWhite, Button::State::Normal);
    button->setTitleColor(Palette::kWhite, Button::State::Highlighted);
    return button;
}

// The receiver of the connection decides how long it lasts. With a target, Qt drops the connection
// when that object is deleted, so the action cannot run on a dead target. Without one the button
// is the receiver, and whatever the action refers to must live as long as the button. An empty
// action is not connected, because calling an empty std::function throws.
void Global::connectAction(QAbstractButton* button, QObject* target, std::function<void()> action)
{
    if (!action)
        return;
    QObject::connect(button, &QAbstractButton::clicked, target ? target : button, [action] { action(); });
}

// The white-bordered back buttons of the bar: white title, rounded white border, the image to the
// title's left.
static void styleBorderedBackButton(LayoutButton* button, const QString& bacImage)
{
    button->setTitleColor(Palette::kWhite);
    // Keep this radius equal to the one in the border call below, so that the button and its
    // outline have the same corners.
    button->setCornerRadius(5);
    LayerBorder::apply(button, 1, Palette::kWhite, 5);
    if (!bacImage.isEmpty())
        button->setImage(platform::imageNamed(bacImage));
    button->setImageEdgeInsets(QMarginsF(-25, 0, 0, 0));
}

LayoutButton* Global::barButtonByBackWith(
    QObject* target, std::function<void()> action, const QString& title, const QString& bacImage)
{
    auto* button = new LayoutButton;
    button->setGeometry(20, 0, 90, 25);
    button->setTitle(title);
    button->setTitleFont(AppStyle::systemFont(14));
    styleBorderedBackButton(button, bacImage);
    connectAction(button, target, std::move(action));
    return button;
}

// Lengths count UTF-16 units. "ABCDEF" gives "<ABCD...", "AB" gives "<AB.....", and an empty name
// gives "<" with seven dots.
QString Global::clinicTitle(const QString& name)
{
    int cut = std::min<int>(4, int(name.size()));
    // The fourth unit may be the first half of a character of two units: the character goes whole.
    if (cut > 0 && cut < name.size() && name[cut - 1].isHighSurrogate() && name[cut].isLowSurrogate())
        ++cut;
    // Four dots are enough to fill even an empty name. The max() below keeps a fifth unit when the
    // cut was moved: three letters and a two-unit character make cut 5, and all five units stay.
    const QString padded = name.left(cut) + QStringLiteral("....");
    return QStringLiteral("<") + padded.left(std::max(cut, 4)) + QStringLiteral("...");
}

NavBarLeftBtn* Global::navBarLeftBtnBackWith(
    QObject* target, std::function<void()> action, const QString& title, const QString& bacImage)
{
    auto* button = NavBarLeftBtn::buttonWithTitle(title, bacImage);
    const bool narrow = platform::MainScreen::main().width() <= 320;
    button->setGeometry(0, 0, narrow ? 84 : 94, 25);
    button->setTitleFont(AppStyle::systemFont(narrow ? 13 : 14));
    styleBorderedBackButton(button, bacImage);
    connectAction(button, target, std::move(action));
    return button;
}

LayoutButton* Global::barButtonByBackWithNoborder(
    QObject* target, std::function<void()> action, const QString& title, const QString& bacImage)
{
    auto* button = new LayoutButton;
    button->setGeometry(0, 10, 12, 20);
    button->setTitle(title);
    // Without a title the arrow is a picture only: assistive technology reads what it does.
    if (title.isEmpty())
        button->setAccessibleName(QStringLiteral("返回"));
    button->setTitleColor(Palette::kWhite);
    button->setTitleFont(AppStyle::systemFont(14));
    if (!bacImage.isEmpty())
        button->setImage(platform::imageNamed(bacImage));
    connectAction(button, target, std::move(action));
    return button;
}
