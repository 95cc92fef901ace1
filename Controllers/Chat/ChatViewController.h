#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Chat/AssetsCollectionVC.h"
#include "Controllers/Chat/DXChatBarMoreView.h"
#include "Controllers/Chat/DXMessageToolBar.h"
#include "Controllers/Chat/LocationViewController.h"
#include "Controllers/Utils/EMCDDeviceManager.h"
#include "Controllers/Utils/UIResponder+Router.h"
#include "Models/DoctorInfoModel.h"
#include "Models/ManagerinfoModel.h"
#include "Models/MessageModel.h"
#include "Models/OrderModel.h"
#include "Platform/Time.h"
#include "Platform/kits/MessagingKit.h"
#include "Platform/ui/PhotoPickerItems.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QVariantMap>
#include <mutex>
#include <optional>

namespace platform {
class ImagePickerController;
class RefreshHeader;
class SerialQueue;
class EditMenu;
struct Notification;
} // namespace platform

class ChatViewController;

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

// One table row of the chat: a time text, or a message.
struct ChatRow {
    QString time;
    MessageModelPtr model;
    bool isTime() const { return !model; }
};

// The chat with one user, a group or a chatroom: the stored history in pages of 10 with time rows,
// new and received messages, read receipts, text with up to 8 uploaded pictures and a reply to a
// group member, voice messages, and the actions on each row.
class ChatViewController : public BaseViewController,
                           public RouterResponder,
                           private platform::TableViewDataSource,
                           private platform::TableViewDelegate,
                           private DXMessageToolBarDelegate,
                           private DXChatBarMoreViewDelegate,
                           private platform::ChatManagerDelegate,
                           private EMCDDeviceManagerProximitySensorDelegate,
                           private LocationViewDelegate {
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;
    static constexpr int kMaxPictures = 8;
    static constexpr qint64 kTimeRowGapMs = 60000;
    static constexpr qint64 kRefreshEndMs = 2000;
    // The table follows a change of the input bar's height, and a deleted row fades, over this long.
    static constexpr qint64 kTableAnimationMs = 300;
    static constexpr auto kAllShownText = "已显示全部";
    static constexpr auto kUploadFailedText = "网络过慢，请稍候重试";
    static constexpr auto kTooManyPicturesText = "最多发送8张图片";
    static constexpr auto kTakePhotoText = "拍照";
    static constexpr auto kFromAlbumText = "从相册选择";
    static constexpr auto kGroupTitle = "我的群聊";
    static constexpr auto kGroupNotice
        = "您在此群发的群聊消息为公开信息，您可以看到他人的群聊信息，他人也可以看到您的群聊信息。";
    static constexpr auto kConsultationNotice
        = "会员已购买您的一对一图文咨询服务，这里所有的聊天内容仅对您和该会员可见。";
    static constexpr auto kGraphicStartTag = "graphic_start";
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
    void setSenderAvatar(const QString& avatar) { m_senderAvatar = avatar; }
    void setSenderNickName(const QString& name) { m_senderNickName = name; }
    void setOrderModel(const OrderModel& order);
    ChatViewControllerDelegate* delelgate = nullptr;

    QString navTitle() const { return m_navTitle; }
    std::optional<QString> senderAvatar() const { return m_senderAvatar; }
    std::optional<QString> senderNickName() const { return m_senderNickName; }

    // History and rows.
    void loadMoreMessagesFrom(qint64 timestamp, int count, bool append);
    void loadMore();
    QList<ChatRow> formatMessages(const QList<platform::MessagingMessage>& messages);
    QList<ChatRow> formatMessage(
        const platform::MessagingMessage& message, const std::optional<QVariantMap>& exts = std::nullopt);
    void addMessage(const platform::MessagingMessage& message, const std::optional<QVariantMap>& exts = std::nullopt);
    void reloadData();
    void reloadTableViewDataWithMessage(const platform::MessagingMessage& message);
    void downloadMessageAttachments(const platform::MessagingMessage& message);
    void scrollViewToBottom(bool animated);

    // Read receipts and marks.
    bool shouldAckMessage(const platform::MessagingMessage& message, bool read) const;
    bool shouldMarkMessageAsRead() const;
    void sendHasReadResponseForMessages(const QList<platform::MessagingMessage>& messages);
    void markMessagesAsRead(const QList<platform::MessagingMessage>& messages);
    void setIsInvisible(bool invisible);
    bool isInvisible() const { return m_isInvisible; }

    // Sending.
    void sendImageTextMessage(const QString& text, const std::optional<QString>& imageUrls,
        const std::optional<QString>& atSomeOneImage, const std::optional<QString>& atSomeOneUserName,
        const std::optional<QList<QImage>>& localImages);
    void sendAudioMessage(const platform::MessageBody& voice);
    void sendVideoMessage(const platform::MessageBody& video);
    // A movie of the camera, sent as MPEG-4 in place of the recording.
    void sendRecordedMovie(const QString& recordedFile);
    void firstAnswer();
    void addPhotosLayerViewWithImages(const QList<platform::PhotoPickerItem>& items);
    void createAssetsViewWithFlag(bool isReply);
    void clearAssetsView();
    void resetTableHeight();
    void keyBoardHidden();

    // Row actions.
    void routerEventWithName(const QString& eventName, const QVariantMap& userInfo) override;
    void showMenuAtRow(int row);
    void copyMenuAction();
    void deleteMenuAction();
    void removeAllMessages(const std::optional<platform::Notification>& notification);
    void playVideoWithVideoPath(const QString& path);
    void back();

    // The room's detail: a group's members or a chatroom's occupants; a single chat has none.
    void showRoomContact();

    // Chatrooms.
    void joinChatroom(const QString& chatroomId);
    void saveChatroom(const platform::MessagingChatroom& chatroom);

    // What the screen shows and keeps, for its owner's checks.
    const QList<ChatRow>& dataSource() const { return m_dataSource; }
    QList<platform::MessagingMessage> messages() const;
    platform::TableView* tableView() const { return m_tableView; }
    DXMessageToolBar* chatToolBar() const { return m_chatToolBar; }
    AssetsCollectionVC* assetsVC() const { return m_assetsVC; }
    platform::RefreshHeader* refreshHeader() const { return m_refreshHeader; }
    const QList<platform::PhotoPickerItem>& imageM() const { return m_imageM; }
    bool isReply() const { return m_isReply; }
    std::optional<QString> privateTo() const { return m_privateTo; }
    std::optional<QString> privateToImage() const { return m_privateToImage; }
    bool isPlayingAudio() const { return m_isPlayingAudio; }
    bool isKicked() const { return m_isKicked; }
    std::optional<int> longPressRow() const { return m_longPressRow; }
    // Blocks until the history and rows queued so far are on the table (benchmarks, tests).
    void waitForQueue();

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
    void proximitySensorChanged(bool isCloseToUser) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

private:
    bool isOfThisConversation(const platform::MessagingMessage& message) const;
    // Table.
    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(platform::TableView* tableView, int section) override;
    void scrollViewDidEndDragging(platform::TableView* tableView, bool willDecelerate) override;

    platform::MessagingKit& kit() const;
    MessageModelPtr modelFor(const platform::MessagingMessage& message, const std::optional<QVariantMap>& exts);
    std::optional<QString> headerText() const;
    int rowOfMessage(const QString& messageId) const;
    void replaceRow(int row, const MessageModelPtr& model);
    void ackVisibleMessages();
    void markAllRead();
    void ackIfAllowed(const platform::MessagingMessage& message);
    void uploadAndSend(const QString& text);
    void resetComposition();
    int barTop() const;
    int stripHeight() const;
    void fadeOutRows(int first, int last);
    void setTableHeight(int height);
    void chatAudioCellBubblePressed(const MessageModelPtr& model);
    void chatImageCellBubblePressed(const MessageModelPtr& model);
    void chatVideoCellPressed(const MessageModelPtr& model);
    void chatLocationCellBubblePressed(const MessageModelPtr& model);
    void showPicture(const QString& path, const platform::MessagingMessage& message);
    void resend(const MessageModelPtr& model);
    void replyTo(const MessageModelPtr& model);
    void clearConversation(bool withHint);
    void exitGroup();
    void handleCallNotification(const platform::Notification& notification);
    void handleLongPress(const QPoint& atTable);
    void leaveChatroomAtRelease();

    QString m_chatter;
    int m_conversationType = 0;
    QString m_navTitle;
    std::optional<DoctorInfoModel> m_doctorInfo;
    std::optional<ManagerinfoModel> m_manageInfo;
    std::optional<QString> m_senderAvatar;
    std::optional<QString> m_senderNickName;
    std::optional<OrderModel> m_orderModel;

    // Touched by the worker and the GUI thread alike.
    mutable std::mutex m_stateMutex;
    QList<platform::MessagingMessage> m_messages;
    std::optional<QDateTime> m_chatTagDate;

    QList<ChatRow> m_dataSource;
    platform::SerialQueue* m_messageQueue = nullptr;
    platform::TableView* m_tableView = nullptr;
    platform::RefreshHeader* m_refreshHeader = nullptr;
    DXMessageToolBar* m_chatToolBar = nullptr;
    // Ours while the bar does not show it (then it is the bar's child).
    QPointer<DXChatBarMoreView> m_moreView;
    QPointer<AssetsCollectionVC> m_assetsVC;
    QPointer<platform::ImagePickerController> m_cameraPicker;
    QList<platform::PhotoPickerItem> m_imageM;
    bool m_isReply = false;
    std::optional<QString> m_privateTo;
    std::optional<QString> m_privateToImage;
    bool m_isInvisible = false;
    bool m_isScrollToBottom = true;
    bool m_isPlayingAudio = false;
    bool m_isKicked = false;
    bool m_inBackground = false;
    bool m_isConsultation = false; // the conversation holds {tuwen: "tuwen"}
    std::optional<int> m_longPressRow;
    platform::Scheduler::TimerId m_tableResize = 0;
};
