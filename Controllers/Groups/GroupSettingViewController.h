/*
 * Declares the screen with a group's notice and block switches, which is its own table's data
 * source and delegate. The switches, cells and save button are created in viewDidLoad, so their
 * accessors return null until the view is loaded. The switches hold what the user chose, m_group
 * what was last accepted, and the difference between them is what saveAction sends.
 */
#pragma once

#include "Platform/kits/MessagingTypes.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/ViewController.h"

namespace platform {
class Switch;
}

// A group's notice and block switches. The owner's notice switch applies at once; anyone else
// changes both and saves.
class GroupSettingViewController final : public platform::ViewController,
                                         public platform::TableViewDataSource,
                                         public platform::TableViewDelegate {
    Q_OBJECT
public:
    explicit GroupSettingViewController(const platform::MessagingGroup& group, QWidget* parent = nullptr);

    bool isOwner() const { return m_isOwner; }
    platform::Switch* pushSwitch() const { return m_pushSwitch; }
    platform::Switch* blockSwitch() const { return m_blockSwitch; }
    platform::TableView* tableView() const { return m_tableView; }
    QWidget* saveButton() const { return m_saveButton; }

    void saveAction();
    // Takes the reverse of the notice switch: true turns notices off. It sends without comparing
    // with m_group first, so the caller decides whether there is a change.
    void isIgnoreGroup(bool ignore);

    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    enum class RowKind { Notice, Block };
    // Reads the live block switch, so it may be called only after viewDidLoad for a user who isn't
    // the owner.
    QList<RowKind> rows() const;
    void pushSwitchChanged(bool on);
    void placeSwitch(platform::TableViewCell* cell, platform::Switch* control);
    // One HUD stands for every change on its way; it goes when the last answer is in.
    void beginChange();
    void endChange(bool failed);

    // The screen's own copy; successful answers update it here, not in the object the caller
    // passed.
    platform::MessagingGroup m_group;
    bool m_isOwner = false;
    platform::TableView* m_tableView = nullptr;
    platform::Switch* m_pushSwitch = nullptr;
    platform::Switch* m_blockSwitch = nullptr;
    platform::TableViewCell* m_noticeCell = nullptr;
    platform::TableViewCell* m_blockCell = nullptr;
    QWidget* m_saveButton = nullptr;
    // Requests sent and not yet answered; the HUD is shown on the step from 0 to 1 and hidden on
    // the step back to 0.
    int m_changesUnderWay = 0;
};
