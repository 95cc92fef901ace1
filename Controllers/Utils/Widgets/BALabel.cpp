/*
 * Connects a label's gesture recognisers to caller-supplied actions. addTarget creates a
 * recogniser the first time its kind of event is asked for and stores the action in a slot; the
 * recogniser's signal then leads through a fired handler to send, which calls the action with the
 * label. Registering an action does not enable interaction, which the constructor turns off.
 */
#include "Controllers/Utils/Widgets/BALabel.h"

#include "Controllers/Utils/Builder.h"
#include "Platform/ui/LongPressGestureRecognizer.h"
#include "Platform/ui/TapGestureRecognizer.h"

using platform::GestureRecognizer;

BALabel::BALabel(QWidget* parent)
    : QLabel(parent)
{
    styleLabel(this, {});
    setUserInteractionEnabled(false);
}

BALabel::BALabel(const QRect& frame, QWidget* parent)
    : BALabel(parent)
{
    setGeometry(frame);
}

void BALabel::setUserInteractionEnabled(bool enabled)
{
    // The Qt attribute means the opposite of enabled, hence the negation.
    setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

void BALabel::addTarget(QObject* target, Action action, int forControlEvents)
{
    Slot slot { target, target != nullptr, std::move(action) };
    switch (forControlEvents) {
    case Tap:
        // The recogniser is made and connected once and only the slot is replaced later, so a
        // second registration does not make the action fire twice.
        if (!m_tapGesture) {
            m_tapGesture = new platform::TapGestureRecognizer(this);
            connect(m_tapGesture, &GestureRecognizer::triggered, this, &BALabel::tapGestureFired);
            m_tapGesture->attach(this);
        }
        m_tap = std::move(slot);
        break;
    case LongPressBegan:
    // Both halves of a long press share one recogniser, and each has its own slot.
    case LongPressEnded:
        if (!m_longPressGesture) {
            m_longPressGesture = new platform::LongPressGestureRecognizer(this);
            connect(m_longPressGesture, &GestureRecognizer::triggered, this, &BALabel::longPressGestureFired);
            m_longPressGesture->attach(this);
        }
        (forControlEvents == LongPressBegan ? m_longPressBegan : m_longPressEnd) = std::move(slot);
        break;
    default:
        break;
    }
}

void BALabel::send(const Slot& slot)
{
    // The QPointer is null once the target is destroyed, and calling an empty std::function would
    // throw.
    if (slot.hasTarget && slot.target && slot.action)
        slot.action(this);
}

void BALabel::tapGestureFired(GestureRecognizer* recognizer)
{
    switch (recognizer->state()) {
    case GestureRecognizer::State::Ended:
    case GestureRecognizer::State::Cancelled:
    case GestureRecognizer::State::Failed:
        send(m_tap);
        break;
    default:
        break;
    }
}

void BALabel::longPressGestureFired(GestureRecognizer* recognizer)
{
    switch (recognizer->state()) {
    case GestureRecognizer::State::Began:
        send(m_longPressBegan);
        break;
    case GestureRecognizer::State::Ended:
    // Cancelled and Failed count as an end too, so a target that reacted to the start is also told
    // when the press is broken off.
    case GestureRecognizer::State::Cancelled:
    case GestureRecognizer::State::Failed:
        send(m_longPressEnd);
        break;
    default:
        break;
    }
}
