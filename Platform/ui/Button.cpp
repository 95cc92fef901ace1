/*
 * Keeps a table for each kind of look, keyed by control state, and paints the entries that the
 * current state selects. The press and release signals drive the highlighted flag, currentState()
 * reduces the enabled, highlighted and selected flags to one state, and lookup() finds the entry
 * for it. Painting looks everything up afresh, so a change of state needs no more than a repaint.
 */
#include "Platform/ui/Button.h"

#include "Platform/ui/Palette.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace platform {

namespace {
constexpr int kImageTitleGap = 0;
} // namespace

Button::Button(QWidget* parent)
    : QAbstractButton(parent)
{
    m_titleFont = font();
    m_titleFont.setPixelSize(15);
    // Without a focus policy, clicking the button leaves keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    // The call is virtual, so a subclass that overrides setHighlighted() also sees presses and
    // releases.
    connect(this, &QAbstractButton::pressed, this, [this] { setHighlighted(true); });
    connect(this, &QAbstractButton::released, this, [this] { setHighlighted(false); });
}

// An entry counts as set even when its value is empty: a null pixmap stored for Highlighted shows
// no image instead of falling back to Normal. With neither entry present the result is a default
// value, which callers test with isNull(), isEmpty() or isValid().
template <class T> T Button::lookup(const QHash<State, T>& table, State state) const
{
    if (const auto it = table.constFind(state); it != table.constEnd())
        return *it;
    if (const auto it = table.constFind(State::Normal); it != table.constEnd())
        return *it;
    return T();
}

void Button::setTitle(const QString& title, State state)
{
    m_titles[state] = title;
    // Only the normal title is passed to QAbstractButton, so text() does not follow the state;
    // currentTitle() does.
    if (state == State::Normal)
        setText(title);
    updateGeometry();
    update();
}

// Returns exactly what was set for the state, or an empty string, without the fallback that
// currentTitle() applies.
QString Button::title(State state) const
{
    return m_titles.value(state);
}

void Button::setTitleColor(const QColor& color, State state)
{
    m_titleColors[state] = color;
    update();
}

void Button::setImage(const QPixmap& image, State state)
{
    m_images[state] = image;
    updateGeometry();
    update();
}

QPixmap Button::image(State state) const
{
    return m_images.value(state);
}

void Button::setBackgroundImage(const QPixmap& image, State state)
{
    m_backgrounds[state] = image;
    update();
}

QPixmap Button::backgroundImage(State state) const
{
    return m_backgrounds.value(state);
}

void Button::setBackgroundColor(const QColor& color, State state)
{
    m_backgroundColors[state] = color;
    update();
}

void Button::setTitleFont(const QFont& font)
{
    m_titleFont = font;
    updateGeometry();
    update();
}

void Button::setContentHorizontalAlignment(Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void Button::setContentEdgeInsets(const QMargins& insets)
{
    m_insets = insets;
    update();
}

void Button::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    update();
}

void Button::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void Button::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

// The order of the tests is the precedence: a selected button shows Highlighted while it is held
// down and Selected again on release, and a disabled one shows Disabled whatever its other flags.
Button::State Button::currentState() const
{
    if (!isEnabled())
        return State::Disabled;
    if (m_highlighted)
        return State::Highlighted;
    if (m_selected)
        return State::Selected;
    return State::Normal;
}

QString Button::currentTitle() const
{
    return lookup(m_titles, currentState());
}

QPixmap Button::currentImage() const
{
    return lookup(m_images, currentState());
}

QPixmap Button::currentBackgroundImage() const
{
    return lookup(m_backgrounds, currentState());
}

// Measures the current state's image and title side by side. A 20 × 20 image, a title 60 wide and
// 18 high and insets of 5 all round give 90 × 30.
QSize Button::sizeHint() const
{
    const QPixmap img = currentImage();
    const QString title = currentTitle();
    const QFontMetrics fm(m_titleFont);
    const QSize imageSize = img.isNull() ? QSize() : img.deviceIndependentSize().toSize();
    const int textWidth = title.isEmpty() ? 0 : fm.horizontalAdvance(title);
    const int w = imageSize.width() + textWidth + (img.isNull() || title.isEmpty() ? 0 : kImageTitleGap);
    const int h = std::max(imageSize.height(), title.isEmpty() ? 0 : fm.height());
    return QSize(w + m_insets.left() + m_insets.right(), h + m_insets.top() + m_insets.bottom());
}

QRect Button::contentRect() const
{
    return rect().marginsRemoved(m_insets);
}

void Button::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const State state = currentState();
    // The clip is set before anything is drawn, so it rounds the fill, the background, the image
    // and the title alike.
    if (m_cornerRadius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
        p.setClipPath(clip);
    }
    const QColor bg = lookup(m_backgroundColors, state);
    if (bg.isValid())
        p.fillRect(rect(), bg);
    const QPixmap background = lookup(m_backgrounds, state);
    if (!background.isNull())
        p.drawPixmap(rect(), background);

    QPixmap img = lookup(m_images, state);
    // A pressed button without a highlighted image of its own shows the normal one at half
    // opacity; one that was set explicitly is drawn unchanged.
    const bool dim = state == State::Highlighted && m_adjustsImage && !m_images.contains(State::Highlighted);
    const QString title = lookup(m_titles, state);
    const QFontMetrics fm(m_titleFont);
    const QSizeF imageSize = img.isNull() ? QSizeF() : img.deviceIndependentSize();
    const int textWidth = title.isEmpty() ? 0 : fm.horizontalAdvance(title);
    const QRect area = contentRect();
    // Image and title are aligned as one block. With an area 100 wide starting at 0, an image of
    // 20 and a title of 40, the block starts at 20 when centred and at 40 when aligned right.
    // QRect::right() is one less than the true edge, hence the + 1.
    const qreal total = imageSize.width() + textWidth;
    qreal x = area.left();
    if (m_alignment == Alignment::Center)
        x = area.left() + (area.width() - total) / 2.0;
    else if (m_alignment == Alignment::Right)
        x = area.right() + 1 - total;
    if (!img.isNull()) {
        const QRectF target(
            x, area.top() + (area.height() - imageSize.height()) / 2.0, imageSize.width(), imageSize.height());
        if (dim)
            p.setOpacity(0.5);
        p.drawPixmap(target, img, QRectF(img.rect()));
        // Restored so that the title does not inherit the image's dimming; its own fading is done
        // through the colour's alpha.
        p.setOpacity(1.0);
        x += imageSize.width();
    }
    if (!title.isEmpty()) {
        QColor color = lookup(m_titleColors, state);
        if (!color.isValid())
            color = platform::palette::kSystemBlue;
        // The same rule as for the image: the title fades only where no highlighted colour was
        // set.
        if (state == State::Highlighted && !m_titleColors.contains(State::Highlighted))
            color.setAlphaF(color.alphaF() * 0.5);
        p.setPen(color);
        p.setFont(m_titleFont);
        // The rectangle is never narrower than the text, so a title wider than the area is not
        // clipped to what is left of it.
        const QRectF textRect(x, area.top(), std::max<qreal>(textWidth, area.right() + 1 - x), area.height());
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
    }
}

void Button::changeEvent(QEvent* event)
{
    // Enabling and disabling change currentState() without passing through a setter of this class.
    if (event->type() == QEvent::EnabledChange)
        update();
    QAbstractButton::changeEvent(event);
}

} // namespace platform
