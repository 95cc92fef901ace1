// Draws the pictures of the role choice, the guide and the QR screens, so that they are the app's
// own: the logo and word-mark of the role choice for the three phone heights, the guide page, the
// scanner's viewfinder and scan line, and the computer of the web-console confirmation.
// A program of its own, apart from the app's build:
//   g++ -std=c++20 -fPIC -O1 tools/icons/qr_guide_icons.cpp -o /tmp/qr-guide-icons $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen /tmp/qr-guide-icons Resources/images
//
// "logo2", "text2", "logo3" and "text3" are drawn at twice the size they are shown at and have no
// "@2x" twin, as the role choice shows them at half their size. The viewfinder keeps the name the
// scanner asks for, "pick_bg.jpg", but holds PNG data: its centre must stay clear for the camera's
// picture, which a JPEG cannot; Qt reads a picture by its content when the name's suffix does not fit.

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <functional>

#include "IconCanvas.h"

namespace {

using namespace icons;

const QColor kGreen(34, 173, 56);
const QColor kText(51, 51, 51);
const QColor kSubText(128, 134, 130);

// The word-mark: the app's name and what it is, in a box of the given size.
void wordMark(QPainter& p, const QSizeF& size)
{
    const qreal h = size.height();
    p.setPen(kText);
    p.setFont(font(h * 0.62, true));
    QRectF name(0, 0, size.width() * 0.36, h);
    p.drawText(name, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("ziz"));
    p.setPen(QPen(kGreen, h * 0.04));
    p.drawLine(QPointF(size.width() * 0.4, h * 0.22), QPointF(size.width() * 0.4, h * 0.78));
    p.setPen(kSubText);
    p.setFont(font(h * 0.36));
    p.drawText(QRectF(size.width() * 0.44, 0, size.width() * 0.56, h), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("医生与云诊所"));
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Resources/images");
    QDir().mkpath(dir);
    bool ok = true;

    // The role choice on the smallest phones: shown in frames of 72 × 72 and 220 × 40.
    ok &= save(dir, QStringLiteral("logo"), QSizeF(72, 72), [](QPainter& p) { emblem(p, QRectF(2, 2, 68, 68)); });
    ok &= save(dir, QStringLiteral("text"), QSizeF(220, 40), [](QPainter& p) { wordMark(p, QSizeF(220, 40)); });
    // The taller phones: drawn at twice the size they show at.
    const struct {
        const char* logo;
        const char* text;
        QSizeF logoSize;
        QSizeF textSize;
    } tall[] = { { "logo2", "text2", QSizeF(200, 200), QSizeF(440, 80) },
        { "logo3", "text3", QSizeF(240, 240), QSizeF(480, 96) } };
    for (const auto& t : tall) {
        const QSizeF logo = t.logoSize;
        const QSizeF text = t.textSize;
        ok &= write(dir + u'/' + QString::fromLatin1(t.logo) + QStringLiteral(".png"), logo, 1,
            [logo](QPainter& p) { emblem(p, QRectF(QPointF(4, 4), logo - QSizeF(8, 8))); });
        ok &= write(dir + u'/' + QString::fromLatin1(t.text) + QStringLiteral(".png"), text, 1,
            [text](QPainter& p) { wordMark(p, text); });
    }

    // The guide page, the whole phone screen: the emblem on the brand's green with what the app does.
    ok &= save(dir, QStringLiteral("guide"), QSizeF(375, 667), [](QPainter& p) {
        QLinearGradient g(0, 0, 0, 667);
        g.setColorAt(0, QColor(46, 190, 92));
        g.setColorAt(1, QColor(18, 120, 60));
        p.fillRect(QRectF(0, 0, 375, 667), g);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 22));
        p.drawEllipse(QPointF(320, 90), 150, 150);
        p.drawEllipse(QPointF(40, 560), 120, 120);
        QPainterPath badge;
        badge.addRoundedRect(QRectF(117.5, 150, 140, 140), 34, 34);
        p.fillPath(badge, QColor(255, 255, 255, 60));
        emblem(p, QRectF(127.5, 160, 120, 120));
        p.setPen(Qt::white);
        p.setFont(font(40, true));
        p.drawText(QRectF(0, 318, 375, 56), Qt::AlignCenter, QStringLiteral("ziz 医生版"));
        p.setFont(font(18));
        p.drawText(QRectF(0, 380, 375, 30), Qt::AlignCenter, QStringLiteral("随时随地，为患者答疑解惑"));
        p.setFont(font(15));
        p.setPen(QColor(255, 255, 255, 210));
        p.drawText(QRectF(0, 432, 375, 24), Qt::AlignCenter, QStringLiteral("图文咨询 · 视频问诊 · 云诊所"));
    });

    // The viewfinder, 210 × 210: green corners around a faint frame, its centre clear (PNG data).
    for (const qreal scale : { 1.0, 2.0 }) {
        const QString name = scale > 1 ? QStringLiteral("pick_bg@2x.jpg") : QStringLiteral("pick_bg.jpg");
        ok &= write(
            dir + u'/' + name, QSizeF(210, 210), scale,
            [](QPainter& p) {
                p.setPen(QPen(QColor(255, 255, 255, 150), 1));
                p.setBrush(Qt::NoBrush);
                p.drawRect(QRectF(8.5, 8.5, 193, 193));
                p.setPen(QPen(kGreen, 5, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
                const qreal a = 5.5, b = 204.5, l = 26;
                const QPointF corners[4][3] = {
                    { { a, a + l }, { a, a }, { a + l, a } },
                    { { b - l, a }, { b, a }, { b, a + l } },
                    { { b, b - l }, { b, b }, { b - l, b } },
                    { { a + l, b }, { a, b }, { a, b - l } },
                };
                for (const auto& c : corners)
                    p.drawPolyline(c, 3);
            },
            "PNG");
    }

    // The scan line, 195 × 5: green, brightest in the middle (a real JPEG: it is opaque).
    for (const qreal scale : { 1.0, 2.0 }) {
        const QString name = scale > 1 ? QStringLiteral("line@2x.jpg") : QStringLiteral("line.jpg");
        ok &= write(
            dir + u'/' + name, QSizeF(195, 5), scale,
            [](QPainter& p) {
                QLinearGradient g(0, 0, 195, 0);
                g.setColorAt(0, QColor(20, 110, 40));
                g.setColorAt(0.5, QColor(120, 255, 150));
                g.setColorAt(1, QColor(20, 110, 40));
                p.fillRect(QRectF(0, 0, 195, 5), g);
            },
            "JPG", Qt::black);
    }

    // The computer of the web-console confirmation, 125 × 125: a monitor on its stand, the console's
    // page on its screen.
    ok &= save(dir, QStringLiteral("apple-imac"), QSizeF(125, 125), [](QPainter& p) {
        QPainterPath body;
        body.addRoundedRect(QRectF(6, 14, 113, 80), 7, 7);
        p.fillPath(body, QColor(214, 218, 222));
        p.fillRect(QRectF(12, 20, 101, 60), QColor(40, 46, 52));
        p.fillRect(QRectF(16, 24, 93, 10), kGreen);
        p.fillRect(QRectF(16, 38, 54, 5), QColor(200, 206, 210));
        p.fillRect(QRectF(16, 47, 80, 5), QColor(120, 128, 134));
        p.fillRect(QRectF(16, 56, 68, 5), QColor(120, 128, 134));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(160, 166, 170));
        p.drawEllipse(QPointF(62.5, 87), 2.2, 2.2);
        QPainterPath stand;
        stand.moveTo(50, 94);
        stand.lineTo(75, 94);
        stand.lineTo(80, 110);
        stand.lineTo(45, 110);
        stand.closeSubpath();
        p.fillPath(stand, QColor(190, 195, 200));
        p.fillRect(QRectF(36, 110, 53, 4), QColor(170, 176, 180));
    });
    return ok ? 0 : 1;
}
