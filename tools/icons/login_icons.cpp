// Draws the pictures of the log-in and agreement screens as PNG files, each at 1x and @2x, so that
// they are the app's own: the doctor's logo, the cloud clinic's logo, the phone and password icons,
// the rule under the fields and the agreement tick. A program of its own, apart from the app's build:
//   g++ -std=c++20 -fPIC -O1 tools/icons/login_icons.cpp -o /tmp/login-icons $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen /tmp/login-icons Resources/images

#include <QDir>
#include <QFont>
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
const QColor kDarkGreen(24, 132, 44);
const QColor kLightGreen(120, 205, 132);
const QColor kIconGrey(150, 160, 152);
const QColor kRule(214, 218, 214);
const QColor kText(51, 51, 51);
const QColor kSubText(128, 134, 130);

// A cloud outline made of three circles on a flat base.
QPainterPath cloud(const QRectF& box)
{
    const qreal w = box.width();
    const qreal h = box.height();
    const QRectF parts[] = {
        QRectF(box.x(), box.y() + h * 0.38, w * 0.42, h * 0.62),
        QRectF(box.x() + w * 0.22, box.y(), w * 0.5, h * 0.78),
        QRectF(box.x() + w * 0.54, box.y() + h * 0.28, w * 0.46, h * 0.72),
    };
    QPainterPath path;
    for (const QRectF& r : parts) {
        QPainterPath circle;
        circle.addEllipse(r);
        path = path.united(circle);
    }
    QPainterPath base;
    base.addRect(QRectF(box.x() + w * 0.2, box.y() + h * 0.6, w * 0.6, h * 0.4));
    return path.united(base);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Resources/images");
    QDir().mkpath(dir);
    bool ok = true;

    // The doctor's log-in logo, 186 × 139: the emblem over the app's name and the doctor's edition.
    ok &= save(dir, QStringLiteral("icon_kdw"), QSizeF(186, 139), [](QPainter& p) {
        emblem(p, QRectF(63, 4, 60, 60));
        p.setPen(kText);
        p.setFont(font(34, true));
        p.drawText(QRectF(0, 66, 186, 42), Qt::AlignCenter, QStringLiteral("ziz"));
        p.setPen(kSubText);
        p.setFont(font(14));
        p.drawText(QRectF(0, 108, 186, 22), Qt::AlignCenter, QStringLiteral("医 生 版"));
    });

    // The cloud clinic's logo, 236 × 100: a green cloud with the emblem's cross, and the name beside it.
    ok &= save(dir, QStringLiteral("kdw_yunzhzensuo"), QSizeF(236, 100), [](QPainter& p) {
        const QRectF box(8, 22, 84, 56);
        QLinearGradient g(box.topLeft(), box.bottomRight());
        g.setColorAt(0, kLightGreen);
        g.setColorAt(1, kDarkGreen);
        p.fillPath(cloud(box), g);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        const QPointF c(50, 54);
        p.drawRoundedRect(QRectF(c.x() - 3, c.y() - 11, 6, 22), 1.5, 1.5);
        p.drawRoundedRect(QRectF(c.x() - 11, c.y() - 3, 22, 6), 1.5, 1.5);
        p.setPen(kText);
        p.setFont(font(30, true));
        p.drawText(QRectF(104, 18, 132, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("云诊所"));
        p.setPen(kSubText);
        p.setFont(font(13));
        p.drawText(QRectF(106, 58, 130, 22), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ziz 管理员登录"));
    });

    // The phone field's icon, 28 × 28: a person.
    ok &= save(dir, QStringLiteral("login_user_light"), QSizeF(28, 28), [](QPainter& p) {
        p.setPen(pen(kIconGrey, 1.8));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(14, 9.5), 4.8, 4.8);
        QPainterPath body;
        body.moveTo(5, 24.5);
        body.cubicTo(5, 18, 9, 15.8, 14, 15.8);
        body.cubicTo(19, 15.8, 23, 18, 23, 24.5);
        p.drawPath(body);
    });

    // The password field's icon, 28 × 28: a padlock.
    ok &= save(dir, QStringLiteral("login_key_light"), QSizeF(28, 28), [](QPainter& p) {
        p.setPen(pen(kIconGrey, 1.8));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(6, 12.5, 16, 12), 2.5, 2.5);
        QPainterPath shackle;
        shackle.moveTo(9.5, 12.5);
        shackle.lineTo(9.5, 9);
        shackle.arcTo(QRectF(9.5, 4, 9, 9), 180, -180);
        shackle.lineTo(18.5, 12.5);
        p.drawPath(shackle);
        p.setPen(pen(kIconGrey, 2));
        p.drawLine(QPointF(14, 17), QPointF(14, 20));
    });

    // The rule under a field: stretched over a box 30 times as wide as high, the line two thirds down.
    ok &= save(dir, QStringLiteral("login_line"), QSizeF(360, 12),
        [](QPainter& p) { p.fillRect(QRectF(0, 8, 360, 1), kRule); });

    // The agreement tick, 30 × 30: ticked, and not.
    ok &= save(dir, QStringLiteral("checked"), QSizeF(30, 30), [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawEllipse(QRectF(3, 3, 24, 24));
        p.setPen(pen(Qt::white, 2.4));
        QPainterPath mark;
        mark.moveTo(9.5, 15.2);
        mark.lineTo(13.4, 19);
        mark.lineTo(20.8, 11.2);
        p.drawPath(mark);
    });
    ok &= save(dir, QStringLiteral("check"), QSizeF(30, 30), [](QPainter& p) {
        p.setPen(pen(QColor(190, 196, 192), 1.6));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(3.8, 3.8, 22.4, 22.4));
    });
    return ok ? 0 : 1;
}
