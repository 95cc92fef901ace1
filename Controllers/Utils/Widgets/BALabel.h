#pragma once

#include <QLabel>
#include <QPointer>
#include <functional>

namespace platform {
class GestureRecognizer;
class TapGestureRecognizer;
class LongPressGestureRecognizer;
} // namespace platform

// A label that reports taps and long presses to a target. Like the phone's labels it takes no
// touches until its owner enables user interaction.
class BALabel : public QLabel {
    Q_OBJECT
public:
    // The kinds of event addTarget takes.
    enum : int { Tap = 0, LongPressBegan = 1, LongPressEnded = 2 };
    using Action = std::function<void(BALabel*)>;

    explicit BALabel(QWidget* parent = nullptr);
    explicit BALabel(const QRect& frame, QWidget* parent = nullptr);

    // One target and action per kind; a later one replaces the earlier. Other kinds are ignored. The
    // action runs only while both it and its target are there.
    void addTarget(QObject* target, Action action, int forControlEvents);

    void setUserInteractionEnabled(bool enabled);
    bool isUserInteractionEnabled() const { return !testAttribute(Qt::WA_TransparentForMouseEvents); }

    platform::TapGestureRecognizer* tapGesture() const { return m_tapGesture; }
    platform::LongPressGestureRecognizer* longPressGesture() const { return m_longPressGesture; }

private:
    struct Slot {
        QPointer<QObject> target;
        bool hasTarget = false;
        Action action;
    };
    void tapGestureFired(platform::GestureRecognizer* recognizer);
    void longPressGestureFired(platform::GestureRecognizer* recognizer);
    void send(const Slot& slot);

    platform::TapGestureRecognizer* m_tapGesture = nullptr;
    platform::LongPressGestureRecognizer* m_longPressGesture = nullptr;
    Slot m_tap;
    Slot m_longPressBegan;
    Slot m_longPressEnd;
};
