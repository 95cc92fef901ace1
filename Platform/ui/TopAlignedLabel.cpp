/*
 * Wraps plain text with its own QTextLayout and paints the lines that fit from the top edge down,
 * so what drawnLines() reports is also what gets painted.
 */
#include "Platform/ui/TopAlignedLabel.h"

#include <QPainter>
#include <QTextLayout>

namespace platform {

TopAlignedLabel::TopAlignedLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(true);
}

void TopAlignedLabel::setNumberOfLines(int lines)
{
    // A negative count becomes 0, which means no limit besides the height.
    m_lines = std::max(0, lines);
    update();
}

QStringList TopAlignedLabel::drawnLines() const
{
    QStringList out;
    const QString content = text();
    QTextLayout layout(content, font());
    QTextOption option(alignment());
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width has to be set before the line is measured, as it decides where the text breaks
        // and how much the line holds.
        line.setLineWidth(width());
        // A line that would stick out below the label is not drawn at all.
        if (y + line.height() > height() + 0.5 || (m_lines > 0 && out.size() >= m_lines))
            break;
        out << content.mid(line.textStart(), line.textLength());
        y += line.height();
    }
    layout.endLayout();
    return out;
}

void TopAlignedLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(foregroundRole()));
    const QFontMetricsF metrics(font());
    qreal y = 0;
    for (const QString& line : drawnLines()) {
        // drawText() takes the baseline, so the ascent is added to the line's top.
        p.drawText(QPointF(0, y + metrics.ascent()), line);
        y += metrics.height();
    }
}

} // namespace platform
