// Draws the pictures of the appointment detail and the message editor as PNG files, each at 1x and
// @2x: the six star ratings, the add tile, and the placeholders of a service, a service's figure and
// a picture (a doctor's is drawn with the registration's pictures). A program of its own, apart from
// the app's build:
//   g++ -std=c++20 -fPIC -O1 tools/icons/order_detail_icons.cpp -o /tmp/detail-icons $(pkg-config --cflags --libs
//   Qt6Gui) QT_QPA_PLATFORM=offscreen /tmp/detail-icons Resources/images

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

using Draw = std::function<void(QPainter&)>;

const QColor kGreen(34, 173, 56);
const QColor kOrange(255, 170, 0);
const QColor kGrey(200, 200, 200);
const QColor kPale(236, 236, 236);

bool write(const QString& path, const QSizeF& points, qreal scale, const Draw& draw)
{
    QImage image((points * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    draw(p);
    p.end();
    if (!image.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool save(const QString& dir, const QString& name, const QSizeF& points, const Draw& draw)
{
    return write(dir + u'/' + name + QStringLiteral(".png"), points, 1, draw)
        && write(dir + u'/' + name + QStringLiteral("@2x.png"), points, 2, draw);
}

QPainterPath star(QPointF centre, qreal outer)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const qreal r = i % 2 ? outer * 0.45 : outer;
        const qreal a = -M_PI / 2 + i * M_PI / 5;
        const QPointF point(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

// A picture frame: a grey mountain and sun on a pale ground.
void pictureGlyph(QPainter& p, const QRectF& box)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kPale);
    p.drawRect(box);
    p.setBrush(kGrey);
    const qreal s = std::min(box.width(), box.height());
    p.drawEllipse(QPointF(box.left() + box.width() * 0.7, box.top() + box.height() * 0.3), s * 0.1, s * 0.1);
    QPainterPath hill;
    hill.moveTo(box.left() + box.width() * 0.1, box.bottom() - box.height() * 0.15);
    hill.lineTo(box.left() + box.width() * 0.4, box.top() + box.height() * 0.4);
    hill.lineTo(box.left() + box.width() * 0.6, box.bottom() - box.height() * 0.3);
    hill.lineTo(box.left() + box.width() * 0.75, box.top() + box.height() * 0.55);
    hill.lineTo(box.left() + box.width() * 0.9, box.bottom() - box.height() * 0.15);
    hill.closeSubpath();
    p.drawPath(hill);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    bool ok = true;
    for (int n = 0; n <= 5; ++n)
        ok &= save(dir, QStringLiteral("star%1").arg(n), QSizeF(73, 13), [n](QPainter& p) {
            p.setPen(Qt::NoPen);
            for (int i = 0; i < 5; ++i) {
                p.setBrush(i < n ? kOrange : kGrey);
                p.drawPath(star(QPointF(6.5 + i * 15, 7), 6.3));
            }
        });
    ok &= save(dir, QStringLiteral("add_image"), QSizeF(34, 34), [](QPainter& p) {
        p.setPen(QPen(kGrey, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(0.5, 0.5, 33, 33), 3, 3);
        p.setPen(QPen(kGrey, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(17, 9), QPointF(17, 25));
        p.drawLine(QPointF(9, 17), QPointF(25, 17));
    });
    ok &= save(dir, QStringLiteral("advisory_32"), QSizeF(60, 60), [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen.lighter(170));
        p.drawRoundedRect(QRectF(0, 0, 60, 60), 6, 6);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(26, 14, 8, 32));
        p.drawRect(QRectF(14, 26, 32, 8));
    });
    ok &= save(dir, QStringLiteral("services-default-figure"), QSizeF(300, 225),
        [](QPainter& p) { pictureGlyph(p, QRectF(0, 0, 300, 225)); });
    ok &= save(dir, QStringLiteral("two-dimensionalcode130"), QSizeF(80, 80),
        [](QPainter& p) { pictureGlyph(p, QRectF(0, 0, 80, 80)); });
    return ok ? 0 : 1;
}
