// Draws the pictures of the chat's input bar as PNG files, each at 1x and @2x, so that they are the
// app's own: the bar's background and buttons, the record button, the voice level meter's twenty
// steps, the more panel's buttons and the face panel's delete key.
// A program of its own, apart from the app's build:
//   g++ -std=c++20 -fPIC -O1 tools/icons/chat_input_icons.cpp -o /tmp/chat-input-icons $(pkg-config --cflags --libs
//   Qt6Gui) QT_QPA_PLATFORM=offscreen /tmp/chat-input-icons Resources/images

#include <QDir>
#include <QGuiApplication>

#include "IconCanvas.h"

namespace {

using namespace icons;

const QColor kGreen(34, 173, 56);
const QColor kGrey(140, 140, 140);
const QColor kDark(90, 90, 90);

void roundButton(QPainter& p, const QSizeF& s, const QColor& ring)
{
    p.setPen(pen(ring, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(QPointF(1, 1), s - QSizeF(2, 2)));
}

// A 60 × 60 tile of the more panel: a rounded white square with a grey frame holding a glyph.
void tile(QPainter& p, bool selected, const std::function<void(QPainter&)>& glyph)
{
    p.setPen(pen(QColor(200, 200, 200), 1));
    p.setBrush(selected ? QColor(225, 225, 225) : Qt::white);
    p.drawRoundedRect(QRectF(1, 1, 58, 58), 10, 10);
    glyph(p);
}

void landscape(QPainter& p, const QRectF& r, const QColor& c)
{
    p.setPen(pen(c, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, 3, 3);
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(r.left() + r.width() * 0.3, r.top() + r.height() * 0.3), r.width() * 0.09, r.width() * 0.09);
    QPainterPath hills;
    hills.moveTo(r.left() + 2, r.bottom() - 2);
    hills.lineTo(r.left() + r.width() * 0.38, r.top() + r.height() * 0.5);
    hills.lineTo(r.left() + r.width() * 0.58, r.top() + r.height() * 0.72);
    hills.lineTo(r.left() + r.width() * 0.74, r.top() + r.height() * 0.56);
    hills.lineTo(r.right() - 2, r.bottom() - 2);
    hills.closeSubpath();
    p.drawPath(hills);
}

void microphone(QPainter& p, const QPointF& c, qreal u, const QColor& colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(c.x() - 4 * u, c.y() - 11 * u, 8 * u, 15 * u), 4 * u, 4 * u);
    p.setPen(pen(colour, 1.6 * u));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(c.x() - 7 * u, c.y() - 5 * u, 14 * u, 13 * u), 180 * 16, 180 * 16);
    p.drawLine(QPointF(c.x(), c.y() + 8 * u), QPointF(c.x(), c.y() + 12 * u));
    p.drawLine(QPointF(c.x() - 4 * u, c.y() + 12 * u), QPointF(c.x() + 4 * u, c.y() + 12 * u));
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Resources/images");
    QDir().mkpath(dir);
    bool ok = true;

    // The bar's background: light grey with a hairline on top, stretched below its top 10 points.
    ok &= save(dir, QStringLiteral("messageToolbarBg"), QSizeF(20, 46), [](QPainter& p) {
        p.fillRect(QRectF(0, 0, 20, 46), QColor(244, 244, 246));
        p.fillRect(QRectF(0, 0, 20, 0.5), QColor(200, 200, 200));
    });
    // The more button: a plus in a ring; while selected, a keyboard.
    ok &= save(dir, QStringLiteral("addimage"), QSizeF(36, 36), [](QPainter& p) {
        roundButton(p, QSizeF(36, 36), kGrey);
        p.setPen(pen(kGrey, 2));
        p.drawLine(QPointF(18, 10), QPointF(18, 26));
        p.drawLine(QPointF(10, 18), QPointF(26, 18));
    });
    ok &= save(dir, QStringLiteral("chatBar_keyboard"), QSizeF(36, 36), [](QPainter& p) {
        roundButton(p, QSizeF(36, 36), kGrey);
        p.setPen(pen(kGrey, 1.4));
        p.drawRoundedRect(QRectF(8, 12, 20, 13), 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(kGrey);
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 5; ++column)
                p.drawRect(QRectF(10.5 + column * 3.2, 14.5 + row * 3.2, 2, 2));
        p.drawRect(QRectF(13, 21.5, 10, 1.8));
    });
    // The hold-to-talk button's background, stretched with caps of 10.
    for (const auto& [name, fill] : { std::pair { QStringLiteral("chatBar_recordBg"), QColor(250, 250, 250) },
             std::pair { QStringLiteral("chatBar_recordSelectedBg"), QColor(214, 216, 220) } })
        ok &= save(dir, name, QSizeF(30, 30), [fill](QPainter& p) {
            p.setPen(pen(QColor(190, 190, 190), 1));
            p.setBrush(fill);
            p.drawRoundedRect(QRectF(0.5, 0.5, 29, 29), 6, 6);
        });
    // The more panel's picture button.
    ok &= save(dir, QStringLiteral("landscapepicture"), QSizeF(60, 60),
        [](QPainter& p) { tile(p, false, [](QPainter& q) { landscape(q, QRectF(15, 18, 30, 24), kDark); }); });
    // The panel's other buttons, made but not shown: location, camera, voice call, video call.
    const std::pair<QString, std::function<void(QPainter&)>> glyphs[] = {
        { QStringLiteral("chatBar_colorMore_location"),
            [](QPainter& q) {
                QPainterPath pin;
                pin.moveTo(30, 44);
                pin.cubicTo(22, 34, 20, 30, 20, 26);
                pin.arcTo(QRectF(20, 16, 20, 20), 180, -180);
                pin.cubicTo(40, 30, 38, 34, 30, 44);
                q.setPen(Qt::NoPen);
                q.setBrush(kDark);
                q.drawPath(pin);
                q.setBrush(Qt::white);
                q.drawEllipse(QPointF(30, 26), 3.5, 3.5);
            } },
        { QStringLiteral("chatBar_colorMore_camera"),
            [](QPainter& q) {
                q.setPen(Qt::NoPen);
                q.setBrush(kDark);
                q.drawRoundedRect(QRectF(16, 22, 28, 19), 3, 3);
                q.drawRect(QRectF(25, 18, 10, 5));
                q.setBrush(Qt::white);
                q.drawEllipse(QPointF(30, 31.5), 5.5, 5.5);
            } },
        { QStringLiteral("chatBar_colorMore_audioCall"),
            [](QPainter& q) { microphone(q, QPointF(30, 30), 1, kDark); } },
        { QStringLiteral("chatBar_colorMore_videoCall"),
            [](QPainter& q) {
                q.setPen(Qt::NoPen);
                q.setBrush(kDark);
                q.drawRoundedRect(QRectF(15, 22, 21, 16), 3, 3);
                QPainterPath lens;
                lens.moveTo(37, 28);
                lens.lineTo(45, 23);
                lens.lineTo(45, 37);
                lens.lineTo(37, 32);
                lens.closeSubpath();
                q.drawPath(lens);
            } },
    };
    for (const auto& [name, glyph] : glyphs) {
        ok &= save(dir, name, QSizeF(60, 60), [&](QPainter& p) { tile(p, false, glyph); });
        ok &= save(dir, name + QStringLiteral("Selected"), QSizeF(60, 60), [&](QPainter& p) { tile(p, true, glyph); });
    }
    // The voice level meter: a white microphone and, beside it, as many of eight bars as the level
    // reaches; steps 001 to 020 rise through them.
    for (int step = 1; step <= 20; ++step) {
        const QString name = QStringLiteral("VoiceSearchFeedback%1").arg(step, 3, 10, QLatin1Char('0'));
        ok &= save(dir, name, QSizeF(120, 130), [step](QPainter& p) {
            microphone(p, QPointF(45, 60), 2.4, Qt::white);
            const int lit = (step - 1) * 8 / 19;
            p.setPen(Qt::NoPen);
            for (int bar = 0; bar < 8; ++bar) {
                p.setBrush(bar < lit ? QColor(Qt::white) : QColor(255, 255, 255, 70));
                const qreal width = 10 + bar * 3;
                p.drawRoundedRect(QRectF(72, 86 - bar * 7, width, 4), 2, 2);
            }
        });
    }
    // The face panel's delete key: a key with a cross.
    ok &= save(dir, QStringLiteral("faceDelete"), QSizeF(30, 22), [](QPainter& p) {
        QPainterPath key;
        key.moveTo(9, 2);
        key.lineTo(27, 2);
        key.quadTo(29, 2, 29, 4);
        key.lineTo(29, 18);
        key.quadTo(29, 20, 27, 20);
        key.lineTo(9, 20);
        key.lineTo(1, 11);
        key.closeSubpath();
        p.setPen(pen(kDark, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(key);
        p.drawLine(QPointF(13, 7), QPointF(21, 15));
        p.drawLine(QPointF(21, 7), QPointF(13, 15));
    });
    return ok ? 0 : 1;
}
