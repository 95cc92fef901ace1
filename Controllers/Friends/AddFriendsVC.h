#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Friends/MobileAddressBookCell.h"
#include "Models/Contacts/FriendRequestListModel.h"

#include <QLineEdit>
#include <functional>

// What a chat with another user is opened with: the other party's messaging name and real name, and
// the user's own avatar and name as this request records them.
struct FriendChatOpening {
    QString chatter;
    QString navTitle;
    QString senderAvatar;
    QString senderNickName;
};

// "添加好友": search a doctor by an 11-digit phone number, enter the address book, and the friend
// requests under "新的好友", reloaded each time the screen comes on.
class AddFriendsVC final : public BaseViewController,
                           public platform::TableViewDataSource,
                           public platform::TableViewDelegate,
                           public MobileAddressBookCellDelegate {
    Q_OBJECT
public:
    static constexpr auto kTagInvite = "friend_invite";
    static constexpr auto kTagSearch = "friend_search";
    static constexpr auto kTooLongText = "不能输入更多";
    static constexpr auto kDigitsOnlyText = "请输入0~9数字";
    static constexpr auto kWrongNumberText = "输入的手机号码有误";
    static constexpr auto kFailureText = "网络过慢，请稍候重试";
    static constexpr auto kHeaderText = "   新的好友";
    static constexpr auto kEmptyText = "暂时没有新的添加好友消息！";
    static constexpr int kPhoneLength = 11;

    // The chat screen belongs to the chat area, which installs its maker here; without one an accepted
    // request opens nothing.
    using ChatScreenMaker = std::function<platform::ViewController*(const FriendChatOpening& opening)>;
    static void setChatScreenMaker(ChatScreenMaker maker);

    explicit AddFriendsVC(QWidget* parent = nullptr);
    ~AddFriendsVC() override;

    QLineEdit* searchField() const { return m_searchField; }
    platform::TableView* tabView() const { return m_tabView; }
    const QList<FriendRequestListModel>& dataArray() const { return m_dataArray; }

    void postFriendsList();
    void textchanged();
    void addBookBtnClick();
    void senderModel(const FriendRequestListModel& model) override;
    bool textFieldShouldReturn();
    bool shouldChangeCharactersInRange(int location, int length, const QString& replacementString);

    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    int heightForFooterInSection(platform::TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(platform::TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    void scrollViewWillBeginDragging(platform::TableView* tableView) override;

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void initSearchUI();
    void addTableView();

    QLineEdit* m_searchField = nullptr;
    platform::TableView* m_tabView = nullptr;
    QList<FriendRequestListModel> m_dataArray;
};
