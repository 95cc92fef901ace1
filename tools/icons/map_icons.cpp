// Draws the pictures of the map screens as PNG files, each at 1x and @2x, so that they are the app's
// own: the centre pin of the address picker, the locate button and the search bar's place mark.
// A program of its own, apart from the app's build:
//   g++ -std=c++20 -fPIC -O1 tools/icons/map_icons.cpp -o /tmp/map-icons $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen /tmp/map-icons Resources/images

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <functional>

#include "IconCanvas.h"

namespace {

using namespace icons;

const QColor kRed(229, 57, 53);
const QColor kDarkRed(183, 28, 28);
const QColor kGreen(34, 173, 56);
const QColor kBlue(0, 122, 255);
const QColor kGrey(110, 116, 112);

// A map marker whose tip is the bottom centre of the box: a round head narrowing to a point.
QPainterPath marker(const QRectF& box)
{
    const qreal r = box.width() / 2;
    const QPointF c(box.center().x(), box.top() + r);
    QPainterPath path;
    path.moveTo(box.center().x(), box.bottom());
    path.cubicTo(QPointF(c.x() - r * 0.35, box.bottom() - r * 0.9), QPointF(c.x() - r, c.y() + r * 0.75),
        QPointF(c.x() - r, c.y()));
    path.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 180, -180);
    path.cubicTo(QPointF(c.x() + r, c.y() + r * 0.75), QPointF(c.x() + r * 0.35, box.bottom() - r * 0.9),
        QPointF(box.center().x(), box.bottom()));
    path.closeSubpath();
    return path;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Resources/images");
    QDir().mkpath(dir);
    bool ok = true;

    // The picker's centre pin, 23 × 30: its tip, the bottom centre, marks the map's centre.
    ok &= save(dir, QStringLiteral("pin"), QSizeF(23, 30), [](QPainter& p) {
        p.setPen(QPen(kDarkRed, 1));
        p.setBrush(kRed);
        p.drawPath(marker(QRectF(1.5, 0.8, 20, 28.8)));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(11.5, 10.8), 4, 4);
    });

    // The locate button, 40 × 40: a white rounded key with a blue arrow.
    ok &= save(dir, QStringLiteral("locate"), QSizeF(40, 40), [](QPainter& p) {
        p.setPen(QPen(QColor(0, 0, 0, 40), 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(1, 1, 38, 38), 6, 6);
        QPainterPath arrow;
        arrow.moveTo(29, 11);
        arrow.lineTo(11.5, 19.2);
        arrow.lineTo(19.4, 20.6);
        arrow.lineTo(20.8, 28.5);
        arrow.closeSubpath();
        p.setPen(QPen(kBlue, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(kBlue);
        p.drawPath(arrow);
    });

    // The search bar's place mark, 24 × 24, in the app's green.
    ok &= save(dir, QStringLiteral("maplocation"), QSizeF(24, 24), [](QPainter& p) {
        p.setPen(QPen(kGreen, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(marker(QRectF(5, 2, 14, 20)));
        p.drawEllipse(QPointF(12, 9), 2.6, 2.6);
        p.setPen(QPen(kGrey, 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(6, 22.6), QPointF(18, 22.6));
    });
    return ok ? 0 : 1;
}
