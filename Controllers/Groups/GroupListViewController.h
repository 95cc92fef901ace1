#pragma once

#include "Controllers/Groups/ChatOpening.h"
#include "Platform/kits/MessagingKit.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/ViewController.h"

#include <QList>
#include <functional>

class ListSearch;

// The groups the signed-in user belongs to, below two rows that create a group and browse the public
// groups; a group's row opens its group chat.
class GroupListViewController final : public platform::ViewController,
                                      public platform::TableViewDataSource,
                                      public platform::TableViewDelegate,
                                      public platform::ChatManagerDelegate {
    Q_OBJECT
public:
    // The chat screen belongs to the chat area, which installs its maker here: the chatter and the
    // conversation type (1 for a group). Without one a row opens nothing.
    using ChatScreenMaker = GroupsChatOpening::Maker;
    static void setChatScreenMaker(ChatScreenMaker maker);
    // Opens the group's chat on the navigation stack, titled as given.
    static void openGroupChat(platform::ViewController* from, const QString& groupId, const QString& title);

    explicit GroupListViewController(QWidget* parent = nullptr);
    ~GroupListViewController() override;

    const QList<platform::MessagingGroup>& dataSource() const { return m_dataSource; }
    platform::TableView* tableView() const { return m_tableView; }
    ListSearch* search() const { return m_search; }

    void reloadDataSource();
    void showPublicGroupList();
    void createGroup();

    void didUpdateGroupList(
        const QList<platform::MessagingGroup>&, const std::optional<platform::MessagingError>&) override;
    void groupDidUpdateInfo(const platform::MessagingGroup&, const std::optional<platform::MessagingError>&) override;

    int numberOfSectionsInTableView(platform::TableView* tableView) override;
    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(platform::TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QList<platform::MessagingGroup> m_dataSource;
    platform::TableView* m_tableView = nullptr;
    ListSearch* m_search = nullptr;
};
