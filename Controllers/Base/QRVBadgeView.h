#pragma once

#include <QLabel>
#include <QPoint>

// The round red unread-count badge: hidden below 1, the number up to 99, "..." from 100.
class QRVBadgeView final : public QLabel {
    Q_OBJECT
public:
    static constexpr int kSize = 16;

    explicit QRVBadgeView(QWidget* parent = nullptr);

    static QRVBadgeView* badgeViewWithUnreadCount(qint64 count, const QPoint& point, QWidget* parent = nullptr);

    void setUnreadCount(qint64 count);
    qint64 unreadCount() const { return m_unreadCount; }
    QLabel* countOver() const { return m_countOver; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 m_unreadCount = 0;
    QLabel* m_countOver;
};
