#pragma once

#include "Platform/ui/Palette.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QTextLayout>
#include <QUrl>
#include <QWidget>
#include <memory>

namespace platform {

// A link found in a text: its range in UTF-16 units and the address it opens.
struct TextLink {
    qsizetype start = 0;
    qsizetype length = 0;
    QUrl url;
    bool operator==(const TextLink&) const = default;
};

// Finds the links in a peer's text: only http and https addresses and bare "www." addresses (which
// open over http). Any other scheme ("file:", "javascript:", an invented one) stays plain text, since
// a tap on a link hands its address to the system to open.
QList<TextLink> detectLinks(const QString& text);

// A text laid out in one font at most `maxWidth` wide, broken at any character, as a message bubble
// wraps it. The size is that of the laid-out lines: the widest line and the sum of the line heights.
class MessageTextLayout final {
public:
    MessageTextLayout() = default;
    MessageTextLayout(const QString& text, const QFont& font, qreal maxWidth);
    MessageTextLayout(const MessageTextLayout&) = delete;
    MessageTextLayout& operator=(const MessageTextLayout&) = delete;

    // The size without building a layout object for the caller to keep.
    static QSizeF measure(const QString& text, const QFont& font, qreal maxWidth);

    QSizeF size() const { return m_size; }
    // The character under the point (layout coordinates, from the top left), or -1 when the point
    // is above, below or beside every line.
    qsizetype characterIndexAt(QPointF point) const;
    void draw(QPainter& painter, QPointF origin, const QList<QTextLayout::FormatRange>& formats) const;

private:
    void layOut(qreal maxWidth);

    QTextLayout m_layout;
    QSizeF m_size { 0, 0 };
};

// The text of a message bubble: plain text (nothing in it is read as markup) with its links drawn
// in their own colour, underlined.
class MessageTextLabel final : public QWidget {
public:
    explicit MessageTextLabel(QWidget* parent = nullptr);

    void setFont(const QFont& font);
    QFont font() const { return m_font; }
    void setTextColor(const QColor& color) { m_color = color; }
    // Lays the text out at most `maxWidth` wide; the label's size is left to its owner.
    void setText(const QString& text, qreal maxWidth);
    QString text() const { return m_text; }
    // Colours and underlines each range.
    void setLinkRanges(const QList<TextLink>& links, const QList<QColor>& colors);
    const QList<QTextLayout::FormatRange>& formats() const { return m_formats; }
    qsizetype characterIndexAt(QPointF point) const;
    QSizeF textSize() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QFont m_font;
    QColor m_color { platform::palette::kBlack };
    std::unique_ptr<MessageTextLayout> m_layout;
    QList<QTextLayout::FormatRange> m_formats;
};

} // namespace platform
