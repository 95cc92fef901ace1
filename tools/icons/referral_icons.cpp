// Draws the pictures of the referral screens as PNG files at 1x and @2x: the emblem beside "委托给ziz",
// and the placeholders of a doctor's and a member's picture. A program of its own, apart from the
// app's build:
//   g++ -std=c++20 -fPIC -O1 tools/icons/referral_icons.cpp -o /tmp/referral-icons $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen /tmp/referral-icons Resources/images

#include <QDir>
#include <QGuiApplication>

#include "IconCanvas.h"

namespace {

// A head and shoulders in white on a round tinted field, as the phone's contact placeholders.
void person(QPainter& p, qreal side, const QColor& field)
{
    p.setPen(Qt::NoPen);
    p.setBrush(field);
    p.drawEllipse(QRectF(0, 0, side, side));
    QPainterPath clip;
    clip.addEllipse(QRectF(0, 0, side, side));
    p.setClipPath(clip);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(side / 2, side * 0.40), side * 0.18, side * 0.18);
    p.drawEllipse(QRectF(side * 0.18, side * 0.64, side * 0.64, side * 0.6));
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Resources/images");
    QDir().mkpath(dir);
    bool ok = icons::save(dir, QStringLiteral("qrv1024"), QSizeF(65, 65), [](QPainter& p) {
        p.fillRect(QRectF(0, 0, 65, 65), Qt::white);
        icons::emblem(p, QRectF(6, 6, 53, 53));
    });
    // The doctor's in the brand green, the member's in a neutral blue grey.
    ok = icons::save(dir, QStringLiteral("docDefault"), QSizeF(65, 65), [](QPainter& p) {
        person(p, 65, QColor(150, 205, 160));
    }) && ok;
    ok = icons::save(dir, QStringLiteral("admDefault"), QSizeF(56, 56), [](QPainter& p) {
        person(p, 56, QColor(170, 185, 200));
    }) && ok;
    return ok ? 0 : 1;
}
