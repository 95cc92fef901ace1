/*
 * Builds the shared labels, buttons and small views, drives them with synthetic mouse events, and
 * compares geometry, fonts, colours and accessible names with fixed numbers. Colours are often
 * judged from a rendered picture: pixel() takes one point, near() compares two colours within a
 * tolerance and shows() searches a whole image. Widgets that need a backdrop go on the fixture's
 * white 375 by 667 host; others stay without a parent and belong to a unique_ptr or the stack. The
 * screen size is an installed service, so useScreen() has to run before the widgets whose size
 * depends on it are built. Callbacks write to locals captured by reference, which therefore have
 * to outlive the last tap.
 */
#include "Controllers/Base/AppStyle.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Global.h"
#include "Controllers/Utils/Widgets/BALabel.h"
#include "Controllers/Utils/Widgets/InsetsLabel.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "Controllers/Utils/Widgets/NavBarLeftBtn.h"
#include "Controllers/Utils/Widgets/PMTCustomLable.h"
#include "Controllers/Utils/Widgets/PMTCustomView.h"
#include "Controllers/Utils/Widgets/QRVBaseBtn.h"
#include "Controllers/Utils/Widgets/ShareButton.h"
#include "Controllers/Utils/Widgets/SmileView.h"
#include "Controllers/Utils/Widgets/UIButton+FillColor.h"
#include "Platform/Services.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/LongPressGestureRecognizer.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/TapGestureRecognizer.h"
#include "support/Harness.h"

#include <QAccessible>
#include <QPushButton>
#include <QTest>
#include <climits>

namespace {

using platform::Button;

// Renders the widget afresh, so the result shows its state at the moment of the call. The point is
// in the widget's own coordinates and is used directly as an image pixel, which agrees at a device
// pixel ratio of 1.
QColor pixel(QWidget* w, QPoint at)
{
    return w->grab().toImage().pixelColor(at);
}

// Compares channel by channel, limit included, and ignores alpha. With the default tolerance a red
// of 40 matches 42 but not 43.
bool near(const QColor& a, const QColor& b, int tolerance = 2)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// Whether any pixel of the picture has (nearly) the colour: how a title's colour shows.
bool shows(const QImage& image, const QColor& color, int tolerance = 12)
{
    // Stops at the first match; an empty image gives false. The wide default tolerance lets glyph
    // pixels that antialiasing has blended slightly with the background still count.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (near(image.pixelColor(x, y), color, tolerance))
                return true;
    return false;
}

class SharedWidgetsTest : public harness::AppTest {
protected:
    // Replaces the installed screen service with one of the given size in points. The second
    // argument is a separate, optional size; the caller below passes twice the points for it.
    void useScreen(QSize points, std::optional<QSize> mode)
    {
        platform::Services::install<platform::MainScreen>(std::make_shared<platform::MainScreen>(points, mode));
    }
    // A plain white host to put widgets on, as a screen would.
    QWidget* host()
    {
        // The palette's white is painted because auto fill is on, so a colour check has a known
        // backdrop. Showing the host here does not show children added later: those need their own
        // show().
        auto* w = new QWidget;
        w->resize(375, 667);
        w->setAutoFillBackground(true);
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, Qt::white);
        w->setPalette(pal);
        w->show();
        return w;
    }
};

// Asks the accessibility interface instead of reading the widget's accessibleName property. A
// button with no explicit name can thus still report its title, and a widget without an interface
// gives an empty string.
QString accessibleName(QWidget* w)
{
    QAccessibleInterface* control = QAccessible::queryAccessibleInterface(w);
    return control ? control->text(QAccessible::Name) : QString();
}

TEST_F(SharedWidgetsTest, BuiltWidgetsShowTextsPlainlyAndSayWhatTheyAre)
{
    QWidget* screen = host();
    // A name from the server that looks like markup shows as it is.
    const QString markup = QStringLiteral("<b>王医生</b><a href=\"http://x.cn\">主页</a>");
    QLabel* label = plainLabel(screen, markup,
        { .fontSize = 14, .bold = true, .color = QColor(1, 2, 3), .alignment = Qt::AlignCenter, .wordWrap = true },
        QRect(10, 20, 200, 40));
    // The format is checked as well as the text because QLabel::text() returns the string it was
    // given even when the label would render it as markup.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), markup);
    EXPECT_EQ(label->geometry(), QRect(10, 20, 200, 40));
    EXPECT_EQ(label->font().pixelSize(), 14);
    EXPECT_TRUE(label->font().bold());
    // WindowText is the palette role a QLabel draws its text with.
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(1, 2, 3));
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
    EXPECT_TRUE(label->wordWrap());
    EXPECT_EQ(plainLabel(screen, {}, {})->palette().color(QPalette::WindowText),
        screen->palette().color(QPalette::WindowText))
        << "without a colour the label keeps its parent's";

    const ButtonStyle style { .fontSize = 15,
        .titleColor = Qt::white,
        .background = AppStyle::kGreen,
        .pressedBackground = QColor(40, 147, 74),
        .cornerRadius = 3 };
    Button* text = textButton(screen, QStringLiteral("提交"), style, QRect(10, 100, 355, 44));
    text->show();
    EXPECT_EQ(text->geometry(), QRect(10, 100, 355, 44));
    EXPECT_EQ(text->titleFont().pixelSize(), 15);
    EXPECT_EQ(accessibleName(text), QStringLiteral("提交"));
    // The point is halfway down the 44 high button and far to the left of its middle at x 177, so
    // it hits the background and not the short title.
    EXPECT_TRUE(near(pixel(text, { 40, 22 }), AppStyle::kGreen));
    EXPECT_TRUE(shows(text->grab().toImage(), Qt::white));
    // A press without a release holds the button down, so the next grab shows the pressed
    // background. The release further down ends that state.
    QTest::mousePress(text, Qt::LeftButton, Qt::NoModifier, text->rect().center());
    EXPECT_TRUE(near(pixel(text, { 40, 22 }), QColor(40, 147, 74)));
    QTest::mouseRelease(text, Qt::LeftButton, Qt::NoModifier, text->rect().center());

    // Controls that show no text are named for what they are.
    Button* image = imageButton(screen, QStringLiteral("checked"), QStringLiteral("同意协议"), QRect(10, 160, 30, 30));
    // The picture is set as the button's background image, so backgroundImage() is the getter to
    // ask here, not image().
    EXPECT_FALSE(image->backgroundImage().isNull());
    EXPECT_EQ(accessibleName(image), QStringLiteral("同意协议"));
    auto* field
        = textField(screen, QStringLiteral("手机号"), QStringLiteral("请输入手机号码"), QRect(10, 200, 300, 30));
    // With a number filled in, the accessible name must still be the field's label, neither the
    // value nor the placeholder.
    field->setText(QStringLiteral("13800000000"));
    EXPECT_EQ(field->placeholderText(), QStringLiteral("请输入手机号码"));
    EXPECT_EQ(accessibleName(field), QStringLiteral("手机号"));
    QLabel* picture = imageView(screen, QStringLiteral("checked"), QRect(10, 240, 30, 30));
    EXPECT_TRUE(picture->testAttribute(Qt::WA_TransparentForMouseEvents)) << "a picture lets taps through";
    // This reads the property itself: a picture that is pure decoration carries no name of its
    // own, unlike the image button above.
    EXPECT_TRUE(picture->accessibleName().isEmpty());
}

TEST_F(SharedWidgetsTest, ActionButtonsHaveTheirSizeAndColoursAtRestAndPressed)
{
    // One row per factory. The factories fit a plain function pointer that takes the title, so a
    // single loop can run the same checks on each. The border flag says whether a LayerBorder must
    // exist.
    struct Case {
        const char* name;
        Button* (*make)(const QString&);
        QColor normal;
        QColor pressed;
        QColor title;
        bool border;
    };
    // The white button is the one with a green title and a border; the two coloured ones have
    // white titles and no border. The pressed colours are slightly or clearly darker than the
    // resting ones, and all differ by more than near()'s tolerance of 2 in some channel.
    const Case cases[] = {
        { "white", &Global::buttonWithLightWhiteAndHeilightDarkWhiteButtonTitle, Qt::white, QColor(250, 250, 250),
            AppStyle::kGreen, true },
        { "green", &Global::buttonWithLightGreenAndHeilightDarkGreenButtonTitle, AppStyle::kGreen, QColor(40, 147, 74),
            Qt::white, false },
        { "red", &Global::buttonWithLightRedAndHeilightDarkRedButtonTitle, QColor(255, 52, 52), QColor(203, 38, 42),
            Qt::white, false },
    };
    QWidget* screen = host();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Button* button = c.make(QStringLiteral("确定"));
        // Reparenting hides a widget, hence the show() that follows. The buttons of the three rows
        // lie at the same place on the host, but a grab renders just the button asked for, so
        // earlier ones do not disturb the colours.
        button->setParent(screen);
        button->show();
        EXPECT_EQ(button->geometry(), QRect(10, 40, 355, 44));
        EXPECT_EQ(button->titleFont().pixelSize(), 20);
        EXPECT_EQ(button->text(), QStringLiteral("确定"));
        const QPoint plain(40, 22); // away from the title and the rounded corners
        EXPECT_TRUE(near(pixel(button, plain), c.normal));
        EXPECT_TRUE(shows(button->grab().toImage(), c.title));

        QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        EXPECT_TRUE(near(pixel(button, plain), c.pressed)) << qPrintable(pixel(button, plain).name());
        EXPECT_TRUE(shows(button->grab().toImage(), c.title)) << "the title keeps its colour while pressed";
        QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        // After the release the resting colour has to be back, which shows that the pressed look
        // is tied to the press and does not stick.
        EXPECT_TRUE(near(pixel(button, plain), c.normal));

        // A null result means the button has no border. The comparison checks both directions, and
        // the guard below keeps a failed row from dereferencing null, so the remaining rows still
        // run.
        LayerBorder* border = LayerBorder::of(button);
        EXPECT_EQ(border != nullptr, c.border);
        if (border) {
            EXPECT_DOUBLE_EQ(border->borderWidth(), 0.3);
            EXPECT_EQ(border->borderColor(), QColor(170, 170, 170));
        }
    }
}

TEST_F(SharedWidgetsTest, ButtonsFollowTheScreenTheyAreMadeOn)
{
    // The action button keeps 10 points free on either side: 320 gives 300, 375 gives 355 and 414
    // gives 394. The left button has two sizes: 84 wide with a 13 pixel font at 320, and 94 wide
    // with 14 at both larger widths.
    struct Case {
        QSize screen;
        int actionWidth;
        int leftWidth;
        int leftFont;
    };
    for (const Case& c : { Case { { 320, 568 }, 300, 84, 13 }, Case { { 375, 667 }, 355, 94, 14 },
             Case { { 414, 736 }, 394, 94, 14 } }) {
        // Installed before the buttons are made, because they take their width and font from the
        // screen while being built.
        useScreen(c.screen, c.screen * 2);
        std::unique_ptr<Button> action(
            Global::buttonWithLightGreenAndHeilightDarkGreenButtonTitle(QStringLiteral("下一步")));
        EXPECT_EQ(action->width(), c.actionWidth);
        // Target, action and image name are left empty, as this case looks at nothing but the size
        // and the font.
        std::unique_ptr<NavBarLeftBtn> left(Global::navBarLeftBtnBackWith(nullptr, {}, QStringLiteral("诊所"), {}));
        EXPECT_EQ(left->geometry(), QRect(0, 0, c.leftWidth, 25));
        EXPECT_EQ(left->titleFont().pixelSize(), c.leftFont);
    }
}

TEST_F(SharedWidgetsTest, BarButtonsSendTheirActionAndShowAnImageOnlyWhenNamed)
{
    // Declared before the buttons, so it is destroyed after them; the taps below find it alive.
    QObject target;
    int taps = 0;
    std::unique_ptr<LayoutButton> bordered(Global::barButtonByBackWith(
        &target, [&] { ++taps; }, QStringLiteral("切换"), QStringLiteral("back")));
    EXPECT_EQ(bordered->geometry(), QRect(20, 0, 90, 25));
    EXPECT_EQ(bordered->titleFont().pixelSize(), 14);
    EXPECT_EQ(bordered->titleColor(), QColor(Qt::white));
    // Stops the test on null, because the next lines dereference the border.
    ASSERT_NE(LayerBorder::of(bordered.get()), nullptr);
    EXPECT_EQ(LayerBorder::of(bordered.get())->borderWidth(), 1);
    EXPECT_EQ(LayerBorder::of(bordered.get())->cornerRadius(), 5);
    EXPECT_FALSE(bordered->image().isNull());
    // QMarginsF takes left, top, right, bottom, so the negative inset is the left one, which pulls
    // the image 25 points to the left.
    EXPECT_EQ(bordered->imageEdgeInsets(), QMarginsF(-25, 0, 0, 0));
    harness::tap(bordered.get());
    EXPECT_EQ(taps, 1);

    // Without a target the action must still run, which the tap below proves by raising the count
    // to 2. Empty title and image name are valid input: no image is set.
    std::unique_ptr<LayoutButton> plain(Global::barButtonByBackWithNoborder(nullptr, [&] { ++taps; }, {}, {}));
    EXPECT_EQ(plain->geometry(), QRect(0, 10, 12, 20));
    EXPECT_TRUE(plain->image().isNull());
    EXPECT_EQ(LayerBorder::of(plain.get()), nullptr);
    EXPECT_EQ(accessibleName(plain.get()), QStringLiteral("返回")) << "the untitled arrow says where it leads";
    harness::tap(plain.get());
    EXPECT_EQ(taps, 2);

    // The action is bound to its target: once the target has gone, a tap sends nothing.
    auto* shortLived = new QObject;
    std::unique_ptr<LayoutButton> orphan(
        Global::barButtonByBackWith(shortLived, [&] { ++taps; }, QStringLiteral("切换"), {}));
    // Deleted before the tap, so the count must stay at 2 instead of reaching 3. The lambda
    // captures the counter and not the target, so the binding alone decides whether it runs.
    delete shortLived;
    harness::tap(orphan.get());
    EXPECT_EQ(taps, 2);
    EXPECT_TRUE(orphan->image().isNull());
}

TEST_F(SharedWidgetsTest, NavBarLeftBtnPutsItsMarkerOverTheEndOfItsTitle)
{
    std::unique_ptr<NavBarLeftBtn> button(
        Global::navBarLeftBtnBackWith(nullptr, {}, QStringLiteral("全部诊所"), QStringLiteral("back")));
    // The title covers x 2 to 86 and the marker x 82 to 92, so they overlap by 4 points. A change
    // to either rectangle has to keep this pair in step.
    EXPECT_EQ(button->titleRect(), QRectF(2, 0, 84, 25));
    EXPECT_EQ(button->imageRect(), QRectF(82, 2, 10, 10));
}

TEST_F(SharedWidgetsTest, FillColorGivesAnyButtonAColourPerState)
{
    QWidget* screen = host();
    // A plain QPushButton and not the app's own Button, to show that the fill colour does not
    // depend on that class.
    auto* push = new QPushButton(QStringLiteral("保存"), screen);
    push->setGeometry(10, 10, 120, 40);
    push->show();
    UIButtonFillColor::setBackgroundColor(push, QColor(255, 0, 0), Button::State::Normal);
    UIButtonFillColor::setBackgroundColor(push, QColor(0, 0, 255), Button::State::Highlighted);
    // The point (5, 5) lies in the corner, clear of the title in the middle, so it shows the fill.
    EXPECT_TRUE(near(pixel(push, { 5, 5 }), QColor(255, 0, 0)));
    QTest::mousePress(push, Qt::LeftButton, Qt::NoModifier, push->rect().center());
    EXPECT_TRUE(near(pixel(push, { 5, 5 }), QColor(0, 0, 255)));
    QTest::mouseRelease(push, Qt::LeftButton, Qt::NoModifier, push->rect().center());

    // An image above its title: a normal-state call ends with a grey title, a selected one green.
    LayoutButton tab;
    tab.setGeometry(0, 0, 80, 80);
    UIButtonFillColor::setImage(
        &tab, platform::imageNamed(QStringLiteral("share1")), QStringLiteral("订单"), Button::State::Normal);
    EXPECT_EQ(tab.titleColor(Button::State::Normal), QColor(128, 128, 128));
    // The image has to end above the title, with less than one point of overlap allowed for
    // rounding. The centre checked next is 40, half of the tab's 80 points.
    EXPECT_LT(tab.imageRect().bottom(), tab.titleRect().top() + 1);
    EXPECT_NEAR(tab.titleRect().center().x(), 40, 0.5);
    // A null pixmap is accepted here: the title's colour and font are still set for the selected
    // state.
    UIButtonFillColor::setImage(&tab, QPixmap(), QStringLiteral("订单"), Button::State::Selected);
    EXPECT_EQ(tab.titleColor(Button::State::Selected), AppStyle::kGreen);
    EXPECT_EQ(tab.titleFont().pixelSize(), 12);

    // The colour helper returns a single pixel, and its value must be exact, so it is compared
    // without near().
    const QPixmap one = UIButtonFillColor::imageWithColor(QColor(1, 2, 3));
    EXPECT_EQ(one.size(), QSize(1, 1));
    EXPECT_EQ(one.toImage().pixelColor(0, 0), QColor(1, 2, 3));
}

TEST_F(SharedWidgetsTest, QRVBaseBtnKeepsItsNormalLookWhileHeldDown)
{
    QWidget* screen = host();
    auto* button = new QRVBaseBtn(screen);
    button->setGeometry(10, 10, 80, 80);
    UIButtonFillColor::setBackgroundColor(button, QColor(10, 200, 10), Button::State::Normal);
    // The red is there to be refused: if the press highlighted the button, the grab would show it
    // in place of the green.
    UIButtonFillColor::setBackgroundColor(button, QColor(200, 10, 10), Button::State::Highlighted);
    button->show();
    int taps = 0;
    // Suppressing the highlight must not suppress the click, so the taps are counted too. The
    // count of 1 is checked after the release, when clicked is sent.
    QObject::connect(button, &QAbstractButton::clicked, [&] { ++taps; });
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, { 40, 40 });
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_TRUE(near(pixel(button, { 40, 40 }), QColor(10, 200, 10)));
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, { 40, 40 });
    EXPECT_EQ(taps, 1);
}

TEST_F(SharedWidgetsTest, InsetsLabelDrawsItsTextOnlyInsideTheInsets)
{
    QWidget* screen = host();
    auto* label = new InsetsLabel(QRect(10, 10, 100, 30), QMarginsF(3, 3, 3, 3), screen);
    // The 3 point insets come off both sides: 100 - 6 = 94 wide and 30 - 6 = 24 high, starting at
    // (3, 3).
    EXPECT_EQ(label->drawTextInRect(QRectF(0, 0, 100, 30)), QRectF(3, 3, 94, 24));
    EXPECT_EQ(label->textRect(), QRect(3, 3, 94, 24));
    // Four different insets reveal a mix-up of sides, and an origin other than zero must be kept:
    // x 10 + 5 = 15, y 20 + 1 = 21, width 50 - 5 - 7 = 38, height 40 - 1 - 2 = 37.
    auto* uneven = new InsetsLabel(QMarginsF(5, 1, 7, 2), screen);
    EXPECT_EQ(uneven->drawTextInRect(QRectF(10, 20, 50, 40)), QRectF(15, 21, 38, 37));

    // Drawn with the label's own drawing: dark text pixels inside the rectangle, none outside.
    label->setText(QStringLiteral("██████████████████"));
    // Top left alignment pushes the solid glyphs against the inset corner at (3, 3), where drawing
    // that ignored the insets would leave dark pixels outside.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->show();
    const QImage image = label->grab().toImage();
    bool inside = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Pixels in the lighter half count as background, so faint antialiased edges are not
            // taken for text.
            if (image.pixelColor(x, y).lightness() > 128)
                continue;
            // The rectangle covers x 3 to 96 and y 3 to 26, both ends included.
            if (QRect(3, 3, 94, 24).contains(x, y))
                inside = true;
            else
                ADD_FAILURE() << "text drawn at " << x << "," << y;
        }
    // Without this a label that drew nothing at all would pass, since the loop fails just on
    // misplaced pixels.
    EXPECT_TRUE(inside);
}

TEST_F(SharedWidgetsTest, CustomLableFramesItsNoteInTheTextColour)
{
    PMTCustomLable note;
    const QString text = QStringLiteral("请上传清晰的执业证书照片，证书上的姓名须与注册姓名一致，否则无法通过审核。");
    note.InsetsLab(text, QColor(255, 102, 0), 14);
    // The text is wrapped at 375 - 26 = 349 points, and the two side insets of 3 bring the frame
    // to 355. The height is measured in a practically unlimited box and grows by 6 as well, so 34
    // points of text would give a frame of 40.
    const int measured = QFontMetrics(AppStyle::systemFont(14))
                             .boundingRect(QRect(0, 0, 375 - 26, INT_MAX / 2), Qt::TextWordWrap, text)
                             .height();
    EXPECT_EQ(note.size(), QSize(355, measured + 6));
    EXPECT_EQ(note.insets(), QMarginsF(3, 3, 3, 3));
    EXPECT_TRUE(note.wordWrap());
    ASSERT_NE(LayerBorder::of(&note), nullptr);
    EXPECT_EQ(LayerBorder::of(&note)->borderColor(), QColor(255, 102, 0));

    PMTCustomLable unchanged(QRect(0, 0, 50, 20));
    // Empty text leaves the label untouched: it keeps its 50 by 20 size and gets no border. The
    // same object is then given real text to show that it still works.
    unchanged.text(QString(), Qt::red, 14);
    EXPECT_EQ(unchanged.size(), QSize(50, 20));
    EXPECT_EQ(LayerBorder::of(&unchanged), nullptr);
    unchanged.text(QStringLiteral("短"), Qt::red, 14);
    const QRect one = QFontMetrics(AppStyle::systemFont(14))
                          .boundingRect(QRect(0, 0, 375 - 26, 1000), Qt::TextWordWrap, QStringLiteral("短"));
    // Here the frame follows the measured width plus 6, so a single character gives a narrow box
    // and not the 355 of the long note.
    EXPECT_EQ(unchanged.size(), QSize(one.width() + 6, one.height() + 6));
}

TEST_F(SharedWidgetsTest, CustomViewStacksItsLinesAndShowsServerTextAsText)
{
    PMTCustomView mismatched(QRect(0, 0, 375, 30));
    // Two titles against three values: with unequal counts no line is added and the height stays
    // at 30, instead of the shorter list being shown.
    mismatched.title({ QStringLiteral("姓名："), QStringLiteral("医院：") }, Qt::gray, 15,
        { QStringLiteral("张三"), QStringLiteral("协和"), QStringLiteral("多余") }, Qt::black);
    EXPECT_TRUE(mismatched.findChildren<QLabel*>().isEmpty());
    EXPECT_EQ(mismatched.height(), 30);

    PMTCustomView view(QRect(0, 0, 375, 30));
    view.title({ QStringLiteral("姓名：") }, Qt::gray, 15, { QStringLiteral("<b>张三</b>") }, Qt::black);
    // Title and value are measured as one joined plain string, tags included, at 375 - 20 = 355
    // points. The view then adds 10 above and 10 below, so a line of 18 would make it 38 high.
    const int line = QFontMetrics(AppStyle::systemFont(15))
                         .boundingRect(QRect(0, 0, 355, 1000), Qt::TextWordWrap, QStringLiteral("姓名：<b>张三</b>"))
                         .height();
    EXPECT_EQ(view.height(), 10 + line + 10);
    const QList<QLabel*> labels = view.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->geometry(), QRect(10, 10, 355, line));
    // The tags arrive escaped in the label's text, so they appear as characters and are not taken
    // for formatting.
    EXPECT_TRUE(labels[0]->text().contains(QStringLiteral("&lt;b&gt;张三&lt;/b&gt;")));
}

TEST_F(SharedWidgetsTest, BALabelReportsTapsAndLongPressesToItsTarget)
{
    QWidget* screen = host();
    auto* label = new BALabel(QRect(20, 20, 200, 40), screen);
    label->setText(QStringLiteral("长按复制"));
    label->show();
    QObject target;
    QStringList heard;
    // An empty action is accepted for a real target; the first tap below shows that it sends
    // nothing.
    label->addTarget(&target, {}, BALabel::Tap);
    // The reverse case, an action without a target. It would leave a mark in the list on a long
    // press, and the later comparison shows that it does not.
    label->addTarget(
        nullptr, [&](BALabel*) { heard << "began-without-target"; }, BALabel::LongPressBegan);
    label->addTarget(
        &target, [&](BALabel* l) { heard << "ended:" + l->text(); }, BALabel::LongPressEnded);
    // The value 7 is none of the three events used above, so it must not lead to a callback.
    label->addTarget(
        &target, [&](BALabel*) { heard << "other"; }, 7);
    // Registering for both the beginning and the end of a long press leaves a single recognizer,
    // so one press cannot be reported twice.
    EXPECT_EQ(label->findChildren<platform::LongPressGestureRecognizer*>().size(), 1);
    EXPECT_EQ(label->findChildren<platform::TapGestureRecognizer*>().size(), 1);

    label->setUserInteractionEnabled(true);
    harness::tap(label);
    EXPECT_TRUE(heard.isEmpty()) << "a tap target without an action sends nothing";

    // The second registration for a tap takes effect after the empty one, and one tap yields
    // exactly one entry.
    label->addTarget(
        &target, [&](BALabel*) { heard << "tap"; }, BALabel::Tap);
    harness::tap(label);
    EXPECT_EQ(heard, QStringList { "tap" });

    // Pressing, moving the time on by 600 ms and then releasing makes a long press. It must end as
    // "ended" alone, with no second "tap" from the same release.
    QTest::mousePress(label, Qt::LeftButton, Qt::NoModifier, { 50, 20 });
    advance(600);
    QTest::mouseRelease(label, Qt::LeftButton, Qt::NoModifier, { 50, 20 });
    EXPECT_EQ(heard, (QStringList { "tap", QStringLiteral("ended:长按复制") }));

    // Like the phone's labels it takes no touches until its owner lets it.
    label->setUserInteractionEnabled(false);
    // The label's geometry is in the host's coordinates, so its centre, (119, 39), is the right
    // point for a click given to the host.
    QTest::mouseClick(screen, Qt::LeftButton, Qt::NoModifier, label->geometry().center());
    EXPECT_EQ(heard.size(), 2);
}

TEST_F(SharedWidgetsTest, SmileViewCentresItsPictureAndText)
{
    QWidget* screen = host();
    SmileView* smile = SmileView::smileWithSmileImg(
        QStringLiteral("expression"), QStringLiteral("您目前没有任何订单！"), QRect(0, 0, 375, 500), screen);
    smile->show();
    // The picture is centred: (375 - 56) / 2 = 159.5, cut to 159. It ends at y 116, and the text
    // starts 20 points lower at 136, with 50 points free on either side of its 275.
    EXPECT_EQ(smile->imgView()->geometry(), QRect(159, 60, 56, 56));
    EXPECT_EQ(smile->stateLab()->geometry(), QRect(50, 136, 275, 21));
    EXPECT_FALSE(smile->imgView()->pixmap().isNull());
    EXPECT_EQ(smile->stateLab()->text(), QStringLiteral("您目前没有任何订单！"));
    EXPECT_EQ(smile->stateLab()->palette().color(QPalette::WindowText), QColor(172, 213, 152));
    EXPECT_EQ(smile->stateLab()->alignment(), Qt::AlignCenter);
    harness::screenshot(screen, QStringLiteral("smile_view"));
}

TEST_F(SharedWidgetsTest, ShareItemRunsItsBlock)
{
    int shares = 0;
    // The item has no parent, so the unique_ptr owns it; the counter is declared earlier and
    // outlives it.
    std::unique_ptr<ShareButton> item(
        UINavigationControllerRightShareItem::navBarItemWithbackImage(QStringLiteral("share1"), [&] { ++shares; }));
    EXPECT_EQ(item->geometry(), QRect(0, 20, 30, 30));
    EXPECT_FALSE(item->image().isNull());
    harness::tap(item.get());
    EXPECT_EQ(shares, 1);

    ShareButton bare(QRect(0, 0, 30, 30));
    harness::tap(&bare); // no block: nothing happens
}

} // namespace
