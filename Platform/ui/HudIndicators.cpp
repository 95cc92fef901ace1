/*
 * Draws the HUD indicators and glyphs with QPainter. The spinner's repeating timer only advances a
 * phase and asks for a repaint; painting turns that phase into fading spokes or a rotated arc. The
 * timer runs only while the spinner is both animating and visible, so starting, stopping, showing
 * and hiding all meet in startTimer() and stopTimer(). The ring paints straight from its clamped
 * progress, and the glyphs are laid out in fractions of a square.
 */
#include "Platform/ui/HudIndicators.h"

#include "Platform/Services.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace platform {

namespace {
constexpr int kSpokes = 12;
constexpr qint64 kSpokeStepMs = 83; // one turn a second, as the phone's indicator
// 40 steps of 25 ms also make one turn in 1000 ms.
constexpr int kArcSteps = 40;
constexpr qint64 kArcStepMs = 25;
} // namespace

SpinnerView::SpinnerView(Style style, QWidget* parent)
    : QWidget(parent)
    , m_style(style)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(sizeHint());
}

SpinnerView::~SpinnerView()
{
    stopTimer();
}

QSize SpinnerView::sizeHint() const
{
    return m_style == Style::Spokes ? QSize(37, 37) : QSize(40, 40);
}

void SpinnerView::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void SpinnerView::startAnimating()
{
    // The request is remembered while the view is hidden, and showEvent() then starts the timer.
    m_animating = true;
    if (isVisible())
        startTimer();
}

void SpinnerView::stopAnimating()
{
    m_animating = false;
    stopTimer();
}

void SpinnerView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_animating)
        startTimer();
}

void SpinnerView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    stopTimer();
}

void SpinnerView::startTimer()
{
    // A second start keeps the running timer. The id counts only in the scheduler that issued it,
    // so after a replacement a new timer is scheduled.
    if (m_timer && m_scheduler == &Services::scheduler() && m_scheduler->isActive(m_timer))
        return;
    m_scheduler = &Services::scheduler();
    const int steps = m_style == Style::Spokes ? kSpokes : kArcSteps;
    m_timer = m_scheduler->schedule(
        m_style == Style::Spokes ? kSpokeStepMs : kArcStepMs, this,
        [this, steps] {
            m_phase = (m_phase + 1) % steps;
            update();
        },
        true);
}

void SpinnerView::stopTimer()
{
    // A timer of a scheduler that was replaced since (tests install a new one each time) is gone
    // with it; its id may name another task in the new one.
    if (m_timer && Services::has<Scheduler>() && m_scheduler == &Services::scheduler())
        m_scheduler->cancel(m_timer);
    m_timer = 0;
    m_scheduler = nullptr;
}

void SpinnerView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = QRectF(rect()).center();
    const qreal r = std::min(width(), height()) / 2.0;
    if (m_style == Style::Spokes) {
        QPen pen(m_color, r * 0.2, Qt::SolidLine, Qt::RoundCap);
        for (int i = 0; i < kSpokes; ++i) {
            // The leading spoke is full; those behind it fade out over the turn.
            const int age = (m_phase - i + kSpokes) % kSpokes;
            QColor col = m_color;
            // At phase 3, spoke 3 has age 0 and full alpha, spoke 2 has age 1 and about 0.92, and
            // spoke 4 has age 11, whose 0.08 is raised to the floor of 0.22.
            col.setAlphaF(m_color.alphaF() * std::max(0.22, 1.0 - age / double(kSpokes)));
            pen.setColor(col);
            p.setPen(pen);
            // The quarter turn taken off puts spoke 0 at the top; as y grows downwards, higher
            // spokes follow clockwise.
            const double a = i * 2 * M_PI / kSpokes - M_PI / 2;
            const QPointF dir(std::cos(a), std::sin(a));
            p.drawLine(c + dir * r * 0.48, c + dir * r * 0.9);
        }
        return;
    }
    const qreal width = std::max<qreal>(2.0, r * 0.1);
    // Inset by a full pen width so that the stroke stays inside: a 40 pixel view has r 20 and a
    // pen of 2, which gives a ring 36 wide.
    const QRectF ring(c.x() - r + width, c.y() - r + width, 2 * (r - width), 2 * (r - width));
    const double startDeg = -360.0 * m_phase / kArcSteps;
    // The gradient runs counter-clockwise from this angle while the arc runs 300 degrees clockwise
    // from it, so the arc starts transparent and grows denser towards its leading end.
    QConicalGradient g(c, startDeg);
    QColor head = m_color;
    QColor tail = m_color;
    tail.setAlphaF(0);
    g.setColorAt(0.0, head);
    g.setColorAt(0.85, tail);
    g.setColorAt(1.0, tail);
    p.setPen(QPen(QBrush(g), width, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(ring, int(startDeg * 16), int(-300 * 16));
}

RingProgressView::RingProgressView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(sizeHint());
}

void RingProgressView::setProgress(double progress)
{
    // std::clamp() would let NaN through, and NaN never equals the stored value, so it is turned
    // into 0 first.
    const double v = std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 1.0);
    if (v == m_progress)
        return;
    m_progress = v;
    update();
}

void RingProgressView::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void RingProgressView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal lineWidth = 3.0;
    // Half of the stroke lies outside its path, so the ring is one line width smaller than the
    // view: 37 becomes 34.
    const qreal side = std::min(width(), height()) - lineWidth;
    const QRectF ring(QRectF(rect()).center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    QColor faint = m_color;
    faint.setAlphaF(m_color.alphaF() * 0.18);
    p.setPen(QPen(faint, lineWidth));
    p.drawEllipse(ring);
    if (m_progress <= 0)
        return;
    p.setPen(QPen(m_color, lineWidth, Qt::SolidLine, Qt::RoundCap));
    // Angles are in sixteenths of a degree, from the top and negative for clockwise: a progress of
    // 0.5 spans -2880.
    p.drawArc(ring, 90 * 16, -int(std::lround(m_progress * 360 * 16)));
}

namespace HudIcons {

void paint(QPainter& p, Kind kind, const QRectF& rect, const QColor& color)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = std::min(rect.width(), rect.height());
    const QRectF box(rect.center() - QPointF(s / 2, s / 2), QSizeF(s, s));
    const qreal line = std::max<qreal>(1.5, s * 0.075);
    QPen pen(color, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Maps fractions of the centred square to painter coordinates: in a 40 wide box at the origin,
    // (0.5, 0.29) is (20, 11.6).
    const auto at = [&](qreal x, qreal y) { return QPointF(box.left() + x * s, box.top() + y * s); };
    switch (kind) {
    case Kind::Info: {
        p.drawEllipse(box.adjusted(line / 2, line / 2, -line / 2, -line / 2));
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(at(0.5, 0.29), s * 0.06, s * 0.06);
        p.setPen(pen);
        p.drawLine(at(0.5, 0.44), at(0.5, 0.74));
        break;
    }
    case Kind::Success: {
        QPainterPath tick(at(0.16, 0.53));
        tick.lineTo(at(0.4, 0.77));
        tick.lineTo(at(0.86, 0.27));
        p.drawPath(tick);
        break;
    }
    case Kind::Error:
        p.drawLine(at(0.2, 0.2), at(0.8, 0.8));
        p.drawLine(at(0.8, 0.2), at(0.2, 0.8));
        break;
    }
    p.restore();
}

QPixmap pixmap(Kind kind, int size, const QColor& color, qreal devicePixelRatio)
{
    // Size 28 at ratio 2 allocates 56 by 56 pixels, but with the ratio set before the painter
    // opens, drawing still uses 0 to 28.
    QPixmap pm(QSize(size, size) * devicePixelRatio);
    pm.setDevicePixelRatio(devicePixelRatio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    paint(p, kind, QRectF(0, 0, size, size), color);
    return pm;
}

} // namespace HudIcons

} // namespace platform
