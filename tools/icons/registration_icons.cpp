// Draws the pictures of the doctor's registration and certification, each at 1x and @2x: the four
// step bars (a dot per step, the steps done and the current one in green), the row's "right" chevron,
// the avatar placeholders and examples, the picture frame and its add mark, the choice's check and
// the example documents (JPEG, as the pages name them).
// A program of its own, apart from the app's build:
//   g++ -std=c++20 -fPIC -O1 tools/icons/registration_icons.cpp -o /tmp/registration-icons $(pkg-config --cflags --libs
//   Qt6Gui) QT_QPA_PLATFORM=offscreen /tmp/registration-icons Resources/images

#include <QDir>
#include <QGuiApplication>
#include <QPainterPath>

#include "IconCanvas.h"

namespace {

using namespace icons;

const QColor kGreen(34, 173, 56);
const QColor kTodo(205, 205, 205);
const QColor kChevron(185, 185, 185);

// 275 × 35: four numbered dots joined by a line; the labels under the picture sit under the dots.
void stepBar(QPainter& p, int current)
{
    const qreal xs[] = { 40, 124, 200, 252 };
    const qreal y = 17.5;
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(i + 1 < current ? kGreen : kTodo, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(xs[i] + 12, y), QPointF(xs[i + 1] - 12, y));
    }
    p.setFont(font(14, true));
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
    // The frame of a picture button, stretched over the square: a dashed green line inside its edge,
    // drawn at the size of the phone's widest square so that stretching keeps it thin.
    ok &= save(dir, QStringLiteral("greenLine"), QSizeF(355, 355), [](QPainter& p) {
        p.fillRect(QRectF(0, 0, 355, 355), QColor(250, 253, 250));
        QPen dashes(kGreen, 1.5, Qt::CustomDashLine);
        dashes.setDashPattern({ 4, 3 });
        p.setPen(dashes);
        p.drawRect(QRectF(1, 1, 353, 353));
    });
    // The add mark over an empty picture button, 88 × 64: a camera with a plus.
    ok &= save(dir, QStringLiteral("add_p"), QSizeF(88, 64), [](QPainter& p) {
        const QColor grey(170, 180, 172);
        p.setPen(pen(grey, 2.2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(18, 14, 52, 38), 6, 6);
        p.drawRoundedRect(QRectF(34, 8, 20, 8), 2, 2);
        p.drawEllipse(QPointF(44, 33), 11, 11);
        p.setPen(pen(kGreen, 2.4));
        p.drawLine(QPointF(44, 28), QPointF(44, 38));
        p.drawLine(QPointF(39, 33), QPointF(49, 33));
    });
    // The check of the chosen row, 24 × 24.
    ok &= save(dir, QStringLiteral("OnlineCheck"), QSizeF(24, 24), [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawEllipse(QRectF(1, 1, 22, 22));
        p.setPen(pen(Qt::white, 2.2));
        p.drawPolyline(QList<QPointF> { { 6.5, 12.5 }, { 10.5, 16.5 }, { 17.5, 8 } });
    });

    // The example documents: a card or a certificate with the lines a real one carries.
    const auto card = [](const QString& title, const QColor& band, bool portrait) {
        return [title, band, portrait](QPainter& p) {
            p.fillRect(QRectF(0, 0, 320, 200), QColor(244, 244, 240));
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawRoundedRect(QRectF(14, 14, 292, 172), 10, 10);
            p.setBrush(band);
            p.drawRoundedRect(QRectF(14, 14, 292, 34), 10, 10);
            p.drawRect(QRectF(14, 34, 292, 14));
            p.setPen(Qt::white);
            p.setFont(font(16, true));
            p.drawText(QRectF(14, 14, 292, 34), Qt::AlignCenter, title);
            p.setPen(Qt::NoPen);
            if (portrait) {
                p.setBrush(QColor(214, 226, 236));
                p.drawRect(QRectF(222, 64, 68, 86));
                p.setBrush(QColor(150, 130, 120));
                p.drawEllipse(QRectF(240, 74, 32, 36));
                p.drawChord(QRectF(228, 112, 56, 60), 0, 180 * 16);
            }
            p.setBrush(QColor(200, 200, 200));
            for (int i = 0; i < 5; ++i)
                p.drawRoundedRect(QRectF(34, 68 + i * 22, i % 2 ? 120 : 160, 8), 4, 4);
        };
    };
    const auto certificate = [](const QString& title, const QColor& seal) {
        return [title, seal](QPainter& p) {
            p.fillRect(QRectF(0, 0, 320, 200), QColor(244, 244, 240));
            p.setPen(pen(QColor(190, 150, 70), 3));
            p.setBrush(QColor(255, 252, 242));
            p.drawRect(QRectF(16, 12, 288, 176));
            p.setPen(QColor(150, 40, 40));
            p.setFont(font(20, true));
            p.drawText(QRectF(16, 26, 288, 30), Qt::AlignCenter, title);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(205, 200, 190));
            for (int i = 0; i < 4; ++i)
                p.drawRoundedRect(QRectF(46, 74 + i * 20, i == 3 ? 120 : 228, 7), 3.5, 3.5);
            p.setPen(pen(seal, 3));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(244, 150), 24, 24);
            p.drawLine(QPointF(232, 150), QPointF(256, 150));
        };
    };
    const struct {
        const char* name;
        std::function<void(QPainter&)> draw;
    } examples[] = {
        { "physiciancertification_firstpage.jpg", card(QStringLiteral("医师执业证书"), QColor(150, 40, 40), true) },
        { "physiciancertification_secondpage.jpg", certificate(QStringLiteral("执业注册事项"), QColor(200, 50, 50)) },
        { "identityauthentication_positive.jpg", card(QStringLiteral("居民身份证"), QColor(70, 130, 190), true) },
        { "docwork_card", card(QStringLiteral("工作证"), kGreen, true) },
        { "gwyslt.jpg", certificate(QStringLiteral("政府特殊津贴证书"), QColor(200, 50, 50)) },
        { "ssyxzjslt.jpg", certificate(QStringLiteral("优秀专家证书"), QColor(200, 50, 50)) },
        { "InsertPic.jpg", card(QStringLiteral("居民身份证"), QColor(70, 130, 190), true) },
    };
    for (const auto& example : examples) {
        const QString name = QString::fromLatin1(example.name);
        if (!name.endsWith(QStringLiteral(".jpg"))) {
            ok &= save(dir, name, QSizeF(320, 200), example.draw);
            continue;
        }
        const QString base = dir + u'/' + name.chopped(4);
        ok &= write(base + QStringLiteral(".jpg"), QSizeF(320, 200), 1, example.draw, "JPG", Qt::white)
            && write(base + QStringLiteral("@2x.jpg"), QSizeF(320, 200), 2, example.draw, "JPG", Qt::white);
    }
    return ok ? 0 : 1;
}
