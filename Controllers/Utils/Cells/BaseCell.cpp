/*
 * Draws a cell's hairlines and the soft edge under it as small child widgets that are made on
 * first use, then shown or hidden. The two lines are children of the cell and move with it. The
 * soft edge lies outside the cell, so it is a child of the cell's parent, and an event filter on
 * the cell keeps its place, parent and visibility in step. Line positions are computed when a
 * display method is called.
 */
#include "Controllers/Utils/Cells/BaseCell.h"

#include "Controllers/Base/Palette.h"
#include "Platform/ui/MainScreen.h"

#include <QEvent>
#include <QPainter>
#include <cmath>

BaseCellLayer::BaseCellLayer(QWidget* parent, const QColor& color)
    : QWidget(parent)
    , m_color(color)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

BaseCellLayer::BaseCellLayer(QWidget* parent, const QLinearGradient&)
    : BaseCellLayer(parent, Palette::withAlpha(Palette::kWhite, 153))
{
    // Makes colorAt() and paintEvent() fade white from alpha 153 to 0 instead of using m_color.
    // Both spell out these ends, so change them together.
    m_gradient = true;
}

void BaseCellLayer::setFrame(const QRectF& frame, QPoint origin)
{
    m_frame = frame;
    const QRectF inParent = frame.translated(origin);
    // The widget takes the whole pixels around the fractional frame. A line at y 43.5, 0.5 high,
    // gives floor 43 and ceil 44; QRect's bottom is inclusive, hence the -1, so the widget is one
    // row high at y 43 and m_drawn starts 0.5 down inside it.
    const QRect cover(QPoint(int(std::floor(inParent.left())), int(std::floor(inParent.top()))),
        QPoint(int(std::ceil(inParent.right())) - 1, int(std::ceil(inParent.bottom())) - 1));
    setGeometry(cover);
    m_drawn = inParent.translated(-cover.topLeft());
    update();
}

void BaseCellLayer::setAttached(bool attached)
{
    // Recorded apart from visibility, so an edge hidden along with its cell still counts as
    // attached.
    m_attached = attached;
    // A layer without a parent would become a window of its own.
    setVisible(attached && parentWidget());
    if (attached)
        raise();
}

QColor BaseCellLayer::colorAt(qreal y) const
{
    if (!m_gradient)
        return m_color;
    // Halfway down, t is 0.5 and the alpha qRound(76.5) = 77. A frame without height counts as its
    // top, which also avoids dividing by zero.
    const qreal t = m_frame.height() > 0 ? std::clamp((y - m_frame.top()) / m_frame.height(), 0.0, 1.0) : 0;
    return Palette::withAlpha(Palette::kWhite, qRound(153 * (1 - t)));
}

void BaseCellLayer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_gradient) {
        QLinearGradient g(m_drawn.topLeft(), m_drawn.bottomLeft());
        g.setColorAt(0, Palette::withAlpha(Palette::kWhite, 153));
        g.setColorAt(1, Palette::withAlpha(Palette::kWhite, 0));
        p.fillRect(m_drawn, g);
    } else {
        p.fillRect(m_drawn, m_color);
    }
}

BaseCell::BaseCell(Style style, const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(style, reuseIdentifier, parent)
{
    // The cell filters its own events, so the soft edge follows it even when a subclass overrides
    // the move, show or hide handlers.
    installEventFilter(this);
}

// The QPointer is null if the parent has already destroyed the edge, and the delete then does
// nothing.
BaseCell::~BaseCell()
{
    // The soft edge lives in the cell's parent.
    delete m_shadowLayer;
}

QSize BaseCell::currentDeviceScreen()
{
    const platform::MainScreen& screen = platform::MainScreen::main();
    const std::optional<QSize> mode = screen.currentModePixels();
    if (!mode)
        return QSize(screen.width(), 480);
    if (*mode == QSize(2048, 1536))
        return QSize(640, 960);
    return *mode;
}

bool BaseCell::isRetinaScreen()
{
    // An exact match: 640 × 1136 and the substituted 640 × 960 count, 750 × 1334 does not.
    return currentDeviceScreen().width() == 640;
}

void BaseCell::displayTopLine(bool display)
{
    if (m_topLineLayer)
        m_topLineLayer->setAttached(false);
    if (display) {
        if (!m_topLineLayer)
            m_topLineLayer = new BaseCellLayer(this, kLineColor);
        m_topLineLayer->setFrame(QRectF(0, 0, platform::MainScreen::main().width(), 0.5));
        m_topLineLayer->setAttached(true);
    }
    update();
}

void BaseCell::displayBottomLine(bool display, bool isLast, bool drawShadow)
{
    if (m_bottomLineLayer)
        m_bottomLineLayer->setAttached(false);
    if (m_shadowLayer)
        m_shadowLayer->setAttached(false);
    // A last row with drawShadow gets the edge instead of the line; with drawShadow false it keeps
    // the line. When display is false, drawShadow alone decides whether the edge appears.
    const bool drawLine = display && !(isLast && drawShadow);
    if (drawLine) {
        if (!m_bottomLineLayer)
            m_bottomLineLayer = new BaseCellLayer(this, kLineColor);
        // For a height of 44 this is 43.5 on a retina screen and 43 otherwise. The height is read
        // now, so a cell resized later needs another call to move its line.
        const qreal y = height() - (isRetinaScreen() ? 0.5 : 1.0);
        m_bottomLineLayer->setFrame(QRectF(0, y, platform::MainScreen::main().width(), 0.5));
        m_bottomLineLayer->setAttached(true);
    } else if (drawShadow) {
        if (!m_shadowLayer) {
            QLinearGradient gradient(0.5, 0, 0.5, 1);
            m_shadowLayer = new BaseCellLayer(parentWidget(), gradient);
            // Its frame is the cell's size when it is made; later calls do not move it.
            m_shadowLayer->setFrame(QRectF(0, height(), width(), 1), pos());
        }
        placeShadow();
        m_shadowLayer->setAttached(true);
        // Must follow setAttached(), which raises the layer above its siblings, the cell included.
        m_shadowLayer->stackUnder(this);
    }
    update();
}

void BaseCell::placeShadow()
{
    if (!m_shadowLayer)
        return;
    if (m_shadowLayer->parentWidget() != parentWidget()) {
        m_shadowLayer->setParent(parentWidget());
        // QWidget::setParent() hides the widget, so its visibility has to be restored after the
        // move to a new parent.
        m_shadowLayer->setVisible(m_shadowLayer->isAttached() && parentWidget() && isVisible());
    }
    // The stored frame is in the cell's coordinates; passing it again with the new pos() moves the
    // edge without changing its size.
    m_shadowLayer->setFrame(m_shadowLayer->frame(), pos());
    if (m_shadowLayer->isAttached())
        m_shadowLayer->stackUnder(this);
}

bool BaseCell::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && m_shadowLayer) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::ParentChange:
            placeShadow();
            break;
        case QEvent::Hide:
            // The attached flag stays set, which is how the Show case knows to bring the edge
            // back.
            m_shadowLayer->hide();
            break;
        case QEvent::Show:
            if (m_shadowLayer->isAttached() && parentWidget()) {
                placeShadow();
                m_shadowLayer->show();
            }
            break;
        default:
            break;
        }
    }
    return platform::TableViewCell::eventFilter(watched, event);
}
