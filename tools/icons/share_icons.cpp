// Draws the pictures of the share panel's targets (WeChat friend, moments, SMS, QQ, QZone), the
// news page's share item and the empty-list face as PNG files, so that they are the app's own.
// A program of its own, apart from the app's build and from draw-icons:
//   g++ -std=c++20 -fPIC -O1 tools/icons/share_icons.cpp -o /tmp/share-icons $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen /tmp/share-icons Resources/images
//
// The share targets are drawn at 57 points; the names ending in "@2x" are the only size the panel
// asks for, the others come at 1x and @2x.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdio>
#include <functional>

#include "IconCanvas.h"

namespace {

using namespace icons;

constexpr qreal kTile = 57; // points
constexpr qreal kTileRadius = 12.5;

void tile(QPainter& p, const QBrush& fill)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, kTile, kTile), kTileRadius, kTileRadius);
    p.fillPath(path, fill);
}

QLinearGradient vertical(const QColor& top, const QColor& bottom)
{
    QLinearGradient g(0, 0, 0, kTile);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

// An oval speech bubble with a small tail at the lower left (or right when mirrored).
QPainterPath bubble(const QRectF& oval, bool tailRight)
{
    QPainterPath path;
    path.addEllipse(oval);
    QPainterPath tail;
    const qreal x = tailRight ? oval.right() - oval.width() * 0.28 : oval.left() + oval.width() * 0.28;
    const qreal dir = tailRight ? 1 : -1;
    tail.moveTo(x - dir * 3.2, oval.bottom() - 3);
    tail.lineTo(x - dir * 4.5, oval.bottom() + 4.2);
    tail.lineTo(x + dir * 4.2, oval.bottom() - 1.4);
    tail.closeSubpath();
    return path.united(tail);
}

void wechatSession(QPainter& p)
{
    tile(p, vertical(QColor(88, 214, 83), QColor(28, 176, 38)));
    const QColor green(40, 186, 48);
    // The larger bubble behind, the smaller one in front, each with two eyes.
    const QRectF big(8.5, 11, 28, 23);
    p.fillPath(bubble(big, false), Qt::white);
    p.setBrush(green);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(17.5, 20), 2.1, 2.1);
    p.drawEllipse(QPointF(27.5, 20), 2.1, 2.1);
    const QRectF small(25, 24.5, 24, 19.5);
    p.setPen(QPen(green, 2.2));
    p.setBrush(Qt::white);
    p.drawPath(bubble(small, true));
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    p.drawEllipse(QPointF(32.5, 32.5), 1.7, 1.7);
    p.drawEllipse(QPointF(41.5, 32.5), 1.7, 1.7);
}

void wechatTimeline(QPainter& p)
{
    tile(p, Qt::white);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(0.5, 0.5, kTile - 1, kTile - 1), kTileRadius, kTileRadius);
    p.setPen(QPen(QColor(224, 224, 224), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(frame);
    // The moments aperture: six coloured blades around an open centre.
    const QPointF c(kTile / 2, kTile / 2);
    const qreal r = 19;
    const QColor colours[] = { QColor(246, 80, 73), QColor(255, 196, 30), QColor(127, 201, 64), QColor(36, 186, 196),
        QColor(60, 125, 232), QColor(150, 90, 210) };
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 6; ++i) {
        const qreal a0 = qDegreesToRadians(60.0 * i - 90);
        const qreal a1 = qDegreesToRadians(60.0 * (i + 1) - 90);
        QPainterPath blade;
        blade.moveTo(c + QPointF(std::cos(a0), std::sin(a0)) * 7.5);
        blade.lineTo(c + QPointF(std::cos(a0), std::sin(a0)) * r);
        blade.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), -qRadiansToDegrees(a0), -60);
        blade.lineTo(c + QPointF(std::cos(a1 + 0.35), std::sin(a1 + 0.35)) * 7.5);
        blade.closeSubpath();
        p.setBrush(colours[i]);
        p.drawPath(blade);
    }
    p.setBrush(Qt::white);
    p.drawEllipse(c, 6.5, 6.5);
}

void sms(QPainter& p)
{
    tile(p, vertical(QColor(108, 226, 112), QColor(52, 196, 78)));
    p.fillPath(bubble(QRectF(10, 12, 37, 29), false), Qt::white);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(62, 200, 86));
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(19.5 + i * 9, 26.5), 2.4, 2.4);
}

void qq(QPainter& p)
{
    tile(p, vertical(QColor(46, 196, 255), QColor(14, 150, 226)));
    p.setPen(Qt::NoPen);
    // Body and head of the penguin, black with a white belly.
    p.setBrush(QColor(30, 30, 30));
    p.drawEllipse(QRectF(16.5, 17, 24, 29));
    p.drawEllipse(QRectF(18.5, 8.5, 20, 20));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(20.5, 25, 16, 19.5));
    // Eyes and beak.
    p.drawEllipse(QPointF(24.8, 17.2), 2.6, 3.2);
    p.drawEllipse(QPointF(32.2, 17.2), 2.6, 3.2);
    p.setBrush(QColor(30, 30, 30));
    p.drawEllipse(QPointF(25.4, 17.8), 1.2, 1.6);
    p.drawEllipse(QPointF(31.6, 17.8), 1.2, 1.6);
    p.setBrush(QColor(255, 190, 20));
    p.drawEllipse(QRectF(24.5, 21, 8, 4));
    // The red scarf and the feet.
    p.setBrush(QColor(236, 48, 44));
    p.drawRoundedRect(QRectF(18.5, 26.2, 20, 3.6), 1.8, 1.8);
    p.drawRoundedRect(QRectF(31, 27, 3.6, 9), 1.6, 1.6);
    p.setBrush(QColor(255, 190, 20));
    p.drawEllipse(QRectF(17.5, 43, 9.5, 4.5));
    p.drawEllipse(QRectF(30, 43, 9.5, 4.5));
}

QPainterPath star(const QPointF& c, qreal outer, qreal inner)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const qreal r = i % 2 == 0 ? outer : inner;
        const qreal a = qDegreesToRadians(-90 + 36.0 * i);
        const QPointF pt = c + QPointF(std::cos(a), std::sin(a)) * r;
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

void qzone(QPainter& p)
{
    tile(p, vertical(QColor(255, 214, 64), QColor(250, 170, 20)));
    const QPointF c(kTile / 2, kTile / 2 + 1.5);
    p.fillPath(star(c, 20, 8.8), Qt::white);
    // The swoosh across the star.
    QPainterPath swoosh;
    swoosh.moveTo(13, 33.5);
    swoosh.quadTo(30, 27, 45, 27.5);
    swoosh.quadTo(33, 31.5, 22, 38);
    swoosh.closeSubpath();
    p.fillPath(swoosh, QColor(250, 176, 24));
}

void shareItem(QPainter& p)
{
    // White, for the green bar: a tray with an arrow leaving it upwards, in a 22-point box.
    QPen pen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPainterPath tray;
    tray.moveTo(7.5, 9);
    tray.lineTo(4, 9);
    tray.lineTo(4, 20);
    tray.lineTo(18, 20);
    tray.lineTo(18, 9);
    tray.lineTo(14.5, 9);
    p.drawPath(tray);
    p.drawLine(QPointF(11, 2.5), QPointF(11, 14));
    p.drawLine(QPointF(7.3, 6.2), QPointF(11, 2.5));
    p.drawLine(QPointF(14.7, 6.2), QPointF(11, 2.5));
}

void expression(QPainter& p)
{
    // The empty-list face in the empty-state text's soft green.
    const QColor green(172, 213, 152);
    p.setPen(QPen(green, 2.6));
    p.setBrush(QColor(172, 213, 152, 40));
    p.drawEllipse(QRectF(3, 3, 50, 50));
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    p.drawEllipse(QPointF(20, 23), 3.2, 3.8);
    p.drawEllipse(QPointF(36, 23), 3.2, 3.8);
    QPen smile(green, 2.8, Qt::SolidLine, Qt::RoundCap);
    p.setPen(smile);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(16.5, 22, 23, 20), -20 * 16, -140 * 16);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Resources/images");
    QDir().mkpath(dir);
    const QSizeF tileSize(kTile, kTile);
    bool ok = save(dir, QStringLiteral("ToolbarWeixinSessionIcon@2x"), tileSize, wechatSession);
    ok = save(dir, QStringLiteral("ToolbarWeixinTimelineIcon@2x"), tileSize, wechatTimeline) && ok;
    ok = save(dir, QStringLiteral("sns_icon_19@2x"), tileSize, sms) && ok;
    ok = save(dir, QStringLiteral("QQShare"), tileSize, qq) && ok;
    ok = save(dir, QStringLiteral("QQKJShare"), tileSize, qzone) && ok;
    ok = save(dir, QStringLiteral("share1"), QSizeF(22, 22), shareItem) && ok;
    ok = save(dir, QStringLiteral("expression"), QSizeF(56, 56), expression) && ok;
    return ok ? 0 : 1;
}
