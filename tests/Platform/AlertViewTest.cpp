/*
 * Drives alert boxes with simulated taps, typed text and an advancing clock, and checks layout,
 * callbacks, stacking and colours. The fixture gives them a phone-sized window with a button
 * beneath, which shows whether clicks get through. A tap reports the click and the coming
 * dismissal at once; the final callback and the deletion follow after the closing animation. The
 * tests therefore advance past kAnimationMs before they measure a box or expect it gone.
 */
#include "support/Harness.h"

#include "Platform/ui/AlertView.h"
#include "Platform/ui/OverlayHost.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using platform::AlertView;

namespace {

// Keeps one log for the three callbacks, so a single list shows what was called and in what order.
struct RecordingDelegate : QObject, platform::AlertViewDelegate {
    QStringList log;
    void clickedButtonAtIndex(AlertView* a, int i) override
    {
        log << QStringLiteral("clicked %1 tag %2").arg(i).arg(a->tag());
        // The field is read during the click callback, while the alert still exists, and adds a
        // second entry right after the click.
        if (a->textFieldAtIndex(0))
            log << a->textFieldAtIndex(0)->text();
    }
    void willDismissWithButtonIndex(AlertView*, int i) override { log << QStringLiteral("will %1").arg(i); }
    void didDismissWithButtonIndex(AlertView*, int i) override { log << QStringLiteral("did %1").arg(i); }
};

class AlertViewTest : public harness::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        window = new QWidget;
        window->resize(375, 667);
        window->setAutoFillBackground(true);
        QPalette pal = window->palette();
        pal.setColor(QPalette::Window, QColor(248, 248, 248));
        window->setPalette(pal);
        auto* button = new QPushButton(QStringLiteral("呼叫"), window);
        button->setGeometry(10, 600, 355, 44);
        under = button;
        window->show();
        // Clicks sent through windowHandle() need a window that is on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        platform::OverlayHost::setWindow(window);
    }
    void TearDown() override
    {
        // The highlight colours are static and outlive a test, so they are put back here;
        // otherwise the colours set by one test would show in the next.
        AlertView::setButtonHighlightColors(QColor(224, 224, 228), QColor(0, 122, 255));
        AlertView::setCancelButtonHighlightColors(QColor(224, 224, 228), QColor(0, 122, 255));
        AppTest::TearDown();
    }
    // Searches the whole window, so alerts shown in it are covered; null when the text is not
    // found or its widget is no button.
    QAbstractButton* button(const QString& text)
    {
        return qobject_cast<QAbstractButton*>(harness::findByText(window, text));
    }

    QPointer<QWidget> window;
    QPointer<QPushButton> under;
};

TEST_F(AlertViewTest, TwoButtonsReportTheTappedIndexThenTheAlertGoes)
{
    RecordingDelegate delegate;
    auto* alert = new AlertView(QStringLiteral("确定要拨打张伟的手机\"13800138000\"吗？"), QString(), &delegate,
        QStringLiteral("取消"), { QStringLiteral("拨打") });
    alert->setTag(20150630);
    QStringList order;
    alert->setButtonAction(1, [&] { order << QStringLiteral("action"); });
    alert->setOnButtonClicked([&](int i) { order << QStringLiteral("block %1").arg(i); });
    // The alert is deleted after closing; the guard turns null then, while the plain pointer would
    // dangle.
    QPointer<AlertView> guard(alert);
    alert->show();
    // 20 ms beyond the opening animation, so that the box is measured at rest.
    advance(AlertView::kAnimationMs + 20);

    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    EXPECT_EQ(alert->numberOfButtons(), 2);
    QAbstractButton* cancel = button(QStringLiteral("取消"));
    QAbstractButton* call = button(QStringLiteral("拨打"));
    ASSERT_TRUE(cancel && call);
    // Side by side, the cancel button on the left, both across the bottom of the box.
    EXPECT_LT(cancel->geometry().x(), call->geometry().x());
    EXPECT_EQ(cancel->geometry().y(), call->geometry().y());
    // bottom() of a QRect is y + height - 1, so a button that ends with the box has its bottom at
    // the box height minus one.
    EXPECT_EQ(call->geometry().bottom(), alert->boxRect().height() - 1);
    // Halving odd sizes rounds, hence the two pixels of tolerance.
    EXPECT_LE((alert->boxRect().center() - window->rect().center()).manhattanLength(), 2);
    EXPECT_EQ(AlertView::visibleAlerts(), QList<AlertView*> { alert });
    harness::screenshot(window, QStringLiteral("alert_two_buttons"));

    // The dimmed window takes no touches.
    QSignalSpy underClicks(under.data(), &QPushButton::clicked);
    // Sent to the native window, so Qt picks the receiver by position as with a real click; sent
    // to the button itself it would bypass the alert on top.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, under->geometry().center());
    EXPECT_EQ(underClicks.count(), 0);

    harness::tap(call);
    harness::tap(call); // a second tap while closing does nothing
    // Two taps leave one click and one "will" in the log. "did" is still absent because the
    // closing animation has not run.
    EXPECT_EQ(delegate.log, (QStringList { QStringLiteral("clicked 1 tag 20150630"), QStringLiteral("will 1") }));
    EXPECT_EQ(order, (QStringList { QStringLiteral("action"), QStringLiteral("block 1") }));
    advance(AlertView::kAnimationMs + 20);
    EXPECT_EQ(delegate.log.last(), QStringLiteral("did 1"));
    // deleteLater() takes effect when deferred deletes are processed; sending them here makes the
    // deletion happen before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, under->geometry().center());
    EXPECT_EQ(underClicks.count(), 1);
}

TEST_F(AlertViewTest, ButtonsStackWhenThereAreNotTwoAndTextsStayPlain)
{
    struct Case {
        QString cancel;
        QStringList others;
        QStringList topToBottom;
    };
    // A cancel button comes last, below the others; without one the others keep their order.
    const std::vector<Case> cases {
        { QStringLiteral("确定"), {}, { QStringLiteral("确定") } },
        { QStringLiteral("取消"), { QStringLiteral("拍照"), QStringLiteral("从相册选择") },
            { QStringLiteral("拍照"), QStringLiteral("从相册选择"), QStringLiteral("取消") } },
        { QString(), { QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三") },
            { QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topToBottom.join(u',').toStdString());
        auto* alert = new AlertView(
            QStringLiteral("<b>提示</b>"), QStringLiteral("<i>未认证</i>"), nullptr, c.cancel, c.others);
        alert->show();
        advance(AlertView::kAnimationMs + 20);
        // Starting at -1 lets the first button lie at y 0, and the strict comparison refuses two
        // buttons in one row.
        int lastY = -1;
        for (const QString& t : c.topToBottom) {
            QAbstractButton* b = button(t);
            ASSERT_NE(b, nullptr);
            EXPECT_GT(b->geometry().y(), lastY);
            EXPECT_EQ(b->width(), AlertView::kBoxWidth);
            lastY = b->geometry().y();
        }
        EXPECT_NE(harness::findByText(alert, QStringLiteral("<b>提示</b>")), nullptr);
        EXPECT_NE(harness::findByText(alert, QStringLiteral("<i>未认证</i>")), nullptr);
        // Finding the text does not prove how it is drawn: a QLabel's default AutoText would take
        // the tags for markup.
        EXPECT_EQ(qobject_cast<QLabel*>(harness::findByText(alert, QStringLiteral("<b>提示</b>")))->textFormat(),
            Qt::PlainText);
        // Closed without animation and deleted at once, so the next case's lookups do not meet the
        // buttons of this one.
        alert->dismissWithClickedButtonIndex(0, false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(AlertViewTest, ALaterAlertCoversAnEarlierOneUntilItGoes)
{
    int firstClicked = -1;
    AlertView* first = AlertView::show(QStringLiteral("推送消息"), QStringLiteral("您有新的订单"),
        QStringLiteral("确定"), {}, [&](int i) { firstClicked = i; });
    advance(AlertView::kAnimationMs + 20);
    AlertView* second = AlertView::show(QString(), QStringLiteral("网络连接失败"), QStringLiteral("好"), {});
    advance(AlertView::kAnimationMs + 20);
    // Covered means hidden, not closed: the first alert comes back below once the second is gone.
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible());

    harness::tap(button(QStringLiteral("好")));
    advance(AlertView::kAnimationMs + 20);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(AlertView::visibleAlerts(), QList<AlertView*> { first });
    harness::tap(button(QStringLiteral("确定")));
    // The alert's single button is the cancel button, which has index 0.
    EXPECT_EQ(firstClicked, 0);
}

TEST_F(AlertViewTest, DelegateThatIsGoneIsNotCalledAndInputReachesTheOneThatIsThere)
{
    auto* gone = new RecordingDelegate;
    auto* alert = new AlertView(
        QStringLiteral("提示"), QStringLiteral("确定退出？"), gone, QStringLiteral("取消"), { QStringLiteral("确定") });
    alert->show();
    // The delegate goes while its alert is still up. The tap must then close the alert without
    // calling into the deleted object.
    delete gone;
    harness::tap(button(QStringLiteral("确定")));
    advance(AlertView::kAnimationMs + 20);
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());

    RecordingDelegate delegate;
    auto* ask = new AlertView(
        QString(), QStringLiteral("saySomething"), &delegate, QStringLiteral("cancel"), { QStringLiteral("ok") });
    ask->setAlertViewStyle(AlertView::Style::PlainTextInput);
    ask->show();
    ASSERT_NE(ask->textFieldAtIndex(0), nullptr);
    harness::typeText(ask->textFieldAtIndex(0), QStringLiteral("hello there"));
    harness::tap(button(QStringLiteral("ok")));
    // No tag was set, hence 0. Just the first two entries are compared, because dismissal
    // callbacks may already follow them.
    EXPECT_EQ(
        delegate.log.mid(0, 2), (QStringList { QStringLiteral("clicked 1 tag 0"), QStringLiteral("hello there") }));
    // Lets the alert finish while the delegate on the stack still exists.
    advance(AlertView::kAnimationMs + 20);
}

TEST_F(AlertViewTest, PressedButtonsUseTheClassWideHighlightColours)
{
    // As the app sets them at start: the grouped-table grey behind, a lighter blue title.
    AlertView::setButtonHighlightColors(QColor(239, 239, 244), QColor(0, 128, 255));
    AlertView::setCancelButtonHighlightColors(QColor(239, 239, 244), QColor(0, 128, 255));
    auto* alert = new AlertView(QStringLiteral("提示"), QStringLiteral("确定删除该服务？"), nullptr,
        QStringLiteral("取消"), { QStringLiteral("删除") });
    alert->show();
    advance(AlertView::kAnimationMs + 20);
    QAbstractButton* del = button(QStringLiteral("删除"));
    // Near the top edge rather than in the middle, where the title's letters would colour the
    // pixel.
    const QPoint probe = del->mapTo(window, QPoint(del->width() / 2, 8));
    EXPECT_EQ(window->grab().toImage().pixelColor(probe), QColor(250, 250, 250));
    QTest::mousePress(del, Qt::LeftButton, Qt::NoModifier, del->rect().center());
    // Grabbed between press and release, while the button is held down.
    EXPECT_EQ(window->grab().toImage().pixelColor(probe), QColor(239, 239, 244));
    QTest::mouseRelease(del, Qt::LeftButton, Qt::NoModifier, del->rect().center());
    advance(AlertView::kAnimationMs + 20);
}

} // namespace
