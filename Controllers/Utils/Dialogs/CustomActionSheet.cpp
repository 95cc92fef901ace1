/*
 * Slides a panel of tap targets up over a dimming cover and reports the chosen index to a
 * delegate. Showing it lays the buttons out, puts the cover and then the panel on the view, and
 * starts the slide. A tap on a button calls the delegate and then closes; a tap on the cover just
 * closes. Closing ends with the panel and cover deleting themselves, so callers must not keep a
 * plain pointer past that.
 */
#include "Controllers/Utils/Dialogs/CustomActionSheet.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Style.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/OverlayHost.h"
#include "Platform/ui/TapGestureRecognizer.h"

namespace {
QLabel* filledLabel(QWidget* parent, const QRect& frame, const QColor& color)
{
    auto* label = new QLabel(parent);
    label->setGeometry(frame);
    fillBackground(label, color);
    return label;
}
} // namespace

CustomActionSheetButton::CustomActionSheetButton(QWidget* parent)
    : QWidget(parent)
    , m_imgButton(new platform::Button(this))
    , m_titleLabel(new QLabel(this))
{
    resize(kWidth, kHeight);
    m_imgButton->setGeometry((kWidth - kImageSize) / 2, 0, kImageSize, kImageSize);
    m_imgButton->setCornerRadius(12);
    m_titleLabel->setGeometry(0, kImageSize + 6, kWidth, 20);
    styleLabel(m_titleLabel, UtilsStyle::kSheetTargetTitle);
}

// The button has no parent yet: it belongs to the caller until a sheet takes it.
CustomActionSheetButton* CustomActionSheetButton::buttonWithImage(const QString& image, const QString& title)
{
    auto* button = new CustomActionSheetButton;
    button->m_imgButton->setBackgroundImage(platform::imageNamed(image));
    button->m_imgButton->setAccessibleName(title);
    button->m_titleLabel->setText(title);
    return button;
}

// The order is what the delegate sees: 短信 is index 2 and QQ好友 is 3.
QList<CustomActionSheetButton*> CustomActionSheet::pageShareButtons()
{
    return { CustomActionSheetButton::buttonWithImage(
                 QStringLiteral("ToolbarWeixinSessionIcon@2x.png"), QStringLiteral("微信好友")),
        CustomActionSheetButton::buttonWithImage(
            QStringLiteral("ToolbarWeixinTimelineIcon@2x.png"), QStringLiteral("朋友圈")),
        CustomActionSheetButton::buttonWithImage(QStringLiteral("sns_icon_19@2x.png"), QStringLiteral("短信")),
        CustomActionSheetButton::buttonWithImage(QStringLiteral("QQShare.png"), QStringLiteral("QQ好友")),
        CustomActionSheetButton::buttonWithImage(QStringLiteral("QQKJShare.png"), QStringLiteral("QQ空间")) };
}

// Positions differ from the page share list: here 短信 is 1 and QQ好友 is 2, so a delegate serving
// both must know which sheet it has.
QList<CustomActionSheetButton*> CustomActionSheet::invitationButtons()
{
    return { CustomActionSheetButton::buttonWithImage(
                 QStringLiteral("ToolbarWeixinSessionIcon@2x.png"), QStringLiteral("微信好友")),
        CustomActionSheetButton::buttonWithImage(QStringLiteral("sns_icon_19@2x.png"), QStringLiteral("短信")),
        CustomActionSheetButton::buttonWithImage(QStringLiteral("QQShare.png"), QStringLiteral("QQ好友")) };
}

CustomActionSheet::CustomActionSheet(const QList<CustomActionSheetButton*>& buttons)
    : QWidget(nullptr)
    , m_buttons(buttons)
{
    const platform::MainScreen& screen = platform::MainScreen::main();
    auto* cover = new QWidget;
    cover->setObjectName(QStringLiteral("customActionSheetCover"));
    cover->setGeometry(QRect(QPoint(0, 0), screen.bounds()));
    fillBackground(cover, kCoverColor);
    cover->hide();
    platform::onTap(cover, this, [this] { dissmiss(); });
    m_cover = cover;

    m_backgroundImageView = filledLabel(this, QRect(0, 0, screen.width(), 110), Palette::kWhite);
    for (int i = 0; i < m_buttons.size(); ++i) {
        CustomActionSheetButton* target = m_buttons[i];
        // Parenting makes the panel the owner, and it deletes the buttons with itself.
        target->setParent(this);
        target->imgButton()->setProperty("tag", i);
        connect(target->imgButton(), &QAbstractButton::clicked, this, [this, i] { buttonAction(i); });
    }
    m_titleLab = plainLabel(this, {}, UtilsStyle::kSheetTitle, QRect(15, 10, screen.width(), 20));
    filledLabel(this, QRect(0, 40, screen.width(), 1), UtilsStyle::kSheetSeparator);
}

CustomActionSheet::~CustomActionSheet()
{
    // The running slide works on this panel, so it must stop before the panel is gone.
    platform::Animation::stop(m_animation);
    // A cover never laid on a view is still the panel's.
    if (m_cover && !m_cover->parent())
        delete m_cover;
}

void CustomActionSheet::setDelegate(CustomActionSheetDelegate* delegate)
{
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject*>(delegate);
    // A null m_delegateObject has two meanings: a delegate that is no QObject, which is still
    // called, or one that has been destroyed, which is not. The flag tells them apart. A delegate
    // that is no QObject must outlive the panel.
    m_delegateIsObject = m_delegateObject != nullptr;
}

void CustomActionSheet::layoutInView(QWidget* view)
{
    if (m_buttons.isEmpty())
        return;
    const int screenWidth = platform::MainScreen::main().width();
    const int gap = screenWidth == 320 ? 15 : screenWidth == 375 ? 30 : 40;
    const int n = int(m_buttons.size());
    const int w = m_buttons.first()->width();
    const int h = m_buttons.first()->height();
    const int rowHeight = h + 5;
    // Four to a row: 4 buttons give one row, 5 give two.
    const int rows = (n - 1) / 4 + 1;
    setGeometry(0, view->height(), view->width(), rowHeight * rows + 86);
    m_backgroundImageView->setGeometry(rect());
    // The side margin left by a full row of four. With buttons 60 wide at 375 the gap is 30 and
    // the margin 22.5.
    const double margin = (width() - (3 * gap + 4 * w)) / 2.0;
    for (int i = 0; i < n; ++i) {
        double x = 0;
        int y = 70;
        if (n >= 5) {
            x = margin + (gap + w) * (i % 4);
            y = 66 + rowHeight * (i / 4);
        } else if (n == 1) {
            // A single target has nothing to spread against: it sits in the middle.
            x = (width() - w) / 2.0;
        } else {
            // Here n is 2 to 4, so the divisor is not zero. The outer buttons touch the margins
            // and the rest of the room is shared: three buttons 60 wide at 375 step by 135, to
            // 22.5, 157.5 and 292.5.
            const double step = w + (width() - 2 * margin - n * w) / (n - 1);
            x = margin + step * i;
        }
        m_buttons[i]->setGeometry(qRound(x), y, w, h);
    }
}

void CustomActionSheet::slide(int toY, std::function<void()> done)
{
    // An earlier slide is stopped so that two do not move the panel at once; the new one starts
    // from wherever the panel stands.
    platform::Animation::stop(m_animation);
    const int fromY = y();
    m_animation = platform::Animation::run(
        this, kAnimationMs, [this, fromY, toY](double t) { move(x(), qRound(fromY + (toY - fromY) * t)); },
        std::move(done));
}

void CustomActionSheet::showInView(QWidget* view)
{
    if (!view)
        return;
    m_isOpen = true;
    m_leaving = false;
    // Comes first because the panel's height, used for the slide's target, is set here.
    layoutInView(view);
    if (m_cover) {
        m_cover->setParent(view);
        m_cover->setGeometry(view->rect());
        m_cover->show();
        m_cover->raise();
    }
    setParent(view);
    // setParent() puts a widget at 0, 0 and hides it, so the start below the view is set again and
    // show() is needed. Raising the panel after the cover keeps it on top.
    move(0, view->height());
    show();
    raise();
    slide(view->height() - height(), {});
}

void CustomActionSheet::buttonAction(int index)
{
    // While the panel slides out its buttons can still be tapped; such taps are dropped, so the
    // delegate gets one choice per showing.
    if (m_leaving)
        return;
    const bool delegateGone = m_delegateIsObject && !m_delegateObject;
    if (m_delegate && !delegateGone)
        m_delegate->choseAtIndex(index);
    dissmiss();
}

void CustomActionSheet::dissmiss()
{
    if (m_leaving)
        return;
    m_isOpen = false;
    m_leaving = true;
    if (m_cover)
        m_cover->hide();
    // Without a parent there is no bottom edge to reach, so the panel moves down by its own
    // height.
    const int toY = parentWidget() ? parentWidget()->height() : y() + height();
    // Runs after the slide, so the panel stays alive while it moves. deleteLater() leaves the
    // deletion to the event loop, outside the animation's own call.
    slide(toY, [this] {
        if (m_cover)
            m_cover->deleteLater();
        hide();
        setParent(nullptr);
        deleteLater();
    });
}

namespace custom_action_sheet_detail {

// Takes over the buttons in either case: the sheet becomes their parent, or they are deleted here
// when there is no window to show it on, and null is returned.
CustomActionSheet* showSheet(const QList<CustomActionSheetButton*>& buttons, const char* title,
    CustomActionSheetDelegate* delegate, QWidget* fallback)
{
    QWidget* window = platform::OverlayHost::window();
    if (!window)
        window = fallback;
    if (!window) {
        qDeleteAll(buttons);
        return nullptr;
    }
    auto* sheet = new CustomActionSheet(buttons);
    sheet->setIsOpen(false);
    sheet->titleLab()->setText(QString::fromUtf8(title));
    sheet->setDelegate(delegate);
    sheet->showInView(window);
    return sheet;
}

} // namespace custom_action_sheet_detail

CustomActionSheet* CustomActionSheet::showPageShare(CustomActionSheetDelegate* delegate, QWidget* fallback)
{
    return custom_action_sheet_detail::showSheet(pageShareButtons(), kPageShareTitle, delegate, fallback);
}

CustomActionSheet* CustomActionSheet::showInvitation(CustomActionSheetDelegate* delegate)
{
    QList<CustomActionSheetButton*> buttons = invitationButtons();
    // A fourth, untitled button makes the row count as full, so the three real ones keep the first
    // three places and do not spread out. It is connected like the others and reports index 3.
    buttons << CustomActionSheetButton::buttonWithImage(QString(), QString());
    return custom_action_sheet_detail::showSheet(buttons, kInvitationTitle, delegate, nullptr);
}
