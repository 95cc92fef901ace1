// Draws the pictures of the chat's message rows, each at 1x and @2x: the two bubble backgrounds
// (drawn for stretching: the caps hold the corners and the tail), the doctor's avatar frame and
// placeholder, the failed-send mark, the reply arrow, the picture that failed to load, the video's
// play button, the voice frames of both sides and the location preview.
// A program of its own, apart from the app's build:
//   g++ -std=c++20 -fPIC -O1 tools/icons/chat_row_icons.cpp -o /tmp/chat-row-icons $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen /tmp/chat-row-icons Resources/images

#include <QDir>
#include <QGuiApplication>

#include "IconCanvas.h"

namespace {

const QColor kGreen(34, 173, 56);
const QColor kBubbleGreen(162, 229, 99);
const QColor kBubbleBorder(205, 205, 205);

// A bubble of `size` with its 5-point tail on the right (own) or left (received), 12 points from the
// top, so that a top cap of 35 keeps the tail whole.
void bubble(QPainter& p, QSizeF size, bool tailRight, const QColor& fill, const QColor& border)
{
    const qreal w = size.width();
    const qreal h = size.height();
    const QRectF body = tailRight ? QRectF(0.5, 0.5, w - 6, h - 1) : QRectF(5.5, 0.5, w - 6, h - 1);
    QPainterPath path;
    path.addRoundedRect(body, 5, 5);
    QPainterPath tail;
    if (tailRight) {
        tail.moveTo(body.right() - 1, 11);
        tail.lineTo(w - 0.5, 15.5);
        tail.lineTo(body.right() - 1, 20);
    } else {
        tail.moveTo(body.left() + 1, 11);
        tail.lineTo(0.5, 15.5);
        tail.lineTo(body.left() + 1, 20);
    }
    tail.closeSubpath();
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    p.drawPath(path.united(tail));
}

// A speaker with `arcs` of its three sound waves, facing right (own) or left (received).
void speaker(QPainter& p, int arcs, bool facingRight, const QColor& c)
{
    p.save();
    if (!facingRight) {
        p.translate(25, 0);
        p.scale(-1, 1);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(7, 12.5), 2, 2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < arcs; ++i) {
        const qreal r = 5 + i * 4.5;
        p.drawArc(QRectF(7 - r, 12.5 - r, 2 * r, 2 * r), -45 * 16, 90 * 16);
    }
    p.restore();
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Resources/images");
    QDir().mkpath(dir);
    bool ok = true;
    ok &= icons::save(dir, QStringLiteral("bubble_green"), QSizeF(40, 42),
        [](QPainter& p) { bubble(p, QSizeF(40, 42), true, kBubbleGreen, QColor(130, 196, 80)); });
    ok &= icons::save(dir, QStringLiteral("bubble_white"), QSizeF(42, 42),
        [](QPainter& p) { bubble(p, QSizeF(42, 42), false, Qt::white, kBubbleBorder); });
    ok &= icons::save(dir, QStringLiteral("doctorspictureframe"), QSizeF(48, 48), [](QPainter& p) {
        p.setPen(QPen(kGreen, 2.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(1.25, 1.25, 45.5, 45.5));
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawEllipse(QRectF(32, 32, 15, 15));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(38.6, 35, 2.8, 9));
        p.drawRect(QRectF(35, 38.6, 9, 2.8));
    });
    ok &= icons::save(dir, QStringLiteral("messageSendFail"), QSizeF(20, 20), [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(240, 65, 52));
        p.drawEllipse(QRectF(1, 1, 18, 18));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(8.9, 4.5, 2.2, 7.5), 1, 1);
        p.drawEllipse(QPointF(10, 14.6), 1.3, 1.3);
    });
    ok &= icons::save(dir, QStringLiteral("reply"), QSizeF(16, 16), [](QPainter& p) {
        p.setPen(icons::pen(kGreen, 1.6));
        p.setBrush(Qt::NoBrush);
        QPainterPath arrow;
        arrow.moveTo(14, 13);
        arrow.cubicTo(13, 8, 9.5, 6, 4, 6);
        p.drawPath(arrow);
        p.drawLine(QPointF(4, 6), QPointF(7.5, 2.5));
        p.drawLine(QPointF(4, 6), QPointF(7.5, 9.5));
    });
    ok &= icons::save(dir, QStringLiteral("imageDownloadFail"), QSizeF(120, 120), [](QPainter& p) {
        p.fillRect(QRectF(0, 0, 120, 120), QColor(226, 226, 226));
        const QColor grey(165, 165, 165);
        p.setPen(icons::pen(grey, 3));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(32, 38, 56, 44), 4, 4);
        p.setPen(Qt::NoPen);
        p.setBrush(grey);
        p.drawEllipse(QPointF(48, 52), 5, 5);
        QPainterPath hills;
        hills.moveTo(36, 78);
        hills.lineTo(56, 58);
        hills.lineTo(68, 70);
        hills.lineTo(74, 64);
        hills.lineTo(84, 78);
        hills.closeSubpath();
        p.drawPath(hills);
    });
    ok &= icons::save(dir, QStringLiteral("chat_video_play"), QSizeF(50, 50), [](QPainter& p) {
        p.setPen(QPen(QColor(255, 255, 255, 230), 2));
        p.setBrush(QColor(0, 0, 0, 110));
        p.drawEllipse(QRectF(2, 2, 46, 46));
        QPainterPath play;
        play.moveTo(20, 15);
        play.lineTo(35, 25);
        play.lineTo(20, 35);
        play.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(play);
    });
    const QColor ownVoice(70, 110, 40);
    const QColor peerVoice(110, 110, 110);
    for (int i = 0; i < 4; ++i) {
        ok &= icons::save(dir, QStringLiteral("chat_sender_audio_playing_00%1").arg(i), QSizeF(25, 25),
            [&](QPainter& p) { speaker(p, i, true, ownVoice); });
        ok &= icons::save(dir, QStringLiteral("chat_receiver_audio_playing00%1").arg(i), QSizeF(25, 25),
            [&](QPainter& p) { speaker(p, i, false, peerVoice); });
    }
    ok &= icons::save(dir, QStringLiteral("chat_sender_audio_playing_full"), QSizeF(25, 25),
        [&](QPainter& p) { speaker(p, 3, true, ownVoice); });
    ok &= icons::save(dir, QStringLiteral("chat_receiver_audio_playing_full"), QSizeF(25, 25),
        [&](QPainter& p) { speaker(p, 3, false, peerVoice); });
    ok &= icons::save(dir, QStringLiteral("chat_location_preview"), QSizeF(95, 95), [](QPainter& p) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(0, 0, 95, 95), 4, 4);
        p.setClipPath(clip);
        p.fillRect(QRectF(0, 0, 95, 95), QColor(236, 232, 222));
        p.setPen(QPen(Qt::white, 6));
        p.drawLine(QPointF(0, 30), QPointF(95, 44));
        p.drawLine(QPointF(58, 0), QPointF(40, 95));
        p.setPen(QPen(QColor(250, 216, 120), 4));
        p.drawLine(QPointF(0, 70), QPointF(95, 58));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(240, 65, 52));
        QPainterPath pin;
        pin.moveTo(47.5, 48);
        pin.cubicTo(40, 38, 38, 34, 38, 30);
        pin.arcTo(QRectF(38, 20.5, 19, 19), 180, -180);
        pin.cubicTo(57, 34, 55, 38, 47.5, 48);
        p.drawPath(pin);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(47.5, 30), 3.5, 3.5);
        p.fillRect(QRectF(0, 62, 95, 33), QColor(0, 0, 0, 120));
    });
    return ok ? 0 : 1;
}
