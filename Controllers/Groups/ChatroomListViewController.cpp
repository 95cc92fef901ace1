/*
 * Lists the chatrooms in a searchable table and opens a room's chat when it is chosen. viewDidLoad
 * registers the screen with the messaging kit, builds the table and the search, and then asks for
 * the rooms. The same rooms are held twice, in m_dataSource for the table and as variants in the
 * search, and each change to the first is passed on to the second before the table reloads. A room
 * reported as destroyed is removed from both without a new fetch.
 */
#include "Controllers/Groups/ChatroomListViewController.h"

#include "Controllers/Groups/BackButton.h"
#include "Controllers/Groups/ListCell.h"
#include "Controllers/Groups/ListSearch.h"
#include "Controllers/Utils/Cells/BaseTableViewCell.h"
#include "Controllers/Utils/Dialogs/UIViewController+HUD.h"
#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Platform/Services.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"

#include <QPointer>

namespace chatroom_list_detail {

platform::MessagingKit& kit()
{
    return platform::Services::get<platform::MessagingKit>();
}

// The list and the search results both build their cells here, each under its own identifier, so
// they share picture and layout.
BaseTableViewCell* chatroomCell(platform::TableView* table, const QString& identifier, const QString& text)
{
    return groupsListCell(table, identifier, QStringLiteral("groupPublicHeader"), text);
}

} // namespace chatroom_list_detail

void ChatroomListViewController::setChatScreenMaker(ChatScreenMaker maker)
{
    // The maker is not kept by this class: it goes to the one slot in GroupsChatOpening, so a
    // later call replaces it for the other lists too.
    GroupsChatOpening::setMaker(std::move(maker));
}

void ChatroomListViewController::openChatroom(
    platform::ViewController* from, const QString& chatroomId, const QString& title)
{
    GroupsChatOpening::open(from, chatroomId, 2, title);
}

ChatroomListViewController::ChatroomListViewController(QWidget* parent)
    : platform::ViewController(parent)
{
    setExtendsUnderTopBar(false);
}

ChatroomListViewController::~ChatroomListViewController()
{
    // Pairs with addDelegate in viewDidLoad, so that the kit is not left holding a pointer to a
    // destroyed screen.
    chatroom_list_detail::kit().removeDelegate(this);
}

void ChatroomListViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    chatroom_list_detail::kit().addDelegate(this);

    m_tableView = groupsListScreen(this, LocalizedStrings::text(QStringLiteral("title.chatroomlist")));
    m_tableView->setTableFooterView(new QWidget);
    const QPointer<ChatroomListViewController> self(this);
    // The search knows its items only as variants. The three functions give it an item's text, a
    // cell for an item, and what to do when one is chosen; the last tests the QPointer because it
    // needs the screen.
    m_search = new ListSearch(
        this,
        [](const QVariant& item) -> std::optional<QString> {
            return item.value<platform::MessagingChatroom>().subject;
        },
        [](platform::TableView* table, const QVariant& item) -> platform::TableViewCell* {
            return chatroom_list_detail::chatroomCell(
                table, QStringLiteral("ContactListCell"), item.value<platform::MessagingChatroom>().subject);
        },
        [self](const QVariant& item) {
            const auto room = item.value<platform::MessagingChatroom>();
            if (self)
                openChatroom(self, room.chatroomId, room.subject);
        });
    m_tableView->setTableHeaderView(m_search->searchBar());
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // Comes last because the answer is written into m_search and m_tableView, which must both
    // exist by then.
    reloadDataSource();
}

void ChatroomListViewController::reloadDataSource()
{
    // Takes down the notice of an earlier reload before a new one is put up.
    UIViewControllerHUD::hideHud(this);
    UIViewControllerHUD::showHudInView(this, this, LocalizedStrings::text(QStringLiteral("loadData")));
    const QPointer<ChatroomListViewController> self(this);
    chatroom_list_detail::kit().fetchChatrooms([self](const std::optional<QList<platform::MessagingChatroom>>& rooms,
                                                   const std::optional<platform::MessagingError>&) {
        // The answer may come after the screen was closed; then there is nothing left to update.
        if (!self)
            return;
        UIViewControllerHUD::hideHud(self);
        // The error itself is not looked at: without a list the table becomes empty, and rooms
        // from an earlier fetch do not stay.
        self->m_dataSource = rooms.value_or(QList<platform::MessagingChatroom> {});
        QVariantList source;
        for (const platform::MessagingChatroom& room : self->m_dataSource)
            source << QVariant::fromValue(room);
        // The search gets its own copy, so it must be handed the new list here or it would go on
        // offering the old rooms.
        self->m_search->setSource(source);
        self->m_tableView->reloadData();
    });
}

void ChatroomListViewController::beKickedOutFromChatroom(
    const platform::MessagingChatroom& chatroom, platform::MessagingLeaveReason reason)
{
    // Only a destroyed room leaves the list: a user removed from a room may still enter it again.
    if (reason != platform::MessagingLeaveReason::Destroyed)
        return;
    // Rooms are matched by id. The function returns right after the removal, so the loop does not
    // run on over shifted positions; a room that is not in the list changes nothing.
    for (qsizetype i = 0; i < m_dataSource.size(); ++i)
        if (m_dataSource[i].chatroomId == chatroom.chatroomId) {
            m_dataSource.removeAt(i);
            QVariantList source;
            for (const platform::MessagingChatroom& room : m_dataSource)
                source << QVariant::fromValue(room);
            m_search->setSource(source);
            m_tableView->reloadData();
            return;
        }
}

int ChatroomListViewController::numberOfRowsInSection(platform::TableView*, int)
{
    return int(m_dataSource.size());
}

platform::TableViewCell* ChatroomListViewController::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    // at() demands a valid row, which holds as long as the table is reloaded after each change of
    // m_dataSource.
    const platform::MessagingChatroom& room = m_dataSource.at(indexPath.row);
    // A room without a subject is listed under its id, so no row is blank for want of a name.
    return chatroom_list_detail::chatroomCell(
        tableView, QStringLiteral("GroupCell"), room.subject.isEmpty() ? room.chatroomId : room.subject);
}

int ChatroomListViewController::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&)
{
    return 50;
}

void ChatroomListViewController::didSelectRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // Taken as a copy, so the id and the subject stay valid even if the list changes while the
    // chat is being opened.
    const platform::MessagingChatroom room = m_dataSource.value(indexPath.row);
    openChatroom(this, room.chatroomId, room.subject);
}
