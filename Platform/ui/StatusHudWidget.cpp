/*
 * Shows the app's status HUD in two layers. WindowStatusHud holds the form, text, colours and
 * dismissal timer, and its show methods all pass through show(), which creates the widget on the
 * current window if needed and schedules the dismissal. StatusHudWidget only displays: present()
 * sets the content, lays out the box and fades in, and fadeOut() hides it at the end of the fade.
 * The state changes at once, so form() of the HUD is already Hidden while the widget is still
 * fading.
 */
#include "Platform/ui/StatusHudWidget.h"

#include "Platform/Services.h"
#include "Platform/ui/OverlayHost.h"
#include "Platform/ui/Palette.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace platform {

namespace {
constexpr int kMinBox = 100;
constexpr int kHudPadding = 12;
constexpr int kTextGap = 8;
constexpr int kMaxTextWidth = 200;
constexpr int kIconSize = 28;
constexpr qreal kHudCornerRadius = 14;
} // namespace

StatusHudWidget::StatusHudWidget(QWidget* window)
    : OverlayWidget(window)
    , m_label(new QLabel(this))
    , m_spinner(new SpinnerView(SpinnerView::Style::Arc, this))
{
    setObjectName(QStringLiteral("statusHud"));
    // Keeps clicks that the HUD takes under a mask from travelling on to the window behind it.
    setAttribute(Qt::WA_NoMousePropagation);
    // Messages are shown literally, even when they look like markup.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont f = font();
    f.setPixelSize(15);
    m_label->setFont(f);
    m_spinner->hide();
    if (window) {
        setGeometry(window->rect());
        followSizeOf(window);
    }
    hide();
}

void StatusHudWidget::setColors(const QColor& background, const QColor& foreground)
{
    m_background = background;
    m_foreground = foreground;
    QPalette pal = m_label->palette();
    pal.setColor(QPalette::WindowText, foreground);
    m_label->setPalette(pal);
    m_spinner->setColor(foreground);
    update();
}

void StatusHudWidget::present(StatusHud::Form form, const QString& text, StatusHud::Mask mask)
{
    // A HUD that is fading out counts as not shown, so a new message fades in again; one fully
    // shown or still fading in just changes its content.
    const bool wasShown = !isHidden() && !m_fadingOut;
    m_form = form;
    m_mask = mask;
    m_label->setText(text);
    m_label->setVisible(!text.isEmpty());
    // Without a mask the app under the HUD goes on taking touches.
    setAttribute(Qt::WA_TransparentForMouseEvents, mask == StatusHud::Mask::None);
    if (form == StatusHud::Form::Loading) {
        m_spinner->show();
        m_spinner->startAnimating();
    } else {
        m_spinner->stopAnimating();
        m_spinner->hide();
    }
    setColors(m_background, m_foreground);
    // The size must be current before relayout(), which centres the box in it.
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    relayout();
    show();
    raise();
    if (!wasShown) {
        // Stops a running fade-out, whose end callback would otherwise hide the HUD just
        // presented.
        Animation::stop(m_fade);
        m_fadingOut = false;
        m_fade = fade(0.0, 1.0, kFadeMs, {});
    }
    update();
}

void StatusHudWidget::fadeOut()
{
    // A second call during the fade must not start it again from full opacity.
    if (isHidden() || m_fadingOut)
        return;
    m_fadingOut = true;
    Animation::stop(m_fade);
    m_fade = fade(1.0, 0.0, kFadeMs, [this] {
        m_fadingOut = false;
        // The form is reset only at the end, so that paintEvent() keeps drawing the icon while the
        // box fades.
        m_form = StatusHud::Form::Hidden;
        m_spinner->stopAnimating();
        hide();
    });
}

// Sizes the box around the indicator and the text, at least kMinBox each way, and centres it.
// Example: an icon of 28 with text measured at 60 by 18 gives a content of 62 by 54, so the box
// stays 100 by 100. In a window of 375 by 667 it sits at 137, 283, the icon starts at y 306 and
// the text at 342.
void StatusHudWidget::relayout()
{
    const bool hasText = !m_label->text().isEmpty();
    QSize textSize;
    if (hasText) {
        const QFontMetrics fm(m_label->font());
        textSize
            = fm.boundingRect(QRect(0, 0, kMaxTextWidth, 10000), Qt::AlignCenter | Qt::TextWordWrap, m_label->text())
                  .size();
        textSize.rwidth() = std::min(kMaxTextWidth, textSize.width() + 2);
    }
    const QSize indicator = m_form == StatusHud::Form::Loading ? m_spinner->sizeHint() : QSize(kIconSize, kIconSize);
    const int contentW = std::max(indicator.width(), textSize.width());
    const int contentH = indicator.height() + (hasText ? kTextGap + textSize.height() : 0);
    const int w = std::max(kMinBox, contentW + 2 * kHudPadding);
    const int h = std::max(kMinBox, contentH + 2 * kHudPadding);
    m_box = QRect((width() - w) / 2, (height() - h) / 2, w, h);
    const int top = m_box.top() + (h - contentH) / 2;
    const QRect ind(m_box.left() + (w - indicator.width()) / 2, top, indicator.width(), indicator.height());
    m_spinner->setGeometry(ind);
    m_icon = ind;
    // QRect::bottom() is the last row inside the rectangle, hence the 1 added before the gap.
    if (hasText)
        m_label->setGeometry(m_box.left() + (w - textSize.width()) / 2, ind.bottom() + 1 + kTextGap, textSize.width(),
            textSize.height());
}

void StatusHudWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_mask == StatusHud::Mask::Black)
        p.fillRect(rect(), platform::palette::withAlpha(platform::palette::kBlack, 128));
    QPainterPath box;
    box.addRoundedRect(QRectF(m_box), kHudCornerRadius, kHudCornerRadius);
    p.fillPath(box, m_background);
    switch (m_form) {
    case StatusHud::Form::Info:
        HudIcons::paint(p, HudIcons::Kind::Info, m_icon, m_foreground);
        break;
    case StatusHud::Form::Success:
        HudIcons::paint(p, HudIcons::Kind::Success, m_icon, m_foreground);
        break;
    case StatusHud::Form::Error:
        HudIcons::paint(p, HudIcons::Kind::Error, m_icon, m_foreground);
        break;
    // No icon here: the spinner is a child widget and paints itself.
    case StatusHud::Form::Loading:
    case StatusHud::Form::Hidden:
        break;
    }
}

WindowStatusHud::WindowStatusHud()
    : m_timerContext(std::make_unique<QObject>())
{
}

WindowStatusHud::~WindowStatusHud()
{
    // The pending dismissal goes with its context; the registry may be mid-reset here.
    if (m_widget)
        m_widget->deleteLater();
}

void WindowStatusHud::showLoading(const QString& status, Mask mask)
{
    show(Form::Loading, status, mask);
}

void WindowStatusHud::showInfo(const QString& text, Mask mask)
{
    show(Form::Info, text, mask);
}

void WindowStatusHud::showSuccess(const QString& text)
{
    show(Form::Success, text, Mask::None);
}

void WindowStatusHud::showError(const QString& text)
{
    show(Form::Error, text, Mask::None);
}

// Records the new state and replaces whatever was showing. Without a window only the state is
// kept; a window that comes later gets a widget at the next show().
void WindowStatusHud::show(Form form, const QString& text, Mask mask)
{
    cancelDismissal();
    ++m_showingId;
    m_form = form;
    m_text = text;
    if (StatusHudWidget* w = ensureWidget())
        w->present(form, text, mask);
    // A loading HUD has no timer and stays until dismiss() or another show().
    if (form == Form::Loading)
        return;
    m_scheduler = &Services::scheduler();
    const quint64 showing = m_showingId;
    m_dismissTimer = m_scheduler->schedule(
        displayDurationMs(text), m_timerContext.get(),
        [this, showing] {
            // This timer has fired, so its id is cleared first and dismiss() does not try to
            // cancel it. The showing id keeps a late timer from dismissing a newer message.
            m_dismissTimer = 0;
            if (showing == m_showingId)
                dismiss();
        },
        false);
}

void WindowStatusHud::dismiss()
{
    cancelDismissal();
    m_form = Form::Hidden;
    m_text.clear();
    if (m_widget)
        m_widget->fadeOut();
}

void WindowStatusHud::setBackgroundColor(const QColor& color)
{
    // Kept here as well, so that a widget made later gets the colour from ensureWidget().
    m_background = color;
    if (m_widget)
        m_widget->setColors(m_background, m_foreground);
}

void WindowStatusHud::setForegroundColor(const QColor& color)
{
    m_foreground = color;
    if (m_widget)
        m_widget->setColors(m_background, m_foreground);
}

StatusHudWidget* WindowStatusHud::ensureWidget()
{
    QWidget* window = OverlayHost::window();
    if (!window)
        return nullptr;
    // The host window has changed, so the widget is replaced by one on the new window.
    // deleteLater() leaves the old object alive for now and the QPointer set, hence the explicit
    // null.
    if (m_widget && m_widget->parentWidget() != window) {
        m_widget->hide();
        m_widget->deleteLater();
        m_widget = nullptr;
    }
    if (!m_widget)
        m_widget = new StatusHudWidget(window);
    m_widget->setColors(m_background, m_foreground);
    return m_widget;
}

void WindowStatusHud::cancelDismissal()
{
    // The services may have been reset or replaced since the timer was made. The stored pointer is
    // only compared until it proves to be the registered scheduler, so a stale one is not called.
    if (m_dismissTimer && Services::has<Scheduler>() && m_scheduler == &Services::scheduler())
        m_scheduler->cancel(m_dismissTimer);
    m_dismissTimer = 0;
}

} // namespace platform
