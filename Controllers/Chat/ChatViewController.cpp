/*
 * Runs the chat screen by joining its parts: the history holds the rows, the receipts decide what
 * is acknowledged, the sender and composer handle outgoing messages, and the media opener, menu
 * and recorder serve taps and presses. The constructor wires these parts, and viewDidLoad builds
 * the widgets and then attaches them. Events arrive from the messaging kit, the notification
 * center, the input bar and the cells, and most are handed to the part concerned. Visibility and
 * background state flow into the receipts, so handlers here ask the receipts before marking
 * anything as read.
 */
#include "Controllers/Chat/ChatViewController.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Chat/ChatMediaOpener.h"
#include "Controllers/Chat/ChatReceipts.h"
#include "Controllers/Chat/ChatVoiceRecorder.h"
#include "Controllers/Chat/ChatroomMembership.h"
#include "Controllers/Chat/EMChatAudioBubbleView.h"
#include "Controllers/Chat/EMChatImageBubbleView.h"
#include "Controllers/Chat/EMChatImageTextBubbleView.h"
#include "Controllers/Chat/EMChatLocationBubbleView.h"
#include "Controllers/Chat/EMChatVideoBubbleView.h"
#include "Controllers/Chat/EMChatViewCell.h"
#include "Controllers/Groups/ChatGroupDetailViewController.h"
#include "Controllers/Groups/ChatroomDetailViewController.h"
#include "Controllers/Utils/Dialogs/EMAlertView.h"
#include "Controllers/Utils/Dialogs/UIViewController+HUD.h"
#include "Controllers/Utils/Media/EMCDDeviceManager.h"
#include "Controllers/Utils/Media/MessageReadManager.h"
#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/Time.h"
#include "Platform/UrlOpener.h"
#include "Platform/UserDefaults.h"
#include "Platform/kits/ApplicationEvent.h"
#include "Platform/ui/Animation.h"
#include "Platform/ui/EditMenu.h"
#include "Platform/ui/LongPressGestureRecognizer.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/RefreshHeader.h"
#include "Platform/ui/TapGestureRecognizer.h"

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
const QColor kBackground = Palette::kBackground;

// The table, the input bar and the resizing in didChangeFrameToHeight all measure from this
// height, so they agree on where the bottom edge lies.
int viewHeight()
{
    // Below the status strip and the navigation bar.
    return platform::MainScreen::main().height() - 64;
}

} // namespace chat_view_detail

// True becomes conversation type 1 and false type 0; a chatroom, type 2, can only be made through
// the other constructor.
ChatViewController::ChatViewController(const QString& chatter, bool isGroup, QWidget* parent)
    : ChatViewController(chatter, isGroup ? 1 : 0, parent)
{
}

// Nearly all the helpers take a reference to the history, and the composer also takes the receipts
// and the sender. Members are initialised in the order the class declares them, so the history has
// to be declared before the rest.
ChatViewController::ChatViewController(const QString& chatter, int conversationType, QWidget* parent)
    : BaseViewController(parent)
    , m_chatter(chatter)
    , m_conversationType(conversationType)
    , m_history(new ChatHistory(chatter, this))
    , m_receipts(std::make_unique<ChatReceipts>(*m_history))
    , m_sender(
          std::make_unique<ChatMessageSender>(*this, *m_history, platform::MessagingConversationType(messageType())))
    , m_tableSource(std::make_unique<ChatTableSource>(*m_history, isChatGroup()))
    , m_composer(new ChatComposer(*this, *m_history, *m_receipts, *m_sender))
    , m_media(new ChatMediaOpener(*this, *m_history, *m_receipts))
    , m_recorder(new ChatVoiceRecorder(*this, *m_sender))
{
    m_history->setDecorator([this](MessageModel& model) { decorate(model); });
    m_history->setOnAllShown([this] { showMbHudWithInfo(QString::fromUtf8(kAllShownText)); });
    // Each page the history shows is acknowledged here, with ackMessages dropping whatever may not
    // have a receipt yet, such as an unopened picture.
    m_history->setOnPageShown([this](const QList<MessagingMessage>& page) { m_receipts->ackMessages(page); });
    m_tableSource->setOnDragEnd([this] { endEditing(); });
    if (m_conversationType == 2)
        m_chatroom = std::make_unique<ChatroomMembership>(*this, m_chatter);
    // The conversation's extension changes only through setOrderModel: read once, not at each layout.
    const platform::MessagingConversation conversation
        = kit().conversationForChatter(m_chatter, platform::MessagingConversationType(messageType()), true);
    // The notice depends on a mark kept in the conversation, where kTuwen is both key and value,
    // so a chat opened later without an order model still shows it.
    m_tableSource->setConsultation(
        conversation.ext.value(QString::fromLatin1(kTuwen)).toString() == QLatin1String(kTuwen));
    kit().markAllMessagesAsRead(m_chatter);
    // Every chat screen, however it was made, lays its strip out again when the photo browser or
    // the picker closes.
    platform::Services::notifications().addObserver(QString::fromLatin1(K_Notyfication_resetTableheight), this,
        [this](const auto&) { m_composer->resetTableHeight(); });
}

ChatViewController::~ChatViewController()
{
    // The worker reads this screen's state: stop it before anything else goes.
    m_history->stop();
    // The table is a child widget and is destroyed after this class's members, m_tableSource among
    // them. Cutting the links here keeps it from calling a source that no longer exists.
    if (m_tableView) {
        m_tableView->setDelegate(nullptr);
        m_tableView->setDataSource(nullptr);
    }
    if (m_chatToolBar)
        m_chatToolBar->delegate = nullptr;
    if (m_moreView) {
        m_moreView->delegate = nullptr;
        // Qt deletes only widgets that have a parent. If the view was never given one it has to be
        // deleted by hand, and if it has one, that parent does it.
        if (!m_moreView->parent())
            delete m_moreView.data();
    }
    delete m_media;
    platform::Services::notifications().removeObserver(this);
    kit().removeDelegate(this);
    m_chatroom.reset();
    // The composer holds references to the history, the receipts and the sender; all three are
    // still alive in the destructor's body.
    delete m_composer;
}

platform::MessagingKit& ChatViewController::kit() const
{
    return platform::Services::get<platform::MessagingKit>();
}

// Lets the delegate replace the name and picture of a message's sender. No answer leaves the model
// as it is, while an empty nickname falls back to the username, so the row does not end up with a
// blank name.
void ChatViewController::decorate(MessageModel& model) const
{
    if (!delelgate)
        return;
    const QString who = model.username;
    if (const std::optional<QString> nick = delelgate->nickNameWithChatter(who))
        model.nickName = nick->isEmpty() ? model.username : *nick;
    if (const std::optional<QString> avatar = delelgate->avatarWithChatter(who))
        model.headImageURL = QUrl(*avatar);
}

// ---- setters ----

void ChatViewController::setDoctorInfo(const DoctorInfoModel& info)
{
    m_doctorInfo = info;
    m_sender->setSenderAvatar(info.avatar);
    m_sender->setSenderNickName(info.realname);
}

// Writes the same two sender fields as setDoctorInfo, so whichever of the two is called last
// decides the name and avatar on outgoing messages.
void ChatViewController::setManageInfo(const ManagerinfoModel& info)
{
    m_manageInfo = info;
    m_sender->setSenderAvatar(info.avatar);
    m_sender->setSenderNickName(info.realname);
}

void ChatViewController::setOrderModel(const OrderModel& order)
{
    m_sender->setOrderModel(order);
    // Outside groups the mark goes into the conversation, where the constructor looks for it the
    // next time, and into the table source for the screen that is already open.
    if (!isChatGroup()) {
        kit().setConversationExt(m_chatter, { { QString::fromLatin1(kTuwen), QString::fromLatin1(kTuwen) } });
        m_tableSource->setConsultation(true);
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

    setNaviBarButtonItemImage(
        QStringLiteral("back"), 0, 10, 12, 20, QString(), [this] { back(); }, QStringLiteral("left"), Palette::kWhite);
    hideTabbar();
    setCustomLabP(isChatGroup() ? QString::fromUtf8(kGroupTitle) : m_navTitle);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    setPalette(pal);

    EMCDDeviceManager::sharedInstance().delegate = m_media;
    // Removing first keeps the screen from being registered twice if it was already a delegate,
    // which could deliver each message twice.
    kit().removeDelegate(this);
    kit().addDelegate(this);
    observeNotifications();

    // The table comes first because the composer is attached to both the bar and the table. The
    // table's height stops at exactly the point where the bar begins.
    buildTable(width, height);
    m_chatToolBar = new DXMessageToolBar(
        QRect(0, height - DXMessageToolBar::defaultHeight(), width, DXMessageToolBar::defaultHeight()));
    m_moreView = new DXChatBarMoreView(QRect(0, 46, width, 80), isChatGroup() ? 1 : 0);
    m_moreView->delegate = this;
    m_chatToolBar->moreView = m_moreView.data();
    m_chatToolBar->delegate = this;
    m_chatToolBar->setParent(this);
    m_chatToolBar->show();
    m_composer->attach(m_chatToolBar, m_tableView);
    m_recorder->attach(m_chatToolBar);

    auto* tap = new platform::TapGestureRecognizer(this);
    // Touches still reach what lies below, so a tap on a bubble opens it as well as putting the
    // keyboard away.
    tap->setCancelsTouchesInView(false);
    connect(tap, &platform::GestureRecognizer::triggered, this, [this] { keyBoardHidden(); });
    tap->attach(this);

    // The limit lies one millisecond past now, so a message stamped with the current millisecond
    // is still earlier than it.
    m_history->loadMoreMessagesFrom(platform::Services::clock().nowMs() + 1, kPageSize, false);

    auto& center = platform::Services::notifications();
    // Both call notifications share one handler, which tells them apart by the payload and not by
    // the name.
    center.addObserver(QString::fromLatin1(kCallOutWithChatter), this,
        [this](const platform::Notification& n) { handleCallNotification(n); });
    center.addObserver(QString::fromLatin1(kCallControllerClose), this,
        [this](const platform::Notification& n) { handleCallNotification(n); });

    if (m_chatroom)
        m_chatroom->joinChatroom();
}

void ChatViewController::observeNotifications()
{
    using namespace chat_view_detail;
    auto& center = platform::Services::notifications();
    center.addObserver(
        QString::fromLatin1(platform::kApplicationDidBecomeActiveNotification), this, [this](const auto&) {
            // The flag has to be cleared before the reload: reloadData sends receipts, and they
            // would all be refused while the app still counts as in the background.
            m_receipts->setInBackground(false);
            reloadData();
        });
    center.addObserver(QString::fromLatin1(platform::kApplicationDidEnterBackgroundNotification), this,
        [this](const auto&) { m_receipts->setInBackground(true); });
    center.addObserver(QString::fromLatin1(platform::kApplicationWillEnterForegroundNotification), this,
        [this](const auto&) { m_receipts->setInBackground(false); });
    center.addObserver(QString::fromLatin1(kRemoveAllMessages), this,
        [this](const platform::Notification& n) { removeAllMessages(n); });
    center.addObserver(QString::fromLatin1(kExitGroup), this, [this](const auto&) { exitGroup(); });
    center.addObserver(QString::fromLatin1(kInsertCallMessage), this, [this](const platform::Notification& n) {
        // A payload that is not a message is dropped. Otherwise the message gets a row here and is
        // also put in the kit's store, so it can be found when the history is loaded again.
        if (!n.object.canConvert<MessagingMessage>())
            return;
        const MessagingMessage message = n.object.value<MessagingMessage>();
        addMessage(message);
        kit().insertMessage(message);
    });
    // This is a separate notification from the platform's own background one above. It ends a
    // recording touch in progress and marks the conversation read, but leaves the background flag
    // alone.
    center.addObserver(QString::fromLatin1(kAppDidEnterBackground), this, [this](const auto&) {
        if (m_chatToolBar)
            m_chatToolBar->cancelTouchRecord();
        m_receipts->markAllRead();
    });
}

void ChatViewController::buildTable(int width, int height)
{
    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, this);
    m_tableView->setObjectName(QStringLiteral("chatTable"));
    m_tableView->setGeometry(0, 0, width, height - DXMessageToolBar::defaultHeight());
    m_tableView->setDataSource(m_tableSource.get());
    m_tableView->setDelegate(m_tableSource.get());
    m_tableView->setBackgroundColor(chat_view_detail::kBackground);
    auto* emptyFooter = new QWidget;
    emptyFooter->resize(width, 0);
    m_tableView->setTableFooterView(emptyFooter);
    m_tableView->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    m_history->setTableView(m_tableView);
    // The menu keeps a reference to the table, so it can only be made once the table exists; until
    // then m_menu is null and showMenuAtRow does nothing.
    m_menu = new ChatMessageMenu(*m_history, *m_tableView, this);
    auto* longPress = new platform::LongPressGestureRecognizer(m_tableView);
    longPress->setMinimumPressDurationMs(500);
    connect(longPress, &platform::GestureRecognizer::triggered, this, [this](platform::GestureRecognizer* r) {
        // The recognizer can trigger again as the finger moves or lifts. Reacting to Began alone
        // opens the menu once per press.
        if (r->state() == platform::GestureRecognizer::State::Began)
            m_menu->handleLongPress(r->locationInView(m_tableView).toPoint());
    });
    longPress->attach(m_tableView);
    m_refreshHeader = new platform::RefreshHeader(m_tableView, [this] { loadMore(); });
}

void ChatViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    hideTabbar();
    // What was opened over the chat leaves it where it was.
    if (!m_media->takeOpenedOver())
        scrollViewToBottom(false);
    // Besides setting the flag, this sends the receipts that were held back while the screen was
    // covered and marks the conversation read.
    setIsInvisible(false);
}

void ChatViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    m_composer->clearAssetsView();
    m_receipts->markAllRead();
    EMCDDeviceManager::sharedInstance().disableProximitySensor();
    // From here until the screen appears again, arriving messages still get rows but neither a
    // receipt nor a read mark.
    setIsInvisible(true);
}

void ChatViewController::back()
{
    const platform::MessagingConversation conversation
        = kit().conversationForChatter(m_chatter, platform::MessagingConversationType(messageType()), false);
    // A conversation in which nothing was said is dropped, so that opening a chat and leaving it
    // again does not leave an empty entry behind.
    if (!conversation.latestMessage)
        kit().removeConversations({ m_chatter }, false);
    if (platform::NavigationController* nav = navigationController())
        nav->popViewController(true);
    showTabbar();
    platform::UserDefaults& defaults = platform::Services::defaults();
    defaults.setObject(QString::fromLatin1(chat_view_detail::kUnread), 0);
    defaults.synchronize();
}

// ---- history and receipts ----

void ChatViewController::loadMore()
{
    m_history->loadOlderPage();
    QPointer<ChatViewController> self(this);
    // The spinner stops after a fixed time, whether or not the older page has arrived. The screen
    // may have been closed by then, hence the guarded pointer.
    platform::after(kRefreshEndMs, this, [self] {
        if (self && self->m_refreshHeader)
            self->m_refreshHeader->endRefreshing();
    });
}

void ChatViewController::addMessage(const MessagingMessage& message, const std::optional<QVariantMap>& exts)
{
    m_history->addMessage(message, exts);
}

void ChatViewController::reloadData()
{
    // Time rows and message rows are rebuilt first. Receipts and read marks follow only while the
    // screen is visible; a covered chat catches up in setIsInvisible.
    m_history->reformat();
    if (!m_receipts->isInvisible()) {
        m_receipts->ackVisibleMessages();
        m_receipts->markAllRead();
    }
}

void ChatViewController::scrollViewToBottom(bool animated)
{
    m_history->scrollToBottom(animated);
}

void ChatViewController::setIsInvisible(bool invisible)
{
    m_receipts->setIsInvisible(invisible);
}

bool ChatViewController::isInvisible() const
{
    return m_receipts->isInvisible();
}

void ChatViewController::showRoomContact()
{
    endEditing();
    platform::ViewController* detail = nullptr;
    if (m_conversationType == 1)
        detail = ChatGroupDetailViewController::initWithGroupId(m_chatter);
    else if (m_conversationType == 2)
        detail = new ChatroomDetailViewController(m_chatter);
    // A one-to-one chat, type 0, has no detail screen and ends here.
    if (!detail)
        return;
    // The navigation controller takes the screen when there is one; without it nobody would own
    // the new object, so it is deleted at once.
    if (platform::NavigationController* nav = navigationController())
        nav->pushViewController(detail, true);
    else
        delete detail;
}

// ---- the input bar ----

void ChatViewController::didSendText(const QString& text)
{
    m_composer->didSendText(text);
}

void ChatViewController::onRequestFinished(const QString&, const BaseInfoPtr&, qint64, const std::optional<QString>&,
    const std::optional<QJsonObject>&, const std::optional<RecordList>&)
{
    // The only request of the chat is the start of a paid consultation; the chat goes on whatever
    // its answer says.
}

void ChatViewController::sendLocationLatitude(double latitude, double longitude, const QString& address)
{
    m_sender->sendLocationLatitude(latitude, longitude, address);
}

void ChatViewController::didStartRecordingVoiceAction(QWidget* recordView)
{
    m_recorder->didStartRecordingVoiceAction(recordView);
}

void ChatViewController::didCancelRecordingVoiceAction(QWidget*)
{
    m_recorder->didCancelRecordingVoiceAction();
}

void ChatViewController::didFinishRecoingVoiceAction(QWidget*)
{
    m_recorder->didFinishRecoingVoiceAction();
}

void ChatViewController::moreViewPhotoAction(DXChatBarMoreView*)
{
    m_composer->showPhotoSheet();
}

void ChatViewController::photoSheetClicked(int buttonIndex)
{
    m_composer->photoSheetClicked(buttonIndex);
}

void ChatViewController::moreViewTakePicAction(DXChatBarMoreView*)
{
    m_composer->takePictureOrMovie();
}

void ChatViewController::keyBoardHidden()
{
    if (m_chatToolBar)
        m_chatToolBar->endEditing(true);
}

// Fits the table into the space left above the input bar whenever the bar grows, shrinks or moves
// with the keyboard. With a view height of 504, a bar height of 46 and a strip of 0 the table
// becomes 458 high; if the bar reports 262 it becomes 242.
void ChatViewController::didChangeFrameToHeight(int toHeight)
{
    m_composer->followBar();
    if (!m_tableView) {
        scrollViewToBottom(false);
        return;
    }
    const QRect from = m_tableView->geometry();
    const QRect to(from.x(), 0, from.width(), chat_view_detail::viewHeight() - toHeight - m_composer->stripHeight());
    // A resize still running would go on setting its own geometry against the new one. After the
    // stop, the new run starts from wherever the table stood, so there is no jump.
    platform::Animation::stop(m_tableResize);
    // The last message stays at the bottom edge all the way.
    m_tableResize = platform::Animation::run(m_tableView, kTableAnimationMs, [this, from, to](double t) {
        // Halfway from 458 to 242 this gives 458 - 108 = 350. At t = 1 the rounded difference is
        // the whole difference, so the table lands exactly on the target.
        const auto between = [t](int a, int b) { return a + int(std::lround((b - a) * t)); };
        m_tableView->setGeometry(between(from.x(), to.x()), between(from.y(), to.y()),
            between(from.width(), to.width()), between(from.height(), to.height()));
        scrollViewToBottom(false);
    });
    scrollViewToBottom(false);
}

void ChatViewController::inputTextViewWillBeginEditing(platform::PlaceholderTextView*)
{
    // The edit menu is shared across the app, so the copy and delete items of a pressed message
    // are taken out before the text field is edited.
    platform::EditMenu::shared()->setMenuItems({});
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

void ChatViewController::postCallOut(int type)
{
    keyBoardHidden();
    // This screen observes the same notification, so posting it also runs handleCallNotification
    // here and makes the chat invisible for the call. Type 0 is an audio call and type 1 a video
    // call.
    platform::Services::notifications().post(QString::fromLatin1(chat_view_detail::kCallOutWithChatter),
        QVariantMap { { QStringLiteral("chatter"), m_chatter }, { QStringLiteral("type"), type } });
}

void ChatViewController::moreViewAudioCallAction(DXChatBarMoreView*)
{
    postCallOut(0);
}

void ChatViewController::moreViewVideoCallAction(DXChatBarMoreView*)
{
    postCallOut(1);
}

void ChatViewController::handleCallNotification(const platform::Notification& notification)
{
    // A map, as postCallOut sends it, means a call is starting and hides the chat. Any other
    // payload shows it again, which also sends the receipts held back in the meantime.
    setIsInvisible(notification.object.typeId() == QMetaType::QVariantMap);
}

// ---- row events ----

void ChatViewController::routerEventWithName(const QString& eventName, const QVariantMap& userInfo)
{
    // The model is null when the event carries no message, as with a link or a resend, so each
    // branch that needs it checks first.
    const MessageModelPtr model = userInfo.value(QStringLiteral("message")).value<MessageModelPtr>();
    if (eventName == QLatin1String(kRouterEventTextURLTapEventName)) {
        const QUrl url = userInfo.value(QStringLiteral("url")).toUrl();
        const QString scheme = url.scheme().toLower();
        // Message text can hold links of any kind; only http and https go to the opener, and the
        // scheme is compared in lower case.
        if (url.isValid() && (scheme == u"http" || scheme == u"https"))
            platform::Services::get<platform::UrlOpener>().openURL(url);
    } else if (eventName == QLatin1String(kRouterEventAudioBubbleTapEventName)) {
        if (model)
            m_media->chatAudioCellBubblePressed(model);
    } else if (eventName == QLatin1String(kRouterEventImageBubbleTapEventName)) {
        if (model)
            m_media->chatImageCellBubblePressed(model);
    } else if (eventName == QLatin1String(kRouterEventLocationBubbleTapEventName)) {
        if (model)
            m_media->chatLocationCellBubblePressed(model);
    } else if (eventName == QLatin1String(kRouterEventChatCellVideoTapEventName)) {
        if (model)
            m_media->chatVideoCellPressed(model);
    } else if (eventName == QLatin1String(kResendButtonTapEventName)) {
        // The cell travels as a plain QObject pointer, so the cast also filters out a missing
        // value or an object of another class.
        auto* cell = dynamic_cast<EMChatViewCell*>(userInfo.value(QLatin1String(kShouldResendCell)).value<QObject*>());
        if (cell && cell->messageModel())
            resend(cell->messageModel());
    } else if (eventName == QLatin1String(kRouterEventImageIndexTapEventName)) {
        m_media->showImages(
            userInfo.value(QStringLiteral("imageArray")).toList(), userInfo.value(QStringLiteral("index")).toInt());
    } else if (eventName == QLatin1String(kRouterEventAtSomeoneTapEventName)) {
        if (model)
            m_composer->replyTo(model);
    }
}

void ChatViewController::resend(const MessageModelPtr& model)
{
    // Only a message that failed or is still pending may be sent again, so a tap on a row whose
    // message has meanwhile gone out does not send a duplicate.
    const int status = model->status();
    if (status != MessageModel::Failed && status != MessageModel::Pending)
        return;
    kit().resendMessage(model->messageId());
    const int row = m_history->rowOfMessage(model->messageId());
    // Reloading the single row shows its new state without disturbing the others; a message that
    // has no row is resent all the same.
    if (row >= 0)
        m_tableView->reloadRowsAtIndexPaths({ platform::IndexPath::indexPathForRow(row, 0) });
}

void ChatViewController::showMenuAtRow(int row)
{
    if (m_menu)
        m_menu->showMenuAtRow(row);
}

// Serves two callers. With a notification it clears without asking, provided this is the group it
// names; without one it asks the user first and clears only after the confirming button.
void ChatViewController::removeAllMessages(const std::optional<platform::Notification>& notification)
{
    if (notification) {
        // Only the group chat it names clears, and only it says so.
        if (!isChatGroup() || notification->object.toString() != m_chatter)
            return;
        // The clearing runs without its own hint because the line below shows the same one,
        // whether or not there was anything to clear.
        if (!dataSource().isEmpty())
            clearConversation(false);
        UIViewControllerHUD::showHint(LocalizedStrings::text(QStringLiteral("message.noMessage")));
        return;
    }
    if (dataSource().isEmpty()) {
        UIViewControllerHUD::showHint(LocalizedStrings::text(QStringLiteral("message.noMessage")));
        return;
    }
    QPointer<ChatViewController> self(this);
    EMAlertView::showAlertWithTitle(LocalizedStrings::text(QStringLiteral("prompt")),
        LocalizedStrings::text(QStringLiteral("sureToDelete")),
        [self](int index, platform::AlertView*) {
            // Index 1 is the ok button; cancel does nothing. The screen can be gone before the
            // answer comes, which the guarded pointer covers.
            if (self && index == 1)
                self->clearConversation(false);
        },
        LocalizedStrings::text(QStringLiteral("cancel")), { LocalizedStrings::text(QStringLiteral("ok")) });
}

// Empties the kit's store as well as the rows on screen. Clearing the rows alone would let the old
// messages return with the next load.
void ChatViewController::clearConversation(bool withHint)
{
    kit().removeAllMessages(m_chatter);
    m_history->clear();
    if (withHint)
        UIViewControllerHUD::showHint(LocalizedStrings::text(QStringLiteral("message.noMessage")));
}

void ChatViewController::exitGroup()
{
    if (platform::NavigationController* nav = navigationController()) {
        // Anything pushed on top of the chat, such as the group's detail screen, is removed first
        // without animation, so the second pop takes away the chat itself.
        nav->popToViewController(this, false);
        nav->popViewController(true);
    }
}

// ---- kit callbacks ----

void ChatViewController::didReceiveMessage(const MessagingMessage& message)
{
    // The kit reports messages of other conversations here too; only those of this chat may get a
    // row.
    if (!m_history->isOfThisConversation(message))
        return;
    addMessage(message);
    // Passing false means the message has only arrived, so a picture, voice or video gets its
    // receipt later, when it is opened. Receipt and read mark wait behind the row just queued.
    if (m_receipts->shouldAckMessage(message, false))
        m_receipts->sendHasReadResponseForMessages({ message });
    if (m_receipts->shouldMarkMessageAsRead())
        m_receipts->markMessagesAsRead({ message });
}

void ChatViewController::didReceiveCmdMessage(const MessagingMessage& message)
{
    if (m_history->isOfThisConversation(message))
        UIViewControllerHUD::showHint(LocalizedStrings::text(QStringLiteral("receiveCmd")));
}

void ChatViewController::didUpdateDeliveryState(const MessagingMessage& message)
{
    const int row = m_history->rowOfMessage(message.messageId);
    if (row < 0)
        return;
    // The state is written into the model the row already holds, so redrawing the table is enough
    // and no row is replaced.
    m_history->rows()[row].model->message.deliveryState = message.deliveryState;
    m_tableView->reloadData();
}

void ChatViewController::didReceiveHasReadResponse(const QString&, const QString& messageId)
{
    const int row = m_history->rowOfMessage(messageId);
    if (row >= 0)
        m_history->rows()[row].model->message.isReadAcked = true;
    m_tableView->reloadData();
}

void ChatViewController::didFailToSendMessage(
    const QString& messageId, const QString& chatter, const platform::MessagingError& error)
{
    if (chatter != m_chatter)
        return;
    const int row = m_history->rowOfMessage(messageId);
    if (row < 0)
        return;
    // The failure is set on a copy, from which a fresh model is built to take the row's place. If
    // no model can be made, the row stays as it was.
    MessagingMessage message = m_history->rows()[row].model->message;
    message.deliveryState = platform::MessageDeliveryState::Failure;
    if (MessageModelPtr model = m_history->modelFor(message))
        m_history->replaceRow(row, model);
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
    // A picture or video can be drawn once its thumbnail is there, so the full file is not waited
    // for. A voice has no thumbnail and counts as ready when the attachment itself has been
    // downloaded.
    const bool picture = body.type == MessageBodyType::Image || body.type == MessageBodyType::Video;
    if ((picture && body.thumbnailDownloadState == platform::AttachmentDownloadState::Successed)
        || (body.type == MessageBodyType::Voice
            && body.attachmentDownloadState == platform::AttachmentDownloadState::Successed))
        m_history->reloadTableViewDataWithMessage(message);
}

void ChatViewController::didReceiveOfflineMessages(const QList<MessagingMessage>& offline)
{
    if (offline.isEmpty())
        return;
    // Messages that came in while the user was offline are marked read only if the chat can be
    // seen now; a covered chat does that when it reappears.
    if (m_receipts->shouldMarkMessageAsRead())
        m_receipts->markAllRead();
    m_history->reloadWithArrived(int(offline.size()));
}

void ChatViewController::didFinishedReceiveOfflineMessages(const QList<MessagingMessage>& offline)
{
    // The read mark is set even for an empty list; the reload of rows happens only if messages
    // came with the call.
    if (m_receipts->shouldMarkMessageAsRead())
        m_receipts->markAllRead();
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
    // The same two steps as in exitGroup, but without animation and only when the group that was
    // left is the one shown.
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
    // A movie capture still running is ended when the account is taken over elsewhere;
    // didRemovedFromServer goes the same way.
    m_composer->stopMovieCapture();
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
    // The membership object is told before the pop, because leaving may destroy this screen, and
    // its destructor resets m_chatroom.
    if (m_chatroom)
        m_chatroom->setKicked();
    UIViewControllerHUD::showHint(LocalizedStrings::format(QStringLiteral("chatroom.remove"), chatroom.chatroomId),
        50 - DXMessageToolBar::defaultHeight());
    if (platform::NavigationController* nav = navigationController())
        nav->popViewController(true);
}
