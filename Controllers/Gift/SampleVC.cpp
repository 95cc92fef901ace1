/*
 * Shows one picture, scaled to the screen's height, below a back button and title.
 */
#include "Controllers/Gift/SampleVC.h"

#include "Controllers/Utils/Builder.h"
#include "Platform/ui/MainScreen.h"

SampleVC::SampleVC(QWidget* parent)
    : BaseViewController(parent)
{
}

void SampleVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    backBtn();
    setCustomLabP(QStringLiteral("优秀示例"));
    const QSize screen = platform::MainScreen::main().bounds();
    const int h = screen.height() - 64;
    // Keeps the 320:504 shape: a screen 568 high gives h 504, w 320.
    const int w = h * 320 / 504;
    m_imageView = ::imageView(
        view(), QStringLiteral("example_card"), QRect((screen.width() - w) / 2, 64, w, h), QStringLiteral("优秀示例"));
}
