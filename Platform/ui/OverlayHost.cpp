/*
 * Remembers one window for the whole process in a QPointer, so that a deleted window reads as null
 * and window() falls back to searching the visible top-level widgets, or returns null.
 */
#include "Platform/ui/OverlayHost.h"

#include <QApplication>

namespace platform {

namespace {
QPointer<QWidget>& current()
{
    static QPointer<QWidget> w;
    return w;
}
} // namespace

void OverlayHost::setWindow(QWidget* window)
{
    current() = window;
}

QWidget* OverlayHost::window()
{
    if (current())
        return current();
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget* w : tops)
        if (w->isVisible() && w->parentWidget() == nullptr)
            return w;
    return nullptr;
}

} // namespace platform
