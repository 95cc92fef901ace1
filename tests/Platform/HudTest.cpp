/*
 * Checks the status HUD and the ProgressHud against a phone-sized window: what they show, when
 * they go and whether taps still reach the screen below. The fixture builds that window, gives it
 * to OverlayHost and finds the status HUD's widget among its children. Tests show a form, move the
 * time on with advance() and look at form, visibility, geometry or pixels. Taps go in through the
 * native window, so a covering HUD can stop them. Several tests run deferred deletions by hand to
 * see whether a hidden ProgressHud is gone.
 */
#include "support/Harness.h"

#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/ui/HudIndicators.h"
#include "Platform/ui/OverlayHost.h"
#include "Platform/ui/ProgressHud.h"
#include "Platform/ui/StatusHudWidget.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using platform::ProgressHud;
using platform::StatusHud;

namespace {

// A phone-sized window with a bar, some text and a button, standing for a screen under the HUDs.
QWidget* makeScreen()
{
    auto* window = new QWidget;
    window->setObjectName(QStringLiteral("window"));
    window->resize(375, 667);
    window->setAutoFillBackground(true);
    QPalette pal = window->palette();
    // The colour check of the loading form counts on this grey of 248 and on the bar's green of
    // 173 below.
    pal.setColor(QPalette::Window, QColor(248, 248, 248));
    window->setPalette(pal);
    auto* bar = new QLabel(QStringLiteral("我的诊所"), window);
    bar->setGeometry(0, 0, 375, 64);
    bar->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    bar->setContentsMargins(0, 0, 0, 12);
    bar->setStyleSheet(QStringLiteral("background: rgb(34,173,56); color: white; font-weight: bold; font-size: 18px;"));
    const QStringList lines { QStringLiteral("张伟 — 发热 3 天"), QStringLiteral("李娜 — 咳嗽、咽痛"),
        QStringLiteral("王芳 — 复诊：高血压"), QStringLiteral("陈杰 — 术后随访") };
    for (int i = 0; i < lines.size(); ++i) {
        auto* l = new QLabel(lines[i], window);
        // The last line, i = 3, spans y = 230 to 274, and all start at x = 15, which leaves the
        // left edge as bare background for pixel checks.
        l->setGeometry(15, 80 + i * 50, 345, 44);
        l->setStyleSheet(QStringLiteral("font-size: 16px; color: #333;"));
    }
    auto* button = new QPushButton(QStringLiteral("开始问诊"), window);
    // SetUp finds the button by this name.
    button->setObjectName(QStringLiteral("under"));
    button->setGeometry(10, 560, 355, 44);
    return window;
}

// A tap as the window system delivers it: to whatever is on top at that point.
void tapWindowAt(QWidget* window, QPoint pos)
{
    // Sending the click to the QWindow makes Qt pick the receiving widget. A click sent straight
    // to the button would reach it even under a HUD. The window must have been shown, or there is
    // no handle.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, pos);
    QCoreApplication::processEvents();
}

class HudTest : public harness::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        window = makeScreen();
        window->show();
        // Taps and grabs need a window that is really on screen, so without one the test stops
        // here.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // The overlay host has to know the window before a HUD is shown, or the HUD has nothing to
        // appear on.
        platform::OverlayHost::setWindow(window);
        button = window->findChild<QPushButton*>(QStringLiteral("under"));
    }
    // Looks the widget up afresh at each call and gives null as long as the window has none.
    platform::StatusHudWidget* hudWidget() const { return window->findChild<platform::StatusHudWidget*>(); }
    // Taps the button's place once and returns how many clicks it got: 1 if the tap came through,
    // 0 if something on top took it. The button is a direct child of the window, so its geometry
    // is already in window coordinates.
    int clicksThrough()
    {
        QSignalSpy spy(button.data(), &QPushButton::clicked);
        tapWindowAt(window, button->geometry().center());
        return int(spy.count());
    }

    // These pointers turn null by themselves once the widget is destroyed.
    QPointer<QWidget> window;
    QPointer<QPushButton> button;
};

TEST_F(HudTest, LoadingFormMasksAsAskedAndGoesOnDismiss)
{
    auto& hud = platform::Services::statusHud();
    // Shows that a tap gets through with no HUD up; otherwise the zeros below would prove nothing.
    ASSERT_EQ(clicksThrough(), 1);

    struct Case {
        StatusHud::Mask mask;
        int clicks;
    };
    for (const Case& c :
        { Case { StatusHud::Mask::Black, 0 }, Case { StatusHud::Mask::Clear, 0 }, Case { StatusHud::Mask::None, 1 } }) {
        SCOPED_TRACE(int(c.mask));
        hud.showLoading(QStringLiteral("正在加载..."), c.mask);
        advance(200);
        ASSERT_NE(hudWidget(), nullptr);
        EXPECT_TRUE(hudWidget()->isVisible());
        EXPECT_EQ(hud.form(), StatusHud::Form::Loading);
        EXPECT_EQ(hud.text(), QStringLiteral("正在加载..."));
        // The widget fills the window under each mask, None included, so the mask and not the size
        // decides whether taps pass.
        EXPECT_EQ(hudWidget()->geometry(), window->rect());
        EXPECT_EQ(clicksThrough(), c.clicks);
        hud.dismiss();
        // The form turns Hidden at once on dismiss, while the widget stays until its fade is over;
        // hence the wait before the next check.
        EXPECT_EQ(hud.form(), StatusHud::Form::Hidden);
        advance(platform::StatusHudWidget::kFadeMs + 20);
        EXPECT_FALSE(hudWidget()->isVisible());
        EXPECT_EQ(clicksThrough(), 1);
    }

    // A loading form stays until dismissed, its spinner turning.
    hud.setBackgroundColor(QColor(27, 27, 27));
    hud.setForegroundColor(Qt::white);
    hud.showLoading(QStringLiteral("正在加载..."), StatusHud::Mask::Black);
    const int phase = hudWidget()->spinner()->phase();
    // Over a minute passes, and neither the form nor the spinner may stop.
    advance(60050);
    EXPECT_EQ(hud.form(), StatusHud::Form::Loading);
    EXPECT_NE(hudWidget()->spinner()->phase(), phase);

    // The set colours: the box in 27,27,27 and the window behind dimmed to half.
    const QImage shot = window->grab().toImage();
    const QRect box = hudWidget()->boxRect();
    EXPECT_EQ(shot.pixelColor(box.left() + 20, box.top() + 5), QColor(27, 27, 27));
    // Half of 248 is 124, give or take 3. The point lies left of the text lines and below the last
    // one, and the next one, on the bar, expects about 86 from 173, so the dimming is checked on
    // two surfaces.
    EXPECT_NEAR(shot.pixelColor(5, 300).red(), 248 / 2, 3);
    EXPECT_NEAR(shot.pixelColor(5, 30).green(), 173 / 2, 3);
    harness::screenshot(window, QStringLiteral("hud_loading"));
}

TEST_F(HudTest, MessageFormsGoByThemselvesAfterTheirTime)
{
    auto& hud = platform::Services::statusHud();
    struct Case {
        // Wraps the call, so one loop can run three different show methods.
        std::function<void(const QString&)> show;
        StatusHud::Form form;
        QString text;
    };
    const std::vector<Case> cases {
        { [&](const QString& t) { hud.showInfo(t); }, StatusHud::Form::Info, QStringLiteral("请输入正确的手机号") },
        { [&](const QString& t) { hud.showSuccess(t); }, StatusHud::Form::Success, QStringLiteral("保存成功") },
        { [&](const QString& t) { hud.showError(t); }, StatusHud::Form::Error,
            QStringLiteral("服务器故障，请稍后再试。服务器故障，请稍后再试。服务器故障，请稍后再试。服务器故障。") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The time depends on the text, so it is asked for rather than written down, and the error
        // text is long to give a different length.
        const qint64 stays = StatusHud::displayDurationMs(c.text);
        c.show(c.text);
        EXPECT_EQ(hud.form(), c.form);
        EXPECT_EQ(hud.text(), c.text);
        EXPECT_EQ(hudWidget()->textLabel()->text(), c.text);
        // Messages never stop the screen under them.
        EXPECT_EQ(clicksThrough(), 1);
        // Stops one millisecond early to pin the moment: the form must still stand now and be
        // Hidden after the next millisecond.
        advance(stays - 1);
        EXPECT_EQ(hud.form(), c.form);
        if (c.form == StatusHud::Form::Info)
            harness::screenshot(window, QStringLiteral("hud_info"));
        advance(1);
        EXPECT_EQ(hud.form(), StatusHud::Form::Hidden);
        advance(platform::StatusHudWidget::kFadeMs + 20);
        EXPECT_FALSE(hudWidget()->isVisible());
    }
}

TEST_F(HudTest, AnEarlierMessagesTimerDoesNotEndALaterShowing)
{
    auto& hud = platform::Services::statusHud();
    hud.showError(QStringLiteral("网络过慢，请稍候重试"));
    // The id grows with a new showing, which tells a later one from the one an old timer was set
    // for.
    const quint64 first = hud.showingId();
    advance(1000);
    hud.showLoading(QStringLiteral("正在加载..."), StatusHud::Mask::Black);
    EXPECT_GT(hud.showingId(), first);
    // Long enough for the error's own time to run out; if its timer still counted, the loading
    // form would be gone.
    advance(10000);
    EXPECT_EQ(hud.form(), StatusHud::Form::Loading);
    EXPECT_TRUE(hudWidget()->isVisible());

    // Shown again while fading out: it comes back instead of vanishing.
    hud.dismiss();
    advance(50);
    hud.showInfo(QStringLiteral("已发送"));
    // Waits past the point where the interrupted fade would have ended and hidden the widget.
    advance(platform::StatusHudWidget::kFadeMs + 20);
    EXPECT_TRUE(hudWidget()->isVisible());
    EXPECT_EQ(hud.form(), StatusHud::Form::Info);
}

TEST_F(HudTest, WithoutAWindowTheHudKeepsItsStateAndTiming)
{
    platform::OverlayHost::setWindow(nullptr);
    window->hide();
    auto& hud = platform::Services::statusHud();
    hud.showSuccess(QStringLiteral("完成"));
    EXPECT_EQ(hud.form(), StatusHud::Form::Success);
    // No widget is made without a window, yet the form must change and the message run out on
    // time.
    EXPECT_EQ(hudWidget(), nullptr);
    advance(StatusHud::displayDurationMs(QStringLiteral("完成")));
    EXPECT_EQ(hud.form(), StatusHud::Form::Hidden);
}

TEST_F(HudTest, AProgressHudMadeWithoutAWindowIsRemovedWhenHidden)
{
    platform::OverlayHost::setWindow(nullptr);
    window->hide();
    // Objects given to deleteLater() go when the event loop handles the deletion, so it is run by
    // hand here, and the QPointer then tells whether the HUD is gone.
    auto deleted = [](const QPointer<ProgressHud>& hud) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return hud.isNull();
    };

    // Nothing to show it on: shown and hidden at once, or after the base screen's delay.
    QPointer<ProgressHud> hud = new ProgressHud(nullptr);
    hud->show(true);
    EXPECT_FALSE(hud->isVisible());
    // Nobody owns a HUD without a parent, so hiding it has to delete it.
    hud->hide(true);
    EXPECT_TRUE(deleted(hud));

    QPointer<ProgressHud> delayed = new ProgressHud(nullptr);
    delayed->setMode(ProgressHud::Mode::Text);
    delayed->show(true);
    delayed->hide(true, 1500);
    // Covers the asked delay, the hide animation and 20 ms to spare.
    advance(1500 + ProgressHud::kAnimationMs + 20);
    EXPECT_TRUE(deleted(delayed));

    // Once shown on a window, the window owns it; hidden, it stays there like any HUD on a view.
    window->show();
    platform::OverlayHost::setWindow(window);
    QPointer<ProgressHud> onWindow = new ProgressHud(nullptr);
    onWindow->show(false);
    // The HUD was built without a parent and takes the window as one when shown.
    EXPECT_EQ(onWindow->parentWidget(), window.data());
    onWindow->hide(false);
    EXPECT_FALSE(deleted(onWindow));
    EXPECT_EQ(ProgressHud::HUDForView(window), onWindow.data());
}

TEST_F(HudTest, ProgressHudAddedToAViewComesAndGoes)
{
    QWidget* view = window;
    ProgressHud* hud = ProgressHud::showHUDAddedTo(view, true);
    QPointer<ProgressHud> guard(hud);
    EXPECT_TRUE(hud->isVisible());
    EXPECT_EQ(hud->geometry(), view->rect());
    EXPECT_EQ(ProgressHud::HUDForView(view), hud);
    // A ProgressHud covers its view and takes the taps meant for the button.
    EXPECT_EQ(clicksThrough(), 0);
    auto* spinner = hud->findChild<platform::SpinnerView*>();
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isAnimating());

    QSignalSpy hidden(hud, &ProgressHud::hudWasHidden);
    EXPECT_TRUE(ProgressHud::hideHUDForView(view, true));
    // The two steps straddle the end of the animation: still visible 20 ms before it, gone 20 ms
    // after it.
    advance(ProgressHud::kAnimationMs - 20);
    EXPECT_TRUE(hud->isVisible());
    advance(40);
    EXPECT_EQ(hidden.count(), 1);
    // After this the plain pointer `hud` must not be used; `guard` shows that the object was
    // deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    // With the HUD gone there is none left to hide, which the result reports as false.
    EXPECT_FALSE(ProgressHud::hideHUDForView(view, true));
    EXPECT_EQ(clicksThrough(), 1);
}

TEST_F(HudTest, RingProgressShowsOnlyFromTheFirstReport)
{
    auto* hud = new ProgressHud(window);
    hud->setMode(ProgressHud::Mode::AnnularDeterminate);
    EXPECT_FALSE(hud->isVisible());

    hud->setProgress(0.425);
    // The sum gives 42.5, and two decimals make it 42.50; the second % stays as it is, as no digit
    // follows it.
    hud->setLabelText(QStringLiteral("上传进度 : %1%").arg(0.425 * 100, 0, 'f', 2));
    hud->show(true);
    advance(ProgressHud::kAnimationMs);
    auto* ring = hud->findChild<platform::RingProgressView*>();
    ASSERT_NE(ring, nullptr);
    EXPECT_DOUBLE_EQ(ring->progress(), 0.425);
    EXPECT_EQ(hud->labelText(), QStringLiteral("上传进度 : 42.50%"));
    EXPECT_NE(harness::findByText(window, QStringLiteral("上传进度 : 42.50%")), nullptr);
    EXPECT_TRUE(hud->bezelRect().contains(ring->geometry()));
    EXPECT_TRUE(hud->bezelRect().contains(hud->label()->geometry()));
    harness::screenshot(window, QStringLiteral("hud_ring_progress"));

    // Progress above 1 is held at 1.0, so a report of 1.7 draws a full ring.
    hud->setProgress(1.7);
    EXPECT_DOUBLE_EQ(ring->progress(), 1.0);
    // Not removed on hide unless asked: the upload keeps its HUD.
    hud->hide(true);
    advance(ProgressHud::kAnimationMs + 20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Unlike the HUD from showHUDAddedTo, one built by hand is still found on the window after
    // hiding, just not visible.
    EXPECT_EQ(ProgressHud::HUDForView(window), hud);
    EXPECT_FALSE(hud->isVisible());
}

TEST_F(HudTest, TextHudHonoursMinimumSizeMarginAndDelayedHide)
{
    // The base screen's short message: details text only, 17-point, margin 15, at least 45 x 20.
    auto* hud = new ProgressHud(window);
    hud->setMode(ProgressHud::Mode::Text);
    QFont f = hud->detailsLabelFont();
    f.setPixelSize(17);
    hud->setDetailsLabelFont(f);
    hud->setMargin(15);
    hud->setMinSize(QSize(45, 20));
    hud->setDetailsLabelText(QString());
    hud->show(true);
    // With no text the two margins alone make 30 each way. The width is raised to the minimum of
    // 45, while the height stays 30, already above the minimum of 20.
    EXPECT_EQ(hud->bezelRect().size(), QSize(45, 30));

    // The text changes while the HUD is up, and the bezel must fit it at once, as no time passes
    // before the geometry is read.
    hud->setDetailsLabelText(QStringLiteral("验证码已发送"));
    const QRect bezel = hud->bezelRect();
    const QRect text = hud->detailsLabel()->geometry();
    EXPECT_EQ(text.top() - bezel.top(), 15);
    EXPECT_EQ(bezel.bottom() - text.bottom(), 15);
    EXPECT_EQ(bezel.center().x(), window->rect().center().x());

    hud->hide(true, 1500);
    // One millisecond before the delay is over the HUD must still count as showing.
    advance(1499);
    EXPECT_TRUE(hud->isShowing());
    advance(1 + ProgressHud::kAnimationMs + 20);
    EXPECT_FALSE(hud->isVisible());

    // Showing again calls off a hide still waiting.
    hud->show(true);
    hud->hide(true, 1500);
    advance(1000);
    hud->show(false);
    // The hide asked for above would have come 500 ms after the second show, so 5000 ms leaves it
    // ample time to strike if it were still waiting.
    advance(5000);
    EXPECT_TRUE(hud->isShowing());
}

} // namespace
