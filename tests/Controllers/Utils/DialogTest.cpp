/*
 * Opens dialogs over a registration screen and follows them from show() through a tap to their
 * removal. Opening and closing are animated, so the tests call settle() after each before they
 * read positions or expect a dialog to be gone. A dialog deletes itself once closed, and a
 * QPointer set beforehand tells whether that has happened. Whether a tap closes the dialog depends
 * on its delegate: the default one does so, while a dialog with another delegate waits for
 * close().
 */
#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/BaseNaviViewController.h"
#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Utils/Dialogs/QRVCustomIOSAlertView.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "Controllers/Utils/Widgets/UIButton+FillColor.h"
#include "Platform/ui/AppWindow.h"
#include "Platform/ui/Button.h"
#include "support/Harness.h"

#include <QLabel>
#include <QPointer>
#include <climits>

namespace {

// The registration step a dialog asks about leaving.
class RegistrationScreen final : public BaseViewController {
protected:
    void viewDidLoad() override
    {
        BaseViewController::viewDidLoad();
        setSubViewExternNone();
        setCustomLabP(QStringLiteral("执业认证"));
        auto* note = new QLabel(QStringLiteral("请上传您的执业证书"), this);
        note->setGeometry(20, 30, 335, 30);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        note->show();
    }
};

class DialogTest : public harness::WindowTest {
protected:
    // The base class goes first because it supplies the window. The events are then processed so
    // that the screen is in place before a dialog opens over it.
    void SetUp() override
    {
        harness::WindowTest::SetUp();
        showInNavigation(new RegistrationScreen);
        harness::processEvents();
    }
    // Until an opening or closing dialog has come to rest.
    void settle() { WindowTest::settle(QRVCustomIOSAlertView::kAnimationMs + platform::Animation::kFrameMs); }
    // The message wraps at 260 points, 40 less than the 300-point box.
    static int messageHeight(const QString& message)
    {
        return QFontMetrics(AppStyle::systemFont(16))
            .boundingRect(QRect(0, 0, 260, INT_MAX / 2), Qt::TextWordWrap, message)
            .height();
    }
};

TEST_F(DialogTest, TwoButtonTipAsksAndTellsWhichButton)
{
    QList<int> taps;
    // Recorded inside the block, because afterwards it could no longer be told whether closing
    // began before or after the call.
    bool closingWhenTold = false;
    QRVCustomIOSAlertView* alert = QRVCustomIOSAlertView::twoButtonAlertWithBtnTitle(
        { QStringLiteral("确定"), QStringLiteral("取消") }, QStringLiteral("提示"),
        QStringLiteral("您的认证资料尚未提交，确定要退出注册吗？"), [&](QRVCustomIOSAlertView* view, int index) {
            taps << index;
            closingWhenTold = view->isClosing();
        });
    EXPECT_TRUE(alert->useMotionEffects());
    alert->show();
    settle();
    QWidget* box = alert->dialogView();
    ASSERT_NE(box, nullptr);
    // A title band of 44, then the message with 20 above and below it; the button band adds
    // another 50.
    const int contentHeight = 44 + 20 + messageHeight(alert->message()) + 20;
    EXPECT_EQ(box->size(), QSize(300, contentHeight + 50));
    // Centred in the 375 × 667 window. The integer division makes x 37, not 37.5.
    EXPECT_EQ(box->pos(), QPoint((375 - 300) / 2, (667 - box->height()) / 2));
    harness::screenshot(window, QStringLiteral("dialog_two_buttons"));

    const QList<QAbstractButton*> buttons = alert->buttons();
    ASSERT_EQ(buttons.size(), 2);
    // Index 0 is the left, filled green one; index 1 the right, outlined one.
    EXPECT_EQ(buttons[0]->text(), QStringLiteral("确定"));
    // The buttons stand 10 points either side of the middle at 150, so the left one starts at 54
    // and the right one at 160. They are 30 high and sit at the top of the 50-point band, which
    // leaves 20 free below.
    EXPECT_EQ(buttons[0]->geometry(), QRect(150 - 10 - 86, box->height() - 50, 86, 30));
    EXPECT_EQ(UIButtonFillColor::backgroundColor(buttons[0], platform::Button::State::Normal), AppStyle::kGreen);
    // The filled button has no border object at all, so the result is null and not a border
    // without colour.
    EXPECT_EQ(LayerBorder::of(buttons[0]), nullptr);
    EXPECT_EQ(buttons[1]->geometry(), QRect(150 + 10, box->height() - 50, 86, 30));
    ASSERT_NE(LayerBorder::of(buttons[1]), nullptr);
    EXPECT_EQ(LayerBorder::of(buttons[1])->borderColor(), AppStyle::kGreen);

    // Set before the tap: the dialog deletes itself after closing, and the plain pointer must not
    // be used from then on.
    QPointer<QRVCustomIOSAlertView> guard(alert);
    harness::tap(buttons[1]);
    EXPECT_EQ(taps, QList<int> { 1 });
    EXPECT_TRUE(closingWhenTold) << "the dialog has begun to close before the caller's block runs";
    settle();
    EXPECT_TRUE(guard.isNull());
}

TEST_F(DialogTest, OneButtonTipGrowsWithItsMessage)
{
    const QString shortMessage = QStringLiteral("已提交");
    const QString longMessage
        = QStringLiteral("您的快速问诊订单已被其他医生接诊。为了保证患者的就医体验，"
                         "同一订单只能由一位医生接诊，请返回列表选择其他订单，感谢您的理解与支持！");
    int shortHeight = 0;
    // The short message has to come first, since its height is what the long one is compared with.
    for (const QString& message : { shortMessage, longMessage }) {
        int taps = 0;
        QRVCustomIOSAlertView* alert = QRVCustomIOSAlertView::oneButtonAlertWithBtnTitle(
            QStringLiteral("知道了"), QStringLiteral("<b>提示</b>"), message, [&](QRVCustomIOSAlertView*, int index) {
                EXPECT_EQ(index, 0);
                ++taps;
            });
        alert->show();
        settle();
        QWidget* box = alert->dialogView();
        EXPECT_EQ(box->height(), 44 + 20 + messageHeight(message) + 20 + 50);
        const QList<QAbstractButton*> buttons = alert->buttons();
        ASSERT_EQ(buttons.size(), 1);
        // A single button is centred: (300 - 86) / 2 = 107.
        EXPECT_EQ(buttons[0]->geometry(), QRect(107, box->height() - 50, 86, 30)) << "inside the 50-point band";
        auto* title = alert->findChild<QLabel*>(QStringLiteral("tipTitle"));
        ASSERT_NE(title, nullptr);
        // Plain text keeps markup in a title from being interpreted, so the tags appear as typed.
        EXPECT_EQ(title->textFormat(), Qt::PlainText);
        EXPECT_EQ(title->text(), QStringLiteral("<b>提示</b>"));
        if (message == shortMessage) {
            shortHeight = box->height();
        } else {
            EXPECT_GT(box->height(), shortHeight);
            harness::screenshot(window, QStringLiteral("dialog_one_button"));
        }
        harness::tap(buttons[0]);
        EXPECT_EQ(taps, 1);
        // Gives this dialog time to close before the next one opens and before taps, which its
        // block holds by reference, goes out of scope.
        settle();
    }
}

// Notes the taps in order and does nothing else. In particular it does not call close(), so a
// dialog that uses it stays open.
struct Recorder final : QRVCustomIOSAlertViewDelegate {
    QList<int> indexes;
    void customIOS7dialogButtonTouchUpInside(QRVCustomIOSAlertView*, int buttonIndex) override
    {
        indexes << buttonIndex;
    }
};

TEST_F(DialogTest, PlainDialogWithItsOwnDelegateAndNoButtons)
{
    // The defaults: an empty 300 × 150 content and a "Close" button that closes.
    auto* plain = new QRVCustomIOSAlertView;
    EXPECT_EQ(plain->buttonTitles(), QStringList { QStringLiteral("Close") });
    EXPECT_FALSE(plain->useMotionEffects());
    plain->show();
    settle();
    // The content of 150 plus the button band of 50.
    EXPECT_EQ(plain->dialogView()->size(), QSize(300, 200));
    QPointer<QRVCustomIOSAlertView> plainGuard(plain);
    // On an empty list value(0) gives a null pointer, where an index would read out of range.
    harness::tap(plain->buttons().value(0));
    settle();
    EXPECT_TRUE(plainGuard.isNull());

    // Another delegate hears the tap first, then the block; neither closes the dialog.
    Recorder recorder;
    QList<int> blockTaps;
    auto* custom = new QRVCustomIOSAlertView;
    // Setting another delegate takes away the closing on a tap that the plain dialog showed above.
    custom->setDelegate(&recorder);
    custom->setButtonTitles({ QStringLiteral("好") });
    custom->setOnButtonTouchUpInside([&](QRVCustomIOSAlertView*, int index) {
        // The recorder already holds the tap when the block runs, which proves the order of the
        // two.
        EXPECT_EQ(recorder.indexes.size(), 1);
        blockTaps << index;
    });
    custom->show();
    settle();
    harness::tap(custom->buttons().value(0));
    EXPECT_EQ(recorder.indexes, QList<int> { 0 });
    EXPECT_EQ(blockTaps, QList<int> { 0 });
    EXPECT_FALSE(custom->isClosing());
    // Nothing else closes this dialog. It also has to be gone before the recorder it points to
    // leaves scope.
    custom->close();
    settle();

    // Three titles: no buttons, the band stays.
    auto* three = new QRVCustomIOSAlertView;
    three->setButtonTitles({ QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三") });
    three->show();
    settle();
    EXPECT_TRUE(three->buttons().isEmpty());
    // Still 150 + 50: the height of the band does not depend on whether buttons were made.
    EXPECT_EQ(three->dialogView()->height(), 200);
    three->close();
    settle();
}

TEST_F(DialogTest, ADialogInAParentViewStaysInsideIt)
{
    auto* panel = new QWidget(window);
    panel->setGeometry(0, 100, 375, 400);
    panel->show();
    auto* content = new QWidget;
    // The content has no parent yet. Its size decides the size of the box, so it is set before the
    // dialog is shown.
    content->resize(200, 80);
    auto* alert = new QRVCustomIOSAlertView(panel);
    alert->setContainerView(content);
    // With no titles at all the band goes too, unlike with three: the box is exactly as high as
    // its content.
    alert->setButtonTitles({});
    EXPECT_EQ(alert->buttonHeight(), 0);
    alert->show();
    settle();
    EXPECT_EQ(alert->parentWidget(), panel);
    // The dialog is a child of the panel, so its position counts from the panel's corner and the
    // panel's own offset of 100 does not appear.
    EXPECT_EQ(alert->geometry(), panel->rect());
    // Centred in the panel, not in the window: (375 - 200) / 2 = 87 and (400 - 80) / 2 = 160.
    EXPECT_EQ(alert->dialogView()->geometry(), QRect(87, 160, 200, 80));
    // The dimmed area takes the touches meant for what lies under it.
    EXPECT_EQ(panel->childAt(10, 10), alert);
}

} // namespace
