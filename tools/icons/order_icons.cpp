// Draws the pictures of the orders tab as PNG files, each at 1x and @2x, so that they are the app's
// own: the red dot of the drawer button, the filter's arrow, the placeholders of a service picture
// and a patient, the phone icon, the row's arrow and the picture of the empty orders page. A program
// of its own, apart from the app's build:
//   g++ -std=c++20 -fPIC -O1 tools/icons/order_icons.cpp -o /tmp/order-icons $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen /tmp/order-icons Resources/images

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

const QColor kGreen(34, 173, 56);
const QColor kLightGreen(172, 213, 152);
const QColor kGrey(190, 190, 190);
const QColor kRed(255, 59, 48);

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Resources/images");
    QDir().mkpath(dir);
    bool ok = true;

    // The drawer button asks for "dot@2x.png" by that name: one file, drawn at twice its 8-point size.
    ok &= write(dir + QStringLiteral("/dot@2x.png"), QSizeF(16, 16), 1, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kRed);
        p.drawEllipse(QRectF(2, 2, 12, 12));
    });

    // The filter button's arrow: white, pointing down, in a 24 × 24 box.
    ok &= save(dir, QStringLiteral("under_white"), QSizeF(24, 24), [](QPainter& p) {
        p.setPen(pen(Qt::white, 1.8));
        QPainterPath chevron;
        chevron.moveTo(7.5, 10);
        chevron.lineTo(12, 14.5);
        chevron.lineTo(16.5, 10);
        p.drawPath(chevron);
    });

    // The service picture's placeholder: a grey clinic on light grey.
    ok &= save(dir, QStringLiteral("clinicDefault"), QSizeF(50, 50), [](QPainter& p) {
        p.fillRect(QRectF(0, 0, 50, 50), QColor(236, 236, 236));
        p.setPen(pen(kGrey, 2));
        QPainterPath house;
        house.moveTo(12, 24);
        house.lineTo(25, 13);
        house.lineTo(38, 24);
        p.drawPath(house);
        p.drawRect(QRectF(15, 22, 20, 15));
        p.setPen(pen(kGrey, 2.6));
        p.drawLine(QPointF(25, 25), QPointF(25, 34));
        p.drawLine(QPointF(20.5, 29.5), QPointF(29.5, 29.5));
    });

    // The patient's placeholder, 24 points: a grey head and shoulders in a circle.
    ok &= save(dir, QStringLiteral("user_24"), QSizeF(24, 24), [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 220, 220));
        p.drawEllipse(QRectF(0, 0, 24, 24));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(8.5, 5, 7, 7));
        QPainterPath shoulders;
        shoulders.moveTo(5, 20);
        shoulders.cubicTo(5, 14.5, 19, 14.5, 19, 20);
        shoulders.closeSubpath();
        p.drawPath(shoulders);
    });

    // The phone icon of a row: a green handset in a green ring.
    ok &= save(dir, QStringLiteral("phone"), QSizeF(24, 24), [](QPainter& p) {
        p.setPen(pen(kGreen, 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(1, 1, 22, 22));
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        QPainterPath handset;
        handset.moveTo(8, 6.5);
        handset.lineTo(10.2, 6.5);
        handset.lineTo(11, 9.8);
        handset.lineTo(9.6, 11);
        handset.cubicTo(10.4, 12.8, 11.2, 13.6, 13, 14.4);
        handset.lineTo(14.2, 13);
        handset.lineTo(17.5, 13.8);
        handset.lineTo(17.5, 16);
        handset.cubicTo(17.5, 17, 16.6, 17.6, 15.6, 17.5);
        handset.cubicTo(11, 17, 7, 13, 6.5, 8.4);
        handset.cubicTo(6.4, 7.4, 7, 6.5, 8, 6.5);
        p.drawPath(handset);
    });

    // The row's disclosure arrow, 8 × 13.
    ok &= save(dir, QStringLiteral("arrow_right"), QSizeF(8, 13), [](QPainter& p) {
        p.setPen(pen(kGrey, 1.6));
        QPainterPath chevron;
        chevron.moveTo(1.5, 1.5);
        chevron.lineTo(6.5, 6.5);
        chevron.lineTo(1.5, 11.5);
        p.drawPath(chevron);
    });

    // The empty orders page of a doctor without a clinic: an order sheet over a cloud, 150 × 120.
    ok &= save(dir, QStringLiteral("orders_empty"), QSizeF(150, 120), [](QPainter& p) {
        QPainterPath cloud;
        cloud.setFillRule(Qt::WindingFill);
        cloud.addEllipse(QRectF(20, 55, 50, 40));
        cloud.addEllipse(QRectF(45, 38, 62, 56));
        cloud.addEllipse(QRectF(85, 58, 46, 36));
        cloud.addRect(QRectF(40, 75, 75, 20));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(226, 240, 220));
        p.drawPath(cloud.simplified());
        p.setBrush(Qt::white);
        p.setPen(pen(kLightGreen, 2.4));
        p.drawRoundedRect(QRectF(55, 14, 42, 56), 5, 5);
        p.setBrush(kLightGreen);
        p.drawRoundedRect(QRectF(66, 9, 20, 9), 3, 3);
        p.setPen(pen(kLightGreen, 2.4));
        for (qreal y : { 32.0, 42.0, 52.0 })
            p.drawLine(QPointF(64, y), QPointF(y == 52.0 ? 78 : 88, y));
        p.setPen(pen(kGreen, 2.8));
        p.drawLine(QPointF(108, 30), QPointF(108, 48));
        p.drawLine(QPointF(99, 39), QPointF(117, 39));
    });
    return ok ? 0 : 1;
}
