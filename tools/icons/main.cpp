// Draws the tab bar, back and drawer icons of the app as PNG files, each at 1x and @2x, so that they
// are the app's own and stay crisp. The tab pictures hold the glyph and the tab's name, grey for the
// normal state and white for the selected one (drawn on the selected cell's green).

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <functional>

namespace {

using Glyph = std::function<void(QPainter&, const QColor&)>;

const QColor kGrey(146, 146, 146);
const QColor kWhite(255, 255, 255);
constexpr qreal kStroke = 1.7;

QPen strokePen(const QColor& c, qreal width = kStroke)
{
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Every glyph is drawn in a 24 × 24 box.
void chatGlyph(QPainter& p, const QColor& c)
{
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(2, 3.5, 20, 14), 4.5, 4.5);
    QPainterPath tail;
    tail.moveTo(6.5, 16.5);
    tail.lineTo(5, 21.5);
    tail.lineTo(11.5, 17.2);
    p.setPen(strokePen(c));
    p.setBrush(Qt::NoBrush);
    p.drawPath(bubble.united(tail));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(7.5 + i * 4.5, 10.5), 1.3, 1.3);
}

void orderGlyph(QPainter& p, const QColor& c)
{
    p.setPen(strokePen(c));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(4.5, 3.5, 15, 18.5), 2.5, 2.5);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(8.5, 1.8, 7, 3.6), 1.2, 1.2);
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(8, 10), QPointF(16, 10));
    p.drawLine(QPointF(8, 14), QPointF(16, 14));
    p.drawLine(QPointF(8, 18), QPointF(12.5, 18));
}

void serviceGlyph(QPainter& p, const QColor& c)
{
    // A doctor's bag with a cross.
    p.setPen(strokePen(c));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(2.5, 7, 19, 14.5), 2.8, 2.8);
    QPainterPath handle;
    handle.moveTo(8.5, 7);
    handle.lineTo(8.5, 4.8);
    handle.quadTo(8.5, 3.2, 10.1, 3.2);
    handle.lineTo(13.9, 3.2);
    handle.quadTo(15.5, 3.2, 15.5, 4.8);
    handle.lineTo(15.5, 7);
    p.drawPath(handle);
    p.setPen(strokePen(c, 2.0));
    p.drawLine(QPointF(12, 10.8), QPointF(12, 17.8));
    p.drawLine(QPointF(8.5, 14.3), QPointF(15.5, 14.3));
}

void clinicGlyph(QPainter& p, const QColor& c)
{
    // A house with a cross on its front.
    p.setPen(strokePen(c));
    p.setBrush(Qt::NoBrush);
    QPainterPath house;
    house.moveTo(2.5, 11);
    house.lineTo(12, 3);
    house.lineTo(21.5, 11);
    p.drawPath(house);
    QPainterPath body;
    body.moveTo(5, 9.5);
    body.lineTo(5, 21.5);
    body.lineTo(19, 21.5);
    body.lineTo(19, 9.5);
    p.drawPath(body);
    p.setPen(strokePen(c, 2.0));
    p.drawLine(QPointF(12, 11.5), QPointF(12, 18.5));
    p.drawLine(QPointF(8.5, 15), QPointF(15.5, 15));
}

void accountGlyph(QPainter& p, const QColor& c)
{
    p.setPen(strokePen(c));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(12, 8), 4.6, 4.6);
    QPainterPath shoulders;
    shoulders.moveTo(3.5, 21.5);
    shoulders.cubicTo(3.5, 15.5, 7.5, 14, 12, 14);
    shoulders.cubicTo(16.5, 14, 20.5, 15.5, 20.5, 21.5);
    shoulders.closeSubpath();
    p.drawPath(shoulders);
}

QFont labelFont()
{
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(10);
    return f;
}

bool save(const QString& dir, const QString& name, const QSize& size, const std::function<void(QPainter&)>& draw)
{
    for (int scale : { 1, 2 }) {
        QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(scale, scale);
        draw(p);
        p.end();
        const QString path
            = dir + u'/' + name + (scale == 2 ? QStringLiteral("@2x") : QString()) + QStringLiteral(".png");
        if (!image.save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return false;
        }
    }
    return true;
}

// A tab picture: 60 × 48 points, the glyph in the upper part and the name below it.
bool tabIcon(const QString& dir, const QString& name, const QString& text, const Glyph& glyph, const QColor& c)
{
    return save(dir, name, QSize(60, 48), [&](QPainter& p) {
        p.save();
        p.translate(18, 5);
        glyph(p, c);
        p.restore();
        p.setPen(c);
        p.setFont(labelFont());
        p.drawText(QRectF(0, 32, 60, 13), Qt::AlignHCenter | Qt::AlignVCenter, text);
    });
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Resources/images");
    QDir().mkpath(dir);

    struct Tab {
        const char* name;
        const char* text;
        Glyph glyph;
    };
    const Tab tabs[] = {
        { "chat", "消息", chatGlyph },
        { "Order", "订单", orderGlyph },
        { "ServiceManagement", "服务管理", serviceGlyph },
        { "ClinicManagement", "诊所管理", clinicGlyph },
        { "Accounts", "我的", accountGlyph },
    };
    bool ok = true;
    for (const Tab& t : tabs) {
        const QString base = QString::fromLatin1(t.name);
        // The chat tab's grey picture is spelt in lower case, the others with a capital.
        const QString grey = base + (base == QLatin1String("chat") ? QStringLiteral("_gray") : QStringLiteral("_Gray"));
        ok &= tabIcon(dir, grey, QString::fromUtf8(t.text), t.glyph, kGrey);
        ok &= tabIcon(dir, base + QStringLiteral("_White"), QString::fromUtf8(t.text), t.glyph, kWhite);
    }

    // The back chevron of the navigation bar, 12 × 20.
    ok &= save(dir, QStringLiteral("back"), QSize(12, 20), [](QPainter& p) {
        p.setPen(strokePen(kWhite, 2.4));
        QPainterPath chevron;
        chevron.moveTo(10, 2);
        chevron.lineTo(2.4, 10);
        chevron.lineTo(10, 18);
        p.drawPath(chevron);
    });

    // The drawer button, 20 × 11: three bars.
    ok &= save(dir, QStringLiteral("leftImage"), QSize(20, 11), [](QPainter& p) {
        p.setPen(strokePen(kWhite, 1.6));
        for (qreal y : { 1.0, 5.5, 10.0 })
            p.drawLine(QPointF(1, y), QPointF(19, y));
    });
    return ok ? 0 : 1;
}
