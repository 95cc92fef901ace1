// Draws the pictures of the news screens as PNG files at 1x and @2x, so that they are the app's own:
// the empty channel's picture, the placeholder of an article picture and the editor's arrow.
// A program of its own, apart from the app's build:
//   g++ -std=c++20 -fPIC -O1 tools/icons/news_icons.cpp -o /tmp/news-icons $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen /tmp/news-icons Resources/images

#include <QDir>
#include <QGuiApplication>
#include <QPainterPath>

#include "IconCanvas.h"

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Resources/images");
    QDir().mkpath(dir);
    const QColor grey(190, 190, 190);
    const QColor light(232, 232, 232);
    bool ok = true;
    // An empty sheet of paper with a folded corner: nothing to read here.
    ok &= icons::save(dir, QStringLiteral("quor1"), QSizeF(44, 44), [&](QPainter& p) {
        QPainterPath sheet;
        sheet.moveTo(9, 4);
        sheet.lineTo(27, 4);
        sheet.lineTo(36, 13);
        sheet.lineTo(36, 40);
        sheet.lineTo(9, 40);
        sheet.closeSubpath();
        p.setPen(QPen(grey, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(sheet);
        p.drawPolyline(QPolygonF({ QPointF(27, 4), QPointF(27, 13), QPointF(36, 13) }));
        p.drawLine(QPointF(15, 21), QPointF(30, 21));
        p.drawLine(QPointF(15, 27), QPointF(30, 27));
        p.drawLine(QPointF(15, 33), QPointF(24, 33));
    });
    // The grey box an article picture shows until it arrives: a landscape glyph in its middle.
    ok &= icons::save(dir, QStringLiteral("img_186x140"), QSizeF(93, 70), [&](QPainter& p) {
        p.fillRect(QRectF(0, 0, 93, 70), light);
        p.setPen(Qt::NoPen);
        p.setBrush(grey);
        p.drawEllipse(QPointF(36, 27), 4.5, 4.5);
        QPainterPath hills;
        hills.moveTo(24, 50);
        hills.lineTo(40, 34);
        hills.lineTo(49, 43);
        hills.lineTo(55, 37);
        hills.lineTo(69, 50);
        hills.closeSubpath();
        p.drawPath(hills);
    });
    // A chevron pointing down.
    ok &= icons::save(dir, QStringLiteral("chat_news_under"), QSizeF(24, 24), [&](QPainter& p) {
        p.setPen(QPen(QColor(111, 111, 111), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({ QPointF(6, 9), QPointF(12, 15), QPointF(18, 9) }));
    });
    return ok ? 0 : 1;
}
