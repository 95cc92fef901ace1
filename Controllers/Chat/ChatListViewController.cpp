#include "Controllers/Chat/ChatListViewController.h"

#include "Controllers/Base/BaseTabBarViewController.h"
#include "Controllers/Base/QRVBadgeView.h"
#include "Controllers/Base/TabbarButton.h"
#include "Controllers/Chat/ChatListCell.h"
#include "Controllers/Chat/ChatListMessageModelManager.h"
#include "Controllers/Chat/ChatListStyle.h"
#include "Controllers/Consultation/QRVQuickReferenceServiceVc.h"
#include "Controllers/Friends/AddFriendsOfQrCodeVC.h"
#include "Controllers/Friends/AddFriendsVC.h"
#include "Controllers/Friends/FriendsDetailsVC.h"
#include "Controllers/Utils/Dialogs/UIViewController+HUD.h"
#include "Controllers/Utils/QRVOrderReceivedHelper.h"
#include "Controllers/Utils/Screens/QRVSearchViewController.h"
#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Controllers/Utils/Text/RealtimeSearchUtil.h"
#include "Controllers/Utils/Widgets/QRVAddFriendView.h"
#include "Models/Base/CurrentRole.h"
#include "Network/Endpoints.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/NavigationItem.h"
#include "Platform/ui/RefreshHeader.h"
#include "Session/AccountTool.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QLoggingCategory>
#include <algorithm>
#include <cmath>
#include <utility>

using platform::Services;

namespace chat_list_view_detail {

Q_LOGGING_CATEGORY(chatListLog, "quordoctor.chatlist")

ChatListViewController::ChatScreenMaker& chatMaker()
{
    static ChatListViewController::ChatScreenMaker maker;
    return maker;
}

ChatListViewController::NewsScreenMaker& newsMaker()
{
    static ChatListViewController::NewsScreenMaker maker;
    return maker;
}

ChatListViewController::MessageCenterMaker& messageCenterMaker()
{
    static ChatListViewController::MessageCenterMaker maker;
    return maker;
}

platform::MessagingKit& messagingKit()
{
    return Services::get<platform::MessagingKit>();
}

template <class Record> QList<Record> recordsOf(const std::optional<RecordList>& list)
{
    QList<Record> records;
    if (!list)
        return records;
    for (const BaseInfoPtr& item : *list)
        if (const auto record = record_cast<Record>(item))
            records << *record;
    return records;
}

} // namespace chat_list_view_detail

void ChatListViewController::setChatScreenMaker(ChatScreenMaker maker)
{
    chat_list_view_detail::chatMaker() = std::move(maker);
}

void ChatListViewController::setNewsScreenMaker(NewsScreenMaker maker)
{
    chat_list_view_detail::newsMaker() = std::move(maker);
}

void ChatListViewController::setMessageCenterMaker(MessageCenterMaker maker)
{
    chat_list_view_detail::messageCenterMaker() = std::move(maker);
}

ChatListViewController::ChatListViewController(QWidget* parent)
    : BaseViewController(parent)
{
    setTitle(QString::fromUtf8(kTitle));
}

ChatListViewController::~ChatListViewController()
{
    chat_list_view_detail::messagingKit().removeDelegate(this);
    Services::notifications().removeObserver(this);
    // The menu is the window's only while it is shown; otherwise it is this screen's to delete.
    if (m_addFriendView && !m_addFriendView->parent())
        delete m_addFriendView.data();
}

bool ChatListViewController::isDoctor()
{
    return CurrentRole::isDoctor();
}

void ChatListViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    hideKeyboardByTapGesture();
    setCustomLabP(QString::fromUtf8(kTitle));
    fillBackground(this, ChatListStyle::kBackground);

    chat_list_view_detail::messagingKit().loadAllConversationsFromDatabase(false);
    removeEmptyConversationsFromDB();

    m_searchBar = QRVSearchBar::searchBarWithSearchImageName(QStringLiteral("search_green.png"),
        QString::fromUtf8(kSearchPlaceholder), QPoint(0, -QRVSearchBar::kHeight), this);
    m_searchBar->setDelegate(this);

    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, this);
    m_tableView->setObjectName(QStringLiteral("chatListTable"));
    m_tableView->setBackgroundColor(ChatListStyle::kBackground);
    m_tableView->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    m_tableView->setTableFooterView(new QWidget);
    m_tableView->registerCell(QString::fromLatin1(ChatListCell::kReuseIdentifier), [] { return new ChatListCell; });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    placeSearchAndTable(0);
    updateSignInNotice();
    m_searchBar->raise();
    setupBarButtons();

    m_refreshHeader = new platform::RefreshHeader(m_tableView, [this] {
        requestNews();
        addFriendRequset();
        requestSystemMessage();
    });

    Services::notifications().addObserver(
        k_Notyfication_OrderReceived, this, [this](const auto&) { refreshDataSource(); });
}

void ChatListViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    requestNews();
    addFriendRequset();
    requestSystemMessage();
    showTabbar();
    registerNotifications();
    updateSignInNotice();
}

void ChatListViewController::didLoginWithInfo(
    const std::optional<platform::MessagingLoginInfo>&, const std::optional<platform::MessagingError>&)
{
    updateSignInNotice();
}

void ChatListViewController::didAutoLoginWithInfo(
    const std::optional<platform::MessagingLoginInfo>&, const std::optional<platform::MessagingError>&)
{
    updateSignInNotice();
}

void ChatListViewController::updateSignInNotice()
{
    // Without it the list would stay empty and quiet while no message can come or go.
    const bool needed = chat_list_view_detail::messagingKit().autoLoginError().has_value();
    if (!m_tableView || needed == !m_signInNotice.isNull())
        return;
    if (!needed) {
        m_signInNotice = nullptr;
        m_tableView->setTableHeaderView(nullptr);
        return;
    }
    QLabel* notice = plainLabel(nullptr, QString::fromUtf8(kSignInNeededText), ChatListStyle::kSignInNotice,
        QRect(0, 0, m_tableView->width(), kSignInNoticeHeight));
    notice->setObjectName(QStringLiteral("signInNotice"));
    notice->setContentsMargins(10, 0, 10, 0);
    fillBackground(notice, ChatListStyle::kSignInNoticeBackground);
    m_signInNotice = notice;
    m_tableView->setTableHeaderView(notice);
}

void ChatListViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    unregisterNotifications();
}

void ChatListViewController::resizeEvent(QResizeEvent* event)
{
    BaseViewController::resizeEvent(event);
    if (m_tableView)
        placeSearchAndTable(m_revealProgress);
}

void ChatListViewController::setupBarButtons()
{
    auto* add = new platform::Button(this);
    add->setObjectName(QStringLiteral("chatListAdd"));
    add->setGeometry(0, 0, 30, 30);
    add->setImage(platform::imageNamed(QStringLiteral("chat_add")));
    add->setContentHorizontalAlignment(platform::Button::Alignment::Right);
    add->setAccessibleName(QStringLiteral("添加好友"));
    connect(add, &platform::Button::clicked, this, [this] { showAddFriendMenu(); });
    navigationItem()->setRightBarButtonItem(add);
    m_addButton = add;
}

void ChatListViewController::removeEmptyConversationsFromDB()
{
    platform::MessagingKit& kit = chat_list_view_detail::messagingKit();
    QStringList chatters;
    for (const platform::MessagingConversation& conversation : kit.conversations())
        if (!conversation.latestMessage || conversation.type == platform::MessagingConversationType::ChatRoom)
            chatters << conversation.chatter;
    if (!chatters.isEmpty())
        kit.removeConversations(chatters, true);
}

void ChatListViewController::registerNotifications()
{
    platform::MessagingKit& kit = chat_list_view_detail::messagingKit();
    kit.removeDelegate(this);
    kit.addDelegate(this);
}

void ChatListViewController::unregisterNotifications()
{
    chat_list_view_detail::messagingKit().removeDelegate(this);
}

void ChatListViewController::requestNews()
{
    postWithDicAndNoHud(kTagNews, endpoint::channel::list, RecordClass::of<QRVInformationModel>(),
        valueKeys(AccountTool::token(), "access_token"));
}

void ChatListViewController::addFriendRequset()
{
    postWithDicAndNoHud(kTagAddFriend, endpoint::friend_::pendInvite, RecordClass::of<FriendRequestListModel>(),
        valueKeys(AccountTool::token(), "access_token"));
}

void ChatListViewController::requestSystemMessage()
{
    postWithDicAndNoHud(kTagSystemMessage, endpoint::information::count, nullptr,
        valueKeys(AccountTool::token(), "access_token", isDoctor() ? 2 : 3, "type"));
}

void ChatListViewController::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>& result, const std::optional<RecordList>& dataList)
{
    // Only an answer of the service replaces what a tag showed: a failed refresh keeps the rows it
    // had, and their share of the badge.
    if (status == 200) {
        if (tag == QLatin1String(kTagNews))
            m_newsArray = chat_list_view_detail::recordsOf<QRVInformationModel>(dataList);
        else if (tag == QLatin1String(kTagAddFriend))
            m_friendRequestArray = chat_list_view_detail::recordsOf<FriendRequestListModel>(dataList);
        else if (tag == QLatin1String(kTagSystemMessage))
            m_systemMessage = ChatListMessageModelManager::chatListMessageModelWithDic(result);
        else
            return;
    } else if (tag != QLatin1String(kTagNews) && tag != QLatin1String(kTagAddFriend)
        && tag != QLatin1String(kTagSystemMessage)) {
        return;
    }
    refreshDataSource();
}

QList<ChatListMessageModelPtr> ChatListViewController::loadDataSource()
{
    using Manager = ChatListMessageModelManager;
    const bool doctor = isDoctor();
    const ChatListMessageModelPtr fanGroup = Manager::chatListMessageModelWithQRVGroupConversation({});
    // Whatever arrived before this rebuild is in it.
    m_arrivedChatters.clear();
    qint64 unread = 0;
    bool hasGroup = false;
    QList<ChatListMessageModelPtr> rows;
    platform::MessagingKit& kit = chat_list_view_detail::messagingKit();
    const QList<platform::MessagingConversation> conversations = kit.conversations();
    rows.reserve(conversations.size() + m_newsArray.size() + m_friendRequestArray.size() + 3);
    // A group row's second line depends on who is signed in.
    if (const QString me = kit.currentUsername(); me != m_conversationRowsUser) {
        m_conversationRows.clear();
        m_conversationRowsUser = me;
    }
    QHash<QString, ChatListMessageModelPtr> conversationRows;
    conversationRows.reserve(conversations.size());
    for (const platform::MessagingConversation& conversation : conversations) {
        // A row still without its peer is made again, so that a refused lookup is asked again.
        ChatListMessageModelPtr row = m_conversationRows.value(conversation.chatter);
        if (!row || !row->conversation || !Manager::sameConversation(*row->conversation, conversation)
            || Manager::needsPeerLookup(conversation))
            row = Manager::chatListMessageModelWithConversation(conversation);
        conversationRows.insert(conversation.chatter, row);
        rows << row;
        unread += Manager::unreadMessageCountByConversation(conversation);
        if (conversation.type == platform::MessagingConversationType::GroupChat)
            hasGroup = true;
    }
    for (const QRVInformationModel& channel : m_newsArray) {
        rows << Manager::chatListMessageModelWithQRVInformationModel(channel);
        unread += channel.unreadCount;
    }
    for (const FriendRequestListModel& request : m_friendRequestArray)
        rows << Manager::chatListMessageModelWithFriendRequestListModel(request);
    m_conversationRows = std::move(conversationRows);
    std::stable_sort(rows.begin(), rows.end(),
        [](const ChatListMessageModelPtr& a, const ChatListMessageModelPtr& b) { return a->timestamp > b->timestamp; });
    m_timeOrderedRows = rows;
    m_fanGroupRow = !hasGroup && doctor ? fanGroup : nullptr;
    m_quickRow = doctor ? Manager::chatListMessageModelForOrderReviced() : nullptr;
    if (m_systemMessage)
        unread += m_systemMessage->unreadCount;
    if (m_quickRow)
        unread += m_quickRow->unreadCount;
    m_unreadTotal = unread;
    setUpTabbarBadge(unread);
    if (m_refreshHeader)
        m_refreshHeader->endRefreshing();
    return composeRows();
}

QList<ChatListMessageModelPtr> ChatListViewController::composeRows() const
{
    // The system messages first and the quick consultations second, whatever is first otherwise; the
    // fan group's placeholder after the time-ordered rows.
    const qsizetype ordered = m_timeOrderedRows.size();
    const qsizetype rest = ordered + (m_fanGroupRow ? 1 : 0);
    const auto restAt = [&](qsizetype i) { return i < ordered ? m_timeOrderedRows[i] : m_fanGroupRow; };
    QList<ChatListMessageModelPtr> rows;
    rows.reserve(rest + 2);
    if (m_systemMessage)
        rows << m_systemMessage;
    qsizetype next = 0;
    if (m_quickRow) {
        if (rows.isEmpty() && next < rest)
            rows << restAt(next++);
        rows << m_quickRow;
    }
    for (; next < rest; ++next)
        rows << restAt(next);
    return rows;
}

bool ChatListViewController::moveArrivedRows(const QSet<QString>& chatters)
{
    using Manager = ChatListMessageModelManager;
    platform::MessagingKit& kit = chat_list_view_detail::messagingKit();
    if (!m_tableView || kit.currentUsername() != m_conversationRowsUser)
        return false;
    // Each conversation's row is rebuilt where it changed and takes its place by time again; the rows
    // of the other conversations are not read.
    QList<ChatListMessageModelPtr> rebuilt;
    for (const QString& chatter : chatters) {
        const ChatListMessageModelPtr old = m_conversationRows.value(chatter);
        // A conversation new to the list may bring the first group: the whole list is built again.
        if (!old || !old->conversation)
            return false;
        const platform::MessagingConversation conversation
            = kit.conversationForChatter(chatter, old->conversation->type, false);
        const qsizetype shownAt = m_dataSource.indexOf(old);
        const qsizetype orderedAt = m_timeOrderedRows.indexOf(old);
        if (shownAt < 0 || orderedAt < 0)
            return false;
        ChatListMessageModelPtr row = old;
        if (!Manager::sameConversation(*old->conversation, conversation) || Manager::needsPeerLookup(conversation))
            row = Manager::chatListMessageModelWithConversation(conversation);
        m_unreadTotal += Manager::unreadMessageCountByConversation(conversation)
            - Manager::unreadMessageCountByConversation(*old->conversation);
        m_conversationRows.insert(chatter, row);
        m_dataSource[shownAt] = row;
        m_timeOrderedRows.removeAt(orderedAt);
        // Before every row no newer than it: a new message makes its row the newest.
        const auto place = std::find_if(m_timeOrderedRows.cbegin(), m_timeOrderedRows.cend(),
            [&row](const ChatListMessageModelPtr& other) { return other->timestamp <= row->timestamp; });
        m_timeOrderedRows.insert(place - m_timeOrderedRows.cbegin(), row);
        if (row != old)
            rebuilt << row;
    }
    const QList<ChatListMessageModelPtr> wanted = composeRows();
    if (wanted.size() != m_dataSource.size())
        return false;
    const ChatListMessageModelPtr firstBefore = m_dataSource.value(0);
    // The table follows the same moves as the rows: a row moved up passes no other row's cell.
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        if (m_dataSource[i] == wanted[i])
            continue;
        const qsizetype from = m_dataSource.indexOf(wanted[i], i + 1);
        if (from < 0)
            return false;
        m_dataSource.move(from, i);
        m_tableView->moveRowAtIndexPath({ 0, int(from) }, { 0, int(i) });
    }
    QList<platform::IndexPath> reload;
    for (const ChatListMessageModelPtr& row : std::as_const(rebuilt))
        reload << platform::IndexPath { 0, int(m_dataSource.indexOf(row)) };
    // Only the first row draws the line above it: the new first row gains it, the old one loses it.
    if (m_dataSource.value(0) != firstBefore) {
        reload << platform::IndexPath { 0, 0 };
        if (const qsizetype was = m_dataSource.indexOf(firstBefore); was > 0)
            reload << platform::IndexPath { 0, int(was) };
    }
    if (!reload.isEmpty())
        m_tableView->reloadRowsAtIndexPaths(reload);
    setUpTabbarBadge(m_unreadTotal);
    return true;
}

void ChatListViewController::refreshDataSource()
{
    m_dataSource = loadDataSource();
    if (m_tableView)
        m_tableView->reloadData();
    UIViewControllerHUD::hideHud(this);
}

void ChatListViewController::setUpTabbarBadge(qint64 count)
{
    auto* tabs = qobject_cast<BaseTabBarViewController*>(tabBarController());
    if (tabs && tabs->chatListButton())
        tabs->chatListButton()->badgeView()->setUnreadCount(count);
}

void ChatListViewController::pushScreen(platform::ViewController* screen)
{
    if (!screen)
        return;
    platform::NavigationController* nav = navigationController();
    if (!nav) {
        screen->deleteLater();
        return;
    }
    screen->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(screen, true);
}

void ChatListViewController::pushWithModel(const ChatListMessageModelPtr& model)
{
    hideKeyBoard();
    if (!model)
        return;
    switch (model->modelType) {
    case ChatListRowKind::Conversation: {
        if (!model->conversation || !chat_list_view_detail::chatMaker())
            return;
        ChatListChatOpening opening;
        opening.chatter = model->conversation->chatter;
        opening.conversationType = int(model->conversation->type);
        opening.navTitle = model->name();
        if (isDoctor()) {
            if (const std::shared_ptr<DoctorInfoModel> doctor = AccountTool::doctorInfo())
                opening.doctorInfo = *doctor;
        } else if (const std::shared_ptr<ManagerinfoModel> manager = AccountTool::managerInfo()) {
            opening.senderAvatar = manager->avatar;
            opening.senderNickName = manager->realname;
        }
        pushScreen(chat_list_view_detail::chatMaker()(opening));
        return;
    }
    case ChatListRowKind::FanGroupPlaceholder: {
        const std::shared_ptr<DoctorInfoModel> doctor = AccountTool::doctorInfo();
        if (!doctor || doctor->easemobgroupname.isEmpty()) {
            showMbHudWithInfo(kNoGroupText);
            return;
        }
        if (!chat_list_view_detail::chatMaker())
            return;
        ChatListChatOpening opening;
        opening.chatter = doctor->easemobgroupname;
        opening.conversationType = int(platform::MessagingConversationType::GroupChat);
        opening.openedAsGroup = true;
        opening.doctorInfo = *doctor;
        pushScreen(chat_list_view_detail::chatMaker()(opening));
        return;
    }
    case ChatListRowKind::News: {
        if (!chat_list_view_detail::newsMaker())
            return;
        platform::ViewController* news = chat_list_view_detail::newsMaker()();
        if (news && model->informationModel)
            news->setTitle(model->informationModel->name);
        pushScreen(news);
        return;
    }
    case ChatListRowKind::FriendRequest: {
        if (!model->friendRequestModel)
            return;
        auto* details = new FriendsDetailsVC;
        details->setFlag(FriendsDetailsVC::kFlagAgree);
        details->setModel(*model->friendRequestModel);
        pushScreen(details);
        return;
    }
    case ChatListRowKind::SystemMessages:
        if (chat_list_view_detail::messageCenterMaker())
            pushScreen(chat_list_view_detail::messageCenterMaker()());
        return;
    case ChatListRowKind::QuickConsultations:
        if (const std::optional<QString> countKey
            = ChatListMessageModelManager::quickKey(QRVOrderReceivedHelper::kCountKey)) {
            Services::defaults().setObject(*countKey, 0);
            Services::defaults().synchronize();
        }
        pushScreen(new QRVQuickReferenceServiceVc);
        return;
    }
}

void ChatListViewController::showAddFriendMenu()
{
    QWidget* window = this->window();
    if (!window)
        return;
    if (!m_addFriendView) {
        const QSize screen = platform::MainScreen::main().bounds();
        m_addFriendView = new QRVAddFriendView(QRect(0, 64, screen.width(), screen.height() - 64));
        QPointer<ChatListViewController> self(this);
        m_addFriendView->addBtnClickBlock = [self] {
            if (self)
                self->openAddFriends();
        };
        m_addFriendView->addQCodeBtnClickBlock = [self] {
            if (self)
                self->openFriendQrCode();
        };
    }
    m_addFriendView->setParent(window);
    m_addFriendView->show();
    m_addFriendView->raise();
}

void ChatListViewController::openAddFriends()
{
    m_addFriendView->removeQRVAddFriendView();
    pushScreen(new AddFriendsVC);
}

void ChatListViewController::openFriendQrCode()
{
    m_addFriendView->removeQRVAddFriendView();
    QWidget* window = this->window();
    if (!window)
        return;
    auto* overlay = new AddFriendsOfQrCodeVC;
    m_addFriendsOfQrCodeVC = overlay;
    QPointer<ChatListViewController> self(this);
    overlay->pushVcBlock = [self](const QJsonObject& answer) {
        if (!self)
            return;
        const QJsonObject data = answer.value(QStringLiteral("data")).toObject();
        auto* details = new FriendsDetailsVC;
        details->setName(data.value(QStringLiteral("realname")).toString());
        details->setAvatar(data.value(QStringLiteral("avatar")).toString());
        details->setMobile(data.value(QStringLiteral("mobile")).toString());
        details->setFlag(FriendsDetailsVC::kFlagAdd);
        self->pushScreen(details);
    };
    overlay->showInWindow(window);
}

QRect ChatListViewController::tableFrame() const
{
    const int bar = QRVSearchBar::kHeight;
    const int shift = int(std::lround(bar * m_revealProgress));
    return QRect(0, shift, width(), height() - shift);
}

void ChatListViewController::placeSearchAndTable(double revealed)
{
    m_revealProgress = revealed;
    const int shift = int(std::lround(QRVSearchBar::kHeight * revealed));
    m_searchBar->move(0, -QRVSearchBar::kHeight + shift);
    m_tableView->setGeometry(tableFrame());
    if (m_searchController)
        m_searchController->setGeometry(m_tableView->geometry());
}

void ChatListViewController::setSearchBarRevealed(bool revealed)
{
    if (revealed == m_searchRevealed)
        return;
    m_searchRevealed = revealed;
    platform::Animation::stop(m_revealAnimation);
    const double from = m_revealProgress;
    const double to = revealed ? 1.0 : 0.0;
    m_revealAnimation = platform::Animation::run(
        this, kRevealMs, [this, from, to](double t) { placeSearchAndTable(from + (to - from) * t); });
}

int ChatListViewController::numberOfRowsInSection(platform::TableView*, int)
{
    return int(m_dataSource.size());
}

ChatListCell* ChatListViewController::rowCell(
    platform::TableView* tableView, const ChatListMessageModelPtr& row, int index)
{
    auto* cell = tableView->dequeue<ChatListCell>();
    if (!cell)
        cell = new ChatListCell;
    cell->setIsShowTopLine(index == 0);
    cell->setModel(row);
    return cell;
}

platform::TableViewCell* ChatListViewController::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    ChatListCell* cell = rowCell(tableView, m_dataSource.value(indexPath.row), indexPath.row);
    QPointer<ChatListCell> guard(cell);
    QPointer<platform::TableView> table(tableView);
    cell->cellModelChange = [guard, table] {
        if (!guard || !table)
            return;
        if (const std::optional<platform::IndexPath> at = table->indexPathForCell(guard))
            table->reloadRowsAtIndexPaths({ *at });
    };
    return cell;
}

bool ChatListViewController::canEditRowAtIndexPath(platform::TableView*, const platform::IndexPath&)
{
    return true;
}

int ChatListViewController::heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& at)
{
    return ChatListCell::heightForRowAtIndexPath(tableView, at);
}

int ChatListViewController::heightForHeaderInSection(platform::TableView*, int)
{
    return kSectionHeaderHeight;
}

void ChatListViewController::didSelectRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    pushWithModel(m_dataSource.value(indexPath.row));
}

void ChatListViewController::scrollViewWillBeginDragging(platform::TableView*)
{
    hideKeyBoard();
}

void ChatListViewController::scrollViewDidScroll(platform::TableView* tableView)
{
    const int y = tableView->contentOffset().y();
    if (y < -kRevealOffset)
        setSearchBarRevealed(true);
    else if (y > kRevealOffset)
        setSearchBarRevealed(false);
}

void ChatListViewController::searchBarTextDidChange(QRVSearchBar*, const QString& text)
{
    if (!m_searchController) {
        m_searchController = new QRVSearchViewController(this, this);
        m_searchController->setObjectName(QStringLiteral("chatListSearchResults"));
        m_searchController->hide();
        QPointer<ChatListViewController> self(this);
        m_searchController->cellForRowAtIndexPathCompletion
            = [self](platform::TableView* table, const platform::IndexPath& at) -> platform::TableViewCell* {
            const QVariantList& results = self->m_searchController->resultsSource;
            const ChatListMessageModelPtr row = results.value(at.row).value<ChatListSearchItem>().row;
            return self->rowCell(table, row, at.row);
        };
        m_searchController->heightForRowAtIndexPathCompletion
            = [](platform::TableView* table, const platform::IndexPath& at) {
                  return ChatListCell::heightForRowAtIndexPath(table, at);
              };
        m_searchController->scrollViewWillBeginDragging = [self](platform::TableView*) {
            if (self)
                self->hideKeyBoard();
        };
        m_searchController->didSelectRowAtIndexPathCompletion
            = [self](platform::TableView* table, const platform::IndexPath& at) {
                  table->deselectRowAtIndexPath(at, true);
                  if (self)
                      self->pushWithModel(
                          self->m_searchController->resultsSource.value(at.row).value<ChatListSearchItem>().row);
              };
    }
    QVariantList items;
    items.reserve(m_dataSource.size());
    for (const ChatListMessageModelPtr& row : std::as_const(m_dataSource))
        items << QVariant::fromValue(ChatListSearchItem { row->name(), row });
    auto source = std::make_shared<const QVariantList>(std::move(items));
    m_searchSources.push_back(source);
    QPointer<ChatListViewController> self(this);
    RealtimeSearchUtil::currentUtil().realtimeSearchWithSource(
        source, text,
        [](const QVariant& item) { return std::optional<QString>(item.value<ChatListSearchItem>().name); },
        [self](const std::optional<QVariantList>& results) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, results] {
                    if (!self)
                        return;
                    if (!self->m_searchSources.empty())
                        self->m_searchSources.pop_front();
                    if (results)
                        self->showSearchResults(*results);
                },
                Qt::QueuedConnection);
        });
    m_searchController->setGeometry(m_tableView->geometry());
    m_searchController->show();
    m_searchController->raise();
}

void ChatListViewController::showSearchResults(const QVariantList& results)
{
    m_searchController->resultsSource.clear();
    m_searchController->resultsSource = results;
    m_searchController->tableView()->reloadData();
}

void ChatListViewController::searchBarCancelButtonClicked(QRVSearchBar*)
{
    if (m_searchController)
        m_searchController->hide();
}

void ChatListViewController::didReceiveMessage(const platform::MessagingMessage& message)
{
    m_arrivedChatters.insert(message.conversationChatter);
}

void ChatListViewController::didUnreadMessagesCountChanged()
{
    // After a received message the kit tells of the unread count: only the rows of the conversations
    // that received moves. Any other change (a read mark, a removal) names no conversation.
    const QSet<QString> arrived = std::exchange(m_arrivedChatters, {});
    if (arrived.isEmpty() || !moveArrivedRows(arrived))
        refreshDataSource();
}

void ChatListViewController::didUpdateGroupList(
    const QList<platform::MessagingGroup>&, const std::optional<platform::MessagingError>&)
{
    refreshDataSource();
}

void ChatListViewController::willReceiveOfflineMessages()
{
    qCInfo(chat_list_view_detail::chatListLog).noquote()
        << LocalizedStrings::text(QStringLiteral("message.beginReceiveOffine"));
}

void ChatListViewController::didReceiveOfflineMessages(const QList<platform::MessagingMessage>&)
{
    refreshDataSource();
}

void ChatListViewController::didFinishedReceiveOfflineMessages(const QList<platform::MessagingMessage>&)
{
    qCInfo(chat_list_view_detail::chatListLog).noquote()
        << LocalizedStrings::text(QStringLiteral("message.endReceiveOffine"));
    refreshDataSource();
}
