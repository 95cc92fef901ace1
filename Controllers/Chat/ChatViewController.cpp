#include "Controllers/Chat/ChatViewController.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Chat/AssetsCollectionVC.h"
#include "Controllers/Chat/EMAlertView.h"
#include "Controllers/Chat/EMChatAudioBubbleView.h"
#include "Controllers/Chat/EMChatBaseBubbleView.h"
#include "Controllers/Chat/EMChatImageBubbleView.h"
#include "Controllers/Chat/EMChatImageTextBubbleView.h"
#include "Controllers/Chat/EMChatLocationBubbleView.h"
#include "Controllers/Chat/EMChatTextBubbleView.h"
#include "Controllers/Chat/EMChatVideoBubbleView.h"
#include "Controllers/Chat/EMChatViewCell.h"
#include "Controllers/Chat/MessageModelManager.h"
#include "Controllers/Groups/ChatGroupDetailViewController.h"
#include "Controllers/Groups/ChatroomDetailViewController.h"
#include "Controllers/Utils/ChatSendHelper.h"
#include "Controllers/Utils/InsetsLabel.h"
#include "Controllers/Utils/LocalizedStrings.h"
#include "Controllers/Utils/MessageReadManager.h"
#include "Controllers/Utils/NSDate+Category.h"
#include "Controllers/Utils/NSString+regular.h"
#include "Controllers/Utils/UIViewController+HUD.h"
#include "Models/SessionKeys.h"
#include "Network/QRVUpLoadImageTool.h"
#include "Platform/NotificationCenter.h"
#include "Platform/SerialQueue.h"
#include "Platform/Services.h"
#include "Platform/Time.h"
#include "Platform/UrlOpener.h"
#include "Platform/UserDefaults.h"
#include "Platform/kits/ApplicationEvent.h"
#include "Platform/ui/ActionSheet.h"
#include "Platform/ui/Animation.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/EditMenu.h"
#include "Platform/ui/ImagePickerController.h"
#include "Platform/ui/LongPressGestureRecognizer.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/MoviePlayerViewController.h"
#include "Platform/ui/MultiPhotoPicker.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/OverlayHost.h"
#include "Platform/ui/PlaceholderTextView.h"
#include "Platform/ui/RefreshHeader.h"
#include "Platform/ui/TapGestureRecognizer.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QRandomGenerator>
#include <cmath>

using platform::MessageBodyType;
using platform::MessagingMessage;

namespace chat_view_detail {

constexpr auto kRemoveAllMessages = "RemoveAllMessages";
constexpr auto kExitGroup = "ExitGroup";
constexpr auto kInsertCallMessage = "insertCallMessage";
constexpr auto kAppDidEnterBackground = "applicationDidEnterBackground";
constexpr auto kCallOutWithChatter = "callOutWithChatter";
constexpr auto kCallControllerClose = "callControllerClose";
constexpr auto kUnread = "unread";
const QColor kBackground(248, 248, 248);

int viewHeight()
{
    // Below the status strip and the navigation bar.
    return platform::MainScreen::main().height() - 64;
}

bool isAttachmentPending(platform::AttachmentDownloadState state)
{
    return state == platform::AttachmentDownloadState::Failed || state == platform::AttachmentDownloadState::Pending;
}

QString localPathOf(const MessageModel& model)
{
    if (!model.message.bodies.isEmpty())
        return model.message.bodies.first().localPath;
    return model.localPath;
}

// Answers the camera of the "拍照" action on behalf of the screen.
class CameraDelegate final : public QObject, public platform::ImagePickerControllerDelegate {
public:
    CameraDelegate(QObject* parent, std::function<void(std::optional<QImage>)> done,
        std::function<void(const QString&)> movie = {})
        : QObject(parent)
        , m_done(std::move(done))
        , m_movie(std::move(movie))
    {
    }
    void didFinishPickingMovie(platform::ImagePickerController* picker, const QString& recordedFile) override
    {
        if (!m_movie) {
            imagePickerControllerDidCancel(picker);
            return;
        }
        picker->dismissViewController(true);
        m_movie(recordedFile);
        m_done(std::nullopt);
        deleteLater();
    }
    void didFinishPickingImage(platform::ImagePickerController* picker, const QImage& image) override
    {
        picker->dismissViewController(true);
        m_done(image);
        deleteLater();
    }
    void imagePickerControllerDidCancel(platform::ImagePickerController* picker) override
    {
        picker->dismissViewController(true);
        m_done(std::nullopt);
        deleteLater();
    }

private:
    std::function<void(std::optional<QImage>)> m_done;
    std::function<void(const QString&)> m_movie;
};

} // namespace chat_view_detail

ChatViewController::ChatViewController(const QString& chatter, bool isGroup, QWidget* parent)
    : ChatViewController(chatter, isGroup ? 1 : 0, parent)
{
}

ChatViewController::ChatViewController(const QString& chatter, int conversationType, QWidget* parent)
    : BaseViewController(parent)
    , m_chatter(chatter)
    , m_conversationType(conversationType)
    , m_messageQueue(new platform::SerialQueue(this))
{
    // The conversation's extension changes only through setOrderModel: read once, not at each layout.
    const platform::MessagingConversation conversation
        = kit().conversationForChatter(m_chatter, platform::MessagingConversationType(messageType()), true);
    m_isConsultation = conversation.ext.value(QString::fromLatin1(kTuwen)).toString() == QLatin1String(kTuwen);
    kit().markAllMessagesAsRead(m_chatter);
    // Every chat screen, however it was made, lays its strip out again when the photo browser or
    // the picker closes.
    platform::Services::notifications().addObserver(
        QString::fromLatin1(K_Notyfication_resetTableheight), this, [this](const auto&) { resetTableHeight(); });
}

ChatViewController::~ChatViewController()
{
    // The worker reads this screen's state: stop it before anything else goes.
    delete m_messageQueue;
    m_messageQueue = nullptr;
    if (m_tableView) {
        m_tableView->setDelegate(nullptr);
        m_tableView->setDataSource(nullptr);
    }
    if (m_chatToolBar)
        m_chatToolBar->delegate = nullptr;
    if (m_moreView) {
        m_moreView->delegate = nullptr;
        if (!m_moreView->parent())
            delete m_moreView.data();
    }
    EMCDDeviceManager& device = EMCDDeviceManager::sharedInstance();
    if (m_isPlayingAudio) {
        device.stopPlaying();
        MessageReadManager::defaultManager().stopMessageAudioModel();
    }
    if (device.delegate == this)
        device.delegate = nullptr;
    platform::Services::notifications().removeObserver(this);
    kit().removeDelegate(this);
    leaveChatroomAtRelease();
    if (m_assetsVC && m_assetsVC->parentWidget() != this)
        m_assetsVC->deleteLater();
}

platform::MessagingKit& ChatViewController::kit() const
{
    return platform::Services::get<platform::MessagingKit>();
}

QList<MessagingMessage> ChatViewController::messages() const
{
    std::lock_guard lock(m_stateMutex);
    return m_messages;
}

void ChatViewController::waitForQueue()
{
    m_messageQueue->waitForIdle();
}

// ---- setters ----

void ChatViewController::setDoctorInfo(const DoctorInfoModel& info)
{
    m_doctorInfo = info;
    m_senderAvatar = info.avatar;
    m_senderNickName = info.realname;
}

void ChatViewController::setManageInfo(const ManagerinfoModel& info)
{
    m_manageInfo = info;
    m_senderAvatar = info.avatar;
    m_senderNickName = info.realname;
}

void ChatViewController::setOrderModel(const OrderModel& order)
{
    m_orderModel = order;
    if (!isChatGroup()) {
        kit().setConversationExt(m_chatter, { { QString::fromLatin1(kTuwen), QString::fromLatin1(kTuwen) } });
        m_isConsultation = true;
    }
}

// ---- building ----

void ChatViewController::viewDidLoad()
{
    using namespace chat_view_detail;
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    const int width = platform::MainScreen::main().width();
    const int height = viewHeight();
    auto& center = platform::Services::notifications();

    setNaviBarButtonItemImage(
        QStringLiteral("back"), 0, 10, 12, 20, QString(), [this] { back(); }, QStringLiteral("left"), Qt::white);
    hideTabbar();
    center.addObserver(
        QString::fromLatin1(platform::kApplicationDidBecomeActiveNotification), this, [this](const auto&) {
            m_inBackground = false;
            reloadData();
        });
    center.addObserver(QString::fromLatin1(platform::kApplicationDidEnterBackgroundNotification), this,
        [this](const auto&) { m_inBackground = true; });
    center.addObserver(QString::fromLatin1(platform::kApplicationWillEnterForegroundNotification), this,
        [this](const auto&) { m_inBackground = false; });
    setCustomLabP(isChatGroup() ? QString::fromUtf8(kGroupTitle) : m_navTitle);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    setPalette(pal);

    EMCDDeviceManager::sharedInstance().delegate = this;
    kit().removeDelegate(this);
    kit().addDelegate(this);

    center.addObserver(QString::fromLatin1(kRemoveAllMessages), this,
        [this](const platform::Notification& n) { removeAllMessages(n); });
    center.addObserver(QString::fromLatin1(kExitGroup), this, [this](const auto&) { exitGroup(); });
    center.addObserver(QString::fromLatin1(kInsertCallMessage), this, [this](const platform::Notification& n) {
        if (!n.object.canConvert<MessagingMessage>())
            return;
        const MessagingMessage message = n.object.value<MessagingMessage>();
        addMessage(message);
        kit().insertMessage(message);
    });
    center.addObserver(QString::fromLatin1(kAppDidEnterBackground), this, [this](const auto&) {
        if (m_chatToolBar)
            m_chatToolBar->cancelTouchRecord();
        markAllRead();
    });

    m_isScrollToBottom = true;

    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, this);
    m_tableView->setObjectName(QStringLiteral("chatTable"));
    m_tableView->setGeometry(0, 0, width, height - DXMessageToolBar::defaultHeight());
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setBackgroundColor(kBackground);
    auto* emptyFooter = new QWidget;
    emptyFooter->resize(width, 0);
    m_tableView->setTableFooterView(emptyFooter);
    m_tableView->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    auto* longPress = new platform::LongPressGestureRecognizer(m_tableView);
    longPress->setMinimumPressDurationMs(500);
    connect(longPress, &platform::GestureRecognizer::triggered, this, [this](platform::GestureRecognizer* r) {
        if (r->state() == platform::GestureRecognizer::State::Began)
            handleLongPress(r->locationInView(m_tableView).toPoint());
    });
    longPress->attach(m_tableView);
    m_refreshHeader = new platform::RefreshHeader(m_tableView, [this] { loadMore(); });

    m_chatToolBar = new DXMessageToolBar(
        QRect(0, height - DXMessageToolBar::defaultHeight(), width, DXMessageToolBar::defaultHeight()));
    m_moreView = new DXChatBarMoreView(QRect(0, 46, width, 80), isChatGroup() ? 1 : 0);
    m_moreView->delegate = this;
    m_chatToolBar->moreView = m_moreView.data();
    m_chatToolBar->delegate = this;
    m_chatToolBar->setParent(this);
    m_chatToolBar->show();

    auto* tap = new platform::TapGestureRecognizer(this);
    tap->setCancelsTouchesInView(false);
    connect(tap, &platform::GestureRecognizer::triggered, this, [this] { keyBoardHidden(); });
    tap->attach(this);

    loadMoreMessagesFrom(platform::Services::clock().nowMs() + 1, kPageSize, false);

    center.addObserver(QString::fromLatin1(kCallOutWithChatter), this,
        [this](const platform::Notification& n) { handleCallNotification(n); });
    center.addObserver(QString::fromLatin1(kCallControllerClose), this,
        [this](const platform::Notification& n) { handleCallNotification(n); });

    if (m_conversationType == 2)
        joinChatroom(m_chatter);
}

void ChatViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    hideTabbar();
    if (m_isScrollToBottom)
        scrollViewToBottom(false);
    else
        m_isScrollToBottom = true;
    setIsInvisible(false);
}

void ChatViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    clearAssetsView();
    markAllRead();
    EMCDDeviceManager::sharedInstance().disableProximitySensor();
    setIsInvisible(true);
}

void ChatViewController::back()
{
    const platform::MessagingConversation conversation
        = kit().conversationForChatter(m_chatter, platform::MessagingConversationType(messageType()), false);
    if (!conversation.latestMessage)
        kit().removeConversations({ m_chatter }, false);
    if (platform::NavigationController* nav = navigationController())
        nav->popViewController(true);
    showTabbar();
    platform::UserDefaults& defaults = platform::Services::defaults();
    defaults.setObject(QString::fromLatin1(chat_view_detail::kUnread), 0);
    defaults.synchronize();
}

// ---- history and rows ----

MessageModelPtr ChatViewController::modelFor(const MessagingMessage& message, const std::optional<QVariantMap>& exts)
{
    MessageModelPtr model
        = exts ? MessageModelManager::modelWithMessage(message, exts) : MessageModelManager::modelWithMessage(message);
    if (model && delelgate) {
        const QString who = model->username;
        if (const std::optional<QString> nick = delelgate->nickNameWithChatter(who))
            model->nickName = nick->isEmpty() ? model->username : *nick;
        if (const std::optional<QString> avatar = delelgate->avatarWithChatter(who))
            model->headImageURL = QUrl(*avatar);
    }
    return model;
}

QList<ChatRow> ChatViewController::formatMessage(
    const MessagingMessage& message, const std::optional<QVariantMap>& exts)
{
    QList<ChatRow> rows;
    const QDateTime date = NSDateCategory::dateWithTimeIntervalInMilliSecondSince1970(double(message.timestamp));
    bool timeRow = false;
    {
        std::lock_guard lock(m_stateMutex);
        const QDateTime tag = m_chatTagDate.value_or(QDateTime::fromMSecsSinceEpoch(0, Qt::UTC));
        const qint64 gap = tag.msecsTo(date);
        if (gap > kTimeRowGapMs || gap < -kTimeRowGapMs) {
            m_chatTagDate = date;
            timeRow = true;
        }
    }
    if (timeRow)
        rows << ChatRow { NSDateCategory::formattedTime(date), nullptr };
    if (MessageModelPtr model = modelFor(message, exts))
        rows << ChatRow { QString(), model };
    return rows;
}

QList<ChatRow> ChatViewController::formatMessages(const QList<MessagingMessage>& messages)
{
    QList<ChatRow> rows;
    for (const MessagingMessage& message : messages)
        rows << formatMessage(message);
    return rows;
}

void ChatViewController::loadMoreMessagesFrom(qint64 timestamp, int count, bool append)
{
    struct Loaded {
        QList<MessagingMessage> messages;
        QList<ChatRow> rows;
    };
    qint64 newest = 0;
    {
        std::lock_guard lock(m_stateMutex);
        if (!m_messages.isEmpty())
            newest = m_messages.last().timestamp;
    }
    m_messageQueue->async<Loaded>(
        [this, timestamp, count, append, newest] {
            Loaded loaded;
            loaded.messages = kit().loadMessages(m_chatter, timestamp, count);
            if (loaded.messages.isEmpty())
                return loaded;
            loaded.rows = formatMessages(loaded.messages);
            if (append) {
                const qint64 last = qMax(newest, loaded.messages.last().timestamp);
                std::lock_guard lock(m_stateMutex);
                m_chatTagDate = NSDateCategory::dateWithTimeIntervalInMilliSecondSince1970(double(last));
            }
            return loaded;
        },
        [this, append](Loaded loaded) {
            if (loaded.messages.isEmpty()) {
                if (append)
                    showMbHudWithInfo(QString::fromUtf8(kAllShownText));
                return;
            }
            int before = 0;
            if (append) {
                {
                    std::lock_guard lock(m_stateMutex);
                    m_messages = loaded.messages + m_messages;
                }
                if (!m_dataSource.isEmpty() && m_dataSource.first().isTime()) {
                    const QString top = m_dataSource.first().time;
                    for (auto it = loaded.rows.crbegin(); it != loaded.rows.crend(); ++it) {
                        if (it->isTime() && it->time == top) {
                            m_dataSource.removeFirst();
                            break;
                        }
                    }
                }
                before = int(m_dataSource.size());
                m_dataSource = loaded.rows + m_dataSource;
            } else {
                {
                    std::lock_guard lock(m_stateMutex);
                    m_messages = loaded.messages;
                }
                m_dataSource = loaded.rows;
            }
            m_tableView->reloadData();
            const int row = int(m_dataSource.size()) - before - 1;
            if (row >= 0 && m_tableView->contentSize().height() > m_tableView->height())
                m_tableView->scrollToRowAtIndexPath(
                    platform::IndexPath::indexPathForRow(row, 0), platform::TableView::ScrollPosition::Bottom, false);
            for (const MessagingMessage& message : loaded.messages)
                downloadMessageAttachments(message);
            QList<MessagingMessage> toAck;
            for (const MessagingMessage& message : loaded.messages) {
                if (shouldAckMessage(message, false))
                    toAck << message;
            }
            if (!toAck.isEmpty())
                sendHasReadResponseForMessages(toAck);
        });
}

void ChatViewController::loadMore()
{
    std::optional<qint64> oldest;
    {
        std::lock_guard lock(m_stateMutex);
        m_chatTagDate.reset();
        if (!m_messages.isEmpty())
            oldest = m_messages.first().timestamp;
    }
    if (oldest)
        loadMoreMessagesFrom(*oldest, kPageSize, true);
    QPointer<ChatViewController> self(this);
    platform::after(kRefreshEndMs, this, [self] {
        if (self && self->m_refreshHeader)
            self->m_refreshHeader->endRefreshing();
    });
}

void ChatViewController::addMessage(const MessagingMessage& message, const std::optional<QVariantMap>& exts)
{
    {
        std::lock_guard lock(m_stateMutex);
        m_messages << message;
    }
    m_messageQueue->async<QList<ChatRow>>([this, message, exts] { return formatMessage(message, exts); },
        [this](QList<ChatRow> rows) {
            m_dataSource += rows;
            m_tableView->reloadData();
            if (!m_dataSource.isEmpty())
                m_tableView->scrollToRowAtIndexPath(
                    platform::IndexPath::indexPathForRow(int(m_dataSource.size()) - 1, 0),
                    platform::TableView::ScrollPosition::Bottom, true);
        });
}

void ChatViewController::reloadData()
{
    {
        std::lock_guard lock(m_stateMutex);
        m_chatTagDate.reset();
    }
    m_dataSource = formatMessages(messages());
    if (m_tableView)
        m_tableView->reloadData();
    if (!m_isInvisible) {
        ackVisibleMessages();
        markAllRead();
    }
}

void ChatViewController::reloadTableViewDataWithMessage(const MessagingMessage& message)
{
    if (!isOfThisConversation(message))
        return;
    m_messageQueue->async<MessageModelPtr>([this, message] { return modelFor(message, std::nullopt); },
        [this, id = message.messageId](MessageModelPtr model) {
            const int row = rowOfMessage(id);
            if (row < 0 || !model)
                return;
            replaceRow(row, model);
        });
}

int ChatViewController::rowOfMessage(const QString& messageId) const
{
    for (int i = 0; i < m_dataSource.size(); ++i) {
        if (!m_dataSource[i].isTime() && m_dataSource[i].model->messageId() == messageId)
            return i;
    }
    return -1;
}

void ChatViewController::replaceRow(int row, const MessageModelPtr& model)
{
    m_dataSource[row].model = model;
    m_tableView->reloadRowsAtIndexPaths({ platform::IndexPath::indexPathForRow(row, 0) });
}

void ChatViewController::downloadMessageAttachments(const MessagingMessage& message)
{
    if (message.bodies.isEmpty())
        return;
    const platform::MessageBody& body = message.bodies.first();
    QPointer<ChatViewController> self(this);
    if ((body.type == MessageBodyType::Image || body.type == MessageBodyType::Video)
        && chat_view_detail::isAttachmentPending(body.thumbnailDownloadState)) {
        kit().fetchMessageThumbnail(message,
            [self, message](
                const std::optional<MessagingMessage>& fetched, const std::optional<platform::MessagingError>& error) {
                if (!self)
                    return;
                if (error)
                    UIViewControllerHUD::showHint(LocalizedStrings::text(QStringLiteral("message.thumImageFail")));
                else
                    self->reloadTableViewDataWithMessage(fetched.value_or(message));
            });
    } else if (body.type == MessageBodyType::Voice
        && chat_view_detail::isAttachmentPending(body.attachmentDownloadState)) {
        kit().fetchMessage(message, [](const auto&, const auto&) {});
    }
}

void ChatViewController::scrollViewToBottom(bool animated)
{
    if (!m_tableView)
        return;
    const int content = m_tableView->contentSize().height();
    if (content > m_tableView->height())
        m_tableView->setContentOffset(QPoint(0, content - m_tableView->height()), animated);
}

// ---- receipts ----

bool ChatViewController::shouldAckMessage(const MessagingMessage& message, bool read) const
{
    if (message.messageType != platform::MessagingConversationType::Chat || message.isReadAcked)
        return false;
    // The user's own message, sent from this or another device, never gets a receipt.
    if (message.isOutgoing || message.from.compare(kit().currentUsername(), Qt::CaseInsensitive) == 0)
        return false;
    if (m_inBackground || m_isInvisible)
        return false;
    const MessageBodyType type = message.bodies.isEmpty() ? MessageBodyType::Text : message.bodies.first().type;
    if (type == MessageBodyType::Video || type == MessageBodyType::Voice || type == MessageBodyType::Image)
        return read;
    return true;
}

bool ChatViewController::shouldMarkMessageAsRead() const
{
    return !m_inBackground && !m_isInvisible;
}

void ChatViewController::sendHasReadResponseForMessages(const QList<MessagingMessage>& list)
{
    m_messageQueue->async([] {},
        [this, list] {
            QSet<QString> ids;
            for (const MessagingMessage& message : list) {
                kit().sendHasReadResponse(message);
                ids.insert(message.messageId);
            }
            {
                std::lock_guard lock(m_stateMutex);
                for (MessagingMessage& m : m_messages) {
                    if (ids.contains(m.messageId))
                        m.isReadAcked = true;
                }
            }
            for (ChatRow& row : m_dataSource) {
                if (!row.isTime() && ids.contains(row.model->messageId()))
                    row.model->message.isReadAcked = true;
            }
        });
}

void ChatViewController::markMessagesAsRead(const QList<MessagingMessage>& list)
{
    m_messageQueue->async([] {},
        [this, list] {
            for (const MessagingMessage& message : list)
                kit().markMessageAsRead(m_chatter, message.messageId);
        });
}

void ChatViewController::markAllRead()
{
    m_messageQueue->async([] {}, [this] { kit().markAllMessagesAsRead(m_chatter); });
}

void ChatViewController::ackVisibleMessages()
{
    QList<MessagingMessage> toAck;
    for (const MessagingMessage& message : messages()) {
        if (shouldAckMessage(message, false))
            toAck << message;
    }
    if (!toAck.isEmpty())
        sendHasReadResponseForMessages(toAck);
}

void ChatViewController::ackIfAllowed(const MessagingMessage& message)
{
    if (shouldAckMessage(message, true))
        sendHasReadResponseForMessages({ message });
}

void ChatViewController::setIsInvisible(bool invisible)
{
    m_isInvisible = invisible;
    if (!invisible) {
        ackVisibleMessages();
        markAllRead();
    }
}

// ---- table ----

int ChatViewController::numberOfRowsInSection(platform::TableView*, int)
{
    return int(m_dataSource.size());
}

platform::TableViewCell* ChatViewController::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    const ChatRow& row = m_dataSource.at(indexPath.row);
    if (row.isTime()) {
        auto* cell = static_cast<EMChatTimeCell*>(tableView->dequeueReusableCell(QStringLiteral("MessageCellTime")));
        if (!cell)
            cell = new EMChatTimeCell;
        cell->textLabel()->setText(row.time);
        return cell;
    }
    const QString identifier = EMChatViewBaseCell::cellIdentifierForMessageModel(*row.model);
    auto* cell = static_cast<EMChatViewCell*>(tableView->dequeueReusableCell(identifier));
    if (!cell) {
        cell = new EMChatViewCell(*row.model, identifier);
        cell->setBackgroundColor(Qt::transparent);
        cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    }
    cell->setMessageModel(row.model);
    return cell;
}

int ChatViewController::heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    const ChatRow& row = m_dataSource.at(indexPath.row);
    if (row.isTime())
        return EMChatTimeCell::kHeight;
    return EMChatViewCell::heightForRowAtIndexPath(tableView, indexPath, *row.model);
}

std::optional<QString> ChatViewController::headerText() const
{
    if (isChatGroup())
        return QString::fromUtf8(kGroupNotice);
    if (m_isConsultation)
        return QString::fromUtf8(kConsultationNotice);
    return std::nullopt;
}

namespace chat_view_detail {
int noticeLabelHeight(const QString& text)
{
    const int labelWidth = platform::MainScreen::main().width() - 20;
    const QFontMetrics metrics(AppStyle::systemFont(17));
    const QRect bound = metrics.boundingRect(QRect(0, 0, labelWidth - 20, 10000), Qt::TextWordWrap, text);
    return bound.height() + 20;
}
} // namespace chat_view_detail

int ChatViewController::heightForHeaderInSection(platform::TableView*, int)
{
    const std::optional<QString> text = headerText();
    return text ? chat_view_detail::noticeLabelHeight(*text) + 20 : 0;
}

QWidget* ChatViewController::viewForHeaderInSection(platform::TableView*, int)
{
    const std::optional<QString> text = headerText();
    if (!text)
        return nullptr;
    const int width = platform::MainScreen::main().width();
    const int labelHeight = chat_view_detail::noticeLabelHeight(*text);
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("chatNotice"));
    header->resize(width, labelHeight + 20);
    auto* label = new InsetsLabel(QRect(10, 10, width - 20, labelHeight), QMarginsF(10, 10, 10, 10), header);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(AppStyle::systemFont(17));
    label->setText(*text);
    label->setStyleSheet(QStringLiteral("color: #aaaaaa; border: 1px solid #d3d3d3;"));
    return header;
}

void ChatViewController::showRoomContact()
{
    endEditing();
    platform::ViewController* detail = nullptr;
    if (m_conversationType == 1)
        detail = ChatGroupDetailViewController::initWithGroupId(m_chatter);
    else if (m_conversationType == 2)
        detail = new ChatroomDetailViewController(m_chatter);
    if (!detail)
        return;
    if (platform::NavigationController* nav = navigationController())
        nav->pushViewController(detail, true);
    else
        delete detail;
}

void ChatViewController::scrollViewDidEndDragging(platform::TableView*, bool willDecelerate)
{
    if (willDecelerate)
        endEditing();
}

// ---- sending ----

void ChatViewController::didSendText(const QString& text)
{
    const bool hasPictures = m_assetsVC && !m_assetsVC->selectAsstes().isEmpty();
    if (!NSStringRegular::validateBlankSpace(text) && !hasPictures)
        return;
    if (!hasPictures) {
        sendImageTextMessage(text, std::nullopt, m_privateToImage, m_privateTo, std::nullopt);
        resetComposition();
        return;
    }
    uploadAndSend(text);
}

void ChatViewController::uploadAndSend(const QString& text)
{
    QWidget* window = platform::OverlayHost::window() ? platform::OverlayHost::window() : this->window();
    auto* hud = new platform::ProgressHud(window);
    hud->setObjectName(QStringLiteral("uploadHud"));
    hud->setDimBackground(false);
    hud->setLabelFont(AppStyle::systemFont(17));
    hud->setMinSize(QSize(45, 20));
    hud->setMargin(15);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->show(true);
    QPointer<platform::ProgressHud> hudGuard(hud);

    QList<QImage> images;
    for (const int index : m_assetsVC->selectAsstes()) {
        if (index >= 0 && index < m_assetsVC->images().size())
            images << m_assetsVC->images().at(index).fullSizeImage;
    }
    // The upload keeps the screen until it answers.
    platform::Retained<ChatViewController> self(this);
    QRVUpLoadImageTool::shared().postImagesWithImages(
        images, 10,
        [self, hudGuard, text, images](const QString& href) {
            ChatViewController* screen = self.get();
            if (hudGuard)
                hudGuard->hide(true);
            if (!screen)
                return;
            screen->sendImageTextMessage(text, href, screen->m_privateToImage, screen->m_privateTo, images);
            screen->resetComposition();
        },
        [self, hudGuard, text](const auto&, const auto&) {
            ChatViewController* screen = self.get();
            if (hudGuard)
                hudGuard->hide(true);
            if (!screen)
                return;
            screen->showMbHudWithInfo(QString::fromUtf8(kUploadFailedText));
            // The bar emptied itself when the text was sent; nothing went, so the text comes back.
            if (screen->m_chatToolBar && screen->m_chatToolBar->inputTextView()->text().isEmpty())
                screen->m_chatToolBar->inputTextView()->setText(text);
        });
}

void ChatViewController::sendImageTextMessage(const QString& text, const std::optional<QString>& imageUrls,
    const std::optional<QString>& atSomeOneImage, const std::optional<QString>& atSomeOneUserName,
    const std::optional<QList<QImage>>& localImages)
{
    if (!m_senderAvatar)
        m_senderAvatar = QString();
    if (!m_senderNickName)
        m_senderNickName = QString();
    QVariantMap ext { { QStringLiteral("head_image"), *m_senderAvatar },
        { QStringLiteral("real_name"), *m_senderNickName }, { QStringLiteral("image_urls"), QString() },
        { QStringLiteral("private_to_image"), QString() }, { QStringLiteral("private_to"), QString() } };
    if (imageUrls)
        ext[QStringLiteral("image_urls")] = *imageUrls;
    if (atSomeOneUserName) {
        if (atSomeOneImage)
            ext[QStringLiteral("private_to_image")] = *atSomeOneImage;
        else
            ext.remove(QStringLiteral("private_to_image"));
        ext[QStringLiteral("private_to")] = *atSomeOneUserName;
    }
    const MessagingMessage message = ChatSendHelper::sendTextMessageWithString(
        text, m_chatter, platform::MessagingConversationType(messageType()), false, ext);
    firstAnswer();
    std::optional<QVariantMap> local;
    if (localImages)
        local = QVariantMap { { QStringLiteral("images"), QVariant::fromValue(*localImages) } };
    addMessage(message, local);
}

void ChatViewController::firstAnswer()
{
    if (!m_orderModel)
        return;
    const Order_item* item = m_orderModel->firstItem();
    if (!item || item->status != 4)
        return;
    const QString token = platform::Services::defaults().stringForKey(QString::fromLatin1(SessionKeys::userToken));
    postWithDicAndNoHud(QString::fromLatin1(kGraphicStartTag), QStringLiteral("api/graphic/start"), nullptr,
        valueKeys(token, "access_token", m_orderModel->id, "order_id"));
}

void ChatViewController::onRequestFinished(const QString&, const BaseInfoPtr&, qint64, const std::optional<QString>&,
    const std::optional<QJsonObject>&, const std::optional<RecordList>&)
{
    // The only request of the chat is the start of a paid consultation; the chat goes on whatever
    // its answer says.
}

void ChatViewController::sendAudioMessage(const platform::MessageBody& voice)
{
    const QVariantMap ext { { QStringLiteral("real_name"), m_senderNickName.value_or(QString()) },
        { QStringLiteral("head_image"), m_senderAvatar.value_or(QString()) } };
    addMessage(
        ChatSendHelper::sendVoice(voice, m_chatter, platform::MessagingConversationType(messageType()), false, ext));
}

void ChatViewController::sendVideoMessage(const platform::MessageBody& video)
{
    const QVariantMap ext { { QStringLiteral("real_name"), m_senderNickName.value_or(QString()) },
        { QStringLiteral("head_image"), m_senderAvatar.value_or(QString()) } };
    addMessage(
        ChatSendHelper::sendVideo(video, m_chatter, platform::MessagingConversationType(messageType()), false, ext));
}

void ChatViewController::sendLocationLatitude(double latitude, double longitude, const QString& address)
{
    addMessage(ChatSendHelper::sendLocationLatitude(
        latitude, longitude, address, m_chatter, platform::MessagingConversationType(messageType()), false, {}));
}

void ChatViewController::didStartRecordingVoiceAction(QWidget* recordView)
{
    if (recordView) {
        recordView->setParent(this);
        recordView->move(rect().center() - QPoint(recordView->width() / 2, recordView->height() / 2));
        recordView->show();
        recordView->raise();
    }
    const qint32 seconds = qint32(platform::Services::clock().nowMs() / 1000);
    const QString name = QString::number(seconds) + QString::number(QRandomGenerator::global()->bounded(100000));
    EMCDDeviceManager::sharedInstance().asyncStartRecordingWithFileName(name, {});
}

void ChatViewController::didCancelRecordingVoiceAction(QWidget*)
{
    EMCDDeviceManager::sharedInstance().cancelCurrentRecording();
}

void ChatViewController::didFinishRecoingVoiceAction(QWidget*)
{
    QPointer<ChatViewController> self(this);
    EMCDDeviceManager::sharedInstance().asyncStopRecordingWithCompletion(
        [self](const std::optional<QString>& path, int duration, const std::optional<VoiceError>& error) {
            if (!self)
                return;
            if (error || !path) {
                UIViewControllerHUD::showHudInView(
                    self, self, LocalizedStrings::text(QStringLiteral("media.timeShort")));
                if (self->m_chatToolBar && self->m_chatToolBar->recordButton())
                    self->m_chatToolBar->recordButton()->setEnabled(false);
                platform::after(1000, self, [self] {
                    UIViewControllerHUD::hideHud(self);
                    if (self->m_chatToolBar && self->m_chatToolBar->recordButton())
                        self->m_chatToolBar->recordButton()->setEnabled(true);
                });
                return;
            }
            platform::MessageBody voice;
            voice.type = MessageBodyType::Voice;
            voice.localPath = *path;
            voice.displayName = QStringLiteral("audio");
            voice.duration = duration;
            self->sendAudioMessage(voice);
        });
}

// ---- pictures and the strip ----

void ChatViewController::moreViewPhotoAction(DXChatBarMoreView*)
{
    auto* sheet = new platform::ActionSheet(QStringLiteral("取消"),
        { QString::fromUtf8(kTakePhotoText), QString::fromUtf8(kFromAlbumText) },
        [self = QPointer<ChatViewController>(this)](int index) {
            if (self)
                self->photoSheetClicked(index);
        });
    sheet->showInView(this);
}

void ChatViewController::photoSheetClicked(int buttonIndex)
{
    if (buttonIndex == 0) {
        if (m_imageM.size() >= kMaxPictures) {
            showMbHudWithInfo(QString::fromUtf8(kTooManyPicturesText));
            return;
        }
        auto* picker = new platform::ImagePickerController;
        picker->setSourceType(platform::ImagePickerController::SourceType::Camera);
        // The picture goes as it was taken, not cropped.
        picker->setAllowsEditing(false);
        QPointer<ChatViewController> self(this);
        picker->setDelegate(new chat_view_detail::CameraDelegate(picker, [self](std::optional<QImage> image) {
            if (!self)
                return;
            if (image) {
                self->m_imageM << platform::PhotoPickerItem { *image };
                self->createAssetsViewWithFlag(self->m_isReply);
            }
            self->setIsInvisible(false);
        }));
        presentViewController(picker, true);
    } else if (buttonIndex == 1) {
        QList<platform::PhotoPickerItem> chosen;
        if (m_assetsVC) {
            for (const int index : m_assetsVC->selectAsstes()) {
                if (index >= 0 && index < m_imageM.size())
                    chosen << m_imageM.at(index);
            }
        } else {
            chosen = m_imageM;
        }
        QPointer<ChatViewController> self(this);
        platform::Services::get<platform::MultiPhotoPicker>().pick(
            this, chosen, kMaxPictures,
            [self](const QList<platform::PhotoPickerItem>& items) {
                if (!self)
                    return;
                self->keyBoardHidden();
                self->addPhotosLayerViewWithImages(items);
            },
            [] { platform::Services::notifications().post(QString::fromLatin1(K_Notyfication_resetTableheight)); });
    }
}

void ChatViewController::addPhotosLayerViewWithImages(const QList<platform::PhotoPickerItem>& items)
{
    m_imageM = items;
    createAssetsViewWithFlag(m_isReply);
}

int ChatViewController::barTop() const
{
    return m_chatToolBar ? m_chatToolBar->frame().top() : chat_view_detail::viewHeight();
}

int ChatViewController::stripHeight() const
{
    return m_assetsVC ? m_assetsVC->height() : 0;
}

void ChatViewController::setTableHeight(int height)
{
    if (m_tableView)
        m_tableView->resize(m_tableView->width(), qMax(0, height));
}

void ChatViewController::createAssetsViewWithFlag(bool isReply)
{
    keyBoardHidden();
    clearAssetsView();
    const int width = platform::MainScreen::main().width();
    const int n = int((m_imageM.size() + 3) / 4);
    const double c = (width - 50) / 4.0;
    int height = 0;
    if (isReply) {
        if (n == 0)
            height = 55;
        else if (n == 1)
            height = int(std::round(c + 20 + 55));
        else
            height = int(std::round(n * c + 30 + 55));
    } else if (n == 1) {
        height = int(std::round(c + 20));
    } else if (n > 1) {
        height = int(std::round(n * c + 30));
    }

    QPointer<ChatViewController> self(this);
    if (!m_assetsVC) {
        m_assetsVC = new AssetsCollectionVC;
        QPointer<AssetsCollectionVC> strip = m_assetsVC;
        platform::after(100, this, [self, strip] {
            if (!self || !strip || strip->parentWidget())
                return;
            QWidget* window = platform::OverlayHost::window() ? platform::OverlayHost::window() : self->window();
            const QRect frame = strip->geometry();
            strip->setParent(window);
            strip->setGeometry(frame);
            strip->loadViewIfNeeded();
            strip->show();
            strip->raise();
            self->setTableHeight(self->barTop() - strip->height());
            self->scrollViewToBottom(true);
        });
    }
    m_assetsVC->setImages(m_imageM);
    m_assetsVC->setIsReply(isReply);
    m_assetsVC->setAtImgurl(m_privateToImage.value_or(QString()));
    m_assetsVC->setDisMissBlcok([self] {
        if (!self)
            return;
        if (self->m_assetsVC) {
            self->m_assetsVC->deleteLater();
            self->m_assetsVC = nullptr;
        }
        self->m_isReply = false;
        self->m_privateTo.reset();
        self->m_privateToImage.reset();
        self->setTableHeight(self->barTop());
        self->m_imageM.clear();
    });
    // The strip sits on the window, right above the input bar.
    const int barTopInWindow = mapTo(window(), QPoint(0, barTop())).y();
    m_assetsVC->setGeometry(0, barTopInWindow - height, width, height);
}

void ChatViewController::clearAssetsView()
{
    if (m_assetsVC && m_assetsVC->parentWidget()) {
        m_assetsVC->hide();
        m_assetsVC->deleteLater();
        m_assetsVC = nullptr;
    }
}

void ChatViewController::resetTableHeight()
{
    if (!isViewLoaded())
        return;
    createAssetsViewWithFlag(m_isReply);
}

void ChatViewController::resetComposition()
{
    clearAssetsView();
    m_privateTo.reset();
    m_privateToImage.reset();
    m_isReply = false;
    m_imageM.clear();
    setTableHeight(barTop());
}

void ChatViewController::keyBoardHidden()
{
    if (m_chatToolBar)
        m_chatToolBar->endEditing(true);
}

void ChatViewController::didChangeFrameToHeight(int toHeight)
{
    if (m_assetsVC) {
        const int barTopInWindow = mapTo(window(), QPoint(0, barTop())).y();
        m_assetsVC->move(0, barTopInWindow - m_assetsVC->height());
    }
    if (!m_tableView) {
        scrollViewToBottom(false);
        return;
    }
    const QRect from = m_tableView->geometry();
    const QRect to(from.x(), 0, from.width(), chat_view_detail::viewHeight() - toHeight - stripHeight());
    platform::Animation::stop(m_tableResize);
    // The last message stays at the bottom edge all the way.
    m_tableResize = platform::Animation::run(m_tableView, kTableAnimationMs, [this, from, to](double t) {
        const auto between = [t](int a, int b) { return a + int(std::lround((b - a) * t)); };
        m_tableView->setGeometry(between(from.x(), to.x()), between(from.y(), to.y()),
            between(from.width(), to.width()), between(from.height(), to.height()));
        scrollViewToBottom(false);
    });
    scrollViewToBottom(false);
}

void ChatViewController::inputTextViewWillBeginEditing(platform::PlaceholderTextView*)
{
    platform::EditMenu::shared()->setMenuItems({});
}

void ChatViewController::moreViewTakePicAction(DXChatBarMoreView*)
{
    keyBoardHidden();
    auto* picker = new platform::ImagePickerController;
    picker->setSourceType(platform::ImagePickerController::SourceType::Camera);
    picker->setCapturesMovies(true);
    QPointer<ChatViewController> self(this);
    picker->setDelegate(new chat_view_detail::CameraDelegate(
        picker,
        [self](std::optional<QImage> image) {
            if (!self)
                return;
            if (image) {
                self->m_imageM << platform::PhotoPickerItem { *image };
                self->createAssetsViewWithFlag(self->m_isReply);
            }
            self->setIsInvisible(false);
        },
        [self](const QString& recordedFile) {
            if (self)
                self->sendRecordedMovie(recordedFile);
        }));
    m_cameraPicker = picker;
    presentViewController(picker, true);
    setIsInvisible(true);
}

void ChatViewController::sendRecordedMovie(const QString& recordedFile)
{
    const std::optional<QString> exported = platform::ImagePickerController::exportMovieAsMpeg4(recordedFile);
    if (exported && QFileInfo(*exported) != QFileInfo(recordedFile))
        QFile::remove(recordedFile);
    if (!exported)
        return;
    platform::MessageBody video;
    video.type = MessageBodyType::Video;
    video.localPath = *exported;
    video.displayName = QStringLiteral("video.mp4");
    sendVideoMessage(video);
}

void ChatViewController::moreViewLocationAction(DXChatBarMoreView*)
{
    keyBoardHidden();
    auto* location = new LocationViewController;
    location->delegate = this;
    if (platform::NavigationController* nav = navigationController())
        nav->pushViewController(location, true);
    else
        delete location;
}

void ChatViewController::moreViewAudioCallAction(DXChatBarMoreView*)
{
    keyBoardHidden();
    platform::Services::notifications().post(QString::fromLatin1(chat_view_detail::kCallOutWithChatter),
        QVariantMap { { QStringLiteral("chatter"), m_chatter }, { QStringLiteral("type"), 0 } });
}

void ChatViewController::moreViewVideoCallAction(DXChatBarMoreView*)
{
    keyBoardHidden();
    platform::Services::notifications().post(QString::fromLatin1(chat_view_detail::kCallOutWithChatter),
        QVariantMap { { QStringLiteral("chatter"), m_chatter }, { QStringLiteral("type"), 1 } });
}

void ChatViewController::handleCallNotification(const platform::Notification& notification)
{
    setIsInvisible(notification.object.typeId() == QMetaType::QVariantMap);
}

// ---- row events ----

void ChatViewController::routerEventWithName(const QString& eventName, const QVariantMap& userInfo)
{
    const MessageModelPtr model = userInfo.value(QStringLiteral("message")).value<MessageModelPtr>();
    if (eventName == QLatin1String(kRouterEventTextURLTapEventName)) {
        const QUrl url = userInfo.value(QStringLiteral("url")).toUrl();
        const QString scheme = url.scheme().toLower();
        if (url.isValid() && (scheme == u"http" || scheme == u"https"))
            platform::Services::get<platform::UrlOpener>().openURL(url);
    } else if (eventName == QLatin1String(kRouterEventAudioBubbleTapEventName)) {
        if (model)
            chatAudioCellBubblePressed(model);
    } else if (eventName == QLatin1String(kRouterEventImageBubbleTapEventName)) {
        if (model)
            chatImageCellBubblePressed(model);
    } else if (eventName == QLatin1String(kRouterEventLocationBubbleTapEventName)) {
        if (model)
            chatLocationCellBubblePressed(model);
    } else if (eventName == QLatin1String(kRouterEventChatCellVideoTapEventName)) {
        if (model)
            chatVideoCellPressed(model);
    } else if (eventName == QLatin1String(kResendButtonTapEventName)) {
        auto* cell = dynamic_cast<EMChatViewCell*>(userInfo.value(QLatin1String(kShouldResendCell)).value<QObject*>());
        if (cell && cell->messageModel())
            resend(cell->messageModel());
    } else if (eventName == QLatin1String(kRouterEventImageIndexTapEventName)) {
        MessageReadManager& reader = MessageReadManager::defaultManager();
        reader.showBrowserWithImages(userInfo.value(QStringLiteral("imageArray")).toList());
        m_isScrollToBottom = false;
        if (reader.photoBrowser())
            reader.photoBrowser()->setCurrentPhotoIndex(userInfo.value(QStringLiteral("index")).toInt());
    } else if (eventName == QLatin1String(kRouterEventAtSomeoneTapEventName)) {
        if (model)
            replyTo(model);
    }
}

void ChatViewController::chatAudioCellBubblePressed(const MessageModelPtr& model)
{
    const platform::MessageBody body = model->message.bodies.value(0, model->chatVoice);
    if (body.attachmentDownloadState == platform::AttachmentDownloadState::Downloading) {
        UIViewControllerHUD::showHint(LocalizedStrings::text(QStringLiteral("message.downloadingAudio")));
        return;
    }
    if (body.attachmentDownloadState == platform::AttachmentDownloadState::Failed) {
        UIViewControllerHUD::showHint(LocalizedStrings::text(QStringLiteral("message.downloadingAudio")));
        kit().fetchMessage(model->message, [](const auto&, const auto&) {});
        return;
    }
    if (model->type != MessageModel::Voice)
        return;
    ackIfAllowed(model->message);
    QPointer<ChatViewController> self(this);
    MessageReadManager& reader = MessageReadManager::defaultManager();
    const bool play = reader.prepareMessageAudioModel(model, [self](const auto& previous, const auto& current) {
        if (self && (previous || current))
            self->m_tableView->reloadData();
    });
    if (!play) {
        m_isPlayingAudio = false;
        EMCDDeviceManager::sharedInstance().stopPlaying();
        return;
    }
    m_isPlayingAudio = true;
    EMCDDeviceManager& device = EMCDDeviceManager::sharedInstance();
    device.enableProximitySensor();
    device.asyncPlayingWithPath(model->chatVoice.localPath, [self](const auto&) {
        MessageReadManager::defaultManager().stopMessageAudioModel();
        if (!self)
            return;
        self->m_tableView->reloadData();
        self->m_isPlayingAudio = false;
        EMCDDeviceManager::sharedInstance().disableProximitySensor();
    });
}

void ChatViewController::proximitySensorChanged(bool isCloseToUser)
{
    EMCDDeviceManager& device = EMCDDeviceManager::sharedInstance();
    if (isCloseToUser) {
        device.setupAudioSessionCategory(EMCDDeviceManager::Record, true);
    } else {
        device.setupAudioSessionCategory(EMCDDeviceManager::Playback, true);
        if (!m_isPlayingAudio)
            device.disableProximitySensor();
    }
}

void ChatViewController::showPicture(const QString& path, const MessagingMessage& message)
{
    ackIfAllowed(message);
    m_isScrollToBottom = false;
    const QImage image(path);
    if (!image.isNull())
        MessageReadManager::defaultManager().showBrowserWithImages({ QPixmap::fromImage(image) });
}

void ChatViewController::chatImageCellBubblePressed(const MessageModelPtr& model)
{
    const platform::MessageBody& body = model->messageBody;
    QPointer<ChatViewController> self(this);
    if (body.type == MessageBodyType::Image
        && body.thumbnailDownloadState == platform::AttachmentDownloadState::Successed) {
        const QString path = chat_view_detail::localPathOf(*model);
        if (body.attachmentDownloadState == platform::AttachmentDownloadState::Successed && !path.isEmpty()) {
            showPicture(path, model->message);
            return;
        }
        UIViewControllerHUD::showHudInView(
            this, this, LocalizedStrings::text(QStringLiteral("message.downloadingImage")));
        kit().fetchMessage(model->message,
            [self, model](
                const std::optional<MessagingMessage>& fetched, const std::optional<platform::MessagingError>& error) {
                if (!self)
                    return;
                UIViewControllerHUD::hideHud(self);
                QString path;
                if (fetched && !fetched->bodies.isEmpty())
                    path = fetched->bodies.first().localPath;
                if (path.isEmpty())
                    path = model->localPath;
                if (error || path.isEmpty()) {
                    UIViewControllerHUD::showHint(LocalizedStrings::text(QStringLiteral("message.imageFail")));
                    return;
                }
                self->showPicture(path, fetched.value_or(model->message));
            });
        return;
    }
    if (body.type == MessageBodyType::Image || body.type == MessageBodyType::Video) {
        kit().fetchMessageThumbnail(model->message,
            [self, model](
                const std::optional<MessagingMessage>& fetched, const std::optional<platform::MessagingError>& error) {
                if (!self)
                    return;
                if (error)
                    UIViewControllerHUD::showHint(LocalizedStrings::text(QStringLiteral("message.thumImageFail")));
                else
                    self->reloadTableViewDataWithMessage(fetched.value_or(model->message));
            });
    }
}

void ChatViewController::chatVideoCellPressed(const MessageModelPtr& model)
{
    const QString path = chat_view_detail::localPathOf(*model);
    if (model->messageBody.attachmentDownloadState == platform::AttachmentDownloadState::Successed && !path.isEmpty()) {
        ackIfAllowed(model->message);
        playVideoWithVideoPath(path);
        return;
    }
    UIViewControllerHUD::showHudInView(this, this, LocalizedStrings::text(QStringLiteral("message.downloadingVideo")));
    QPointer<ChatViewController> self(this);
    kit().fetchMessage(model->message,
        [self, model](
            const std::optional<MessagingMessage>& fetched, const std::optional<platform::MessagingError>& error) {
            if (!self)
                return;
            UIViewControllerHUD::hideHud(self);
            if (error) {
                UIViewControllerHUD::showHint(LocalizedStrings::text(QStringLiteral("message.videoFail")));
                return;
            }
            self->ackIfAllowed(fetched.value_or(model->message));
            QString path;
            if (fetched && !fetched->bodies.isEmpty())
                path = fetched->bodies.first().localPath;
            if (path.isEmpty())
                path = model->localPath;
            if (!path.isEmpty())
                self->playVideoWithVideoPath(path);
        });
}

void ChatViewController::playVideoWithVideoPath(const QString& path)
{
    m_isScrollToBottom = false;
    presentViewController(new platform::MoviePlayerViewController(QUrl::fromLocalFile(path)), true);
}

void ChatViewController::chatLocationCellBubblePressed(const MessageModelPtr& model)
{
    m_isScrollToBottom = false;
    auto* location = new LocationViewController(platform::Coordinate { model->latitude, model->longitude });
    if (platform::NavigationController* nav = navigationController())
        nav->pushViewController(location, true);
    else
        delete location;
}

void ChatViewController::resend(const MessageModelPtr& model)
{
    const int status = model->status();
    if (status != MessageModel::Failed && status != MessageModel::Pending)
        return;
    kit().resendMessage(model->messageId());
    const int row = rowOfMessage(model->messageId());
    if (row >= 0)
        m_tableView->reloadRowsAtIndexPaths({ platform::IndexPath::indexPathForRow(row, 0) });
}

void ChatViewController::replyTo(const MessageModelPtr& model)
{
    m_isReply = true;
    m_privateTo = model->username;
    const QString avatar = model->headImageURL.toString();
    m_privateToImage = avatar.isEmpty() ? std::nullopt : std::optional<QString>(avatar);
    createAssetsViewWithFlag(true);
}

// ---- menu ----

void ChatViewController::handleLongPress(const QPoint& atTable)
{
    if (m_dataSource.isEmpty())
        return;
    const std::optional<platform::IndexPath> index = m_tableView->indexPathForRowAtPoint(atTable);
    if (!index || index->row >= m_dataSource.size() || m_dataSource[index->row].isTime())
        return;
    showMenuAtRow(index->row);
}

void ChatViewController::showMenuAtRow(int row)
{
    if (row < 0 || row >= m_dataSource.size() || m_dataSource[row].isTime())
        return;
    m_longPressRow = row;
    const MessageModelPtr model = m_dataSource[row].model;
    QList<platform::EditMenu::Item> items;
    QPointer<ChatViewController> self(this);
    if (model->type == MessageModel::Text)
        items << platform::EditMenu::Item { LocalizedStrings::text(QStringLiteral("copy")), [self] {
                                               if (self)
                                                   self->copyMenuAction();
                                           } };
    items << platform::EditMenu::Item { LocalizedStrings::text(QStringLiteral("delete")), [self] {
                                           if (self)
                                               self->deleteMenuAction();
                                       } };
    platform::EditMenu* menu = platform::EditMenu::shared();
    menu->setMenuItems(items);
    auto* cell = dynamic_cast<EMChatViewCell*>(
        m_tableView->cellForRowAtIndexPath(platform::IndexPath::indexPathForRow(row, 0)));
    if (cell && cell->bubbleView()) {
        QWidget* bubble = cell->bubbleView();
        menu->setTargetRect(bubble->geometry(), bubble->parentWidget());
    }
    menu->setMenuVisible(true);
}

void ChatViewController::copyMenuAction()
{
    // Row 0 counts too: after deletions a message can stand there.
    if (m_longPressRow && *m_longPressRow < m_dataSource.size() && !m_dataSource[*m_longPressRow].isTime())
        platform::setPasteboardString(m_dataSource[*m_longPressRow].model->content);
    m_longPressRow.reset();
}

void ChatViewController::deleteMenuAction()
{
    if (!m_longPressRow || *m_longPressRow >= m_dataSource.size() || m_dataSource[*m_longPressRow].isTime()) {
        m_longPressRow.reset();
        return;
    }
    const int row = *m_longPressRow;
    m_longPressRow.reset();
    const MessageModelPtr model = m_dataSource[row].model;
    const QString id = model->messageId();
    kit().removeMessage(m_chatter, id);
    {
        std::lock_guard lock(m_stateMutex);
        m_messages.removeIf([&](const MessagingMessage& m) { return m.messageId == id; });
    }
    const bool lastOfGroup = row + 1 >= m_dataSource.size() || m_dataSource[row + 1].isTime();
    const bool timeRowToo = row > 0 && m_dataSource[row - 1].isTime() && lastOfGroup;
    fadeOutRows(timeRowToo ? row - 1 : row, row);
    m_dataSource.removeAt(row);
    if (timeRowToo)
        m_dataSource.removeAt(row - 1);
    m_tableView->reloadData();
}

void ChatViewController::fadeOutRows(int first, int last)
{
    // The rows leave at once; a picture of them, over where they stood, fades out.
    QRect area;
    for (int row = first; row <= last; ++row)
        if (platform::TableViewCell* cell
            = m_tableView->cellForRowAtIndexPath(platform::IndexPath::indexPathForRow(row, 0)))
            area = area.united(QRect(cell->mapTo(m_tableView, QPoint(0, 0)), cell->size()));
    if (area.isEmpty())
        return;
    auto* picture = new QLabel(m_tableView);
    picture->setObjectName(QStringLiteral("deletedRowFade"));
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture->setPixmap(m_tableView->grab(area));
    picture->setGeometry(area);
    auto* opacity = new QGraphicsOpacityEffect(picture);
    picture->setGraphicsEffect(opacity);
    picture->show();
    picture->raise();
    platform::Animation::run(
        picture, kTableAnimationMs, [opacity](double t) { opacity->setOpacity(1.0 - t); },
        [picture] { picture->deleteLater(); });
}

void ChatViewController::removeAllMessages(const std::optional<platform::Notification>& notification)
{
    if (notification) {
        // Only the group chat it names clears, and only it says so.
        if (!isChatGroup() || notification->object.toString() != m_chatter)
            return;
        if (!m_dataSource.isEmpty())
            clearConversation(false);
        UIViewControllerHUD::showHint(LocalizedStrings::text(QStringLiteral("message.noMessage")));
        return;
    }
    if (m_dataSource.isEmpty()) {
        UIViewControllerHUD::showHint(LocalizedStrings::text(QStringLiteral("message.noMessage")));
        return;
    }
    QPointer<ChatViewController> self(this);
    EMAlertView::showAlertWithTitle(LocalizedStrings::text(QStringLiteral("prompt")),
        LocalizedStrings::text(QStringLiteral("sureToDelete")),
        [self](int index, platform::AlertView*) {
            if (self && index == 1)
                self->clearConversation(false);
        },
        LocalizedStrings::text(QStringLiteral("cancel")), { LocalizedStrings::text(QStringLiteral("ok")) });
}

void ChatViewController::clearConversation(bool withHint)
{
    kit().removeAllMessages(m_chatter);
    {
        std::lock_guard lock(m_stateMutex);
        m_messages.clear();
        m_chatTagDate.reset();
    }
    m_dataSource.clear();
    m_tableView->reloadData();
    if (withHint)
        UIViewControllerHUD::showHint(LocalizedStrings::text(QStringLiteral("message.noMessage")));
}

void ChatViewController::exitGroup()
{
    if (platform::NavigationController* nav = navigationController()) {
        nav->popToViewController(this, false);
        nav->popViewController(true);
    }
}

// ---- kit callbacks ----

bool ChatViewController::isOfThisConversation(const MessagingMessage& message) const
{
    // The kit keeps user names folded (the server does too); an opener may name the peer in any case.
    return message.conversationChatter.compare(m_chatter, Qt::CaseInsensitive) == 0;
}

void ChatViewController::didReceiveMessage(const MessagingMessage& message)
{
    if (!isOfThisConversation(message))
        return;
    addMessage(message);
    if (shouldAckMessage(message, false))
        sendHasReadResponseForMessages({ message });
    if (shouldMarkMessageAsRead())
        markMessagesAsRead({ message });
}

void ChatViewController::didReceiveCmdMessage(const MessagingMessage& message)
{
    if (isOfThisConversation(message))
        UIViewControllerHUD::showHint(LocalizedStrings::text(QStringLiteral("receiveCmd")));
}

void ChatViewController::didUpdateDeliveryState(const MessagingMessage& message)
{
    const int row = rowOfMessage(message.messageId);
    if (row < 0)
        return;
    m_dataSource[row].model->message.deliveryState = message.deliveryState;
    m_tableView->reloadData();
}

void ChatViewController::didReceiveHasReadResponse(const QString&, const QString& messageId)
{
    const int row = rowOfMessage(messageId);
    if (row >= 0)
        m_dataSource[row].model->message.isReadAcked = true;
    m_tableView->reloadData();
}

void ChatViewController::didFailToSendMessage(
    const QString& messageId, const QString& chatter, const platform::MessagingError& error)
{
    if (chatter != m_chatter)
        return;
    const int row = rowOfMessage(messageId);
    if (row < 0)
        return;
    MessagingMessage message = m_dataSource[row].model->message;
    message.deliveryState = platform::MessageDeliveryState::Failure;
    if (MessageModelPtr model = modelFor(message, std::nullopt))
        replaceRow(row, model);
    if (error.code == platform::kMessagingErrorForbiddenWords)
        UIViewControllerHUD::showHint(
            LocalizedStrings::text(QStringLiteral("message.forbiddenWords")), 50 - DXMessageToolBar::defaultHeight());
}

void ChatViewController::didMessageAttachmentsStatusChanged(
    const MessagingMessage& message, const std::optional<platform::MessagingError>& error)
{
    if (error || message.bodies.isEmpty())
        return;
    const platform::MessageBody& body = message.bodies.first();
    const bool picture = body.type == MessageBodyType::Image || body.type == MessageBodyType::Video;
    if ((picture && body.thumbnailDownloadState == platform::AttachmentDownloadState::Successed)
        || (body.type == MessageBodyType::Voice
            && body.attachmentDownloadState == platform::AttachmentDownloadState::Successed))
        reloadTableViewDataWithMessage(message);
}

void ChatViewController::didReceiveOfflineMessages(const QList<MessagingMessage>& offline)
{
    if (offline.isEmpty())
        return;
    if (shouldMarkMessageAsRead())
        markAllRead();
    int loaded = 0;
    {
        std::lock_guard lock(m_stateMutex);
        m_chatTagDate.reset();
        loaded = int(m_messages.size());
    }
    loadMoreMessagesFrom(platform::Services::clock().nowMs() + 1, loaded + int(offline.size()), false);
}

void ChatViewController::didFinishedReceiveOfflineMessages(const QList<MessagingMessage>& offline)
{
    if (shouldMarkMessageAsRead())
        markAllRead();
    if (!offline.isEmpty())
        didReceiveOfflineMessages(offline);
}

void ChatViewController::groupDidUpdateInfo(
    const platform::MessagingGroup& group, const std::optional<platform::MessagingError>& error)
{
    if (!error && isChatGroup() && group.groupId == m_chatter)
        setTitle(group.subject);
}

void ChatViewController::didLeaveGroup(const platform::MessagingGroup& group, platform::MessagingLeaveReason,
    const std::optional<platform::MessagingError>&)
{
    if (!isChatGroup() || group.groupId != m_chatter)
        return;
    if (platform::NavigationController* nav = navigationController()) {
        nav->popToViewController(this, false);
        nav->popViewController(false);
    }
}

void ChatViewController::chatroomOccupantDidJoin(const platform::MessagingChatroom& chatroom, const QString& username)
{
    UIViewControllerHUD::showHint(
        LocalizedStrings::format(QStringLiteral("chatroom.join"), username, chatroom.chatroomId),
        50 - DXMessageToolBar::defaultHeight());
}

void ChatViewController::didLoginFromOtherDevice()
{
    if (m_cameraPicker && m_cameraPicker->capturesMovies())
        m_cameraPicker->stopVideoCapture();
}

void ChatViewController::didRemovedFromServer()
{
    didLoginFromOtherDevice();
}

void ChatViewController::chatroomOccupantDidLeave(const platform::MessagingChatroom& chatroom, const QString& username)
{
    UIViewControllerHUD::showHint(
        LocalizedStrings::format(QStringLiteral("chatroom.leave"), username, chatroom.chatroomId),
        50 - DXMessageToolBar::defaultHeight());
}

void ChatViewController::beKickedOutFromChatroom(
    const platform::MessagingChatroom& chatroom, platform::MessagingLeaveReason)
{
    if (chatroom.chatroomId != m_chatter)
        return;
    m_isKicked = true;
    UIViewControllerHUD::showHint(LocalizedStrings::format(QStringLiteral("chatroom.remove"), chatroom.chatroomId),
        50 - DXMessageToolBar::defaultHeight());
    if (platform::NavigationController* nav = navigationController())
        nav->popViewController(true);
}

// ---- chatrooms ----

void ChatViewController::joinChatroom(const QString& chatroomId)
{
    UIViewControllerHUD::showHudInView(this, this, LocalizedStrings::text(QStringLiteral("chatroom.joining")));
    QPointer<ChatViewController> self(this);
    platform::MessagingKit* kitRef = &kit();
    kitRef->joinChatroom(chatroomId,
        [self, chatroomId, kitRef](const std::optional<platform::MessagingChatroom>& room,
            const std::optional<platform::MessagingError>& error) {
            const bool joined = !error || error->code == platform::kMessagingErrorAlreadyInChatroom;
            if (self) {
                UIViewControllerHUD::hideHud(self);
                if (joined) {
                    platform::MessagingChatroom chatroom = room.value_or(platform::MessagingChatroom {});
                    if (chatroom.chatroomId.isEmpty())
                        chatroom.chatroomId = chatroomId;
                    self->saveChatroom(chatroom);
                } else {
                    UIViewControllerHUD::showHint(
                        LocalizedStrings::format(QStringLiteral("chatroom.joinFailed"), chatroomId));
                }
                return;
            }
            // The screen went while joining: the room is left again.
            if (joined)
                kitRef->leaveChatroom(chatroomId,
                    [kitRef, chatroomId](const auto&) { kitRef->removeConversations({ chatroomId }, true); });
        });
}

void ChatViewController::saveChatroom(const platform::MessagingChatroom& chatroom)
{
    platform::UserDefaults& defaults = platform::Services::defaults();
    const QString key = QStringLiteral("OnceJoinedChatrooms_") + kit().currentUsername();
    QVariantMap joined = defaults.objectForKey(key).toMap();
    if (joined.contains(chatroom.chatroomId))
        return;
    joined.insert(chatroom.chatroomId, chatroom.subject.isNull() ? QString() : chatroom.subject);
    defaults.setObject(key, joined);
    defaults.synchronize();
}

void ChatViewController::leaveChatroomAtRelease()
{
    if (m_conversationType != 2 || m_isKicked)
        return;
    platform::MessagingKit* kitRef = &kit();
    const QString chatroomId = m_chatter;
    kitRef->leaveChatroom(
        chatroomId, [kitRef, chatroomId](const auto&) { kitRef->removeConversations({ chatroomId }, true); });
}
