/*
 * Wraps a text into lines and draws it with coloured ranges over a base colour. Measuring and
 * painting both go through layOut(), so the height reported for a width belongs to the same line
 * breaks that are painted at that width. New text triggers both a new size request and a repaint.
 */
#include "Platform/ui/AttributedLabel.h"

#include <QAccessible>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace platform {

namespace {

// Lays the text out wrapped at the width; the lines stay in the layout.
qreal layOut(QTextLayout& layout, int width, Qt::Alignment alignment = Qt::AlignLeft)
{
    QTextOption option(alignment);
    // A word is broken inside only when it does not fit on a line by itself.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max(1, width));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

} // namespace

QColor AttributedText::colorAt(qsizetype index) const
{
    QColor c = color;
    // The end of a run is exclusive and the last matching run wins: with runs at 0 of length 5 and
    // at 3 of length 2, index 4 takes the second colour.
    for (const Run& r : runs)
        if (index >= r.start && index < r.start + r.length)
            c = r.color;
    return c;
}

AttributedLabel::AttributedLabel(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AttributedLabel::setAttributedText(const AttributedText& text)
{
    m_text = text;
    setAccessibleName(text.text);
    updateGeometry();
    update();
}

int AttributedLabel::heightForWidth(int width) const
{
    QTextLayout layout(m_text.text, m_text.font);
    // Rounded up so that a fractional line height is not cut off.
    return int(std::ceil(layOut(layout, width)));
}

QSize AttributedLabel::sizeHint() const
{
    const QFontMetrics fm(m_text.font);
    // The preferred size is that of the text on a single line, without wrapping.
    return QSize(fm.horizontalAdvance(m_text.text), fm.height());
}

void AttributedLabel::paintEvent(QPaintEvent*)
{
    QTextLayout layout(m_text.text, m_text.font);
    QList<QTextLayout::FormatRange> formats;
    QTextLayout::FormatRange base;
    // The base colour is a range over the whole text, listed ahead of the runs that recolour parts
    // of it.
    base.start = 0;
    base.length = int(m_text.text.size());
    base.format.setForeground(m_text.color);
    formats << base;
    for (const AttributedText::Run& r : m_text.runs) {
        QTextLayout::FormatRange range;
        range.start = int(r.start);
        range.length = int(r.length);
        range.format.setForeground(r.color);
        formats << range;
    }
    layout.setFormats(formats);
    layOut(layout, width(), m_text.alignment);
    QPainter p(this);
    layout.draw(&p, QPointF(0, 0));
}

} // namespace platform
