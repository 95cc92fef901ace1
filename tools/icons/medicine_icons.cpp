// Draws the pictures of the medicines picker and the advice summary as PNG files, so that they are
// the app's own: the ticked and empty check boxes, the round "i" of a medicine's introduction, the
// card's close cross, the cart of the bottom bar and the pharmacy's picture. A program of its own,
// apart from the app's build:
//   g++ -std=c++20 -fPIC -O1 tools/icons/medicine_icons.cpp -o /tmp/medicine-icons $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen /tmp/medicine-icons Resources/images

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
const QColor kGrey(190, 190, 190);
const QColor kDarkGrey(120, 120, 120);

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Resources/images");
    QDir().mkpath(dir);
    bool ok = true;

    // The check boxes, 24 × 24: a green disc with a white tick, and an empty grey ring.
    ok &= save(dir, QStringLiteral("addmedication_checkon"), QSizeF(24, 24), [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawEllipse(QRectF(2, 2, 20, 20));
        p.setPen(pen(Qt::white, 2));
        QPainterPath tick;
        tick.moveTo(7, 12.5);
        tick.lineTo(10.5, 16);
        tick.lineTo(17, 8.5);
        p.drawPath(tick);
    });
    ok &= save(dir, QStringLiteral("addmedication_checkbox"), QSizeF(24, 24), [](QPainter& p) {
        p.setPen(pen(kGrey, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(2.75, 2.75, 18.5, 18.5));
    });

    // The introduction button: a green ring with an "i".
    ok &= save(dir, QStringLiteral("tip_i"), QSizeF(24, 24), [](QPainter& p) {
        p.setPen(pen(kGreen, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(2.75, 2.75, 18.5, 18.5));
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawEllipse(QPointF(12, 7.8), 1.4, 1.4);
        p.drawRoundedRect(QRectF(10.9, 10.5, 2.2, 7.5), 1, 1);
    });

    // The card's close cross, asked for by its @3x name: one file at three times its 30-point size.
    ok &= write(dir + QStringLiteral("/delete@3x.png"), QSizeF(30, 30), 3, [](QPainter& p) {
        p.setPen(pen(Qt::white, 2));
        p.drawLine(QPointF(9, 9), QPointF(21, 21));
        p.drawLine(QPointF(21, 9), QPointF(9, 21));
    });

    // The cart of the bottom bar, 40 × 40: a green disc with a white basket.
    ok &= save(dir, QStringLiteral("medicine_cart"), QSizeF(40, 40), [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawEllipse(QRectF(0, 0, 40, 40));
        p.setPen(pen(Qt::white, 2));
        p.setBrush(Qt::NoBrush);
        QPainterPath basket;
        basket.moveTo(9, 13);
        basket.lineTo(12.5, 13);
        basket.lineTo(15.5, 25);
        basket.lineTo(28, 25);
        basket.lineTo(30.5, 16);
        basket.lineTo(13.5, 16);
        p.drawPath(basket);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(17, 29), 1.3, 1.3);
        p.drawEllipse(QPointF(26, 29), 1.3, 1.3);
    });

    // The pharmacy's picture of the advice summary, 80 × 60: a storefront with a green cross.
    ok &= save(dir, QStringLiteral("doctor_108"), QSizeF(80, 60), [](QPainter& p) {
        p.fillRect(QRectF(0, 0, 80, 60), QColor(236, 244, 238));
        p.setPen(pen(kDarkGrey, 1.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(14, 20, 52, 32));
        p.setBrush(kGreen);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(10, 12, 60, 9));
        p.drawRect(QRectF(36, 27, 8, 20));
        p.drawRect(QRectF(30, 33, 20, 8));
    });

    return ok ? 0 : 1;
}
