#pragma once

// What every picture generator under tools/icons shares: a drawing is written as PNG at 1x and @2x
// from one painter function in points, so the two scales never drift apart.

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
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

} // namespace icons
