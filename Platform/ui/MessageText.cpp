/*
 * Finds web links in message text, lays the text out and paints it with the links highlighted.
 * Link ranges and characterIndexAt() count in the same UTF-16 units, so a hit can be compared
 * directly with a link's range. In MessageTextLabel the order of calls matters: setFont() only
 * stores the font for the next setText(), and setText() clears the link formats, so it goes font,
 * text, link ranges. Before the first setText() there is no layout, the size is zero and nothing
 * is painted.
 */
#include "Platform/ui/MessageText.h"

#include "Platform/ui/Palette.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTextOption>
#include <cmath>

namespace platform {

QList<TextLink> detectLinks(const QString& text)
{
    // A scheme glued to a word ("xhttp://") or a "www." inside another address ("foo://www.a.b") is
    // not the start of a link. The address runs over the characters a URL may hold unescaped and
    // ends before trailing punctuation, as a sentence around it would have it.
    static const QRegularExpression link(
        QStringLiteral(
            R"((?<![A-Za-z0-9])(?:https?://[A-Za-z0-9]|(?<![A-Za-z0-9.:/@\-])www\.[A-Za-z0-9])[A-Za-z0-9\-._~:/?#\[\]@!$&'()*+,;=%]*)"),
        QRegularExpression::CaseInsensitiveOption);
    QList<TextLink> links;
    for (auto it = link.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString address = m.captured();
        while (!address.isEmpty() && QStringLiteral(".,;:!?)]}'").contains(address.back()))
            address.chop(1);
        const bool bare = address.startsWith(QStringLiteral("www."), Qt::CaseInsensitive);
        const QUrl url(bare ? QStringLiteral("http://") + address : address, QUrl::StrictMode);
        if (!url.isValid() || url.host().isEmpty())
            continue;
        links.append({ m.capturedStart(), address.size(), url });
    }
    return links;
}

MessageTextLayout::MessageTextLayout(const QString& text, const QFont& font, qreal maxWidth)
    : m_layout(text, font)
{
    layOut(maxWidth);
}

QSizeF MessageTextLayout::measure(const QString& text, const QFont& font, qreal maxWidth)
{
    if (text.isEmpty())
        return QSizeF(0, 0);
    return MessageTextLayout(text, font, maxWidth).size();
}

void MessageTextLayout::layOut(qreal maxWidth)
{
    // Leaves the size at 0 × 0. Qt would otherwise lay out one empty line as tall as the font.
    if (m_layout.text().isEmpty())
        return;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAnywhere);
    m_layout.setTextOption(option);
    // Keeps the shaping results after endLayout(), which the later drawing can then reuse.
    m_layout.setCacheEnabled(true);
    qreal y = 0;
    qreal widest = 0;
    m_layout.beginLayout();
    for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
        line.setLineWidth(maxWidth);
        line.setPosition(QPointF(0, y));
        y += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    m_layout.endLayout();
    // Rounded up to whole units so that a widget of this size does not clip the text: 120.2 × 33.6
    // becomes 121 × 34.
    m_size = QSizeF(std::ceil(widest), std::ceil(y));
}

qsizetype MessageTextLayout::characterIndexAt(QPointF point) const
{
    for (int i = 0; i < m_layout.lineCount(); ++i) {
        const QTextLine line = m_layout.lineAt(i);
        // Lines are stacked from the top without gaps, so a point above the current line and not
        // in an earlier one is above the whole text.
        if (point.y() < line.y())
            return -1;
        if (point.y() >= line.y() + line.height())
            continue;
        // The blank space after a short line is a miss, not its last character, so a tap there
        // does not hit a link that ends the line.
        if (point.x() < line.x() || point.x() > line.x() + line.naturalTextWidth())
            return -1;
        // CursorOnCharacter gives the character under the point; the default mode would give the
        // nearest gap between two characters.
        return line.xToCursor(point.x() - line.x(), QTextLine::CursorOnCharacter);
    }
    return -1;
}

void MessageTextLayout::draw(QPainter& painter, QPointF origin, const QList<QTextLayout::FormatRange>& formats) const
{
    m_layout.draw(&painter, origin, formats);
}

MessageTextLabel::MessageTextLabel(QWidget* parent)
    : QWidget(parent)
{
    // The label gets no mouse events itself; the widget that does can pass the point, in label
    // coordinates, to characterIndexAt().
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MessageTextLabel::setFont(const QFont& font)
{
    m_font = font;
}

void MessageTextLabel::setText(const QString& text, qreal maxWidth)
{
    m_text = text;
    // Painted, not a QLabel: the text reaches screen readers through the accessible name.
    setAccessibleName(text);
    // The old ranges index into the old text, so setLinkRanges() has to be called again after each
    // new text.
    m_formats.clear();
    m_layout = std::make_unique<MessageTextLayout>(text, m_font, maxWidth);
    update();
}

void MessageTextLabel::setLinkRanges(const QList<TextLink>& links, const QList<QColor>& colors)
{
    m_formats.clear();
    for (qsizetype i = 0; i < links.size(); ++i) {
        QTextLayout::FormatRange range;
        range.start = int(links[i].start);
        range.length = int(links[i].length);
        // Colours pair with links by index; a link beyond the end of `colors` gets the default
        // link blue.
        range.format.setForeground(colors.value(i, platform::palette::kLinkBlue));
        range.format.setFontUnderline(true);
        m_formats.append(range);
    }
    update();
}

qsizetype MessageTextLabel::characterIndexAt(QPointF point) const
{
    return m_layout ? m_layout->characterIndexAt(point) : -1;
}

QSizeF MessageTextLabel::textSize() const
{
    return m_layout ? m_layout->size() : QSizeF(0, 0);
}

void MessageTextLabel::paintEvent(QPaintEvent*)
{
    if (!m_layout)
        return;
    QPainter p(this);
    p.setPen(m_color);
    m_layout->draw(p, QPointF(0, 0), m_formats);
}

} // namespace platform
