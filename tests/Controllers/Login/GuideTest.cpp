#include "LoginFixture.h"

#include "Controllers/Base/BaseTabBarViewController.h"
#include "Controllers/Login/GuidViewController.h"
#include "Platform/ui/PagingScrollView.h"

namespace logintest {
namespace {

// The guide, opened directly as the window's root (no screen of the app opens it).
class GuideTest : public LoginTest {
protected:
    void SetUp() override
    {
        LoginTest::SetUp();
        launch();
        guide = new GuidViewController;
        window()->setRootViewController(guide);
        settle(0);
    }

    // A finger dragging across the guide, one step per 100 ms of virtual time, slow enough that only
    // the distance counts.
    void drag(QPoint from, QPoint to, int steps = 8)
    {
        QWidget* target = window()->childAt(from);
        ASSERT_TRUE(target);
        QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(window(), from));
        for (int i = 1; i <= steps; ++i) {
            advance(100);
            const QPoint at = from + (to - from) * i / steps;
            QTest::mouseMove(target, target->mapFrom(window(), at));
        }
        QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(window(), to));
        settle(platform::PagingScrollView::kSettleMs);
    }

    QPointer<GuidViewController> guide;
};

TEST_F(GuideTest, FourPagesSettleOnWholePagesAndOnlyTheLastHasTheButton)
{
    platform::PagingScrollView* scroll = guide->scrollView();
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->geometry(), QRect(0, 0, 375, 667));
    EXPECT_EQ(scroll->contentSize(), QSize(4 * 375, 667));
    EXPECT_EQ(scroll->pageCount(), 4);
    EXPECT_FALSE(window()->statusBar()->isVisible());
    harness::screenshot(window(), QStringLiteral("guide_page1"));

    const QList<QWidget*> buttons = harness::findAllByText(scroll->contentView(), QStringLiteral("马上体验"));
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->mapTo(scroll->contentView(), QPoint(0, 0)), QPoint(3 * 375, 667 - 60));
    EXPECT_EQ(buttons[0]->size(), QSize(375, 60));

    // Less than half a page springs back; more turns the page.
    drag(QPoint(300, 300), QPoint(200, 300));
    EXPECT_EQ(scroll->contentOffset(), QPoint(0, 0));
    drag(QPoint(300, 300), QPoint(60, 300));
    EXPECT_EQ(scroll->contentOffset(), QPoint(375, 0));
    drag(QPoint(40, 300), QPoint(300, 300));
    EXPECT_EQ(scroll->contentOffset(), QPoint(0, 0));
    for (int i = 0; i < 5; ++i)
        drag(QPoint(340, 300), QPoint(40, 300));
    // There is no fifth page.
    EXPECT_EQ(scroll->contentOffset(), QPoint(3 * 375, 0));
    EXPECT_EQ(scroll->currentPage(), 3);
    harness::screenshot(window(), QStringLiteral("guide_page4"));
}

TEST_F(GuideTest, StartMakesATabBarTheRootWithoutADrawer)
{
    platform::PagingScrollView* scroll = guide->scrollView();
    scroll->setContentOffset(QPoint(3 * 375, 0));
    const QString storedBefore = defaultsFileText();
    harness::tap(harness::findByText(scroll->contentView(), QStringLiteral("马上体验")));

    auto* tabs = qobject_cast<BaseTabBarViewController*>(root());
    ASSERT_TRUE(tabs);
    EXPECT_TRUE(window()->statusBar()->isVisible());
    // The guide's picture fades out over the tab bar for 0.4 s.
    ASSERT_TRUE(window()->transitionCover());
    settle(GuidViewController::kGoHomeMs - 100);
    EXPECT_TRUE(window()->transitionCover());
    settle(100);
    EXPECT_FALSE(window()->transitionCover());
    EXPECT_TRUE(guide.isNull());
    EXPECT_EQ(root(), tabs);
    EXPECT_EQ(defaultsFileText(), storedBefore);
}

} // namespace
} // namespace logintest
