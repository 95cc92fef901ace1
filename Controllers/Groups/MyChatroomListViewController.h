#pragma once

#include "Platform/kits/MessagingKit.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/ViewController.h"

#include <QList>
#include <QString>

class ListSearch;

// A chatroom the user once entered, as the chat screen recorded it on this device.
struct MyChatroom {
    QString chatroomId;
    QString chatroomName;
    static MyChatroom chatroomWithId(const QString& chatroomId, const QString& chatroomName)
    {
        return MyChatroom { chatroomId, chatroomName };
    }
};

// The chatrooms the user once entered, by name, below a row that opens the list of all chatrooms.
class MyChatroomListViewController final : public platform::ViewController,
                                           public platform::TableViewDataSource,
                                           public platform::TableViewDelegate,
                                           public platform::ChatManagerDelegate {
    Q_OBJECT
public:
    explicit MyChatroomListViewController(QWidget* parent = nullptr);
    ~MyChatroomListViewController() override;

    // The defaults key of the rooms the signed-in messaging user once entered.
    static QString storeKey();

    const QList<MyChatroom>& dataSource() const { return m_dataSource; }
    platform::TableView* tableView() const { return m_tableView; }
    ListSearch* search() const { return m_search; }

    void reloadDataSource();
    void showChatroomList();
    // Forgets the room of a row of section 1 on this device; nothing is sent to the service.
    void deleteRowAtIndexPath(const platform::IndexPath& indexPath);

    void beKickedOutFromChatroom(
        const platform::MessagingChatroom& chatroom, platform::MessagingLeaveReason reason) override;

    int numberOfSectionsInTableView(platform::TableView* tableView) override;
    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(platform::TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    bool canSwipeToDeleteRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    void commitDeleteForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    static void forget(const QString& chatroomId);

    QList<MyChatroom> m_dataSource;
    platform::TableView* m_tableView = nullptr;
    ListSearch* m_search = nullptr;
};
