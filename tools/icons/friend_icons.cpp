// Draws the pictures of the friend screens as PNG files at 1x and @2x, so that they are the app's own:
// the "+" menu's bubble and its two item pictures, and the address-book row's picture.
// A program of its own, apart from the app's build:
//   g++ -std=c++20 -fPIC -O1 tools/icons/friend_icons.cpp -o /tmp/friend-icons $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen /tmp/friend-icons Resources/images

#include <QDir>
#include <QGuiApplication>
#include <QPainterPath>

#include "IconCanvas.h"

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Resources/images");
    QDir().mkpath(dir);
    const QColor green(34, 173, 56);
    const QColor grey(102, 102, 102);
    bool ok = true;
    // The drop-down: a white rounded box with its pointer at the top right, stretched by its middle
    // pixel, so the pointer stays in the right cap and the corners in the others.
    ok &= icons::save(dir, QStringLiteral("chat_-dropdown"), QSizeF(40, 30), [&](QPainter& p) {
        QPainterPath path;
        path.addRoundedRect(QRectF(0.5, 6, 39, 23.5), 4, 4);
        QPainterPath pointer;
        pointer.moveTo(27, 6.5);
        pointer.lineTo(31, 0.5);
        pointer.lineTo(35, 6.5);
        pointer.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(path.united(pointer));
    });
    // Add a friend: a person with a "+".
    ok &= icons::save(dir, QStringLiteral("chat_add_friends"), QSizeF(24, 24), [&](QPainter& p) {
        p.setPen(icons::pen(grey, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(10, 8), 4, 4);
        p.drawArc(QRectF(2.5, 14, 15, 12), 0, 180 * 16);
        p.setPen(icons::pen(green, 1.8));
        p.drawLine(QPointF(19, 5), QPointF(19, 13));
        p.drawLine(QPointF(15, 9), QPointF(23, 9));
    });
    // Scan: the four corners of a viewfinder and the scan line.
    ok &= icons::save(dir, QStringLiteral("chat_add_qrcode"), QSizeF(24, 24), [&](QPainter& p) {
        p.setPen(icons::pen(grey, 1.6));
        p.setBrush(Qt::NoBrush);
        const qreal a = 3, b = 21, l = 5;
        for (const auto& [x, y, dx, dy] :
            { std::tuple { a, a, 1, 1 }, { b, a, -1, 1 }, { a, b, 1, -1 }, { b, b, -1, -1 } }) {
            p.drawLine(QPointF(x, y), QPointF(x + dx * l, y));
            p.drawLine(QPointF(x, y), QPointF(x, y + dy * l));
        }
        p.setPen(icons::pen(green, 1.8));
        p.drawLine(QPointF(6, 12), QPointF(18, 12));
    });
    // The address-book row: a person on a green disc.
    ok &= icons::save(dir, QStringLiteral("chat_simpleavatar"), QSizeF(30, 30), [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(green);
        p.drawEllipse(QRectF(0, 0, 30, 30));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(15, 11.5), 5, 5);
        QPainterPath body;
        body.addEllipse(QRectF(6.5, 18, 17, 14));
        QPainterPath disc;
        disc.addEllipse(QRectF(0, 0, 30, 30));
        p.drawPath(body.intersected(disc));
    });
    return ok ? 0 : 1;
}
