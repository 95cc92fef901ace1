/*
 * Paints a button's image and title itself, over the background the base button draws. The setters
 * store a value per state and ask for a repaint; painting and size calculations read the values
 * back through one lookup that falls back to Normal. Rectangles are worked out again from the
 * current sizes at each paint, through virtual methods, so a subclass moves the pieces by
 * overriding those alone.
 */
#include "Controllers/Utils/Widgets/LayoutButton.h"

#include "Controllers/Base/Palette.h"

#include <QPainter>

LayoutButton::LayoutButton(QWidget* parent)
    : platform::Button(parent)
{
}

// An entry counts as present even when it holds an empty string or a null pixmap, so an empty
// title set for a state blanks the title there instead of falling back. With no Normal entry
// either, a default-constructed value comes back, which callers test with isEmpty, isNull or
// isValid.
template <class T> T LayoutButton::lookup(const QHash<State, T>& table) const
{
    if (const auto it = table.constFind(currentState()); it != table.constEnd())
        return *it;
    return table.value(State::Normal);
}

void LayoutButton::setTitle(const QString& title, State state)
{
    m_titles[state] = title;
    if (state == State::Normal)
        setText(title); // what assistive technology reads
    updateGeometry();
    update();
}

QString LayoutButton::title(State state) const
{
    // Reads the exact state's own entry, with no fallback to Normal, unlike titleColor().
    return m_titles.value(state);
}

void LayoutButton::setTitleColor(const QColor& color, State state)
{
    m_titleColors[state] = color;
    update();
}

QColor LayoutButton::titleColor(State state) const
{
    return m_titleColors.value(state, m_titleColors.value(State::Normal));
}

void LayoutButton::setImage(const QPixmap& image, State state)
{
    m_images[state] = image;
    updateGeometry();
    update();
}

QPixmap LayoutButton::image(State state) const
{
    return m_images.value(state);
}

void LayoutButton::setImageEdgeInsets(const QMarginsF& insets)
{
    m_imageInsets = insets;
    // A repaint is enough because sizeHint() doesn't count the insets.
    update();
}

void LayoutButton::setTitleEdgeInsets(const QMarginsF& insets)
{
    m_titleInsets = insets;
    update();
}

QSizeF LayoutButton::titleSize() const
{
    const QString title = lookup(m_titles);
    if (title.isEmpty())
        return {};
    const QFontMetricsF fm(titleFont());
    return QSizeF(fm.horizontalAdvance(title), fm.height());
}

QSizeF LayoutButton::imageSize() const
{
    const QPixmap image = lookup(m_images);
    return image.isNull() ? QSizeF() : image.deviceIndependentSize();
}

QSize LayoutButton::sizeHint() const
{
    const QSizeF t = titleSize();
    const QSizeF i = imageSize();
    return QSizeF(t.width() + i.width(), std::max(t.height(), i.height())).toSize();
}

// The phone's layout of a centred button: image and title side by side as one group in the middle,
// then each moved by half the difference of its opposite insets.
QRectF LayoutButton::imageRectForContentRect(const QRectF& contentRect) const
{
    const QSizeF i = imageSize();
    const QSizeF t = titleSize();
    // In a 100 by 40 content rectangle, a 20 by 20 image and a 40 wide title form a group of 60,
    // so the image starts at x 20, y 10. A right inset of 10 alone then moves it 5 to the left, to
    // x 15.
    const qreal left = contentRect.center().x() - (i.width() + t.width()) / 2;
    const QRectF r(left, contentRect.center().y() - i.height() / 2, i.width(), i.height());
    const QMarginsF& m = m_imageInsets;
    return r.translated((m.left() - m.right()) / 2, (m.top() - m.bottom()) / 2);
}

QRectF LayoutButton::titleRectForContentRect(const QRectF& contentRect) const
{
    const QSizeF i = imageSize();
    const QSizeF t = titleSize();
    const qreal left = contentRect.center().x() - (i.width() + t.width()) / 2 + i.width();
    const QRectF r(left, contentRect.center().y() - t.height() / 2, t.width(), t.height());
    const QMarginsF& m = m_titleInsets;
    return r.translated((m.left() - m.right()) / 2, (m.top() - m.bottom()) / 2);
}

void LayoutButton::paintEvent(QPaintEvent* event)
{
    // The base must finish before the painter below opens: a widget takes one active painter at a
    // time, and a later background would cover the image and title.
    platform::Button::paintEvent(event); // the background
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPixmap image = lookup(m_images);
    if (!image.isNull())
        p.drawPixmap(imageRect(), image, QRectF(image.rect()));
    const QString title = lookup(m_titles);
    if (!title.isEmpty()) {
        // Invalid when neither the current state nor Normal has been given a colour.
        QColor color = lookup(m_titleColors);
        if (!color.isValid())
            color = Palette::kWhite;
        p.setPen(color);
        p.setFont(titleFont());
        p.drawText(titleRect(), int(titleAlignment()) | Qt::TextSingleLine, title);
    }
}
