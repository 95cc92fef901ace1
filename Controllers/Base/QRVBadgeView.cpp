#include "Controllers/Base/QRVBadgeView.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"

#include <QPainter>
#include <QPainterPath>

QRVBadgeView::QRVBadgeView(QWidget* parent)
    : QLabel(parent)
{
    resize(kSize, kSize);
    setAlignment(Qt::AlignCenter);
    setTextFormat(Qt::PlainText);
    setFont(AppStyle::systemFont(11));
    AppStyle::setTextColor(this, Palette::kWhite);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_countOver = new QLabel(this);
    m_countOver->setGeometry(1, -5, kSize, kSize);
    m_countOver->setText(QStringLiteral("..."));
    m_countOver->setFont(AppStyle::systemFont(17));
    AppStyle::setTextColor(m_countOver, Palette::kWhite);
    m_countOver->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QRVBadgeView* QRVBadgeView::badgeViewWithUnreadCount(qint64 count, const QPoint& point, QWidget* parent)
{
    auto* badge = new QRVBadgeView(parent);
    badge->setGeometry(point.x(), point.y(), kSize, kSize);
    badge->setUnreadCount(count);
    return badge;
}

void QRVBadgeView::setUnreadCount(qint64 count)
{
    m_unreadCount = count;
    if (count < 1) {
        hide();
        return;
    }
    if (count < 10) {
        setFont(AppStyle::systemFont(10));
        setText(QString::number(count));
        m_countOver->hide();
    } else if (count < 100) {
        setFont(AppStyle::systemFont(9));
        setText(QString::number(count));
        m_countOver->hide();
    } else {
        setText(QString());
        m_countOver->show();
    }
    show();
    raise();
}

void QRVBadgeView::paintEvent(QPaintEvent* event)
{
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppStyle::kSystemRed);
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    QLabel::paintEvent(event);
}
