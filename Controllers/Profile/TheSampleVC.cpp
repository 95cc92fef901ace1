/*
 * Shows the example picture and caption that belong to a flag, both taken from one fixed table.
 * The flag has to be set before the view loads, because viewDidLoad reads it once and a later
 * setFlag does not refresh the screen.
 */
#include "Controllers/Profile/TheSampleVC.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Profile/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/MainScreen.h"

namespace {

// One row of the table: the flag is the key, the caption is read as UTF-8 and the picture name as
// Latin-1, so picture names must stay within that set.
struct Example {
    qint64 flag;
    const char* caption;
    const char* picture;
};

// Licence page 2 is example 10, not its document type 6.
constexpr Example kExamples[] = {
    { 3, "医生执业证第1页认证示例", "physiciancertification_firstpage.jpg" },
    { 8, "云诊所管理员身份认证示例", "InsertPic.jpg" },
    { 9, "医生身份证认证示例", "identityauthentication_positive.jpg" },
    { 10, "医生执业证第2页认证示例", "physiciancertification_secondpage.jpg" },
    { 11, "医生工作证认证示例", "docwork_card" },
    { 12, "国务院特殊津贴专家示例", "gwyslt.jpg" },
    { 13, "省（市）优秀专家示例", "ssyxzjslt.jpg" },
};

// The pointer leads into the constant table and stays valid. A flag not listed, such as the
// initial 0, gives null, which captionOf and pictureOf turn into an empty string.
const Example* exampleOf(qint64 flag)
{
    for (const Example& example : kExamples)
        if (example.flag == flag)
            return &example;
    return nullptr;
}

} // namespace

TheSampleVC::TheSampleVC(QWidget* parent)
    : BaseViewController(parent)
{
}

QString TheSampleVC::captionOf(qint64 flag)
{
    const Example* example = exampleOf(flag);
    return example ? QString::fromUtf8(example->caption) : QString();
}

QString TheSampleVC::pictureOf(qint64 flag)
{
    const Example* example = exampleOf(flag);
    return example ? QString::fromLatin1(example->picture) : QString();
}

void TheSampleVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    setTitle(QStringLiteral("查看示例"));
    backBtn();
    fillBackground(this, Palette::kWhite);

    const int W = platform::MainScreen::main().width();
    const int H = platform::MainScreen::main().height();
    // Below the navigation bar: the screen's y 74 is 10 here.
    auto* panel = new QWidget(this);
    panel->setGeometry(10, 10, W - 20, H / 2 - 55);
    fillBackground(panel, Palette::kWhite);
    LayerBorder::apply(panel, 1, Palette::kHairline);
    auto* picture = new QLabel(panel);
    picture->setGeometry(0, 10, panel->width(), panel->height() - 20);
    // Stretches the picture to the label's size without keeping its proportions.
    picture->setScaledContents(true);
    picture->setPixmap(platform::imageNamed(pictureOf(m_flag)));
    picture->setAccessibleName(captionOf(m_flag));
    m_pictureView = picture;
    // QRect::bottom() is one less than the real lower edge, so 11 leaves a gap of 10. With H = 568
    // the panel is 229 high, its bottom is 238 and the caption starts at 249.
    m_captionLabel = plainLabel(
        this, captionOf(m_flag), ProfileStyle::kCaption, QRect(10, panel->geometry().bottom() + 11, W, 20));
}
