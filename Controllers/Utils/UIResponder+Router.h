#pragma once

#include <QString>
#include <QVariantMap>

class QObject;

// Named events that a cell or a bubble sends up its chain of parents to the screen that handles
// them. A handler implements RouterResponder and switches on the name; what it does not handle it
// passes on with the base call.
class RouterResponder {
public:
    virtual ~RouterResponder() = default;
    // The default hands the same name and dictionary to the next responder; nothing happens when
    // there is none. Only a RouterResponder that is also a QObject has a next responder.
    virtual void routerEventWithName(const QString& eventName, const QVariantMap& userInfo);
};

namespace UIResponderRouter {

// Sends the event to `receiver`: a RouterResponder takes it in its override, any other object
// passes it on unchanged. The dictionary travels as given, nothing is queued.
void routerEventWithName(QObject* receiver, const QString& eventName, const QVariantMap& userInfo);
// The object's parent: a view's superview, a screen's container.
QObject* nextResponder(const QObject* responder);

} // namespace UIResponderRouter
