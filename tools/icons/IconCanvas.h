#pragma once

// What every picture generator under tools/icons shares: a drawing is written as PNG at 1x and @2x
// from one painter function in points, so the two scales never drift apart.

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QSizeF>
#include <QString>
#include <cstdio>
#include <functional>

namespace icons {

using Draw = std::function<void(QPainter&)>;

inline bool write(const QString& path, const QSizeF& points, qreal scale, const Draw& draw,
    const char* format = nullptr, const QColor& background = Qt::transparent)
{
    QImage image((points * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(scale, scale);
    draw(p);
    p.end();
    if (!image.save(path, format, format && QByteArray(format) == "JPG" ? 92 : -1)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// `name` without extension; a name that already ends in "@2x" is written once, at scale 2.
inline bool save(const QString& dir, const QString& name, const QSizeF& points, const Draw& draw)
{
    if (name.endsWith(QStringLiteral("@2x")))
        return write(dir + u'/' + name + QStringLiteral(".png"), points, 2, draw);
    return write(dir + u'/' + name + QStringLiteral(".png"), points, 1, draw)
        && write(dir + u'/' + name + QStringLiteral("@2x.png"), points, 2, draw);
}

inline QFont font(qreal pixels, bool bold = false)
{
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(int(pixels));
    f.setBold(bold);
    return f;
}

inline QPen pen(const QColor& c, qreal width)
{
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The app's emblem, on the log-in logo and the role choice: a green rounded square holding a white
// speech bubble with a medical cross.
inline void emblem(QPainter& p, const QRectF& box)
{
    const QColor green(34, 173, 56);
    QLinearGradient g(box.topLeft(), box.bottomRight());
    g.setColorAt(0, QColor(120, 205, 132));
    g.setColorAt(1, QColor(24, 132, 44));
    QPainterPath square;
    square.addRoundedRect(box, box.width() * 0.24, box.width() * 0.24);
    p.fillPath(square, g);

    const qreal u = box.width() / 24.0;
    const QPointF o = box.topLeft();
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(o.x() + 4.5 * u, o.y() + 5 * u, 15 * u, 11.5 * u), 3.5 * u, 3.5 * u);
    QPainterPath tail;
    tail.moveTo(o.x() + 8 * u, o.y() + 15 * u);
    tail.lineTo(o.x() + 7 * u, o.y() + 19.5 * u);
    tail.lineTo(o.x() + 12.5 * u, o.y() + 15.5 * u);
    tail.closeSubpath();
    p.fillPath(bubble.united(tail), Qt::white);

    p.setPen(Qt::NoPen);
    p.setBrush(green);
    const QPointF c(o.x() + 12 * u, o.y() + 10.75 * u);
    p.drawRoundedRect(QRectF(c.x() - 1.1 * u, c.y() - 3.6 * u, 2.2 * u, 7.2 * u), 0.5 * u, 0.5 * u);
    p.drawRoundedRect(QRectF(c.x() - 3.6 * u, c.y() - 1.1 * u, 7.2 * u, 2.2 * u), 0.5 * u, 0.5 * u);
}

} // namespace icons
