#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Chat/ChatListMessageModel.h"
#include "Controllers/Friends/AddFriendsOfQrCodeVC.h"
#include "Controllers/Utils/Widgets/QRVAddFriendView.h"
#include "Controllers/Utils/Widgets/QRVSearchBar.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Platform/kits/MessagingKit.h"
#include "Platform/ui/Animation.h"

#include <QHash>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QSet>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class ChatListCell;
class QRVSearchViewController;
namespace platform {
class RefreshHeader;
}

// What the chat screen of a tapped row is opened with.
struct ChatListChatOpening {
    QString chatter;
    int conversationType = 0;
    // The fan group is opened as "a group" rather than by the type of a conversation.
    bool openedAsGroup = false;
    std::optional<QString> navTitle;
    std::optional<DoctorInfoModel> doctorInfo;
    std::optional<QString> senderAvatar;
    std::optional<QString> senderNickName;
};

// The chat tab: the user's conversations merged with the service's rows (news channels, friend
// requests, system messages, the doctor's fan group and quick consultations), the tab's unread badge,
// a "+" menu to add friends and a search over the row names, revealed by pulling the list down.
class ChatListViewController final : public BaseViewController,
                                     public platform::TableViewDataSource,
                                     public platform::TableViewDelegate,
                                     public QRVSearchBarDelegate,
                                     public platform::ChatManagerDelegate {
    Q_OBJECT
public:
    static constexpr auto kTitle = "消息";
    static constexpr auto kTagNews = "news";
    static constexpr auto kTagAddFriend = "addFriend";
    static constexpr auto kTagSystemMessage = "systemMessage";
    static constexpr auto kNoGroupText = "没有群组";
    static constexpr auto kSearchPlaceholder = "搜索";
    // Shown above the conversations when messaging could not sign in by itself at this start.
    static constexpr auto kSignInNeededText
        = "重启后消息未能自动登录：本机没有保存密码的钥匙串服务。请退出账号后重新登录，才能收发消息。";
    static constexpr int kSignInNoticeHeight = 60;
    static constexpr int kSectionHeaderHeight = 10;
    static constexpr int kRevealOffset = 10;
    static constexpr qint64 kRevealMs = 300;

    // The screens the rows open belong to other areas, which install their makers at start; a row
    // whose maker is missing opens nothing.
    using ChatScreenMaker = std::function<platform::ViewController*(const ChatListChatOpening& opening)>;
    using NewsScreenMaker = std::function<platform::ViewController*()>;
    using MessageCenterMaker = std::function<platform::ViewController*()>;
    static void setChatScreenMaker(ChatScreenMaker maker);
    static void setNewsScreenMaker(NewsScreenMaker maker);
    static void setMessageCenterMaker(MessageCenterMaker maker);

    explicit ChatListViewController(QWidget* parent = nullptr);
    ~ChatListViewController() override;

    void requestNews();
    void addFriendRequset();
    void requestSystemMessage();

    // Builds the rows from the messaging kit and the answers kept, and sets the tab's badge.
    QList<ChatListMessageModelPtr> loadDataSource();
    void refreshDataSource();
    void setUpTabbarBadge(qint64 count);
    void pushWithModel(const ChatListMessageModelPtr& model);
    void removeEmptyConversationsFromDB();
    void registerNotifications();
    void unregisterNotifications();

    const QList<ChatListMessageModelPtr>& dataSource() const { return m_dataSource; }
    const QList<QRVInformationModel>& newsArray() const { return m_newsArray; }
    const QList<FriendRequestListModel>& friendRequestArray() const { return m_friendRequestArray; }
    ChatListMessageModelPtr systemMessage() const { return m_systemMessage; }
    platform::TableView* tableView() const { return m_tableView; }
    QRVSearchBar* searchBar() const { return m_searchBar; }
    QRVSearchViewController* searchController() const { return m_searchController; }
    QRVAddFriendView* addFriendView() const { return m_addFriendView; }
    AddFriendsOfQrCodeVC* addFriendsOfQrCodeVC() const { return m_addFriendsOfQrCodeVC; }
    platform::RefreshHeader* refreshHeader() const { return m_refreshHeader; }
    QWidget* addButton() const { return m_addButton; }
    bool isSearchBarRevealed() const { return m_searchRevealed; }

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

    // The table.
    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    bool canEditRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    void scrollViewWillBeginDragging(platform::TableView* tableView) override;
    void scrollViewDidScroll(platform::TableView* tableView) override;

    // The search field.
    void searchBarTextDidChange(QRVSearchBar* searchBar, const QString& text) override;
    void searchBarCancelButtonClicked(QRVSearchBar* searchBar) override;

    // The messaging kit, while the tab is shown.
    void didReceiveMessage(const platform::MessagingMessage& message) override;
    void didUnreadMessagesCountChanged() override;
    void didUpdateGroupList(
        const QList<platform::MessagingGroup>& groups, const std::optional<platform::MessagingError>& error) override;
    void willReceiveOfflineMessages() override;
    void didReceiveOfflineMessages(const QList<platform::MessagingMessage>& messages) override;
    void didFinishedReceiveOfflineMessages(const QList<platform::MessagingMessage>& messages) override;
    void didLoginWithInfo(const std::optional<platform::MessagingLoginInfo>& info,
        const std::optional<platform::MessagingError>& error) override;
    void didAutoLoginWithInfo(const std::optional<platform::MessagingLoginInfo>& info,
        const std::optional<platform::MessagingError>& error) override;

    // The notice that messaging needs the user to sign in again; null while it does not.
    QLabel* signInNotice() const { return m_signInNotice; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupBarButtons();
    void showAddFriendMenu();
    void openAddFriends();
    void openFriendQrCode();
    void pushScreen(platform::ViewController* screen);
    ChatListCell* rowCell(platform::TableView* tableView, const ChatListMessageModelPtr& row, int index);
    void setSearchBarRevealed(bool revealed);
    void placeSearchAndTable(double revealed);
    QRect tableFrame() const;
    void showSearchResults(const QVariantList& results);
    static bool isDoctor();
    void updateSignInNotice();
    // The rows in the order shown: the time-ordered ones with the service's fixed rows among them.
    QList<ChatListMessageModelPtr> composeRows() const;
    // Moves the rows of these conversations to their places by time and tells the table; false when
    // the list must be built again instead.
    bool moveArrivedRows(const QSet<QString>& chatters);

    QList<ChatListMessageModelPtr> m_dataSource;
    QList<QRVInformationModel> m_newsArray;
    QList<FriendRequestListModel> m_friendRequestArray;
    ChatListMessageModelPtr m_systemMessage;
    platform::TableView* m_tableView = nullptr;
    QRVSearchBar* m_searchBar = nullptr;
    QRVSearchViewController* m_searchController = nullptr;
    platform::RefreshHeader* m_refreshHeader = nullptr;
    QPointer<QRVAddFriendView> m_addFriendView;
    QPointer<AddFriendsOfQrCodeVC> m_addFriendsOfQrCodeVC;
    QWidget* m_addButton = nullptr;
    bool m_searchRevealed = false;
    double m_revealProgress = 0;
    platform::Animation::Id m_revealAnimation = 0;
    // The lists of the searches still running, oldest first: each is kept until its result is in.
    std::deque<std::shared_ptr<const QVariantList>> m_searchSources;
    // The conversation rows of the last rebuild by chatter, and the user they were built for: a
    // rebuild (every kit event and answer) makes rows only for the conversations that changed.
    QHash<QString, ChatListMessageModelPtr> m_conversationRows;
    QString m_conversationRowsUser;
    QPointer<QLabel> m_signInNotice;
    // The last rebuild's conversations, channels and friend requests, newest first, and the fixed rows
    // placed among them; the badge's sum.
    QList<ChatListMessageModelPtr> m_timeOrderedRows;
    ChatListMessageModelPtr m_fanGroupRow;
    ChatListMessageModelPtr m_quickRow;
    qint64 m_unreadTotal = 0;
    // Conversations that received a message since the last rebuild or move.
    QSet<QString> m_arrivedChatters;
};
