#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>

namespace platform {

class GestureRecognizer;

// Optional answers a recognizer asks of its delegate; each has the phone's default.
class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    // Whether a touch that lands on `touchedWidget` (the recognizer's view or one inside it) is seen at all.
    virtual bool shouldReceiveTouch(GestureRecognizer* recognizer, QWidget* touchedWidget);
    // Asked when the gesture is about to begin (or, for a one-shot gesture, to be recognized).
    virtual bool shouldBegin(GestureRecognizer* recognizer);
    // Whether the recognizer may run together with another one on the same touch.
    virtual bool shouldRecognizeSimultaneously(GestureRecognizer* recognizer, GestureRecognizer* other);
};

// One touch as the recognizers see it; the mouse stands for the finger.
struct Touch {
    QPointF globalPos;
    qint64 timeMs = 0; // platform::Clock time
    QPointer<QWidget> widget; // the widget the touch went down on
};

// The base of the touch gesture recognizers. A recognizer is attached to a view and sees every touch
// that goes down on that view or on any widget inside it, before the widget itself does, as the phone
// delivers touches. A recognizer that begins a continuous gesture takes the rest of the touch away
// from the widget (cancelsTouchesInView).
class GestureRecognizer : public QObject {
    Q_OBJECT
public:
    enum class State { Possible, Began, Changed, Ended, Cancelled, Failed };
    static constexpr State Recognized = State::Ended;

    explicit GestureRecognizer(QObject* parent = nullptr);
    ~GestureRecognizer() override;

    void attach(QWidget* view);
    void detach();
    QWidget* view() const { return m_view; }

    State state() const { return m_state; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    GestureRecognizerDelegate* delegate() const { return m_delegate; }
    void setDelegate(GestureRecognizerDelegate* delegate) { m_delegate = delegate; }
    bool cancelsTouchesInView() const { return m_cancelsTouchesInView; }
    void setCancelsTouchesInView(bool cancels) { m_cancelsTouchesInView = cancels; }

    // Where the current (or last) touch is, in the given view's coordinates.
    QPointF locationInView(const QWidget* view) const;
    // Touches-cancelled sent from outside: a running gesture is cancelled, a possible one fails.
    void cancelTouches();

signals:
    // The action, sent on every state the gesture reports (began, changed, ended, cancelled).
    void triggered(platform::GestureRecognizer* recognizer);

protected:
    virtual void touchBegan(const Touch& touch);
    virtual void touchMoved(const Touch& touch);
    virtual void touchEnded(const Touch& touch);
    virtual void touchCancelled();
    // Back to Possible when the touch sequence is over; subclasses clear their own state.
    virtual void reset();
    // Moves the state machine: a move to Began or Recognized asks the delegate and the other recognizers
    // on the touch first and may turn into Failed.
    void setState(State state);
    const Touch& currentTouch() const { return m_touch; }
    const Touch& firstTouch() const { return m_first; }
    bool isActive() const { return m_state == State::Began || m_state == State::Changed; }

private:
    friend class GestureRouter;
    QPointer<QWidget> m_view;
    GestureRecognizerDelegate* m_delegate = nullptr;
    State m_state = State::Possible;
    bool m_enabled = true;
    bool m_cancelsTouchesInView = true;
    bool m_tracking = false;
    Touch m_first;
    Touch m_touch;
};

} // namespace platform
