/*
 * Keeps a title and up to three widgets, and emits changed() only when a setter really alters
 * something. The widget setters all go through replace(), which schedules the old widget for
 * deletion, parks the new one hidden under the owner and then signals.
 */
#include "Platform/ui/NavigationItem.h"

namespace platform {

NavigationItem::NavigationItem(QWidget* owner)
    : QObject(owner)
    , m_owner(owner)
{
}

NavigationItem::~NavigationItem()
{
    // Widgets lent to a bar are not children of the owner: take them along.
    for (QWidget* w : { m_titleView.data(), m_left.data(), m_right.data() })
        if (w && w->parentWidget() != m_owner)
            w->deleteLater();
}

void NavigationItem::setTitle(const QString& title)
{
    if (m_title == title)
        return;
    m_title = title;
    emit changed();
}

void NavigationItem::setTitleView(QWidget* view)
{
    replace(m_titleView, view);
}

void NavigationItem::setLeftBarButtonItem(QWidget* view)
{
    replace(m_left, view);
}

void NavigationItem::setRightBarButtonItem(QWidget* view)
{
    replace(m_right, view);
}

void NavigationItem::setHidesBackButton(bool hides)
{
    if (m_hidesBackButton == hides)
        return;
    m_hidesBackButton = hides;
    emit changed();
}

void NavigationItem::park(QWidget* view)
{
    if (!view)
        return;
    // A widget already under the owner skips setParent(), so the hide() below is what keeps it out
    // of sight in every case.
    if (view->parentWidget() != m_owner)
        view->setParent(m_owner);
    view->hide();
}

void NavigationItem::replace(QPointer<QWidget>& slot, QWidget* view)
{
    // Setting the same widget again must stop here, or the slot would schedule the deletion of the
    // widget it keeps.
    if (slot == view)
        return;
    if (slot)
        slot->deleteLater();
    slot = view;
    if (view)
        park(view);
    emit changed();
}

} // namespace platform
