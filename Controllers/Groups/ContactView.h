#pragma once

#include "Controllers/Groups/EMRemarkImageView.h"

#include <functional>

namespace platform {
class Button;
}

// A member tile with a delete badge at its top right, shown while the tile is editing.
class ContactView final : public EMRemarkImageView {
    Q_OBJECT
public:
    using DeleteContact = std::function<void(qint64 index)>;
    explicit ContactView(QWidget* parent = nullptr);

    void setEditing(bool editing) override;
    DeleteContact deleteContact() const { return m_deleteContact; }
    void setDeleteContact(DeleteContact block) { m_deleteContact = std::move(block); }
    void deleteAction();
    platform::Button* deleteButton() const { return m_deleteButton; }

protected:
    void layoutTile() override;

private:
    platform::Button* m_deleteButton = nullptr;
    DeleteContact m_deleteContact;
};
