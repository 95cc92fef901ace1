/*
 * Turns server values into the texts that order rows show. Times go through parseServerTime before
 * any formatting, so an unreadable one yields no text instead of a wrong date. Captioned texts go
 * through coloured, which returns HTML; a label has to be set up by makeRichLabel to show it as
 * such.
 */
#include "Controllers/Orders/List/OrderRowText.h"
#include "Controllers/Utils/Style.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTextDocument>
#include <cmath>

namespace OrderRowText {

std::optional<ServerTime> parseServerTime(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4})/(\\d{1,2})/(\\d{1,2}) (\\d{1,2}):(\\d{1,2}):(\\d{1,2})$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    // The pattern checks digits, not the calendar: "2016/2/30 10:00:00" matches it and is turned
    // away here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return ServerTime { date, time };
}

QString shortTime(const ServerTime& t)
{
    return QStringLiteral("%1/%2/%3 %4:%5")
        .arg(t.date.year())
        .arg(t.date.month())
        .arg(t.date.day())
        .arg(t.time.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.time.minute(), 2, 10, QLatin1Char('0'));
}

QString createdText(const QString& createdAt)
{
    const std::optional<ServerTime> t = parseServerTime(createdAt);
    return t ? shortTime(*t) + QStringLiteral("生成该订单") : QString();
}

QString priceText(double price, const QString& unit)
{
    // NaN and infinity become 0. So does a magnitude of 9.0e15 or more, since casting a double
    // outside the range of qint64 is undefined. 12.9 gives 12.
    const double whole = std::isfinite(price) ? std::trunc(price) : 0;
    const qint64 yuan = std::abs(whole) < 9.0e15 ? qint64(whole) : 0;
    return QStringLiteral("%1元/%2").arg(yuan).arg(unit);
}

QString coloured(const QList<std::pair<QString, QColor>>& parts)
{
    QString html;
    for (const auto& [text, color] : parts) {
        // Escape before adding the span, or the span's own tags would be escaped too.
        const QString escaped = text.toHtmlEscaped();
        if (color.isValid())
            html += UtilsStyle::colouredSpan(escaped, color);
        else
            html += escaped;
    }
    return UtilsStyle::preservingSpaces(html);
}

QString fillWithaString(const QString& caption, const QString& value)
{
    // An invalid colour makes coloured leave out the span, so the caption keeps the label's
    // colour.
    const bool plain = caption == QLatin1String("null") || value == QLatin1String("null");
    return coloured({ { caption, plain ? QColor() : kGreen }, { value, QColor() } });
}

QString plainOf(const QString& richText)
{
    QTextDocument doc;
    doc.setHtml(richText);
    return doc.toPlainText();
}

void makeRichLabel(QLabel* label)
{
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setOpenExternalLinks(false);
}

std::optional<QString> telAddress(const QString& mobile)
{
    QString number;
    for (const QChar c : mobile) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            number += c;
        else if (c == QLatin1Char('+') && number.isEmpty())
            number += c;
        else if (c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('(') || c == QLatin1Char(')'))
            continue;
        else
            return std::nullopt;
    }
    if (number.isEmpty() || number == QLatin1String("+"))
        return std::nullopt;
    return QStringLiteral("tel://") + number;
}

} // namespace OrderRowText
