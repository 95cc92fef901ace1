/*
 * Drops mouse, wheel, key and touch events across the application while a nesting counter is above
 * zero. The first begin installs one event filter on the application object, which must exist by
 * then; the filter stays installed and checks the counter as events arrive. Begin and end only
 * move the counter, so input returns after the last matching end.
 */
#include "Platform/ui/Interaction.h"

#include <QApplication>
#include <QEvent>

namespace platform {

namespace {
int& ignoreCount()
{
    static int count = 0;
    return count;
}

class InputBlocker final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (ignoreCount() == 0)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            // True ends the delivery here. Other types, such as paint and timer events, pass, so
            // animations go on running.
            return true;
        default:
            return false;
        }
    }
};

void ensureBlocker()
{
    static InputBlocker* blocker = [] {
        auto* b = new InputBlocker;
        qApp->installEventFilter(b);
        return b;
    }();
    Q_UNUSED(blocker);
}
} // namespace

void Interaction::beginIgnoringEvents()
{
    ensureBlocker();
    ++ignoreCount();
}

void Interaction::endIgnoringEvents()
{
    // A surplus end is ignored; a negative count would swallow the effect of the next begin.
    if (ignoreCount() > 0)
        --ignoreCount();
}

bool Interaction::isIgnoringEvents()
{
    return ignoreCount() > 0;
}

} // namespace platform
