/*
 * Lays copies of one picture side by side in a paging scroll view and puts the start button on the
 * last of them. A tap on that button runs goHome, which swaps the window's root for a new tab bar.
 */
#include "Controllers/Login/GuidViewController.h"

#include "Controllers/Login/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Platform/ui/AppWindow.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/PagingScrollView.h"
#include "Platform/ui/TapGestureRecognizer.h"
#include "Session/AppRoots.h"

GuidViewController::GuidViewController(QWidget* parent)
    : BaseViewController(parent)
{
}

void GuidViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    const int W = platform::MainScreen::main().width();
    const int H = platform::MainScreen::main().height();

    m_scrollView = new platform::PagingScrollView(this);
    m_scrollView->setGeometry(0, 0, W, H);
    // The pages share one wide strip: with W at 375 it is 1500 wide and the last page starts at
    // 1125.
    m_scrollView->setContentSize(QSize(kPageCount * W, H));
    for (int i = 0; i < kPageCount; ++i) {
        QLabel* page = imageView(m_scrollView->contentView(), QString::fromLatin1(kGuideImage), QRect(i * W, 0, W, H));
        // In Qt a widget transparent to the mouse hides its children from it too, so the page must
        // take events for its button to be reached.
        page->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        if (i != kPageCount - 1)
            continue;
        platform::Button* start
            = textButton(page, QStringLiteral("马上体验"), LoginStyle::kGuideStart, QRect(0, H - 60, W, 60));
        // The button answers a tap recogniser of its own, not its control action.
        platform::onTap(start, this, [this] { goHome(); });
    }
}

void GuidViewController::goHome()
{
    AppRoots* roots = AppRoots::current();
    auto* window = qobject_cast<platform::AppWindow*>(this->window());
    // Without the app's roots or an AppWindow around the screen the guide simply stays.
    if (!roots || !window)
        return;
    window->transitionToRootViewController(roots->newTabBar(), kGoHomeMs);
}
