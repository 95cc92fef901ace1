// Draws the pictures of the manager's clinic tab as PNG files at 1x and @2x, so that they are the
// app's own: the doctors and services pictures of the switch bar (grey, and white on the selected
// green) and the row arrow.
// A program of its own, apart from the app's build:
//   g++ -std=c++20 -fPIC -O1 tools/icons/clinic_tab_icons.cpp -o /tmp/clinic-tab-icons $(pkg-config --cflags --libs
//   Qt6Gui) QT_QPA_PLATFORM=offscreen /tmp/clinic-tab-icons Resources/images

#include <QDir>
#include <QGuiApplication>
#include <QPainterPath>

#include "IconCanvas.h"

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Resources/images");
    QDir().mkpath(dir);
    const QColor grey(112, 112, 112);
    bool ok = true;
    // Doctors: two heads and shoulders.
    for (const auto& [name, colour] : { std::pair { QStringLiteral("Clinic_-doctorList"), grey },
             std::pair { QStringLiteral("Clinic_-doctorList_w"), QColor(Qt::white) } }) {
        ok &= icons::save(dir, name, QSizeF(24, 24), [&](QPainter& p) {
            p.setPen(icons::pen(colour, 1.6));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(9, 8), 3.6, 3.6);
            p.drawArc(QRectF(2.5, 13, 13, 12), 0, 180 * 16);
            p.drawArc(QRectF(13, 4, 6.5, 6.5), -60 * 16, 280 * 16);
            p.drawArc(QRectF(13, 13, 9, 10), 0, 120 * 16);
        });
    }
    // Services: a clipboard with three lines.
    for (const auto& [name, colour] : { std::pair { QStringLiteral("Clinic_ServicesList"), grey },
             std::pair { QStringLiteral("Clinic_ServicesList_w"), QColor(Qt::white) } }) {
        ok &= icons::save(dir, name, QSizeF(24, 24), [&](QPainter& p) {
            p.setPen(icons::pen(colour, 1.6));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(4.5, 3.5, 15, 18), 2, 2);
            p.drawLine(QPointF(9, 3.5), QPointF(15, 3.5));
            for (const qreal y : { 9.0, 13.0, 17.0 })
                p.drawLine(QPointF(8, y), QPointF(16, y));
        });
    }
    // The row arrow: a grey chevron pointing right.
    ok &= icons::save(dir, QStringLiteral("acc"), QSizeF(10, 20), [&](QPainter& p) {
        p.setPen(icons::pen(QColor(190, 190, 190), 1.6));
        p.setBrush(Qt::NoBrush);
        QPainterPath chevron;
        chevron.moveTo(2.5, 5);
        chevron.lineTo(7.5, 10);
        chevron.lineTo(2.5, 15);
        p.drawPath(chevron);
    });
    return ok ? 0 : 1;
}
