/*
 * Turns the application's mouse events into touches and runs the gesture recognizers on them. A
 * left press gathers the enabled recognizers attached to the touched widget or its ancestors;
 * moves and the release go to those still waiting or running, and the end of the touch resets them
 * all. A recognizer reports through setState(), which asks the shared router whether it may begin
 * and lets it cancel the competitors. The router's participant list and flags describe the one
 * touch in progress.
 */
#include "Platform/ui/GestureRecognizer.h"

#include "Platform/Services.h"
#include "Platform/Time.h"
#include "Platform/ui/Interaction.h"

#include <QApplication>
#include <QMouseEvent>
#include <algorithm>

namespace platform {

bool GestureRecognizerDelegate::shouldReceiveTouch(GestureRecognizer*, QWidget*)
{
    return true;
}

bool GestureRecognizerDelegate::shouldBegin(GestureRecognizer*)
{
    return true;
}

bool GestureRecognizerDelegate::shouldRecognizeSimultaneously(GestureRecognizer*, GestureRecognizer*)
{
    return false;
}

// Qt hands a mouse press to one widget and then up its parents while they ignore it; the phone hands
// a touch to every recognizer of the touched view and of the views around it. One application-wide
// filter does the phone's part: it sees each mouse event once, feeds the recognizers of the touched
// widget's ancestors, and eats the rest of a touch that a recognizer has taken from the widget.
class GestureRouter final : public QObject {
public:
    static GestureRouter& instance()
    {
        // The first use needs a living QApplication to filter. The router is never deleted, so
        // recognizers destroyed late can still unregister.
        static GestureRouter* router = [] {
            auto* r = new GestureRouter;
            qApp->installEventFilter(r);
            return r;
        }();
        return *router;
    }

    void add(GestureRecognizer* r)
    {
        // Attaching again, say to another view, must not enter a recognizer twice, or it would get
        // every touch event twice.
        if (!m_all.contains(r))
            m_all.push_back(r);
    }
    void remove(GestureRecognizer* r)
    {
        m_all.removeAll(r);
        m_all.removeAll(nullptr);
    }

    bool mayBegin(GestureRecognizer* r) const
    {
        // A running gesture blocks a new one unless a delegate allows the pair. A recognized
        // one-shot gesture counts as running too, because it keeps that state until finish()
        // resets it.
        for (const auto& o : m_participants) {
            if (!o || o == r)
                continue;
            const bool running = o->isActive() || (o->state() == GestureRecognizer::Recognized && o->m_tracking);
            if (running && !simultaneous(r, o))
                return false;
        }
        return true;
    }

    void began(GestureRecognizer* r, bool continuous)
    {
        // Cancelling emits triggered(), so the loop runs over a copy, whose entries turn null if a
        // handler deletes a recognizer.
        const auto others = m_participants;
        for (const auto& o : others) {
            if (!o || o == r || simultaneous(r, o))
                continue;
            o->cancelTouches();
        }
        // A one-shot gesture leaves the widget its normal release; a continuous one takes the
        // touch, at most once per touch.
        if (continuous && r->cancelsTouchesInView() && !m_taken && m_receiver)
            takeFromView();
    }

    bool eventFilter(QObject* obj, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
            return false;
        auto* widget = qobject_cast<QWidget*>(obj);
        // The release sent by takeFromView() passes through this same filter; without the flag it
        // would be handled as the end of the real touch.
        if (!widget || m_sendingCancel || Interaction::isIgnoringEvents())
            return false;
        auto* me = static_cast<QMouseEvent*>(event);
        // A mouse event ignored by a widget comes here again for its parent, with the same type,
        // time and position. It gets the first answer again, so that the recognizers are not fed
        // twice.
        const bool repeat = m_lastReceiver && type == m_lastType && me->timestamp() == m_lastTimestamp
            && me->globalPosition() == m_lastGlobal && widget->isAncestorOf(m_lastReceiver);
        if (repeat)
            return m_lastEaten;
        m_lastReceiver = widget;
        m_lastType = type;
        m_lastTimestamp = me->timestamp();
        m_lastGlobal = me->globalPosition();
        m_lastEaten = handle(widget, type, me);
        return m_lastEaten;
    }

private:
    static bool simultaneous(GestureRecognizer* a, GestureRecognizer* b)
    {
        // A yes from either delegate is enough.
        return (a->delegate() && a->delegate()->shouldRecognizeSimultaneously(a, b))
            || (b->delegate() && b->delegate()->shouldRecognizeSimultaneously(b, a));
    }

    static bool listening(const GestureRecognizer* r)
    {
        const auto s = r->state();
        // Recognizers that ended, failed or were cancelled stay tracked until finish(), but get no
        // more of this touch.
        return r->m_tracking
            && (s == GestureRecognizer::State::Possible || s == GestureRecognizer::State::Began
                || s == GestureRecognizer::State::Changed);
    }

    bool handle(QWidget* widget, QEvent::Type type, QMouseEvent* me)
    {
        Touch touch { me->globalPosition(), Services::clock().nowMs(), widget };
        if (type == QEvent::MouseButtonPress) {
            if (me->button() != Qt::LeftButton)
                return false;
            // The last touch may still be open if its release was not handled, for example while
            // Interaction was ignoring events. Close it so its recognizers start afresh.
            if (m_active)
                finish();
            start(widget, touch);
            return false;
        }
        if (!m_active)
            return false;
        if (type == QEvent::MouseMove) {
            if (!(me->buttons() & Qt::LeftButton))
                return false;
            const auto list = m_participants;
            for (const auto& r : list) {
                if (r && listening(r)) {
                    r->m_touch = touch;
                    r->touchMoved(touch);
                }
            }
            return m_taken;
        }
        if (me->button() != Qt::LeftButton)
            return false;
        const auto list = m_participants;
        for (const auto& r : list) {
            if (r && listening(r)) {
                r->m_touch = touch;
                r->touchEnded(touch);
            }
        }
        // Read before finish() clears it. Once the touch was taken, the widget has had its
        // artificial release and must not get the real one.
        const bool taken = m_taken;
        finish();
        return taken;
    }

    void start(QWidget* widget, const Touch& touch)
    {
        // The loop below uses the entries without a null check, so those of deleted recognizers
        // have to go first.
        m_all.removeAll(nullptr);
        QList<GestureRecognizer*> found;
        for (const auto& r : std::as_const(m_all)) {
            QWidget* view = r->view();
            if (!r->isEnabled() || !view || !view->isVisible())
                continue;
            if (view != widget && !view->isAncestorOf(widget))
                continue;
            found.push_back(r);
        }
        // The innermost view's recognizers first, as the phone orders them.
        auto depth = [](const QWidget* w) {
            int d = 0;
            for (; w; w = w->parentWidget())
                ++d;
            return d;
        };
        // With a button in a list in a window the depths are 3, 2 and 1, so the button's
        // recognizers lead. Those of equal depth keep the order in which they were attached.
        std::stable_sort(found.begin(), found.end(),
            [&](GestureRecognizer* a, GestureRecognizer* b) { return depth(a->view()) > depth(b->view()); });
        m_participants.clear();
        for (GestureRecognizer* r : found) {
            if (r->delegate() && !r->delegate()->shouldReceiveTouch(r, widget))
                continue;
            m_participants.push_back(r);
        }
        // The touch must be fully set up before the first touchBegan(), since a recognizer may
        // begin right there and setState() then relies on the participants and the receiver.
        m_receiver = widget;
        m_taken = false;
        m_active = true;
        const auto list = m_participants;
        for (const auto& r : list) {
            if (!r)
                continue;
            r->m_tracking = true;
            r->m_first = touch;
            r->m_touch = touch;
            r->touchBegan(touch);
        }
    }

    void finish()
    {
        const auto list = m_participants;
        m_participants.clear();
        m_active = false;
        m_taken = false;
        m_receiver = nullptr;
        for (const auto& r : list) {
            if (!r)
                continue;
            // A gesture still running after the release was delivered ends as cancelled. This
            // comes before m_tracking is cleared, because cancelTouches() does nothing for an
            // untracked recognizer.
            if (r->isActive())
                r->cancelTouches();
            r->m_tracking = false;
            r->reset();
        }
    }

    // The widget under the finger gets a release far outside itself, which ends its press without a
    // click, the nearest Qt has to the phone's touches-cancelled.
    void takeFromView()
    {
        m_taken = true;
        QMouseEvent cancel(QEvent::MouseButtonRelease, QPointF(-100000, -100000), QPointF(-100000, -100000),
            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        m_sendingCancel = true;
        QCoreApplication::sendEvent(m_receiver, &cancel);
        m_sendingCancel = false;
    }

    QList<QPointer<GestureRecognizer>> m_all;
    QList<QPointer<GestureRecognizer>> m_participants;
    QPointer<QWidget> m_receiver;
    bool m_active = false;
    bool m_taken = false;
    bool m_sendingCancel = false;

    QPointer<QWidget> m_lastReceiver;
    QEvent::Type m_lastType = QEvent::None;
    quint64 m_lastTimestamp = 0;
    QPointF m_lastGlobal;
    bool m_lastEaten = false;
};

GestureRecognizer::GestureRecognizer(QObject* parent)
    : QObject(parent)
{
}

GestureRecognizer::~GestureRecognizer()
{
    GestureRouter::instance().remove(this);
}

void GestureRecognizer::attach(QWidget* view)
{
    m_view = view;
    if (view)
        GestureRouter::instance().add(this);
    else
        GestureRouter::instance().remove(this);
}

void GestureRecognizer::detach()
{
    // Cancel while the view is still set, so that a handler of the final triggered() can still ask
    // for it.
    cancelTouches();
    attach(nullptr);
}

void GestureRecognizer::setEnabled(bool enabled)
{
    // Disabling ends a running gesture at once. Enabling during a touch takes effect at the next
    // press, when start() picks the participants.
    if (!enabled)
        cancelTouches();
    m_enabled = enabled;
}

QPointF GestureRecognizer::locationInView(const QWidget* view) const
{
    if (!view)
        return m_touch.globalPos;
    return view->mapFromGlobal(m_touch.globalPos);
}

void GestureRecognizer::cancelTouches()
{
    if (!m_tracking)
        return;
    // touchCancelled() may let a subclass move to a final state itself; only if the gesture is
    // still active afterwards is it set and reported here. A gesture that was merely possible
    // fails without a signal.
    if (isActive()) {
        touchCancelled();
        if (isActive()) {
            m_state = State::Cancelled;
            emit triggered(this);
        }
    } else if (m_state == State::Possible) {
        touchCancelled();
        m_state = State::Failed;
    }
}

void GestureRecognizer::touchBegan(const Touch&) { }

void GestureRecognizer::touchMoved(const Touch&) { }

void GestureRecognizer::touchEnded(const Touch&) { }

void GestureRecognizer::touchCancelled() { }

void GestureRecognizer::reset()
{
    m_state = State::Possible;
}

void GestureRecognizer::setState(State state)
{
    // Only the step out of Possible needs permission; Began to Changed to Ended passes unasked.
    // Going straight from Possible to Ended is how a one-shot gesture is recognized.
    const bool beginning = m_state == State::Possible && (state == State::Began || state == State::Ended);
    if (beginning) {
        if ((m_delegate && !m_delegate->shouldBegin(this)) || !GestureRouter::instance().mayBegin(this))
            state = State::Failed;
    }
    // The new state is stored before the router acts, and the competitors are cancelled and the
    // widget's press ended before this gesture reports itself.
    m_state = state;
    if (beginning && state != State::Failed)
        GestureRouter::instance().began(this, state == State::Began);
    if (state != State::Failed && state != State::Possible)
        emit triggered(this);
}

} // namespace platform
