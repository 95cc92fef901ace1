#pragma once

#include <QString>
#include <QWidget>

class QLabel;
namespace platform {
class Button;
}

// A tip panel: a green title bar "提示" over a white body with the message and "确定", which shrinks
// the panel away, removes it with the view that holds it and announces `Notification_CancelOrder`.
class QRVQuickReferenceTipView final : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kCloseMs = 300;

    explicit QRVQuickReferenceTipView(const QRect& frame, QWidget* parent = nullptr);

    void setStr(const QString& str);
    QString str() const { return m_str; }
    QLabel* messageLabel() const { return m_message; }
    platform::Button* confirmButton() const { return m_confirm; }
    void confirmClick();

private:
    QString m_str;
    QLabel* m_message = nullptr;
    platform::Button* m_confirm = nullptr;
};
