// Draws the pictures of the group screens as PNG files at 1x and @2x, so that they are the app's own:
// the member picture of the tiles and chooser rows, the tiles' add button (normal and highlighted)
// and the delete badge.
// A program of its own, apart from the app's build:
//   g++ -std=c++20 -fPIC -O1 tools/icons/group_icons.cpp -o /tmp/group-icons $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen /tmp/group-icons Resources/images

#include <QDir>
#include <QGuiApplication>
#include <QPainterPath>

#include "IconCanvas.h"

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Resources/images");
    QDir().mkpath(dir);
    const QColor teal(87, 186, 205);
    const QColor grey(170, 170, 170);
    const QColor pressedGrey(120, 120, 120);
    const QColor red(220, 56, 56);
    bool ok = true;
    // A member: a white head and shoulders on a teal square; the tile rounds its corners itself.
    ok &= icons::save(dir, QStringLiteral("chatListCellHead"), QSizeF(50, 50), [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(teal);
        p.drawRect(QRectF(0, 0, 50, 50));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(25, 19), 9, 9);
        QPainterPath body;
        body.addEllipse(QRectF(10, 31, 30, 26));
        QPainterPath square;
        square.addRect(QRectF(0, 0, 50, 50));
        p.drawPath(body.intersected(square));
    });
    // Add a member: a dashed rounded square with a "+", darker while pressed.
    for (const auto& [name, colour] : { std::pair { QStringLiteral("group_participant_add"), grey },
             std::pair { QStringLiteral("group_participant_addHL"), pressedGrey } }) {
        ok &= icons::save(dir, name, QSizeF(50, 50), [&](QPainter& p) {
            QPen pen = icons::pen(colour, 1.5);
            pen.setStyle(Qt::DashLine);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(1, 1, 48, 48), 5, 5);
            p.setPen(icons::pen(colour, 2.5));
            p.drawLine(QPointF(25, 14), QPointF(25, 36));
            p.drawLine(QPointF(14, 25), QPointF(36, 25));
        });
    }
    // The delete badge: a white "−" on a red disc with a white rim.
    ok &= icons::save(dir, QStringLiteral("group_invitee_delete"), QSizeF(30, 30), [&](QPainter& p) {
        p.setPen(icons::pen(Qt::white, 2));
        p.setBrush(red);
        p.drawEllipse(QPointF(15, 15), 10, 10);
        p.setPen(icons::pen(Qt::white, 2.4));
        p.drawLine(QPointF(10, 15), QPointF(20, 15));
    });
    return ok ? 0 : 1;
}
