/*
 * Covers a view with a layer holding a centred box of indicator, label and details, and runs that
 * layer's life from showing to removal. Changes to content or measures end in relayout, which
 * places the children and works out m_bezel, the box that paintEvent fills. show calls off a hide
 * that is pending or under way; hide, at once or after a fade, ends in done, which reports the end
 * and may delete the HUD. A pointer to a HUD set to be removed is therefore not to be kept past
 * its hiding.
 */
#include "Platform/ui/ProgressHud.h"

#include "Platform/Services.h"
#include "Platform/ui/HudIndicators.h"
#include "Platform/ui/OverlayHost.h"
#include "Platform/ui/Palette.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace platform {

namespace {
// Gap in pixels between two parts that are both present.
constexpr int kPadding = 4;

void setTextColor(QLabel* l, const QColor& c)
{
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, c);
    l->setPalette(pal);
}
} // namespace

ProgressHud::ProgressHud(QWidget* view)
    : OverlayWidget(view)
    , m_label(new QLabel(this))
    , m_detailsLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("progressHud"));
    // The HUD covers the view, and mouse events it leaves unhandled would otherwise go on to the
    // parent.
    setAttribute(Qt::WA_NoMousePropagation);
    for (QLabel* l : { m_label, m_detailsLabel }) {
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignCenter);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        setTextColor(l, platform::palette::kWhite);
        l->hide();
    }
    m_detailsLabel->setWordWrap(true);
    QFont lf = font();
    lf.setPixelSize(16);
    lf.setBold(true);
    m_label->setFont(lf);
    QFont df = font();
    df.setPixelSize(12);
    df.setBold(true);
    m_detailsLabel->setFont(df);
    if (view) {
        setGeometry(view->rect());
        followSizeOf(view);
    } else {
        // Made before there is a window, nothing owns the HUD until it goes onto one: the application
        // does, and it is removed when hidden while still windowless (see done()).
        connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
            // A HUD that has a parent by then is left to it.
            if (!parentWidget())
                deleteLater();
        });
    }
    updateIndicator();
    // Hidden explicitly, since Qt would otherwise show a child along with its parent. The
    // qualified name avoids this class's own hide, which would run done.
    QWidget::hide();
}

ProgressHud::~ProgressHud() = default;

// The HUD deletes itself after hiding, so the caller need not keep the pointer. With a null view,
// show looks for a window.
ProgressHud* ProgressHud::showHUDAddedTo(QWidget* view, bool animated)
{
    auto* hud = new ProgressHud(view);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->show(animated);
    return hud;
}

bool ProgressHud::hideHUDForView(QWidget* view, bool animated)
{
    ProgressHud* hud = HUDForView(view);
    if (!hud)
        return false;
    // This applies even to a HUD that was set to stay for reuse.
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide(animated);
    return true;
}

ProgressHud* ProgressHud::HUDForView(QWidget* view)
{
    const QList<ProgressHud*> all = allHUDsForView(view);
    // Qt moves a raised child to the end of the list, so the last HUD is the topmost.
    return all.isEmpty() ? nullptr : all.last();
}

QList<ProgressHud*> ProgressHud::allHUDsForView(QWidget* view)
{
    QList<ProgressHud*> out;
    if (!view)
        return out;
    for (QObject* child : view->children())
        if (auto* hud = qobject_cast<ProgressHud*>(child))
            out << hud;
    return out;
}

// The suffix is optional: "success.png" and "success" give the same icon. An unknown name gives a
// null pixmap.
QPixmap ProgressHud::bundleImage(const QString& name)
{
    QString base = name;
    if (base.endsWith(QStringLiteral(".png")))
        base.chop(4);
    if (base == QStringLiteral("success"))
        return HudIcons::pixmap(HudIcons::Kind::Success, 37, platform::palette::kWhite);
    if (base == QStringLiteral("error"))
        return HudIcons::pixmap(HudIcons::Kind::Error, 37, platform::palette::kWhite);
    if (base == QStringLiteral("info"))
        return HudIcons::pixmap(HudIcons::Kind::Info, 37, platform::palette::kWhite);
    return {};
}

void ProgressHud::addTo(QWidget* view)
{
    if (!view)
        return;
    if (parentWidget() != view) {
        // Otherwise the old parent's events would still reach this HUD.
        if (parentWidget())
            parentWidget()->removeEventFilter(this);
        // setParent hides the widget, so its state is read before and restored after. isHidden
        // does not depend on whether the parent is visible.
        const bool wasShown = !isHidden();
        setParent(view);
        followSizeOf(view);
        setVisible(wasShown);
    }
    setGeometry(view->rect());
    relayout();
    raise();
}

void ProgressHud::show(bool animated)
{
    // A HUD made before there was a window (the app's shared one) goes onto the window when shown;
    // without any it would stand as a window of its own.
    if (!parentWidget()) {
        QWidget* window = OverlayHost::window();
        // Nothing is shown and no signal goes out; a later show can try again.
        if (!window)
            return;
        addTo(window);
    }
    // A delayed hide left from an earlier showing would otherwise end this one.
    cancelDelayedHide();
    const bool wasShowing = isShowing();
    // A fade-out that ran on would end in done and take the HUD away.
    Animation::stop(m_fade);
    m_hiding = false;
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    // Placed before it appears, for the parent's present size.
    relayout();
    QWidget::show();
    raise();
    if (m_spinner)
        m_spinner->startAnimating();
    // A HUD already on screen does not fade in again. Dropping the effect also clears the partial
    // opacity a stopped fade may have left.
    if (animated && !wasShowing)
        m_fade = fade(0.0, 1.0, kAnimationMs, {});
    else
        setGraphicsEffect(nullptr);
}

// A second call during the fade-out is ignored, so done runs once for it. A delayed hide is
// dropped in either case.
void ProgressHud::hide(bool animated)
{
    cancelDelayedHide();
    if (isHidden() || m_hiding) {
        // Hiding what is not shown still finishes the HUD's life as asked.
        if (isHidden() && !m_hiding)
            done();
        return;
    }
    m_hiding = true;
    Animation::stop(m_fade);
    if (animated)
        m_fade = fade(1.0, 0.0, kAnimationMs, [this] { done(); });
    else
        done();
}

// The new delay replaces an earlier one, so at most one hide is pending.
void ProgressHud::hide(bool animated, qint64 afterDelayMs)
{
    cancelDelayedHide();
    // Remembered because the id belongs to this scheduler; cancelDelayedHide compares it with the
    // current one.
    m_scheduler = &Services::scheduler();
    m_delayedHide = m_scheduler->schedule(
        afterDelayMs, this,
        [this, animated] {
            // The task has fired and its id is spent, so it is cleared before hide tries to cancel
            // it.
            m_delayedHide = 0;
            hide(animated);
        },
        false);
}

// The services may be gone or hold another scheduler by now. The id is then just forgotten, as it
// would mean nothing there.
void ProgressHud::cancelDelayedHide()
{
    if (m_delayedHide && Services::has<Scheduler>() && m_scheduler == &Services::scheduler())
        m_scheduler->cancel(m_delayedHide);
    m_delayedHide = 0;
}

// Resets the state first, so listeners find the HUD hidden; then come the signal, the completion
// and the removal, in that order.
void ProgressHud::done()
{
    m_hiding = false;
    setGraphicsEffect(nullptr);
    QWidget::hide();
    if (m_spinner)
        m_spinner->stopAnimating();
    // A slot or the completion may delete the HUD, so members are touched afterwards only while
    // the guard holds.
    QPointer<ProgressHud> guard(this);
    emit hudWasHidden();
    if (guard && m_completion) {
        // A copy, because the callback may replace m_completion or delete the HUD, destroying the
        // function while it runs.
        auto completion = m_completion;
        completion();
    }
    // A HUD without a parent has no owner to delete it, so it goes in any case. deleteLater is
    // used since this may run inside an animation's callback.
    if (guard && (m_removeFromSuperViewOnHide || !parentWidget()))
        deleteLater();
}

void ProgressHud::setMode(Mode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    // The indicator has to exist before relayout measures it.
    updateIndicator();
    relayout();
}

// The spinner and the ring are built when their mode needs them and deleted when it is left. A
// custom view is just hidden, so it returns with its mode.
void ProgressHud::updateIndicator()
{
    if (m_mode != Mode::Indeterminate && m_spinner) {
        delete m_spinner;
        m_spinner = nullptr;
    }
    if (m_mode != Mode::AnnularDeterminate && m_ring) {
        delete m_ring;
        m_ring = nullptr;
    }
    if (m_customView)
        m_customView->setVisible(m_mode == Mode::CustomView);
    if (m_mode == Mode::Indeterminate && !m_spinner) {
        m_spinner = new SpinnerView(SpinnerView::Style::Spokes, this);
        m_spinner->setColor(m_indicatorColor);
        m_spinner->show();
        // On a hidden HUD the spinner stands still until show starts it.
        if (!isHidden())
            m_spinner->startAnimating();
    }
    if (m_mode == Mode::AnnularDeterminate && !m_ring) {
        m_ring = new RingProgressView(this);
        m_ring->setColor(m_indicatorColor);
        // Progress set before the ring existed was kept and is applied here.
        m_ring->setProgress(m_progress);
        m_ring->show();
    }
}

// The widget relayout makes room for: null in text mode, and in custom mode while no view is set.
QWidget* ProgressHud::indicator() const
{
    switch (m_mode) {
    case Mode::Indeterminate:
        return m_spinner;
    case Mode::AnnularDeterminate:
        return m_ring;
    case Mode::CustomView:
        return m_customView;
    case Mode::Text:
        return nullptr;
    }
    return nullptr;
}

void ProgressHud::setLabelText(const QString& text)
{
    m_label->setText(text);
    relayout();
}

QString ProgressHud::labelText() const
{
    return m_label->text();
}

void ProgressHud::setDetailsLabelText(const QString& text)
{
    m_detailsLabel->setText(text);
    relayout();
}

QString ProgressHud::detailsLabelText() const
{
    return m_detailsLabel->text();
}

void ProgressHud::setLabelFont(const QFont& font)
{
    m_label->setFont(font);
    relayout();
}

QFont ProgressHud::labelFont() const
{
    return m_label->font();
}

void ProgressHud::setDetailsLabelFont(const QFont& font)
{
    m_detailsLabel->setFont(font);
    relayout();
}

QFont ProgressHud::detailsLabelFont() const
{
    return m_detailsLabel->font();
}

void ProgressHud::setLabelColor(const QColor& color)
{
    setTextColor(m_label, color);
}

void ProgressHud::setDetailsLabelColor(const QColor& color)
{
    setTextColor(m_detailsLabel, color);
}

void ProgressHud::setActivityIndicatorColor(const QColor& color)
{
    // Kept for an indicator that a later change of mode builds.
    m_indicatorColor = color;
    if (m_spinner)
        m_spinner->setColor(color);
    if (m_ring)
        m_ring->setColor(color);
}

// The HUD takes the view over as its child and deletes it when another view, or null, replaces it.
// The early return keeps a view that is set twice from being deleted.
void ProgressHud::setCustomView(QWidget* view)
{
    if (view == m_customView)
        return;
    if (m_customView)
        m_customView->deleteLater();
    m_customView = view;
    if (view) {
        view->setParent(this);
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        // relayout reads size(), so a view without one takes its size hint; a size set beforehand
        // stands.
        if (view->size().isEmpty())
            view->resize(view->sizeHint());
        view->setVisible(m_mode == Mode::CustomView);
    }
    relayout();
}

void ProgressHud::setProgress(double progress)
{
    // Values out of range are pulled in: 1.3 becomes 1.
    m_progress = std::clamp(progress, 0.0, 1.0);
    if (m_ring)
        m_ring->setProgress(m_progress);
}

void ProgressHud::setMargin(int margin)
{
    m_margin = margin;
    relayout();
}

void ProgressHud::setMinSize(const QSize& size)
{
    m_minSize = size;
    relayout();
}

void ProgressHud::setSquare(bool square)
{
    m_square = square;
    relayout();
}

void ProgressHud::setXOffset(int x)
{
    m_xOffset = x;
    relayout();
}

void ProgressHud::setYOffset(int y)
{
    m_yOffset = y;
    relayout();
}

void ProgressHud::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    // The radius affects the painting and not the layout, so a repaint will do.
    update();
}

void ProgressHud::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void ProgressHud::setDimBackground(bool dim)
{
    m_dimBackground = dim;
    update();
}

void ProgressHud::setUserInteractionEnabled(bool enabled)
{
    // The attribute is the parameter reversed: a disabled HUD lets touches through to what lies
    // below.
    setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

// Adds the parts up into total, places them, then sizes the box. With bounds of 320 by 480, no
// offsets, a margin of 20, a 37 by 37 indicator and a 60 by 20 label, total is 60 by 61, or 100 by
// 101 with margins. The indicator lands at 141, 209 and the label at 130, 250.
void ProgressHud::relayout()
{
    const QRect bounds = rect();
    // Two margins inside the box and two outside it: 320 - 4 * 20 = 240.
    const int maxWidth = std::max(0, bounds.width() - 4 * m_margin);
    QWidget* ind = indicator();
    QSize indicatorSize = ind ? ind->size() : QSize(0, 0);
    indicatorSize.setWidth(std::min(indicatorSize.width(), maxWidth));
    QSize total(indicatorSize.width(), indicatorSize.height());

    QSize labelSize(0, 0);
    if (!m_label->text().isEmpty()) {
        const QFontMetrics fm(m_label->font());
        // This label does not wrap, so text wider than the limit is cut off.
        labelSize = QSize(std::min(fm.horizontalAdvance(m_label->text()) + 2, maxWidth), fm.height());
    }
    total.setWidth(std::max(total.width(), labelSize.width()));
    total.rheight() += labelSize.height();
    if (labelSize.height() > 0 && indicatorSize.height() > 0)
        total.rheight() += kPadding;

    QSize detailsSize(0, 0);
    if (!m_detailsLabel->text().isEmpty()) {
        const QFontMetrics fm(m_detailsLabel->font());
        // The height left for the details: 480 - 61 - 4 - 80 = 335 in the example above. With
        // nothing left, the details are hidden.
        const int remaining = std::max(0, bounds.height() - total.height() - kPadding - 4 * m_margin);
        // The very tall rectangle leaves the height open, so wrapped text is measured in full
        // before it is capped.
        detailsSize
            = fm.boundingRect(QRect(0, 0, maxWidth, 100000), Qt::AlignCenter | Qt::TextWordWrap, m_detailsLabel->text())
                  .size();
        detailsSize.setWidth(std::min(detailsSize.width() + 2, maxWidth));
        detailsSize.setHeight(std::min(detailsSize.height(), remaining));
    }
    total.setWidth(std::max(total.width(), detailsSize.width()));
    total.rheight() += detailsSize.height();
    if (detailsSize.height() > 0 && (indicatorSize.height() > 0 || labelSize.height() > 0))
        total.rheight() += kPadding;
    total += QSize(2 * m_margin, 2 * m_margin);

    // Content and box are centred on the same point, so the content stays in the middle when the
    // box grows below.
    int y = (bounds.height() - total.height()) / 2 + m_margin + m_yOffset;
    if (ind) {
        ind->setGeometry(
            (bounds.width() - indicatorSize.width()) / 2 + m_xOffset, y, indicatorSize.width(), indicatorSize.height());
        y += indicatorSize.height();
    }
    if (labelSize.height() > 0 && indicatorSize.height() > 0)
        y += kPadding;
    m_label->setVisible(labelSize.height() > 0);
    m_label->setGeometry(
        (bounds.width() - labelSize.width()) / 2 + m_xOffset, y, labelSize.width(), labelSize.height());
    y += labelSize.height();
    if (detailsSize.height() > 0 && (indicatorSize.height() > 0 || labelSize.height() > 0))
        y += kPadding;
    m_detailsLabel->setVisible(detailsSize.height() > 0);
    m_detailsLabel->setGeometry(
        (bounds.width() - detailsSize.width()) / 2 + m_xOffset, y, detailsSize.width(), detailsSize.height());

    // A side grows to the longer one if a margin still fits at both edges: 100 by 101 becomes 101
    // by 101. In a tight view the box can stay oblong.
    if (m_square) {
        const int side = std::max(total.width(), total.height());
        if (side <= bounds.width() - 2 * m_margin)
            total.setWidth(side);
        if (side <= bounds.height() - 2 * m_margin)
            total.setHeight(side);
    }
    // Applied after squaring, so a minimum with unequal sides can make the box oblong again.
    total = total.expandedTo(m_minSize);
    m_bezel = QRect((bounds.width() - total.width()) / 2 + m_xOffset,
        (bounds.height() - total.height()) / 2 + m_yOffset, total.width(), total.height());
    update();
}

void ProgressHud::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_dimBackground) {
        const QPointF c = QRectF(rect()).center();
        // Clear in the middle, darkening up to a distance of the view's shorter side. Points
        // farther out, as in the corners of a long narrow view, keep the last colour.
        QRadialGradient g(c, std::min(width(), height()));
        g.setColorAt(0, platform::palette::withAlpha(platform::palette::kBlack, 0));
        g.setColorAt(1, platform::palette::withAlpha(platform::palette::kBlack, 191));
        p.fillRect(rect(), g);
    }
    QPainterPath box;
    // Drawn over the dimming and under the children, which Qt paints after their parent.
    box.addRoundedRect(QRectF(m_bezel), m_cornerRadius, m_cornerRadius);
    p.fillPath(box, m_color);
}

} // namespace platform
