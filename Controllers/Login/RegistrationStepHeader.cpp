/*
 * Builds a fixed-size header once, in the constructor, from child widgets placed by constants. The
 * vertical constants build on each other, so changing one moves everything below it. The static
 * height functions use the same constants and need no instance, which keeps a screen's layout in
 * line with what is drawn.
 */
#include "Controllers/Login/RegistrationStepHeader.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Login/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Platform/ui/MainScreen.h"

namespace {

constexpr int kCaptionTop = 10;
constexpr int kCaptionHeight = 17;
constexpr int kPictureWidth = 275;
constexpr int kPictureHeight = 35;
constexpr int kLabelHeight = 17;
// The sums give 10 + 17 + 20 = 47 for the picture, 47 + 35 + 20 = 102 for the names and 102 + 17 +
// 20 = 139 for the strip.
constexpr int kPictureTop = kCaptionTop + kCaptionHeight + 20;
constexpr int kLabelTop = kPictureTop + kPictureHeight + 20;
constexpr int kStripHeight = kLabelTop + kLabelHeight + 20;
constexpr int kGap = 10;

} // namespace

RegistrationStepHeader::RegistrationStepHeader(int step, bool closingLine, QWidget* parent)
    : QWidget(parent)
    , m_step(step)
{
    const int W = platform::MainScreen::main().width();
    resize(W, fullHeight(closingLine));
    fillBackground(this, Palette::kGroupedBackground);

    auto* strip = new QWidget(this);
    strip->setGeometry(0, 0, W, kStripHeight);
    fillBackground(strip, Palette::kWhite);
    plainLabel(
        strip, QStringLiteral("注册成为医生"), LoginStyle::kStepTitle, QRect(10, kCaptionTop, W - 20, kCaptionHeight));
    const int pictureLeft = (W - kPictureWidth) / 2;
    imageView(strip, QStringLiteral("%1_kdw").arg(step), QRect(pictureLeft, kPictureTop, kPictureWidth, kPictureHeight),
        QStringLiteral("第%1步").arg(step));

    // Each gap counts from the end of the name before it, the first from the picture's left edge.
    // Relative to that edge the names start at -12, 56, 150 and 228, so the outer two reach past
    // the 275 wide picture.
    const struct {
        const char* name;
        int width;
        int gapBefore;
    } names[kStepCount]
        = { { "注册帐号", 56, -12 }, { "填写医生信息", 84, 12 }, { "资质认证", 56, 10 }, { "注册完成", 56, 22 } };
    int x = pictureLeft;
    for (int i = 0; i < kStepCount; ++i) {
        x += names[i].gapBefore;
        // The array counts from 0 and steps from 1, hence i + 1.
        plainLabel(strip, QString::fromUtf8(names[i].name),
            LabelStyle { .fontSize = 14, .color = labelColor(i + 1, step), .alignment = Qt::AlignCenter },
            QRect(x, kLabelTop, names[i].width, kLabelHeight));
        x += names[i].width;
    }

    auto* line = new QWidget(this);
    line->setGeometry(0, kStripHeight, W, 1);
    fillBackground(line, Palette::kHairline);
    if (closingLine) {
        auto* closing = new QWidget(this);
        closing->setGeometry(0, kStripHeight + 1 + kGap, W, 1);
        fillBackground(closing, Palette::kHairline);
    }
}

int RegistrationStepHeader::stripHeight()
{
    return kStripHeight;
}

// 139 + 1 + 10 = 150, or 151 with the closing line, which sits at y 150.
int RegistrationStepHeader::fullHeight(bool closingLine)
{
    return kStripHeight + 1 + kGap + (closingLine ? 1 : 0);
}

// With current 3, steps 1 and 2 are grey, 3 is green and 4 is dark.
QColor RegistrationStepHeader::labelColor(int step, int current)
{
    if (step == current)
        return AppStyle::kGreen;
    return step < current ? Palette::kQuietGrey : Palette::kDark;
}
