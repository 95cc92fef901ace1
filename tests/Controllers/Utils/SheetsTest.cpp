/*
 * Opens the share panel and the bottom sheets over a clinic screen in a real window, and checks
 * layout, delegate calls, dimming and clean-up. A test shows a sheet, moves the time on with
 * settle() or advance(), taps, and then looks at what is left. Both kinds delete themselves once
 * they have left, so a QPointer is taken before the dismissal and the raw pointer is not used
 * after the slide. The order of events differs: the share panel tells its delegate before it
 * starts to leave, the bottom sheet after. Bottom sheets share one mask, reached through the
 * static maskWindow(), which is null when the last of them has gone.
 */
#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/BaseNaviViewController.h"
#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Utils/Dialogs/CustomActionSheet.h"
#include "Controllers/Utils/Dialogs/SSActionSheet.h"
#include "Controllers/Utils/Widgets/SmileView.h"
#include "Platform/ui/AppWindow.h"
#include "Platform/ui/Button.h"
#include "support/Harness.h"

#include <QPointer>
#include <QTest>

namespace {

// A screen to lay the sheets over: the clinic list of a doctor.
class ClinicsScreen final : public BaseViewController {
protected:
    void viewDidLoad() override
    {
        BaseViewController::viewDidLoad();
        setSubViewExternNone();
        setCustomLabP(QStringLiteral("我的诊所"));
        // The screen is passed as parent and owns the view, so the result needs no variable beyond
        // the show().
        SmileView::smileWithSmileImg(
            QStringLiteral("expression"), QStringLiteral("您还没有加入任何诊所！"), QRect(0, 0, 375, 400), this)
            ->show();
    }
};

// Records the choices and can run a hook inside the delegate call, which lets a test look at the
// panel at the very moment it reports.
struct Chosen final : CustomActionSheetDelegate {
    QList<int> indexes;
    std::function<void()> onChoice;
    void choseAtIndex(int index) override
    {
        indexes << index;
        // The hook is optional, and calling an empty std::function would throw. The index is
        // stored first, so it is already there when the hook runs.
        if (onChoice)
            onChoice();
    }
};

// The two lists grow together: the entry at one index in both belongs to the same click. The
// sheet's state is read during the call, since it may have changed or the sheet may be gone later.
struct Clicked final : SSActionSheetDelegate {
    QStringList titles;
    QList<bool> showingWhenTold;
    void clickedButtonTitle(SSActionSheet* sheet, const QString& title) override
    {
        titles << title;
        showingWhenTold << sheet->isShowing();
    }
};

class SheetsTest : public harness::WindowTest {
protected:
    void SetUp() override
    {
        harness::WindowTest::SetUp();
        showInNavigation(new ClinicsScreen);
        // Delivers the pending events, so the screen is in place before a test opens a sheet or
        // samples the window's colour.
        harness::processEvents();
    }
    // The window's colour at a point away from every sheet's buttons: how much the mask dims it.
    QColor windowAt(QPoint at) { return window->grab().toImage().pixelColor(at); }
    // Takes the member function that fills in the entries, and calls it before show(), so the
    // buttons exist when the slide starts. The slide is still running on return; the caller has to
    // settle it.
    SSActionSheet* bottomSheet(void (SSActionSheet::*fill)())
    {
        auto* sheet = new SSActionSheet(QRect(0, 0, 375, 667));
        (sheet->*fill)();
        sheet->show();
        return sheet;
    }
    // The title is a UTF-8 char string, as the panel's constants are passed that way. The panel is
    // marked closed before it is shown, and showing it is what opens it. Callers settle the slide
    // before they read final positions.
    CustomActionSheet* openSheet(const QList<CustomActionSheetButton*>& buttons, const char* title)
    {
        auto* sheet = new CustomActionSheet(buttons);
        sheet->setIsOpen(false);
        sheet->titleLab()->setText(QString::fromUtf8(title));
        sheet->showInView(window);
        return sheet;
    }
};

TEST_F(SheetsTest, FiveTargetsFillTwoRowsOfFour)
{
    Chosen delegate;
    CustomActionSheet* sheet = openSheet(CustomActionSheet::pageShareButtons(), CustomActionSheet::kPageShareTitle);
    sheet->setDelegate(&delegate);
    EXPECT_TRUE(sheet->isOpen());
    EXPECT_EQ(sheet->y(), 667) << "it starts just below the window";
    // One frame more than the animation's length, so that its last step has been applied before
    // positions are read.
    settle(CustomActionSheet::kAnimationMs + platform::Animation::kFrameMs);

    const int w = CustomActionSheetButton::kWidth;
    const int rowHeight = CustomActionSheetButton::kHeight + 5;
    // A row is the button height plus 5, and title and margins add a fixed 86. Subtracting the
    // total from 667 puts the panel's lower edge exactly on the window's.
    EXPECT_EQ(sheet->geometry(), QRect(0, 667 - (2 * rowHeight + 86), 375, 2 * rowHeight + 86));
    EXPECT_EQ(sheet->backgroundImageView()->geometry(), sheet->rect());
    const QList<CustomActionSheetButton*> targets = sheet->buttons();
    ASSERT_EQ(targets.size(), 5);
    // Four buttons and three gaps of 30 are centred, and the margin is half of what is left. If a
    // button were 60 wide, that would be (375 - 330) / 2 = 22.5; hence the half point of tolerance
    // for whole-number positions.
    const double margin = (375 - (3 * 30 + 4 * w)) / 2.0;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(targets[i]->y(), 66);
        EXPECT_NEAR(targets[i]->x(), margin + (30 + w) * i, 0.5);
    }
    // QRect::right() is the last column inside the rectangle, one less than left plus width, so
    // the extra 1 turns the difference into the true gap.
    EXPECT_EQ(targets[1]->x() - targets[0]->geometry().right() - 1, 30);
    // The fifth target wraps to the second row, straight below the first.
    EXPECT_EQ(targets[4]->pos(), targets[0]->pos() + QPoint(0, rowHeight));
    EXPECT_EQ(targets[3]->titleLabel()->text(), QStringLiteral("QQ好友"));
    for (CustomActionSheetButton* t : targets)
        EXPECT_FALSE(t->imgButton()->backgroundImage().isNull());
    ASSERT_NE(sheet->cover(), nullptr);
    EXPECT_TRUE(sheet->cover()->isVisible());
    EXPECT_EQ(sheet->cover()->geometry(), window->rect());
    harness::screenshot(window, QStringLiteral("share_sheet"));

    // A choice reaches the delegate, and then the panel leaves.
    bool openWhenTold = true;
    // Captures the panel's state during the call. The flag starts out true, so the recorded index
    // is what proves that the call took place.
    delegate.onChoice = [&] { openWhenTold = sheet->isOpen(); };
    // Both guards are taken before the tap, while panel and cover exist. After the slide they must
    // be null, which shows that the two were deleted and not just hidden.
    QPointer<CustomActionSheet> guard(sheet);
    QPointer<QWidget> cover(sheet->cover());
    harness::tap(targets[2]->imgButton());
    EXPECT_EQ(delegate.indexes, QList<int> { 2 });
    EXPECT_TRUE(openWhenTold) << "the delegate hears of the choice before the panel starts to leave";
    // Reading the panel is still valid here: it counts as closed at once but lives until the slide
    // has ended.
    EXPECT_FALSE(sheet->isOpen());
    settle(CustomActionSheet::kAnimationMs + platform::Animation::kFrameMs);
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(cover.isNull());
}

TEST_F(SheetsTest, FewerTargetsSpreadAcrossOneRow)
{
    CustomActionSheet* sheet = openSheet(CustomActionSheet::invitationButtons(), CustomActionSheet::kInvitationTitle);
    settle(CustomActionSheet::kAnimationMs + platform::Animation::kFrameMs);
    const QList<CustomActionSheetButton*> targets = sheet->buttons();
    ASSERT_EQ(targets.size(), 3);
    // The margin is that of a full row of four, although three targets are shown. With buttons 60
    // wide they would start at 22.5, 157.5 and 292.5, the last ending at 352.5, and the gaps would
    // be wider than 30.
    const double margin = (375 - (3 * 30 + 4 * CustomActionSheetButton::kWidth)) / 2.0;
    EXPECT_EQ(sheet->height(), CustomActionSheetButton::kHeight + 5 + 86);
    // A single row stands at 70, four points lower than the first of two rows at 66.
    for (CustomActionSheetButton* t : targets)
        EXPECT_EQ(t->y(), 70);
    EXPECT_NEAR(targets[0]->x(), margin, 0.5);
    EXPECT_NEAR(targets[2]->geometry().right() + 1, 375 - margin, 0.5);
    // Three rounded positions enter this comparison, so the two steps may differ by one point.
    EXPECT_NEAR(targets[1]->x() - targets[0]->x(), targets[2]->x() - targets[1]->x(), 1);
    harness::screenshot(window, QStringLiteral("share_sheet_invitation"));
}

TEST_F(SheetsTest, ASingleTargetSitsInTheMiddle)
{
    CustomActionSheet* sheet = openSheet(
        { CustomActionSheetButton::buttonWithImage(QStringLiteral("QQShare.png"), QStringLiteral("QQ好友")) },
        "分享至");
    settle(CustomActionSheet::kAnimationMs + platform::Animation::kFrameMs);
    const QRect target = sheet->buttons().first()->geometry();
    // Half of 375 is 187.5 and QRect::center() gives whole numbers, so one point of difference is
    // accepted.
    EXPECT_NEAR(target.center().x(), 187, 1);
    EXPECT_EQ(target.y(), 70);
}

TEST_F(SheetsTest, ATapOnTheCoverClosesWithoutAChoice)
{
    Chosen delegate;
    CustomActionSheet* sheet = openSheet(CustomActionSheet::pageShareButtons(), CustomActionSheet::kPageShareTitle);
    sheet->setDelegate(&delegate);
    settle(CustomActionSheet::kAnimationMs + platform::Animation::kFrameMs);
    QPointer<CustomActionSheet> guard(sheet);
    // The point is in the cover's coordinates and lies well above the panel at the bottom, so no
    // target is hit.
    harness::tap(sheet->cover(), { 100, 100 });
    // Closed is reported straight after the tap, before the slide out has run and while the panel
    // still exists.
    EXPECT_FALSE(sheet->isOpen()) << "a caller may open a new panel at once";
    settle(CustomActionSheet::kAnimationMs + platform::Animation::kFrameMs);
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(delegate.indexes.isEmpty());

    // Without a delegate a choice still closes the panel.
    CustomActionSheet* lone = openSheet(CustomActionSheet::pageShareButtons(), CustomActionSheet::kPageShareTitle);
    settle(CustomActionSheet::kAnimationMs + platform::Animation::kFrameMs);
    QPointer<CustomActionSheet> loneGuard(lone);
    harness::tap(lone->buttons()[0]->imgButton());
    settle(CustomActionSheet::kAnimationMs + platform::Animation::kFrameMs);
    EXPECT_TRUE(loneGuard.isNull());
}

TEST_F(SheetsTest, BottomSheetEntrySetsStandAtTheirPlaces)
{
    struct Entry {
        QString title;
        QColor color;
        int top;
    };
    // The entry sets are member functions of the sheet, so a pointer to member lets one loop fill
    // and check them. The entries are listed from top to bottom.
    struct Case {
        const char* name;
        void (SSActionSheet::*fill)();
        QList<Entry> entries;
    };
    const QColor green = AppStyle::kGreen;
    // The buttons are 44 high and placed from the bottom. The lowest starts at 667 - 60 = 607 and
    // the one above at 557, ending at 601, which leaves a gap of 6. The third, at 513, ends at 557
    // and touches the one below, so the two picture sources form one block apart from the last
    // button.
    const Case cases[] = {
        { "clinic row", &SSActionSheet::initWithDataSource,
            { { QStringLiteral("查看诊所详情"), green, 667 - 110 },
                { QStringLiteral("解除绑定"), AppStyle::kSystemRed, 667 - 60 } } },
        { "other clinics", &SSActionSheet::initWithOnlyViewClinicDataSource,
            { { QStringLiteral("查看诊所详情"), green, 667 - 60 } } },
        { "picture", &SSActionSheet::initWithDeleteImage,
            { { QStringLiteral("删除图片"), QColor(211, 37, 46), 667 - 110 },
                { QStringLiteral("取消"), green, 667 - 60 } } },
        { "adding a picture", &SSActionSheet::initWithAddImage,
            { { QStringLiteral("拍照"), green, 667 - 154 }, { QStringLiteral("从相册选择图片"), green, 667 - 110 },
                { QStringLiteral("取消"), green, 667 - 60 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built on the stack and not shown, since the layout exists as soon as the entries are
        // filled in. Nothing slides, and the sheet goes at the end of the turn.
        SSActionSheet sheet(QRect(0, 0, 375, 667));
        (sheet.*c.fill)();
        // The children come in the order they were added, which must match the order of the
        // entries. The count is asserted first, so the index below stays in range for both lists.
        const QList<platform::Button*> buttons = sheet.findChildren<platform::Button*>();
        ASSERT_EQ(buttons.size(), c.entries.size());
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->text(), c.entries[i].title);
            EXPECT_EQ(buttons[i]->geometry(), QRect(10, c.entries[i].top, 355, 44));
            const QImage look = buttons[i]->grab().toImage();
            bool titleShows = false;
            // The flag is part of both loop conditions, so the first matching pixel ends the whole
            // scan. The tolerance of under 12 per channel allows for antialiased glyphs.
            for (int y = 0; y < look.height() && !titleShows; ++y)
                for (int x = 0; x < look.width() && !titleShows; ++x) {
                    const QColor p = look.pixelColor(x, y);
                    titleShows = std::abs(p.red() - c.entries[i].color.red()) < 12
                        && std::abs(p.green() - c.entries[i].color.green()) < 12
                        && std::abs(p.blue() - c.entries[i].color.blue()) < 12;
                }
            EXPECT_TRUE(titleShows) << qPrintable(c.entries[i].title);
        }
    }
}

TEST_F(SheetsTest, BottomSheetSlidesInOverAMaskAndReportsAfterLeaving)
{
    Clicked delegate;
    auto* sheet = new SSActionSheet(QRect(0, 0, 375, 667));
    sheet->setDelegate(&delegate);
    sheet->initWithAddImage();
    sheet->show();
    // A second show() on a sheet that is already up must change nothing: it still starts at 667
    // below, and a single dismissal is enough to remove it and the mask.
    sheet->show();
    ASSERT_NE(SSActionSheet::maskWindow(), nullptr);
    EXPECT_EQ(SSActionSheet::maskWindow()->geometry(), window->rect()) << "the mask covers the status bar too";
    EXPECT_EQ(sheet->parentWidget(), SSActionSheet::maskWindow());
    EXPECT_EQ(sheet->y(), 667);

    // While it slides in, its buttons take no touches.
    advance(100);
    // findByText() returns a more general type. The cast down holds because the sheet's entries
    // are platform buttons, as the entry test above finds them.
    auto* cancel = static_cast<platform::Button*>(harness::findByText(sheet, QStringLiteral("取消")));
    ASSERT_NE(cancel, nullptr);
    // Tapped 100 ms into the slide: the delegate must hear nothing and the sheet must stay. The
    // same tap after the slide is the one that counts.
    harness::tap(cancel);
    EXPECT_TRUE(delegate.titles.isEmpty());
    EXPECT_TRUE(sheet->isShowing());
    settle(SSActionSheet::kSlideMs + platform::Animation::kFrameMs);
    // The sheet is as high as the window, so it travels from y 667 to 0 and its buttons end up at
    // the bottom.
    EXPECT_EQ(sheet->y(), 0);
    harness::screenshot(window, QStringLiteral("bottom_action_sheet"));

    // Taken before the tap that starts the dismissal, since the sheet deletes itself at the end of
    // the slide.
    QPointer<SSActionSheet> guard(sheet);
    harness::tap(cancel);
    EXPECT_EQ(delegate.titles, QStringList { QStringLiteral("取消") });
    EXPECT_EQ(delegate.showingWhenTold, QList<bool> { false }) << "told after the dismissal has started";
    sheet->dismissAnimated(true); // not showing any more: nothing
    settle(SSActionSheet::kSlideMs + platform::Animation::kFrameMs);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(SSActionSheet::maskWindow(), nullptr);
}

TEST_F(SheetsTest, ATapOutsideTheButtonsClosesTheBottomSheetSilently)
{
    Clicked delegate;
    auto* sheet = new SSActionSheet(QRect(0, 0, 375, 667));
    sheet->setDelegate(&delegate);
    sheet->initWithDataSource();
    sheet->show();
    settle(SSActionSheet::kSlideMs + platform::Animation::kFrameMs);
    QPointer<SSActionSheet> guard(sheet);
    // The sheet fills the window and its topmost button starts at 557, so y 300 hits the sheet
    // itself and no button.
    harness::tap(sheet, { 187, 300 });
    EXPECT_FALSE(sheet->isShowing());
    settle(SSActionSheet::kSlideMs + platform::Animation::kFrameMs);
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(delegate.titles.isEmpty());

    // Dismissed without animation it is gone at once.
    auto* quick = new SSActionSheet(QRect(0, 0, 375, 667));
    quick->initWithOnlyViewClinicDataSource();
    quick->show();
    QPointer<SSActionSheet> quickGuard(quick);
    quick->dismissAnimated(false);
    // Deletion is deferred, and such events wait for the event loop. Sending them by hand, with
    // null meaning whatever the receiver, lets the guard be checked straight away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(quickGuard.isNull());
    EXPECT_EQ(SSActionSheet::maskWindow(), nullptr);
}

TEST_F(SheetsTest, TheMaskDimsWhileAnyBottomSheetIsUp)
{
    const QPoint plain(187, 300);
    // Sampled before a sheet is up, as the reference for the dimming and for the exact comparison
    // at the end.
    const QColor undimmed = windowAt(plain);
    // Black at half opacity over the screen.
    const auto dimmed = [&](const QColor& c) { return std::abs(c.red() - undimmed.red() * 127 / 255) <= 2; };

    // A second sheet over the first: the mask stays when the second leaves.
    SSActionSheet* first = bottomSheet(&SSActionSheet::initWithDataSource);
    settle(SSActionSheet::kSlideMs + platform::Animation::kFrameMs);
    EXPECT_TRUE(dimmed(windowAt(plain))) << qPrintable(windowAt(plain).name());
    // Opened while the first is still up. After the second has left, the mask must remain and dim
    // just as before, because the first sheet still needs it.
    SSActionSheet* second = bottomSheet(&SSActionSheet::initWithDeleteImage);
    settle(SSActionSheet::kSlideMs + platform::Animation::kFrameMs);
    second->dismissAnimated(true);
    settle(SSActionSheet::kSlideMs + platform::Animation::kFrameMs);
    ASSERT_NE(SSActionSheet::maskWindow(), nullptr);
    EXPECT_TRUE(dimmed(windowAt(plain))) << qPrintable(windowAt(plain).name());
    EXPECT_TRUE(first->isShowing());

    // A sheet shown while the last one slides out brings the dimming back.
    first->dismissAnimated(true);
    // Stops halfway through the first sheet's slide out, so that the third arrives while the mask
    // is on its way off.
    advance(SSActionSheet::kSlideMs / 2);
    SSActionSheet* third = bottomSheet(&SSActionSheet::initWithAddImage);
    settle(SSActionSheet::kSlideMs + platform::Animation::kFrameMs);
    // By now the first sheet's slide has ended too. Its end must not remove the mask that the
    // third sheet lies on.
    ASSERT_NE(SSActionSheet::maskWindow(), nullptr);
    EXPECT_EQ(third->parentWidget(), SSActionSheet::maskWindow());
    EXPECT_TRUE(dimmed(windowAt(plain))) << qPrintable(windowAt(plain).name());
    harness::screenshot(window, QStringLiteral("bottom_action_sheet_after_another"));

    third->dismissAnimated(true);
    settle(SSActionSheet::kSlideMs + platform::Animation::kFrameMs);
    EXPECT_EQ(SSActionSheet::maskWindow(), nullptr);
    // Compared exactly, not within a tolerance: once the mask is gone no trace of the dimming may
    // remain.
    EXPECT_EQ(windowAt(plain), undimmed);
}

} // namespace
