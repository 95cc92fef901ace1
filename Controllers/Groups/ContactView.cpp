/*
 * Adds a delete button to the base tile, hidden until editing starts; a click passes the tile's
 * current index to the stored callback, if one is set.
 */
#include "Controllers/Groups/ContactView.h"

#include "Controllers/Utils/Builder.h"
#include "Platform/ui/Button.h"

ContactView::ContactView(QWidget* parent)
    : EMRemarkImageView(parent)
{
    m_deleteButton = imageButton(this, QStringLiteral("group_invitee_delete"), QStringLiteral("删除"), QRect());
    m_deleteButton->hide();
    connect(m_deleteButton, &QAbstractButton::clicked, this, [this] { deleteAction(); });
    layoutTile();
}

void ContactView::setEditing(bool editing)
{
    if (editing == m_editing)
        return;
    m_editing = editing;
    m_deleteButton->setVisible(editing);
}

void ContactView::deleteAction()
{
    if (m_deleteContact)
        m_deleteContact(index());
}

void ContactView::layoutTile()
{
    EMRemarkImageView::layoutTile();
    if (m_deleteButton) {
        // QRect::right() is left + width - 1, hence the + 1: an image at x 10, 60 wide, puts the
        // button at 50.
        m_deleteButton->setGeometry(imageView()->geometry().right() + 1 - 20, 3, 30, 30);
        m_deleteButton->raise();
    }
}
