/*
 * Paints an on/off switch on top of a checkable button, which keeps the state and handles taps and
 * keys. A click emits valueChanged(), while setOn() changes the state and repaints through toggled
 * without that signal.
 */
#include "Platform/ui/Switch.h"

#include "Platform/ui/Palette.h"

#include <QPainter>
#include <QPainterPath>

namespace platform {

namespace {
const QColor kKnobShadow = platform::palette::withAlpha(platform::palette::kBlack, 40);
} // namespace

Switch::Switch(QWidget* parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
    resize(kWidth, kHeight);
    // Only a person's tap is a change to report: setChecked from code emits toggled, never clicked.
    connect(this, &QAbstractButton::clicked, this, [this](bool on) { emit valueChanged(on); });
    // toggled passes a bool, so the overload of update() without arguments has to be picked by
    // hand.
    connect(this, &QAbstractButton::toggled, this, qOverload<>(&QWidget::update));
}

void Switch::setOn(bool on)
{
    setChecked(on);
}

void Switch::setOnTintColor(const QColor& color)
{
    m_onTint = color;
    update();
}

QSize Switch::sizeHint() const
{
    return QSize(kWidth, kHeight);
}

void Switch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a point in on each side keeps the outline from being cut off at the widget's edge.
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = track.height() / 2;
    const bool on = isOn();
    p.setPen(on ? QPen(m_onTint, 1) : QPen(platform::palette::kPaleGrey, 1.5));
    p.setBrush(on ? m_onTint : platform::palette::kWhite);
    p.drawRoundedRect(track, radius, radius);

    // In a widget 31 high the track is 30 and the knob 27, which leaves 1.5 around it at the top,
    // the bottom and its resting end.
    const qreal knob = track.height() - 3;
    const qreal x = on ? track.right() - 1.5 - knob : track.left() + 1.5;
    const QRectF knobRect(x, track.top() + 1.5, knob, knob);
    p.setPen(Qt::NoPen);
    p.setBrush(kKnobShadow);
    p.drawEllipse(knobRect.translated(0, 1.5));
    p.setBrush(platform::palette::kWhite);
    p.setPen(QPen(platform::palette::kPaleGrey, 0.5));
    p.drawEllipse(knobRect);
    // Painted last, so the pale veil dims track and knob alike.
    if (!isEnabled()) {
        p.setPen(Qt::NoPen);
        p.setBrush(platform::palette::withAlpha(platform::palette::kWhite, 110));
        p.drawRoundedRect(track, radius, radius);
    }
}

} // namespace platform
