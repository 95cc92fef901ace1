/*
 * Shows alerts through EMAlertView in a phone-sized window, taps their buttons and checks the
 * index and alert handed to the callback. The fixture makes that window the overlay host, and the
 * tests move through the alert's animations with advance and settle. The remaining checks cover an
 * alert without buttons and one that is built but not shown.
 */
#include "Controllers/Utils/Dialogs/EMAlertView.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/OverlayHost.h"
#include "support/Harness.h"

#include <QTest>

using platform::AlertView;

namespace {

class EMAlertViewTest : public harness::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(375, 667);
        window->show();
        // The overlay host is set after the window is exposed, so alerts appear in a window that
        // is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        platform::OverlayHost::setWindow(window.get());
    }
    void TearDown() override
    {
        window.reset();
        AppTest::TearDown();
    }
    std::unique_ptr<QWidget> window;
};

TEST_F(EMAlertViewTest, ReportsTheTappedIndexWithAndWithoutCancel)
{
    // The cancel button, when there is one, takes index 0 and moves the others up: 清空 is 1 with it
    // and 0 without it.
    struct Case {
        QString cancel;
        QString tapped;
        int index;
    };
    for (const Case& c : { Case { QStringLiteral("取消"), QStringLiteral("取消"), 0 },
             Case { QStringLiteral("取消"), QStringLiteral("清空"), 1 },
             Case { QStringLiteral("取消"), QStringLiteral("保留"), 2 }, Case { QString(), QStringLiteral("清空"), 0 },
             Case { QString(), QStringLiteral("保留"), 1 } }) {
        // A list rather than a single number, so that a tap reported twice would fail too.
        QList<int> reported;
        AlertView* reportedAlert = nullptr;
        AlertView* alert = EMAlertView::showAlertWithTitle(QStringLiteral("提示"), QStringLiteral("清空聊天记录？"),
            [&](int index, AlertView* a) {
                reported << index;
                reportedAlert = a;
            },
            c.cancel, { QStringLiteral("清空"), QStringLiteral("保留") });
        ASSERT_NE(alert, nullptr);
        // Lets the opening animation finish before the tap.
        advance(AlertView::kAnimationMs + 20);
        // True for the first case alone, so one screenshot is taken.
        if (c.cancel == c.tapped && c.index == 0 && !c.cancel.isEmpty())
            harness::screenshot(window.get(), QStringLiteral("chat_block_alert"));
        harness::tap(qobject_cast<QAbstractButton*>(harness::findByText(window.get(), c.tapped)));
        EXPECT_EQ(reported, QList<int> { c.index }) << c.tapped.toStdString() << c.cancel.isEmpty();
        EXPECT_EQ(reportedAlert, alert);
        // Lets the alert close before the next pass, which looks up buttons by the same texts in
        // the same window.
        settle(AlertView::kAnimationMs + 20);
    }
}

TEST_F(EMAlertViewTest, NoTitlesShowNothingAndTheInitialiserDoesNotShow)
{
    bool called = false;
    // A title is not enough: with neither a cancel title nor other titles the result is null.
    EXPECT_EQ(EMAlertView::showAlertWithTitle(
                  QStringLiteral("提示"), QString(), [&](int, AlertView*) { called = true; }, QString(), {}),
        nullptr);
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());

    // This alert is never shown, so the test owns it and deletes it.
    std::unique_ptr<AlertView> made(EMAlertView::initWithTitle(
        QStringLiteral("提示"), QString(), {}, QStringLiteral("取消"), { QStringLiteral("好") }));
    // The cancel button counts as a button, which puts 好 at index 1.
    EXPECT_EQ(made->numberOfButtons(), 2);
    EXPECT_EQ(made->cancelButtonIndex(), 0);
    EXPECT_EQ(made->buttonTitleAtIndex(1), QStringLiteral("好"));
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    EXPECT_FALSE(called);
}

} // namespace
