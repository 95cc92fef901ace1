/*
 * Builds sheets of buttons and slides them in and out over one dimming mask that they share. The
 * mask is a child of the app's window and a shown sheet is a child of the mask, so the mask's
 * children tell which sheets have yet to leave. show() starts the dimming and the slide; a button
 * or a tap elsewhere leads to dismissAnimated(), and the end of that slide runs cleanUp(), which
 * frees the sheet and, after the last one, the mask.
 */
#include "Controllers/Utils/Dialogs/SSActionSheet.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Global.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/OverlayHost.h"
#include "Platform/ui/TapGestureRecognizer.h"

#include <QPainter>
#include <algorithm>

namespace {

// The dimming under the sheets: black at half opacity, times its own fade.
class MaskWindow final : public QWidget {
public:
    explicit MaskWindow(QWidget* window)
        : QWidget(window)
    {
        setObjectName(QStringLiteral("ssActionSheetMask"));
        setGeometry(window->rect());
    }
    void setAlpha(double alpha)
    {
        m_alpha = alpha;
        update();
    }
    double alpha() const { return m_alpha; }
    platform::Animation::Id fade = 0;
    // Where the running fade goes: 1 while a sheet is up, 0 once the last one leaves.
    double target = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Full alpha gives 127.5, rounded to 128 of 255; halfway through a fade, 63.75 becomes 64.
        QPainter(this).fillRect(rect(), Palette::withAlpha(Palette::kBlack, qRound(127.5 * m_alpha)));
    }

private:
    double m_alpha = 0;
};

// Returned by reference so that show() can store a new mask and cleanUp() can clear it. The
// QPointer also turns null if the window is destroyed and takes the mask along.
QPointer<MaskWindow>& sharedMask()
{
    static QPointer<MaskWindow> mask;
    return mask;
}

void fadeMask(MaskWindow* mask, double to, qint64 ms)
{
    platform::Animation::stop(mask->fade);
    mask->target = to;
    // The new fade starts from the alpha reached so far, so an interrupted fade turns round
    // without a jump: from 0.4 towards 1, t = 0.5 gives 0.7.
    const double from = mask->alpha();
    mask->fade
        = platform::Animation::run(mask, ms, [mask, from, to](double t) { mask->setAlpha(from + (to - from) * t); });
}

// Whether a sheet other than `leaving` is up on the mask.
bool othersShowing(const MaskWindow* mask, const SSActionSheet* leaving)
{
    const auto sheets = mask->findChildren<SSActionSheet*>(QString(), Qt::FindDirectChildrenOnly);
    // A sheet that is sliding out is still a child of the mask but has already cleared m_showing,
    // so it does not count.
    return std::any_of(
        sheets.begin(), sheets.end(), [leaving](const SSActionSheet* s) { return s != leaving && s->isShowing(); });
}

} // namespace

SSActionSheet::SSActionSheet(const QRect& frame, QWidget* parent)
    : QWidget(parent)
{
    setGeometry(frame);
    m_tap = platform::onTap(this, this, [this] { dismissAnimated(true); });
}

SSActionSheet::~SSActionSheet()
{
    // The animation's callbacks use this sheet, so they must not run once it is gone.
    platform::Animation::stop(m_animation);
    m_delegate = nullptr;
}

QWidget* SSActionSheet::maskWindow()
{
    return sharedMask();
}

void SSActionSheet::setDelegate(SSActionSheetDelegate* delegate)
{
    m_delegate = delegate;
    // The delegate type is not a QObject, so the cast finds out whether this delegate happens to
    // be one. If it is, the QPointer reveals its deletion; if not, the caller must keep it alive
    // or reset it before the sheet could call it.
    m_delegateObject = dynamic_cast<QObject*>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

// topFromBottom runs from the screen's bottom edge up to the button's top edge. On a screen 568
// high, 60 gives y 508; the button is 44 high, which leaves 16 below it.
void SSActionSheet::addButton(const QString& title, const QColor& titleColor, double topFromBottom)
{
    platform::Button* button = Global::buttonWithLightWhiteAndHeilightDarkWhiteButtonTitle(title);
    button->setParent(this);
    button->setTitleColor(titleColor, platform::Button::State::Normal);
    button->setTitleColor(titleColor, platform::Button::State::Highlighted);
    const int screenHeight = platform::MainScreen::main().height();
    button->move(button->x(), qRound(screenHeight - topFromBottom));
    connect(button, &QAbstractButton::clicked, this, [this, title] { buttonAction(title); });
}

void SSActionSheet::initWithDataSource()
{
    addButton(QStringLiteral("查看诊所详情"), AppStyle::kGreen, 110);
    addButton(QStringLiteral("解除绑定"), AppStyle::kSystemRed, 60);
}

void SSActionSheet::initWithOnlyViewClinicDataSource()
{
    addButton(QStringLiteral("查看诊所详情"), AppStyle::kGreen, 60);
}

void SSActionSheet::initWithDeleteImage()
{
    addButton(QStringLiteral("删除图片"), kDeleteRed, 110);
    addButton(QStringLiteral("取消"), AppStyle::kGreen, 60);
}

void SSActionSheet::initWithAddImage()
{
    // On a screen 568 high this top edge is 413.7, rounded to 414, so the button ends at 458, just
    // where the next one starts.
    addButton(QStringLiteral("拍照"), AppStyle::kGreen, 154.3);
    addButton(QStringLiteral("从相册选择图片"), AppStyle::kGreen, 110);
    addButton(QStringLiteral("取消"), AppStyle::kGreen, 60);
}

void SSActionSheet::show()
{
    if (m_showing)
        return;
    QWidget* window = platform::OverlayHost::window();
    if (!window)
        return;
    // Set only after a window was found, so a call that came too early can be repeated.
    m_showing = true;
    MaskWindow* mask = sharedMask();
    if (!mask) {
        mask = new MaskWindow(window);
        sharedMask() = mask;
        mask->show();
    }
    // A sheet that comes while another leaves brings the dimming back instead of standing on a mask
    // that fades to nothing.
    if (mask->target != 1)
        fadeMask(mask, 1, kMaskFadeMs);
    mask->raise();
    const int screenHeight = platform::MainScreen::main().height();
    // The mask owns the sheet from here on. setParent() also hides a widget, hence the explicit
    // QWidget::show() below; moving first makes the sheet appear just under the bottom edge.
    setParent(mask);
    move(x(), screenHeight);
    QWidget::show();
    raise();
    // No touches while it slides in.
    setTouchable(false);
    platform::Animation::stop(m_animation);
    // A sheet as high as the screen comes to rest at y 0.
    const int toY = screenHeight - height();
    m_animation = platform::Animation::run(
        this, kSlideMs,
        [this, toY, screenHeight](double t) { move(x(), qRound(screenHeight + (toY - screenHeight) * t)); },
        [this] { setTouchable(true); });
}

// The recognizer is switched together with the widget, so during a slide neither the buttons nor a
// tap beside them can act.
void SSActionSheet::setTouchable(bool touchable)
{
    setEnabled(touchable);
    m_tap->setEnabled(touchable);
}

void SSActionSheet::buttonAction(const QString& title)
{
    // Dismissal comes first, so isShowing() is already false when the delegate is told. The sheet
    // is still alive then, because cleanUp() frees it through deleteLater().
    dismissAnimated(true);
    // m_delegate keeps its old address after the object dies; only the emptied QPointer shows that
    // it must not be called.
    const bool delegateGone = m_delegateIsObject && !m_delegateObject;
    if (m_delegate && !delegateGone)
        m_delegate->clickedButtonTitle(this, title);
}

void SSActionSheet::dismissAnimated(bool animated)
{
    if (!m_showing)
        return;
    // Cleared at once, so a second dismissal during the slide does nothing.
    m_showing = false;
    platform::Animation::stop(m_animation);
    if (!animated) {
        cleanUp();
        return;
    }
    setTouchable(false);
    // The slide out starts at the present position, so a sheet dismissed while still coming in
    // turns back from where it is.
    const int fromY = y();
    const int toY = platform::MainScreen::main().height();
    // The dimming stays for a sheet that is still up under or over this one.
    MaskWindow* mask = sharedMask();
    if (mask && !othersShowing(mask, this))
        fadeMask(mask, 0, kSlideMs);
    m_animation = platform::Animation::run(
        this, kSlideMs, [this, fromY, toY](double t) { move(x(), qRound(fromY + (toY - fromY) * t)); },
        [this] { cleanUp(); });
}

void SSActionSheet::cleanUp()
{
    hide();
    // Detached by hand because deleteLater() leaves the object in place until the event loop runs,
    // and the search below would still find it under the mask.
    setParent(nullptr);
    deleteLater();
    // The mask goes with the last sheet that leaves it.
    MaskWindow* mask = sharedMask();
    if (mask && !mask->findChild<SSActionSheet*>(QString(), Qt::FindDirectChildrenOnly)) {
        platform::Animation::stop(mask->fade);
        mask->hide();
        mask->deleteLater();
        // The deleted mask also lingers until the event loop runs. Without this reset, a show() in
        // between would put its sheet on a mask about to vanish.
        sharedMask() = nullptr;
    }
}
