/*
 * Fits a view to its parent's area less the insets, at once and again whenever the parent resizes,
 * through an event filter object that the view owns and that goes away with it.
 */
#include "Platform/ui/EdgePinning.h"

#include <QEvent>

namespace platform {

namespace {

class EdgePin final : public QObject {
public:
    EdgePin(QWidget* view, const QMargins& insets)
        : QObject(view)
        , m_view(view)
        , m_insets(insets)
    {
        view->parentWidget()->installEventFilter(this);
        place();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_view->parentWidget() && event->type() == QEvent::Resize)
            place();
        // Returning false lets the parent still handle its own resize.
        return false;
    }

private:
    void place() { m_view->setGeometry(m_view->parentWidget()->rect().marginsRemoved(m_insets)); }

    QWidget* m_view;
    QMargins m_insets;
};

} // namespace

void pinToParentEdges(QWidget* view, const QMargins& insets)
{
    if (!view || !view->parentWidget())
        return;
    new EdgePin(view, insets);
}

} // namespace platform
