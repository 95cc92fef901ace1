// Draws the pictures of the services screens as PNG files at 1x and @2x: the placeholder of a custom
// service's picture, the custom-service badges, the catalogue's add button and custom row, and the
// services tab of a doctor without a clinic. A program of its own, apart from the app's build:
//   g++ -std=c++20 -fPIC -O1 tools/icons/service_icons.cpp -o /tmp/service-icons $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen /tmp/service-icons Resources/images

#include <QDir>
#include <QGuiApplication>

#include "IconCanvas.h"

namespace {

const QColor kGreen(34, 173, 56);
const QColor kLightGreen(170, 215, 160);
const QColor kGrey(190, 190, 190);
const QColor kLightGrey(236, 236, 236);

// A sheet with a pencil: the doctor's own service, in a 60 × 60 square.
void customService(QPainter& p, const QColor& field, const QColor& ink)
{
    p.setPen(Qt::NoPen);
    p.setBrush(field);
    p.drawRoundedRect(QRectF(0, 0, 60, 60), 3, 3);
    p.setPen(icons::pen(ink, 2.4));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(15, 12, 26, 34), 3, 3);
    for (qreal y : { 21.0, 28.0, 35.0 })
        p.drawLine(QPointF(20, y), QPointF(y == 35.0 ? 29 : 36, y));
    p.setPen(icons::pen(ink, 3.2));
    p.drawLine(QPointF(34, 47), QPointF(47, 30));
    p.setPen(icons::pen(ink, 1.6));
    p.drawLine(QPointF(32, 50), QPointF(34, 47));
}

// The small "自定义" tag of a custom service's row, 36 × 16.
void badge(QPainter& p, const QColor& colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(0.5, 0.5, 35, 15), 3, 3);
    p.setPen(Qt::white);
    p.setFont(icons::font(10.5));
    p.drawText(QRectF(0, 0, 36, 16), Qt::AlignCenter, QStringLiteral("自定义"));
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Resources/images");
    QDir().mkpath(dir);
    bool ok = icons::save(dir, QStringLiteral("customdefaultdiagram_gray_32"), QSizeF(60, 60),
        [](QPainter& p) { customService(p, kLightGrey, kGrey); });
    ok = icons::save(dir, QStringLiteral("customservice_gray_32"), QSizeF(60, 60), [](QPainter& p) {
        customService(p, kLightGrey, kGrey);
    }) && ok;
    ok = icons::save(dir, QStringLiteral("customlabel_32"), QSizeF(36, 16), [](QPainter& p) { badge(p, kGreen); })
        && ok;
    ok = icons::save(dir, QStringLiteral("customlabel_gray_32"), QSizeF(36, 16), [](QPainter& p) { badge(p, kGrey); })
        && ok;
    // The catalogue's add button, 32 × 32: a green ring with a plus.
    ok = icons::save(dir, QStringLiteral("add_32"), QSizeF(32, 32), [](QPainter& p) {
        p.setPen(icons::pen(kGreen, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(2, 2, 28, 28));
        p.setPen(icons::pen(kGreen, 2.4));
        p.drawLine(QPointF(16, 9), QPointF(16, 23));
        p.drawLine(QPointF(9, 16), QPointF(23, 16));
    }) && ok;
    // The services tab of a doctor without a clinic, 150 × 120: a doctor's bag over a cloud, with the
    // plus of opening a clinic.
    ok = icons::save(dir, QStringLiteral("services_noclinic"), QSizeF(150, 120), [](QPainter& p) {
        QPainterPath cloud;
        cloud.setFillRule(Qt::WindingFill);
        cloud.addEllipse(QRectF(20, 55, 50, 40));
        cloud.addEllipse(QRectF(45, 38, 62, 56));
        cloud.addEllipse(QRectF(85, 58, 46, 36));
        cloud.addRect(QRectF(40, 75, 75, 20));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(226, 240, 220));
        p.drawPath(cloud.simplified());
        p.setPen(icons::pen(kLightGreen, 2.4));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(48, 28, 56, 42), 6, 6);
        QPainterPath handle;
        handle.moveTo(66, 28);
        handle.lineTo(66, 21);
        handle.quadTo(66, 17, 70, 17);
        handle.lineTo(82, 17);
        handle.quadTo(86, 17, 86, 21);
        handle.lineTo(86, 28);
        p.setBrush(Qt::NoBrush);
        p.drawPath(handle);
        p.setPen(icons::pen(kLightGreen, 3.2));
        p.drawLine(QPointF(76, 39), QPointF(76, 59));
        p.drawLine(QPointF(66, 49), QPointF(86, 49));
        p.setPen(icons::pen(kGreen, 2.8));
        p.drawLine(QPointF(114, 24), QPointF(114, 42));
        p.drawLine(QPointF(105, 33), QPointF(123, 33));
    }) && ok;
    return ok ? 0 : 1;
}
