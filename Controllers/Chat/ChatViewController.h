#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Chat/ChatComposer.h"
#include "Controllers/Chat/ChatHistory.h"
#include "Controllers/Chat/ChatMessageMenu.h"
#include "Controllers/Chat/ChatMessageSender.h"
#include "Controllers/Chat/ChatTableSource.h"
#include "Controllers/Chat/DXChatBarMoreView.h"
#include "Controllers/Chat/DXMessageToolBar.h"
#include "Controllers/Chat/LocationViewController.h"
#include "Controllers/Utils/UIResponder+Router.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Account/ManagerinfoModel.h"
#include "Models/Orders/OrderModel.h"
#include "Platform/Time.h"
#include "Platform/kits/MessagingKit.h"

#include <QList>
#include <QPointer>
#include <QVariantMap>
#include <memory>
#include <optional>

namespace platform {
class RefreshHeader;
struct Notification;
} // namespace platform

class ChatMediaOpener;
class ChatReceipts;
class ChatVoiceRecorder;
class ChatroomMembership;

// Names and avatars of chatters, when a screen opening the chat knows better than the messages.
class ChatViewControllerDelegate {
public:
    virtual ~ChatViewControllerDelegate() = default;
    virtual std::optional<QString> nickNameWithChatter(const QString& chatter)
    {
        (void)chatter;
        return std::nullopt;
    }
    virtual std::optional<QString> avatarWithChatter(const QString& chatter)
    {
        (void)chatter;
        return std::nullopt;
    }
};

// The chat with one user, a group or a chatroom: the stored history in pages of 10 with time rows,
// new and received messages, read receipts, text with up to 8 uploaded pictures and a reply to a
// group member, voice messages, and the actions on each row. The screen lays out the table and the
// input bar and hands each job to its part: the history, the receipts, the sender, the composer of
// pictures and replies, the voice recorder, the opener of media and the message menu.
class ChatViewController : public BaseViewController,
                           public RouterResponder,
                           private DXMessageToolBarDelegate,
                           private DXChatBarMoreViewDelegate,
                           private platform::ChatManagerDelegate,
                           private LocationViewDelegate {
    Q_OBJECT
public:
    static constexpr int kPageSize = ChatHistory::kPageSize;
    static constexpr int kMaxPictures = ChatComposer::kMaxPictures;
    static constexpr qint64 kTimeRowGapMs = ChatHistory::kTimeRowGapMs;
    static constexpr qint64 kRefreshEndMs = 2000;
    // The table follows a change of the input bar's height, and a deleted row fades, over this long.
    static constexpr qint64 kTableAnimationMs = ChatMessageMenu::kFadeMs;
    static constexpr auto kAllShownText = "已显示全部";
    static constexpr auto kUploadFailedText = ChatComposer::kUploadFailedText;
    static constexpr auto kTooManyPicturesText = ChatComposer::kTooManyPicturesText;
    static constexpr auto kTakePhotoText = ChatComposer::kTakePhotoText;
    static constexpr auto kFromAlbumText = ChatComposer::kFromAlbumText;
    static constexpr auto kGroupTitle = "我的群聊";
    static constexpr auto kGroupNotice = ChatTableSource::kGroupNotice;
    static constexpr auto kConsultationNotice = ChatTableSource::kConsultationNotice;
    static constexpr auto kGraphicStartTag = ChatMessageSender::kGraphicStartTag;
    static constexpr auto kTuwen = "tuwen";

    ChatViewController(const QString& chatter, bool isGroup, QWidget* parent = nullptr);
    ChatViewController(const QString& chatter, int conversationType, QWidget* parent = nullptr);
    ~ChatViewController() override;

    QString chatter() const { return m_chatter; }
    int conversationType() const { return m_conversationType; }
    bool isChatGroup() const { return m_conversationType != 0; }
    int messageType() const { return m_conversationType < 3 ? m_conversationType : 0; }

    void setNavTitle(const QString& title) { m_navTitle = title; }
    void setDoctorInfo(const DoctorInfoModel& info);
    void setManageInfo(const ManagerinfoModel& info);
    void setSenderAvatar(const QString& avatar) { m_sender->setSenderAvatar(avatar); }
    void setSenderNickName(const QString& name) { m_sender->setSenderNickName(name); }
    void setOrderModel(const OrderModel& order);
    ChatViewControllerDelegate* delelgate = nullptr;

    QString navTitle() const { return m_navTitle; }
    std::optional<QString> senderAvatar() const { return m_sender->senderAvatar(); }
    std::optional<QString> senderNickName() const { return m_sender->senderNickName(); }

    // The parts.
    ChatHistory& history() const { return *m_history; }
    ChatReceipts& receipts() const { return *m_receipts; }
    ChatMessageSender& sender() const { return *m_sender; }
    ChatComposer& composer() const { return *m_composer; }
    ChatMediaOpener& media() const { return *m_media; }

    // History and rows.
    void loadMore();
    void addMessage(const platform::MessagingMessage& message, const std::optional<QVariantMap>& exts = std::nullopt);
    void reloadData();
    void scrollViewToBottom(bool animated);
    void setIsInvisible(bool invisible);
    bool isInvisible() const;

    // Row actions.
    void routerEventWithName(const QString& eventName, const QVariantMap& userInfo) override;
    void showMenuAtRow(int row);
    void removeAllMessages(const std::optional<platform::Notification>& notification);
    void back();
    void keyBoardHidden();

    // The room's detail: a group's members or a chatroom's occupants; a single chat has none.
    void showRoomContact();

    // What the screen shows and keeps, for its owner's checks.
    const QList<ChatRow>& dataSource() const { return m_history->rows(); }
    QList<platform::MessagingMessage> messages() const { return m_history->messages(); }
    platform::TableView* tableView() const { return m_tableView; }
    DXMessageToolBar* chatToolBar() const { return m_chatToolBar; }
    AssetsCollectionVC* assetsVC() const { return m_composer->assetsVC(); }
    platform::RefreshHeader* refreshHeader() const { return m_refreshHeader; }
    const QList<platform::PhotoPickerItem>& imageM() const { return m_composer->imageM(); }
    bool isReply() const { return m_composer->isReply(); }
    bool isKicked() const { return m_isKicked; }
    std::optional<int> longPressRow() const { return m_menu ? m_menu->longPressRow() : std::nullopt; }
    // Blocks until the history and rows queued so far are on the table (benchmarks, tests).
    void waitForQueue() { m_history->waitForQueue(); }

    // The input bar and its panel.
    void didSendText(const QString& text) override;
    void didChangeFrameToHeight(int toHeight) override;
    void inputTextViewWillBeginEditing(platform::PlaceholderTextView* textView) override;
    void didStartRecordingVoiceAction(QWidget* recordView) override;
    void didCancelRecordingVoiceAction(QWidget* recordView) override;
    void didFinishRecoingVoiceAction(QWidget* recordView) override;
    void moreViewPhotoAction(DXChatBarMoreView* moreView) override;
    void moreViewTakePicAction(DXChatBarMoreView* moreView) override;
    void moreViewLocationAction(DXChatBarMoreView* moreView) override;
    void moreViewAudioCallAction(DXChatBarMoreView* moreView) override;
    void moreViewVideoCallAction(DXChatBarMoreView* moreView) override;
    void sendLocationLatitude(double latitude, double longitude, const QString& address) override;
    // The action sheet's choice: 0 camera, 1 album.
    void photoSheetClicked(int buttonIndex);

    // The kit.
    void didReceiveMessage(const platform::MessagingMessage& message) override;
    void didReceiveCmdMessage(const platform::MessagingMessage& message) override;
    void didUpdateDeliveryState(const platform::MessagingMessage& message) override;
    void didReceiveHasReadResponse(const QString& chatter, const QString& messageId) override;
    void didFailToSendMessage(
        const QString& messageId, const QString& chatter, const platform::MessagingError& error) override;
    void didMessageAttachmentsStatusChanged(
        const platform::MessagingMessage& message, const std::optional<platform::MessagingError>& error) override;
    void didReceiveOfflineMessages(const QList<platform::MessagingMessage>& offline) override;
    void didFinishedReceiveOfflineMessages(const QList<platform::MessagingMessage>& offline) override;
    void groupDidUpdateInfo(
        const platform::MessagingGroup& group, const std::optional<platform::MessagingError>& error) override;
    void didLeaveGroup(const platform::MessagingGroup& group, platform::MessagingLeaveReason reason,
        const std::optional<platform::MessagingError>& error) override;
    void chatroomOccupantDidJoin(const platform::MessagingChatroom& chatroom, const QString& username) override;
    void chatroomOccupantDidLeave(const platform::MessagingChatroom& chatroom, const QString& username) override;
    void beKickedOutFromChatroom(
        const platform::MessagingChatroom& chatroom, platform::MessagingLeaveReason reason) override;
    void didLoginFromOtherDevice() override;
    void didRemovedFromServer() override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

private:
    platform::MessagingKit& kit() const;
    void buildTable(int width, int height);
    void observeNotifications();
    void decorate(MessageModel& model) const;
    void resend(const MessageModelPtr& model);
    void clearConversation(bool withHint);
    void exitGroup();
    void handleCallNotification(const platform::Notification& notification);
    void postCallOut(int type);

    QString m_chatter;
    int m_conversationType = 0;
    QString m_navTitle;
    std::optional<DoctorInfoModel> m_doctorInfo;
    std::optional<ManagerinfoModel> m_manageInfo;

    ChatHistory* m_history = nullptr;
    std::unique_ptr<ChatReceipts> m_receipts;
    std::unique_ptr<ChatMessageSender> m_sender;
    std::unique_ptr<ChatTableSource> m_tableSource;
    ChatComposer* m_composer = nullptr;
    ChatMediaOpener* m_media = nullptr;
    ChatVoiceRecorder* m_recorder = nullptr;
    ChatMessageMenu* m_menu = nullptr;
    std::unique_ptr<ChatroomMembership> m_chatroom;

    platform::TableView* m_tableView = nullptr;
    platform::RefreshHeader* m_refreshHeader = nullptr;
    DXMessageToolBar* m_chatToolBar = nullptr;
    // Ours while the bar does not show it (then it is the bar's child).
    QPointer<DXChatBarMoreView> m_moreView;
    bool m_isKicked = false;
    platform::Scheduler::TimerId m_tableResize = 0;
};
