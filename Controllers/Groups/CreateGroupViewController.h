/*
 * Declares a form page that is also the delegate of the chooser it opens. Its two flags, written
 * by the switch handlers, are what the style number is computed from. The views are made in
 * viewDidLoad, so their accessors return null before that.
 */
#pragma once

#include "Controllers/Groups/EMChooseViewController.h"
#include "Platform/ui/ViewController.h"

#include <QLabel>
#include <QLineEdit>

class EMTextView;
namespace platform {
class Switch;
}

// Creates a group: its name, description and style, then its first members from the contact
// chooser. Style: private (0), private where members invite (1), public on approval (2), open (3).
class CreateGroupViewController final : public platform::ViewController, public EMChooseViewDelegate {
    Q_OBJECT
public:
    explicit CreateGroupViewController(QWidget* parent = nullptr);

    bool isPublic() const { return m_isPublic; }
    bool isMemberOn() const { return m_isMemberOn; }
    // The style the two switches make now.
    int groupStyle() const;

    QLineEdit* textField() const { return m_textField; }
    EMTextView* textView() const { return m_textView; }
    QWidget* switchView() const { return m_switchView; }
    platform::Switch* groupTypeSwitch() const { return m_groupTypeSwitch; }
    platform::Switch* groupMemberSwitch() const { return m_groupMemberSwitch; }
    QLabel* groupTypeLabel() const { return m_groupTypeLabel; }
    QLabel* groupMemberTitleLabel() const { return m_groupMemberTitleLabel; }
    QLabel* groupMemberLabel() const { return m_groupMemberLabel; }
    QWidget* rightItem() const { return m_rightItem; }

    // Opens the chooser, or shows an alert and stays when the name is empty.
    void addContacts();
    // Also resets the member permission, so going public lands on style 2 and going private on
    // style 0.
    void groupTypeChange(bool on);
    void groupMemberChange(bool on);
    void didFinishSelectedSources(EMChooseViewController* controller, const QVariantList& sources) override;

protected:
    void viewDidLoad() override;

private:
    // Both false is style 0, which matches the texts the labels are first given.
    bool m_isPublic = false;
    bool m_isMemberOn = false;
    // The fields and switches belong to their Qt parents; these pointers must not be deleted here.
    QLineEdit* m_textField = nullptr;
    EMTextView* m_textView = nullptr;
    QWidget* m_switchView = nullptr;
    platform::Switch* m_groupTypeSwitch = nullptr;
    platform::Switch* m_groupMemberSwitch = nullptr;
    QLabel* m_groupTypeLabel = nullptr;
    QLabel* m_groupMemberTitleLabel = nullptr;
    QLabel* m_groupMemberLabel = nullptr;
    QWidget* m_rightItem = nullptr;
};
