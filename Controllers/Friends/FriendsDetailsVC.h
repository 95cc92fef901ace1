/*
 * Declares a screen that its caller sets up through plain setters and that hears back through two
 * inherited callbacks, choseAtIndex for the action sheet and onRequestFinished for server answers.
 * The mode flag, the registration state and the two records sit side by side with nothing tying
 * them together, so the caller has to fill the ones that belong to its mode. Widget pointers start
 * out null, and the accessors hand them out unchecked.
 */
#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Utils/Dialogs/CustomActionSheet.h"
#include "Models/Contacts/FriendRequestListModel.h"
#include "Models/Contacts/MobileAddessBookModel.h"

#include <QLineEdit>
#include <QPointer>

class InsetsLabel;

// "详细资料": one person with a message line and one action. Add mode (15) asks a found user to be a
// friend; address-book mode (10) asks a registered contact (isRegistQuordoc 20) or invites an
// unregistered one (10) by WeChat, SMS or QQ; agree mode (5) agrees to a request and greets the
// requester with a first chat message.
class FriendsDetailsVC final : public BaseViewController, public CustomActionSheetDelegate {
    Q_OBJECT
public:
    static constexpr int kFlagAgree = 5;
    static constexpr int kFlagAddressBook = 10;
    static constexpr int kFlagAdd = 15;
    // Has the same value as kFlagAddressBook, 10, but belongs in m_isRegistQuordoc and not in
    // m_flag. Both fields are plain int, so the compiler will not notice a swapped constant.
    static constexpr int kNotRegistered = 10;
    static constexpr int kRegistered = 20;
    static constexpr auto kTagAdd = "friend_add";
    static constexpr auto kTagAgree = "friend_agree";
    static constexpr auto kNoticeText
        = "您输入的手机还尚未注册ziz账号，您可以邀请TA注册，对方注册后将自动添加您为好友。";
    // QString::arg fills in the %1, so a reworded text has to keep it.
    static constexpr auto kGreetingText = "你已经添加了%1为好友,现在可以开始聊天";
    static constexpr auto kFailureText = "网络过慢，请稍候重试";
    static constexpr qint64 kCloseDelayMs = 1000;

    explicit FriendsDetailsVC(QWidget* parent = nullptr);
    ~FriendsDetailsVC() override;

    // The setters from here on only store their value and touch no widget; a call made after the
    // widgets are filled does not by itself change what is shown.
    void setFlag(int flag) { m_flag = flag; }
    int flag() const { return m_flag; }
    void setIsRegistQuordoc(int value) { m_isRegistQuordoc = value; }
    void setName(const QString& name) { m_name = name; }
    void setMobile(const QString& mobile) { m_mobile = mobile; }
    void setAvatar(const QString& avatar) { m_avatar = avatar; }
    // Stored as a copy, so the caller's own record may change or go away afterwards.
    void setBookModel(const MobileAddessBookModel& model) { m_bookModel = model; }
    void setModel(const FriendRequestListModel& model) { m_model = model; }
    const MobileAddessBookModel& bookModel() const { return m_bookModel; }
    const FriendRequestListModel& model() const { return m_model; }

    QLineEdit* texF() const { return m_texF; }
    InsetsLabel* notice() const { return m_notice; }
    QWidget* card() const { return m_card; }
    QWidget* messageRow() const { return m_messageRow; }
    QLabel* nameLabel() const { return m_nameLabel; }
    QLabel* phoneLabel() const { return m_phoneLabel; }
    QLabel* messageLabel() const { return m_messageLabel; }
    // The one action button the mode shows.
    platform::Button* actionButton() const { return m_action; }
    CustomActionSheet* sheet() const { return m_sheet; }

    void reviewBtnClick();
    void reviewBtnClick2();
    void reviewBtnClick3();
    void reviewBtnClick4();
    void addSheetView();
    void choseAtIndex(int index) override;
    QString getShareConten() const;
    void sendFriendsContent();
    void sendSMSContent();
    void QQ();
    void handleSendResult(int sendResult);

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;

private:
    void initUI();
    void compactLayout();
    // The action is a pointer to a member function, so a handler must belong to this class, take
    // no arguments and return void.
    platform::Button* greenButton(const QString& title, void (FriendsDetailsVC::*action)());
    void sendAdd(const QString& mobile);
    void greetRequester();

    // 0 is none of the three modes, so a caller that forgets setFlag leaves the screen without
    // one.
    int m_flag = 0;
    int m_isRegistQuordoc = 0;
    QString m_name;
    QString m_mobile;
    QString m_avatar;
    MobileAddessBookModel m_bookModel;
    FriendRequestListModel m_model;
    QString m_link;
    QString m_nameInfo;
    // Empty means no id is known, which keeps that case apart from an id of 0.
    std::optional<qint64> m_userId;

    InsetsLabel* m_notice = nullptr;
    QWidget* m_card = nullptr;
    QLabel* m_avatarView = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_phoneLabel = nullptr;
    QWidget* m_messageRow = nullptr;
    QLabel* m_messageLabel = nullptr;
    QLineEdit* m_texF = nullptr;
    platform::Button* m_invite = nullptr;
    platform::Button* m_action = nullptr;
    // A QPointer turns null by itself once the sheet is deleted, so sheet() yields null then and
    // not a dangling pointer.
    QPointer<CustomActionSheet> m_sheet;
};
