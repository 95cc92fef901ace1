/*
 * Declares a controller that acts as data source and delegate of its own table and as delegate of
 * its own alert. The group id is fixed at construction, while the group itself is optional and
 * comes later from a fetch, so code that uses it has to handle its absence.
 */
#pragma once

#include "Platform/kits/MessagingKit.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/ViewController.h"

#include <QLabel>
#include <optional>

namespace platform {
class Button;
}

// One public group: its name, owner and description, and a button that joins it at once or sends
// the owner an application, by the group's style.
class PublicGroupDetailViewController final : public platform::ViewController,
                                              public platform::TableViewDataSource,
                                              public platform::TableViewDelegate,
                                              public platform::AlertViewDelegate {
    Q_OBJECT
public:
    explicit PublicGroupDetailViewController(const QString& groupId, QWidget* parent = nullptr);

    const QString& groupId() const { return m_groupId; }
    // Empty until a fetch has replied, and replaced by each later reply.
    const std::optional<platform::MessagingGroup>& group() const { return m_group; }
    // This and the other view pointers below are null until viewDidLoad has built the views.
    platform::TableView* tableView() const { return m_tableView; }
    QWidget* headerView() const { return m_headerView; }
    QWidget* footerView() const { return m_footerView; }
    platform::Button* footerButton() const { return m_footerButton; }
    QLabel* nameLabel() const { return m_nameLabel; }

    // The description row grows with a description taller than 30 points.
    static int descriptionRowHeight(int measuredHeight);

    void fetchGroupInfo();
    // Returns before the views have changed; the update runs from the event loop.
    void reloadSubviewsInfo();
    // Whether the user's own groups hold this group.
    static bool isJoined(const std::optional<platform::MessagingGroup>& group);
    void joinAction();
    // Only opens the alert; the application is sent from clickedButtonAtIndex.
    void showMessageAlertView();
    void joinGroup(const QString& groupId);
    void applyJoinGroup(const QString& groupId, const QString& groupName, const QString& message);

    void clickedButtonAtIndex(platform::AlertView* alertView, int buttonIndex) override;

    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void buildHeader();
    void buildFooter();

    // Known before the group is fetched, so requests use this id and do not depend on m_group.
    QString m_groupId;
    std::optional<platform::MessagingGroup> m_group;
    platform::TableView* m_tableView = nullptr;
    QWidget* m_headerView = nullptr;
    QWidget* m_footerView = nullptr;
    platform::Button* m_footerButton = nullptr;
    QLabel* m_nameLabel = nullptr;
};
