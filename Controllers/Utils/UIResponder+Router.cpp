/*
 * Passes a named event up the QObject parent chain to the nearest RouterResponder. The free
 * function finds that handler, and the default override restarts the search from the handler's own
 * parent, so the event climbs on only while overrides call the base.
 */
#include "Controllers/Utils/UIResponder+Router.h"

#include <QObject>

void RouterResponder::routerEventWithName(const QString& eventName, const QVariantMap& userInfo)
{
    if (auto* self = dynamic_cast<QObject*>(this))
        UIResponderRouter::routerEventWithName(UIResponderRouter::nextResponder(self), eventName, userInfo);
}

namespace UIResponderRouter {

void routerEventWithName(QObject* receiver, const QString& eventName, const QVariantMap& userInfo)
{
    // Climb iteratively past the objects that only pass events on.
    for (QObject* r = receiver; r; r = nextResponder(r)) {
        // The cross cast works on any QObject, whichever base class its RouterResponder side comes
        // with.
        if (auto* responder = dynamic_cast<RouterResponder*>(r)) {
            responder->routerEventWithName(eventName, userInfo);
            return;
        }
    }
}

QObject* nextResponder(const QObject* responder)
{
    return responder ? responder->parent() : nullptr;
}

} // namespace UIResponderRouter
