#pragma once

#include "Platform/ui/Animation.h"

#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QRVCustomIOSAlertView;

// Told of every button tap of a dialog.
class QRVCustomIOSAlertViewDelegate {
public:
    virtual ~QRVCustomIOSAlertViewDelegate() = default;
    virtual void customIOS7dialogButtonTouchUpInside(QRVCustomIOSAlertView* alertView, int buttonIndex) = 0;
};

// The app's own dialog: a box in the middle of a dimmed screen (or of a given view) that zooms in and
// out, holding any content view above one or two buttons. A tap goes to the delegate (the dialog
// itself by default, which closes) and then to onButtonTouchUpInside.
//
// Make it with new; show() lays it on the window (or the parent view) and it deletes itself once it
// has closed.
class QRVCustomIOSAlertView final : public QWidget, public QRVCustomIOSAlertViewDelegate {
    Q_OBJECT
public:
    using ButtonBlock = std::function<void(QRVCustomIOSAlertView* alertView, int buttonIndex)>;

    static constexpr qint64 kAnimationMs = 200;
    static constexpr int kButtonWidth = 86;
    static constexpr int kDefaultButtonHeight = 30;
    static constexpr int kDefaultButtonSpacerHeight = 20;
    static constexpr qreal kCornerRadius = 3;
    static constexpr int kTipWidth = 300;

    QRVCustomIOSAlertView();
    explicit QRVCustomIOSAlertView(QWidget* parentView);
    ~QRVCustomIOSAlertView() override;

    // The tips the app shows: a green header with the title, the message, and one button or two. The
    // block gets the dialog (already closing) and the tapped button's index. Shown by the caller.
    static QRVCustomIOSAlertView* oneButtonAlertWithBtnTitle(
        const QString& btnTitle, const QString& title, const QString& message, ButtonBlock onButtonTouchUpInside);
    static QRVCustomIOSAlertView* twoButtonAlertWithBtnTitle(
        const QStringList& btnTitles, const QString& title, const QString& message, ButtonBlock onButtonTouchUpInside);

    void setSubView(QWidget* subView) { setContainerView(subView); }
    void show();
    void close();
    // The action of every dialog button.
    void customIOS7dialogButtonTouchUpInside(QAbstractButton* sender);
    // The default delegate: closes.
    void customIOS7dialogButtonTouchUpInside(QRVCustomIOSAlertView* alertView, int buttonIndex) override;

    QWidget* parentView() const { return m_parentView; }
    QWidget* containerView() const { return m_containerView; }
    void setContainerView(QWidget* view);
    QWidget* dialogView() const { return m_dialogView; }
    QRVCustomIOSAlertViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(QRVCustomIOSAlertViewDelegate* delegate);
    QStringList buttonTitles() const { return m_buttonTitles; }
    void setButtonTitles(const QStringList& titles) { m_buttonTitles = titles; }
    // No device motion here: kept so callers read what they set, nothing tilts.
    bool useMotionEffects() const { return m_useMotionEffects; }
    void setUseMotionEffects(bool use) { m_useMotionEffects = use; }
    void setOnButtonTouchUpInside(ButtonBlock block) { m_onButtonTouchUpInside = std::move(block); }
    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    QString message() const { return m_message; }
    void setMessage(const QString& message) { m_message = message; }

    int buttonHeight() const { return m_buttonTitles.isEmpty() ? 0 : kDefaultButtonHeight; }
    int buttonSpacerHeight() const { return m_buttonTitles.isEmpty() ? 0 : kDefaultButtonSpacerHeight; }
    QList<QAbstractButton*> buttons() const;
    bool isClosing() const { return m_closing; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    static QWidget* tipContent(const QString& title, const QString& message);
    QWidget* createContainerView();
    void addButtonsToView(QWidget* container);
    void centerDialog();
    void animate(bool in, std::function<void()> done);

    QPointer<QWidget> m_parentView;
    QPointer<QWidget> m_containerView;
    QPointer<QWidget> m_dialogView;
    QRVCustomIOSAlertViewDelegate* m_delegate;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    QStringList m_buttonTitles { QStringLiteral("Close") };
    bool m_useMotionEffects = false;
    ButtonBlock m_onButtonTouchUpInside;
    QString m_title;
    QString m_message;

    bool m_shown = false;
    bool m_closing = false;
    double m_dim = 0; // 0..1 of black at 0.4
    double m_boxScale = 1;
    double m_boxOpacity = 1;
    QPixmap m_boxImage;
    platform::Animation::Id m_animation = 0;
};
