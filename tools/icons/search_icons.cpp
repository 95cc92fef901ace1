// Draws the search field's magnifier as PNG files at 1x and @2x, so that it is the app's own.
// A program of its own, apart from the app's build:
//   g++ -std=c++20 -fPIC -O1 tools/icons/search_icons.cpp -o /tmp/search-icons $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen /tmp/search-icons Resources/images

#include <QDir>
#include <QGuiApplication>

#include "IconCanvas.h"

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Resources/images");
    QDir().mkpath(dir);
    const QColor green(34, 173, 56);
    // 30 × 30, the size the search bar shows it at: a lens and its handle in the brand green.
    const bool ok = icons::save(dir, QStringLiteral("search_green"), QSizeF(30, 30), [&](QPainter& p) {
        p.setPen(icons::pen(green, 2.2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(13.5, 13.5), 6.5, 6.5);
        p.setPen(icons::pen(green, 3));
        p.drawLine(QPointF(18.4, 18.4), QPointF(23.5, 23.5));
    });
    return ok ? 0 : 1;
}
