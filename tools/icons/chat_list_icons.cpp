// Draws the pictures of the chat tab, each at 1x and @2x: the "+" of its navigation bar and the round
// pictures of the news, system-message and quick-consultation rows.
// A program of its own, apart from the app's build:
//   g++ -std=c++20 -fPIC -O1 tools/icons/chat_list_icons.cpp -o /tmp/chat-list-icons $(pkg-config --cflags --libs
//   Qt6Gui) QT_QPA_PLATFORM=offscreen /tmp/chat-list-icons Resources/images

#include <QDir>
#include <QGuiApplication>

#include "IconCanvas.h"

namespace {

const QColor kGreen(34, 173, 56);

// A round row picture of 45 points: a coloured disc with a white glyph.
bool rowPicture(
    const QString& dir, const QString& name, const QColor& disc, const std::function<void(QPainter&)>& glyph)
{
    return icons::save(dir, name, QSizeF(45, 45), [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(disc);
        p.drawEllipse(QRectF(0, 0, 45, 45));
        glyph(p);
    });
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Resources/images");
    QDir().mkpath(dir);
    bool ok = true;

    // The "+" of the bar: white on the green bar, 22 points.
    ok &= icons::save(dir, QStringLiteral("chat_add"), QSizeF(22, 22), [](QPainter& p) {
        p.setPen(icons::pen(Qt::white, 2));
        p.drawLine(QPointF(11, 3), QPointF(11, 19));
        p.drawLine(QPointF(3, 11), QPointF(19, 11));
    });

    // News: a folded newspaper.
    ok &= rowPicture(dir, QStringLiteral("chat_quordocnews"), QColor(52, 120, 220), [](QPainter& p) {
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(12, 12, 21, 22), 2, 2);
        p.setPen(icons::pen(QColor(52, 120, 220), 1.6));
        for (qreal y : { 18.0, 23.0, 28.0 })
            p.drawLine(QPointF(16, y), QPointF(29, y));
    });

    // System messages: a bell.
    ok &= rowPicture(dir, QStringLiteral("systemMessage"), QColor(230, 140, 40), [](QPainter& p) {
        QPainterPath bell;
        bell.moveTo(13, 29);
        bell.cubicTo(16, 26, 15, 13, 22.5, 13);
        bell.cubicTo(30, 13, 29, 26, 32, 29);
        bell.closeSubpath();
        p.fillPath(bell, Qt::white);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(22.5, 32), 2.5, 2.5);
        p.drawEllipse(QPointF(22.5, 12), 1.8, 1.8);
    });

    // Quick consultations: a lightning bolt.
    ok &= rowPicture(dir, QStringLiteral("jiedan"), kGreen, [](QPainter& p) {
        QPainterPath bolt;
        bolt.moveTo(25, 9);
        bolt.lineTo(14, 25);
        bolt.lineTo(21.5, 25);
        bolt.lineTo(19, 36);
        bolt.lineTo(31, 19.5);
        bolt.lineTo(23.5, 19.5);
        bolt.closeSubpath();
        p.fillPath(bolt, Qt::white);
    });
    return ok ? 0 : 1;
}
