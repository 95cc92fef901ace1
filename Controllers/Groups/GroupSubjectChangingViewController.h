/*
 * Declares the screen for reading or changing a group's subject; save() sends the text and leaves,
 * back() leaves without sending.
 */
#pragma once

#include "Platform/kits/MessagingTypes.h"
#include "Platform/ui/ViewController.h"

#include <QLineEdit>

// A group's subject: the owner changes it and saves, everyone else reads it.
class GroupSubjectChangingViewController final : public platform::ViewController {
    Q_OBJECT
public:
    explicit GroupSubjectChangingViewController(const platform::MessagingGroup& group, QWidget* parent = nullptr);

    bool isOwner() const { return m_isOwner; }
    QLineEdit* subjectField() const { return m_subjectField; }
    QWidget* saveButton() const { return m_saveButton; }

    void save();
    void back();

protected:
    void viewDidLoad() override;

private:
    void saveSubject();

    // A copy from the time of opening; a saved subject isn't written back to it.
    platform::MessagingGroup m_group;
    bool m_isOwner = false;
    QLineEdit* m_subjectField = nullptr;
    QWidget* m_saveButton = nullptr;
};
