#pragma once

#include "Controllers/Base/Palette.h"
#include "Platform/ui/Button.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

class QRVAlertView;

// Told of the tip's button; optional.
class QRVAlertViewDelegate {
public:
    virtual ~QRVAlertViewDelegate() = default;
    virtual void qrvAlertViewDidClickBtn(QRVAlertView* alertView, int index)
    {
        (void)alertView;
        (void)index;
    }
};

// The backdrop laid under a tip: the window dimmed.
class BlackBoard final : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

// A one-button tip: a white card with a bold title, a message and the button, zooming in over the
// dimmed window. The button tells the delegate and closes the tip.
class QRVAlertView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 260;
    static constexpr int kTextWidth = 240;
    static constexpr int kButtonHeight = 40;
    static constexpr qint64 kShowMs = 300;
    static inline const QColor kButtonTitleColor = Palette::kLineGreen;
    static inline const QColor kLineColor = Palette::kHairline;

    QRVAlertView();
    // Any of the three may be empty.
    static QRVAlertView* alertViewWithtitle(const QString& title, const QString& message, const QString& btnTitle);

    void show();
    void close();
    void btnClick();

    void setDelegate(QRVAlertViewDelegate* delegate) { m_delegate = delegate; }
    QRVAlertViewDelegate* delegate() const { return m_delegate; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    QLabel* titleL;
    QLabel* messageView;
    platform::Button* btn;

private:
    QRVAlertViewDelegate* m_delegate = nullptr;
    int m_tag = 0;
};
