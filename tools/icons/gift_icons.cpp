// Draws the pictures of the desk-card gift and the payment page as PNG files, each at 1x and @2x, so
// that they are the app's own: the card's background in its two shapes, the example card, and the
// balance and payment-service marks of the payment rows. A program of its own, apart from the app's build:
//   g++ -std=c++20 -fPIC -O1 tools/icons/gift_icons.cpp -o /tmp/gift-icons $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen /tmp/gift-icons Resources/images

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

#include "IconCanvas.h"

namespace {

using namespace icons;

const QColor kGreen(34, 173, 56);
const QColor kDarkGreen(18, 120, 40);
const QColor kLightGreen(110, 200, 122);
const QColor kBrown(153, 102, 51);
const QColor kBlue(0, 160, 233);

// The crystal card: a green field lit from the top left, a white band at the bottom for the good-at
// text, and two faint facets as the glass's edge.
void cardBackground(QPainter& p, const QSizeF& size, qreal bandTop, qreal bandBottom)
{
    QLinearGradient g(QPointF(0, 0), QPointF(size.width(), size.height()));
    g.setColorAt(0, kLightGreen);
    g.setColorAt(0.55, kGreen);
    g.setColorAt(1, kDarkGreen);
    p.fillRect(QRectF(QPointF(0, 0), size), g);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 28));
    QPainterPath facet;
    facet.moveTo(0, 0);
    facet.lineTo(size.width() * 0.55, 0);
    facet.lineTo(0, size.height() * 0.35);
    facet.closeSubpath();
    p.drawPath(facet);
    p.setBrush(QColor(255, 255, 255, 18));
    QPainterPath edge;
    edge.moveTo(size.width(), size.height() * 0.2);
    edge.lineTo(size.width(), size.height() * 0.6);
    edge.lineTo(size.width() * 0.7, size.height() * 0.4);
    edge.closeSubpath();
    p.drawPath(edge);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRoundedRect(QRectF(12, bandTop, size.width() - 24, bandBottom - bandTop), 6, 6);
}

// A finished card as an example: the same card with a doctor's data and a QR code's place.
void exampleCard(QPainter& p)
{
    const QSizeF size(320, 504);
    cardBackground(p, size, 330, size.height() - 12);
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawEllipse(QRectF(30, 34, 70, 70));
    p.setPen(Qt::white);
    p.setFont(font(22, true));
    p.drawText(QPointF(115, 60), QStringLiteral("王医生"));
    p.setFont(font(12));
    p.drawText(QPointF(192, 60), QStringLiteral("主任医师"));
    p.drawText(QPointF(115, 82), QStringLiteral("北京协和医院"));
    p.drawText(QPointF(115, 100), QStringLiteral("儿科 · 小儿心血管"));
    const QRectF qr(110, 140, 100, 100);
    p.fillRect(qr, Qt::white);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40));
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            if (((x * 7 + y * 5 + x * y) % 3 == 0) || ((x < 3 || x > 5) && (y < 3 || y > 5) && (x + y) % 2 == 0))
                p.drawRect(QRectF(qr.x() + 5 + x * 10, qr.y() + 5 + y * 10, 10, 10));
    p.setPen(Qt::white);
    p.setFont(font(12));
    p.drawText(QRectF(0, 250, 320, 20), Qt::AlignCenter, QStringLiteral("扫码关注，在线问诊"));
    p.setPen(kGreen);
    p.setFont(font(14, true));
    p.drawText(QPointF(28, 356), QStringLiteral("擅长领域："));
    p.setPen(kBrown);
    p.setFont(font(13));
    p.drawText(QRectF(28, 366, 264, 120), Qt::TextWordWrap,
        QStringLiteral("熟练掌握各种小儿心血管病的诊治，精通小儿超声心动图检查及先天性心脏病心导管检查，"
                       "在先天性心脏病介入治疗方面有较高造诣。"));
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <images folder>\n", argv[0]);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    bool ok = true;
    ok &= save(dir, QStringLiteral("card_bg"), QSizeF(320, 410),
        [](QPainter& p) { cardBackground(p, QSizeF(320, 410), 226, 326); });
    ok &= save(dir, QStringLiteral("preview_bg"), QSizeF(280, 397),
        [](QPainter& p) { cardBackground(p, QSizeF(280, 397), 2 * 397 / 3.0 - 4, 385); });
    ok &= save(dir, QStringLiteral("example_card"), QSizeF(320, 504), exampleCard);
    // The payment rows' marks, 30 × 30: the balance as a green purse, the payment service in its blue.
    ok &= save(dir, QStringLiteral("accountbalance"), QSizeF(30, 30), [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawRoundedRect(QRectF(3, 7, 24, 18), 3.5, 3.5);
        p.setBrush(kDarkGreen);
        p.drawRoundedRect(QRectF(6, 4, 16, 5), 2, 2);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(18, 13, 9, 6), 2, 2);
        p.setBrush(kGreen);
        p.drawEllipse(QPointF(21.5, 16), 1.4, 1.4);
    });
    ok &= save(dir, QStringLiteral("alipay"), QSizeF(30, 30), [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawRoundedRect(QRectF(3, 3, 24, 24), 5, 5);
        p.setPen(Qt::white);
        p.setFont(font(16, true));
        p.drawText(QRectF(3, 3, 24, 24), Qt::AlignCenter, QStringLiteral("支"));
    });
    return ok ? 0 : 1;
}
