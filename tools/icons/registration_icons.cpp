// Draws the pictures of the doctor's registration as PNG files, each at 1x and @2x: the four step
// bars (a dot per step, the steps done and the current one in green) and the row's "right" chevron.
// A program of its own, apart from the app's build:
//   g++ -std=c++20 -fPIC -O1 tools/icons/registration_icons.cpp -o /tmp/registration-icons \
//       $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen /tmp/registration-icons Resources/images

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <functional>

namespace {

using Draw = std::function<void(QPainter&)>;

const QColor kGreen(34, 173, 56);
const QColor kTodo(205, 205, 205);
const QColor kChevron(185, 185, 185);

bool write(const QString& path, const QSizeF& points, qreal scale, const Draw& draw)
{
    QImage image((points * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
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

// 275 × 35: four numbered dots joined by a line; the labels under the picture sit under the dots.
void stepBar(QPainter& p, int current)
{
    const qreal xs[] = { 40, 124, 200, 252 };
    const qreal y = 17.5;
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(i + 1 < current ? kGreen : kTodo, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(xs[i] + 12, y), QPointF(xs[i + 1] - 12, y));
    }
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(14);
    f.setBold(true);
    p.setFont(f);
    for (int i = 0; i < 4; ++i) {
        const QRectF dot(xs[i] - 12, y - 12, 24, 24);
        p.setPen(Qt::NoPen);
        p.setBrush(i + 1 <= current ? kGreen : kTodo);
        p.drawEllipse(dot);
        p.setPen(Qt::white);
        p.drawText(dot, Qt::AlignCenter, QString::number(i + 1));
    }
}

// A head and shoulders in white on a coloured disc or square: the avatar placeholders.
void person(QPainter& p, const QRectF& box, const QColor& background, bool round)
{
    p.setPen(Qt::NoPen);
    p.setBrush(background);
    if (round)
        p.drawEllipse(box);
    else
        p.drawRoundedRect(box, 6, 6);
    p.setBrush(Qt::white);
    const qreal u = box.width() / 100.0;
    p.drawEllipse(QRectF(box.x() + 35 * u, box.y() + 20 * u, 30 * u, 30 * u));
    p.drawChord(QRectF(box.x() + 20 * u, box.y() + 55 * u, 60 * u, 60 * u), 0, 180 * 16);
}

void plus(QPainter& p, const QRectF& box)
{
    p.setPen(QPen(Qt::white, box.width() / 14, Qt::SolidLine, Qt::RoundCap));
    const QPointF c = box.center();
    const qreal r = box.width() / 4;
    p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Resources/images");
    QDir().mkpath(dir);
    bool ok = true;
    for (int step = 1; step <= 4; ++step)
        ok &= save(dir, QStringLiteral("%1_kdw").arg(step), QSizeF(275, 35), [step](QPainter& p) { stepBar(p, step); });
    ok &= save(dir, QStringLiteral("right"), QSizeF(20, 20), [](QPainter& p) {
        p.setPen(QPen(kChevron, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QList<QPointF> { { 8, 5 }, { 13, 10 }, { 8, 15 } });
    });
    // The avatar placeholders: a doctor's and a manager's round, the clinic's square with a cross.
    ok &= save(dir, QStringLiteral("docAddDefault"), QSizeF(100, 100),
        [](QPainter& p) { person(p, QRectF(0, 0, 100, 100), QColor(120, 205, 132), true); });
    ok &= save(dir, QStringLiteral("admAddDefault"), QSizeF(100, 100),
        [](QPainter& p) { person(p, QRectF(0, 0, 100, 100), QColor(110, 160, 220), true); });
    ok &= save(dir, QStringLiteral("clinicAddDefault"), QSizeF(100, 100), [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(120, 205, 132));
        p.drawRoundedRect(QRectF(0, 0, 100, 100), 6, 6);
        plus(p, QRectF(20, 20, 60, 60));
    });
    // The example avatars: a portrait against a light backdrop.
    ok &= save(dir, QStringLiteral("examplepicture"), QSizeF(100, 100), [](QPainter& p) {
        p.fillRect(QRectF(0, 0, 100, 100), QColor(226, 236, 244));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(240, 205, 175));
        p.drawEllipse(QRectF(33, 16, 34, 40));
        p.setBrush(QColor(60, 50, 45));
        p.drawChord(QRectF(31, 12, 38, 30), 0, 180 * 16);
        p.setBrush(Qt::white);
        p.drawChord(QRectF(14, 58, 72, 80), 0, 180 * 16);
        p.setBrush(QColor(34, 173, 56));
        p.drawRect(QRectF(47, 60, 6, 30));
    });
    ok &= save(dir, QStringLiteral("clinicexamplepicture"), QSizeF(100, 100), [](QPainter& p) {
        p.fillRect(QRectF(0, 0, 100, 100), QColor(226, 236, 244));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(20, 34, 60, 52));
        p.setBrush(QColor(34, 173, 56));
        p.drawPolygon(QPolygonF({ QPointF(14, 36), QPointF(50, 14), QPointF(86, 36) }));
        p.setBrush(QColor(220, 60, 60));
        p.drawRect(QRectF(46, 42, 8, 22));
        p.drawRect(QRectF(39, 49, 22, 8));
        p.setBrush(QColor(150, 170, 190));
        p.drawRect(QRectF(42, 70, 16, 16));
    });
    ok &= save(dir, QStringLiteral("close"), QSizeF(30, 30), [](QPainter& p) {
        p.setPen(QPen(QColor(150, 150, 150), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(9, 9), QPointF(21, 21));
        p.drawLine(QPointF(21, 9), QPointF(9, 21));
    });
    return ok ? 0 : 1;
}
