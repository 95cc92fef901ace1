#pragma once

#include "Platform/ui/Animation.h"

#include "Platform/ui/OverlayWidget.h"
#include <QAbstractButton>
#include <QPixmap>
#include <QPointer>

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;

namespace platform {

class AlertView;

// Told of what the person does with an alert; every method is optional.
class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void clickedButtonAtIndex(AlertView* alertView, int buttonIndex)
    {
        (void)alertView;
        (void)buttonIndex;
    }
    virtual void willDismissWithButtonIndex(AlertView* alertView, int buttonIndex)
    {
        (void)alertView;
        (void)buttonIndex;
    }
    virtual void didDismissWithButtonIndex(AlertView* alertView, int buttonIndex)
    {
        (void)alertView;
        (void)buttonIndex;
    }
};

// One button of an alert: flat, its title in the system blue, a hairline above it.
class AlertButton final : public QAbstractButton {
    Q_OBJECT
public:
    AlertButton(const QString& title, bool isCancel, QWidget* parent);
    bool isCancel() const { return m_cancel; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_cancel;
};

// The system alert: an optional title, a message and buttons in a white rounded box over the dimmed
// window. The cancel button, when given, has index 0; the others follow in order. Two buttons stand
// side by side (cancel on the left), any other number one above the other (cancel at the bottom).
// Make it with new; show() lays it on the window, and it deletes itself once dismissed. An alert
// shown while another is up covers it, and the earlier one comes back when the later one goes.
class AlertView final : public OverlayWidget {
    Q_OBJECT
public:
    enum class Style { Default, PlainTextInput, SecureTextInput };

    AlertView(const QString& title, const QString& message, AlertViewDelegate* delegate = nullptr,
        const QString& cancelButtonTitle = {}, const QStringList& otherButtonTitles = {});
    ~AlertView() override;

    // A shown alert with a callback for any button (the button's index).
    static AlertView* show(const QString& title, const QString& message, const QString& cancelButtonTitle,
        const QStringList& otherButtonTitles, std::function<void(int)> clicked = {});

    // Returns the new button's index; `action` runs when that button is tapped.
    int addButtonWithTitle(const QString& title, std::function<void()> action = {});
    void setButtonAction(int buttonIndex, std::function<void()> action);
    // Runs for every button, after the delegate and the button's own action.
    void setOnButtonClicked(std::function<void(int)> clicked) { m_onClicked = std::move(clicked); }
    void setDelegate(AlertViewDelegate* delegate);

    int cancelButtonIndex() const { return m_cancelIndex; }
    int numberOfButtons() const { return int(m_buttons.size()); }
    QString buttonTitleAtIndex(int buttonIndex) const;
    QAbstractButton* buttonAtIndex(int buttonIndex) const;
    QString title() const { return m_title; }
    QString message() const { return m_message; }
    void setTitle(const QString& title);
    void setMessage(const QString& message);
    void setTag(int tag) { m_tag = tag; }
    int tag() const { return m_tag; }
    void setAlertViewStyle(Style style);
    Style alertViewStyle() const { return m_style; }
    // The text field of the input styles (index 0); null otherwise.
    QLineEdit* textFieldAtIndex(int index) const;

    void show();
    // As a tap on the button would end it, without telling clickedButtonAtIndex.
    void dismissWithClickedButtonIndex(int buttonIndex, bool animated);
    bool isShowingAlert() const { return m_shown && !m_dismissing; }
    QRect boxRect() const;

    // The alerts on screen, the frontmost last.
    static QList<AlertView*> visibleAlerts();

    // Class-wide colours of a pressed button: its background and its title.
    static void setButtonHighlightColors(const QColor& background, const QColor& title);
    static void setCancelButtonHighlightColors(const QColor& background, const QColor& title);
    static QColor highlightBackground(bool cancel);
    static QColor highlightTitle(bool cancel);

    static constexpr qint64 kAnimationMs = 200;
    static constexpr int kBoxWidth = 270;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buttonTapped(int index);
    void build();
    void relayout() override;
    void animate(bool in, std::function<void()> done);
    void finishDismissal(int buttonIndex);
    bool delegateAlive() const;

    QString m_title;
    QString m_message;
    AlertViewDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    int m_cancelIndex = -1;
    int m_tag = 0;
    Style m_style = Style::Default;
    struct Button {
        QString title;
        std::function<void()> action;
        AlertButton* widget = nullptr;
    };
    QList<Button> m_buttons;
    std::function<void(int)> m_onClicked;

    QWidget* m_box;
    QLabel* m_titleLabel;
    QLabel* m_messageLabel;
    QLineEdit* m_textField = nullptr;
    bool m_shown = false;
    bool m_dismissing = false;
    double m_dim = 0; // 0..1 of the full dimming
    double m_boxScale = 1; // while zooming in or out
    double m_boxOpacity = 1;
    QPixmap m_boxImage; // the box drawn during animations
    Animation::Id m_animation = 0;
};

} // namespace platform
