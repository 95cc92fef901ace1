#pragma once

#include "Controllers/Groups/ChatOpening.h"
#include "Platform/kits/MessagingKit.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/ViewController.h"

#include <QList>
#include <functional>

class ListSearch;

// Every chatroom of the messaging service, fetched in one request; a row opens the room's chat.
class ChatroomListViewController final : public platform::ViewController,
                                         public platform::TableViewDataSource,
                                         public platform::TableViewDelegate,
                                         public platform::ChatManagerDelegate {
    Q_OBJECT
public:
    // The chat screen belongs to the chat area, which installs its maker here: the chatter and the
    // conversation type (2 for a chatroom). Without one a row opens nothing.
    using ChatScreenMaker = GroupsChatOpening::Maker;
    static void setChatScreenMaker(ChatScreenMaker maker);
    // Opens the chatroom's chat on the navigation stack, titled as given.
    static void openChatroom(platform::ViewController* from, const QString& chatroomId, const QString& title);

    explicit ChatroomListViewController(QWidget* parent = nullptr);
    ~ChatroomListViewController() override;

    const QList<platform::MessagingChatroom>& dataSource() const { return m_dataSource; }
    platform::TableView* tableView() const { return m_tableView; }
    ListSearch* search() const { return m_search; }

    void reloadDataSource();

    void beKickedOutFromChatroom(
        const platform::MessagingChatroom& chatroom, platform::MessagingLeaveReason reason) override;

    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QList<platform::MessagingChatroom> m_dataSource;
    platform::TableView* m_tableView = nullptr;
    ListSearch* m_search = nullptr;
};
