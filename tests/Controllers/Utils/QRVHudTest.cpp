/*
 * Runs the progress displays and notices on a real 375 by 667 window holding one button. The
 * fixture shows the window and registers it with OverlayHost, which is where displays created
 * without a view of their own appear. The tests then follow each display from showing to hiding,
 * waiting with settle for delays and animations to pass. Clicks sent at the button tell whether a
 * display lets touches through or blocks them.
 */
#include "support/Harness.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Utils/Dialogs/ProgressHud+Add.h"
#include "Controllers/Utils/Dialogs/QRVHud.h"
#include "Controllers/Utils/Dialogs/UIViewController+HUD.h"
#include "Platform/ui/Animation.h"
#include "Platform/ui/OverlayHost.h"
#include "Platform/ui/ProgressHud.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using platform::ProgressHud;

namespace {

class QRVHudTest : public harness::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        window = new QWidget;
        window->resize(375, 667);
        button = new QPushButton(QStringLiteral("提交"), window);
        button->setGeometry(10, 400, 355, 44);
        window->show();
        // Clicks are sent to the native window handle, so the window has to be on screen before a
        // test starts.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        platform::OverlayHost::setWindow(window);
    }
    // Clicks the window at a point and returns how many clicks the button received. Going through
    // the window rather than the button lets whatever lies on top take the click first, so 0 means
    // it was covered.
    int clicksAt(QPoint pos)
    {
        QSignalSpy spy(button.data(), &QPushButton::clicked);
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, pos);
        return int(spy.count());
    }

    // QPointer does not own the widget; it turns null once the widget is destroyed.
    QPointer<QWidget> window;
    QPointer<QPushButton> button;
};

TEST_F(QRVHudTest, OneSharedHudOnTheWindow)
{
    QRVHud* hud = QRVHud::sharedQRVHud();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(QRVHud::sharedQRVHud(), hud);
    EXPECT_EQ(hud->parentWidget(), window.data());
    EXPECT_FALSE(hud->isVisible());

    // The account switch: progress, then the outcome, then away; the same object every time.
    hud->addTo(window);
    hud->setLabelText(QStringLiteral("正在切换..."));
    hud->show(true);
    EXPECT_TRUE(hud->isShowing());
    hud->setMode(ProgressHud::Mode::Text);
    hud->setLabelText(QStringLiteral("切换成功"));
    hud->hide(true, 1000);
    // Covers the 1000 ms delay, then the hiding animation, with 20 ms to spare.
    settle(1000 + ProgressHud::kAnimationMs + 20);
    EXPECT_EQ(QRVHud::sharedQRVHud(), hud);
    EXPECT_FALSE(hud->isVisible());
}

TEST_F(QRVHudTest, ScreenHudIsKeptPerScreenAndOnlyHidden)
{
    QObject screenA;
    QObject screenB;
    UIViewControllerHUD::hideHud(&screenA); // nothing shown yet: nothing happens
    EXPECT_EQ(UIViewControllerHUD::HUD(&screenA), nullptr);

    UIViewControllerHUD::showHudInView(&screenA, window, QStringLiteral("正在加载"));
    ProgressHud* first = UIViewControllerHUD::HUD(&screenA);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->labelText(), QStringLiteral("正在加载"));
    EXPECT_EQ(first->mode(), ProgressHud::Mode::Indeterminate);
    EXPECT_TRUE(first->isShowing());
    EXPECT_EQ(UIViewControllerHUD::HUD(&screenB), nullptr);

    // A second one replaces the reference; the first is not hidden by that.
    UIViewControllerHUD::showHudInView(&screenA, window, QStringLiteral("正在上传"));
    ProgressHud* second = UIViewControllerHUD::HUD(&screenA);
    EXPECT_NE(second, first);
    UIViewControllerHUD::hideHud(&screenA);
    settle(ProgressHud::kAnimationMs + 20);
    // hideHud reaches only the display last stored for the screen, so the first one goes on
    // showing.
    EXPECT_TRUE(first->isShowing());
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(UIViewControllerHUD::HUD(&screenA), second); // hidden, still in its view
}

TEST_F(QRVHudTest, HintsLetTouchesThroughAndLeaveAfterTwoSeconds)
{
    struct Case {
        int windowHeight;
        int extra;
        int expectedOffset;
    };
    // The offset depends on the window height, 150 at 667 and 200 at 568, and the extra is added
    // to it: 150 - 40 = 110.
    for (const Case& c : { Case { 667, 0, 150 }, Case { 568, 0, 200 }, Case { 667, -40, 110 } }) {
        SCOPED_TRACE(c.windowHeight);
        window->resize(375, c.windowHeight);
        // An extra of 0 selects the call without the argument, so the default is tested as well.
        QPointer<ProgressHud> hint = c.extra ? UIViewControllerHUD::showHint(QStringLiteral("已复制"), c.extra)
                                             : UIViewControllerHUD::showHint(QStringLiteral("已复制"));
        ASSERT_TRUE(hint);
        EXPECT_EQ(hint->yOffset(), c.expectedOffset);
        EXPECT_EQ(hint->mode(), ProgressHud::Mode::Text);
        EXPECT_EQ(hint->margin(), 10);
        // Integer halves can differ by a point, hence the tolerance of 1.
        EXPECT_NEAR(hint->bezelRect().center().y() - window->height() / 2, c.expectedOffset, 1);
        EXPECT_EQ(clicksAt(button->geometry().center()), 1);
        // One millisecond short of two seconds the hint must still be showing; the next wait adds
        // that last millisecond and the animation, after which it has been deleted and not merely
        // hidden.
        settle(1999);
        EXPECT_TRUE(hint && hint->isShowing());
        settle(1 + ProgressHud::kAnimationMs + 20);
        EXPECT_TRUE(hint.isNull());
    }
}

TEST_F(QRVHudTest, IconAndMessageHuds)
{
    // A null view puts the display on the window registered in SetUp.
    QPointer<ProgressHud> done = ProgressHudAdd::showSuccess(QStringLiteral("保存成功"), nullptr);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->parentWidget(), window.data());
    EXPECT_EQ(done->mode(), ProgressHud::Mode::CustomView);
    auto* icon = qobject_cast<QLabel*>(done->customView());
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->pixmap().isNull());
    // Unlike the text hints, this display keeps the click from the button beneath it.
    EXPECT_EQ(clicksAt(button->geometry().center()), 0);
    settle(700 + ProgressHud::kAnimationMs + 20);
    EXPECT_TRUE(done.isNull());

    QPointer<ProgressHud> waiting = ProgressHudAdd::showMessag(QStringLiteral("请稍候"), button);
    ASSERT_TRUE(waiting);
    EXPECT_EQ(waiting->parentWidget(), button.data());
    EXPECT_TRUE(waiting->dimBackground());
    // This display has no time limit: it stays after ten seconds and goes only when hidden through
    // its view.
    settle(10000);
    EXPECT_TRUE(waiting && waiting->isShowing());
    EXPECT_TRUE(ProgressHud::hideHUDForView(button, false));
    // Lets a pending deletion run before the pointer is checked.
    settle(0);
    EXPECT_TRUE(waiting.isNull());
    EXPECT_TRUE(ProgressHud::bundleImage(QStringLiteral("nothing.png")).isNull());
}

TEST_F(QRVHudTest, LongNoticeGrowsWithItsTextUpToAThousandPoints)
{
    auto* screen = new BaseViewController(window);
    const QString shortText = QStringLiteral("审核通过的资料不能再修改");
    const QString longText = QStringLiteral("审核通过的资料不能再修改，如需修改请联系客服。").repeated(300);
    struct Case {
        const char* name;
        QString text;
        int height;
    };
    // The height is that of the text plus 20. The short text takes one line of the 16-point font,
    // while the long one is capped at 1000, giving 1020.
    const Case cases[] = {
        { "one line", shortText, QFontMetrics(AppStyle::systemFont(16)).height() + 20 },
        { "more than a thousand points of text", longText, 1000 + 20 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen->customLabHud(c.text);
        QLabel* notice = nullptr;
        // The notice is not returned to the caller, so it is looked up by its text among the
        // window's direct children.
        for (QLabel* label : window->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
            if (label->text() == c.text)
                notice = label;
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->height(), c.height);
        EXPECT_EQ(notice->x(), 15);
        EXPECT_EQ(notice->width(), 375 - 30) << "the text's height caps, never its width";
        // QRect::bottom() is y + height - 1, so one is added to get the true lower edge, 30 points
        // above the window's.
        EXPECT_EQ(notice->geometry().bottom() + 1, 667 - 30);
        EXPECT_TRUE(notice->isVisible());

        // The raw pointer dangles once the notice is deleted, so the waits below check this guard
        // instead.
        QPointer<QLabel> guard(notice);
        settle(2000);
        EXPECT_FALSE(guard.isNull()) << "it stays two seconds before it fades";
        // The fade takes 500 ms, and one more frame lets its end be handled and the label deleted.
        settle(500 + platform::Animation::kFrameMs);
        EXPECT_TRUE(guard.isNull());
    }
}

} // namespace
