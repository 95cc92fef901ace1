/*
 * Shows the chatrooms recorded on this device for the current user, below a fixed row that opens
 * the list of all chatrooms. The lasting record is a map from room id to room name in the user
 * defaults, and m_dataSource is a sorted copy of it that the table rows and the search source are
 * built from. The copy is rebuilt when the view loads and again when it appears, while a delete or
 * a kick takes the room out of both the copy and the record. A tapped row and a chosen search
 * result both end in ChatroomListViewController::openChatroom.
 */
#include "Controllers/Groups/MyChatroomListViewController.h"

#include "Controllers/Groups/BackButton.h"
#include "Controllers/Groups/ChatroomListViewController.h"
#include "Controllers/Groups/ListCell.h"
#include "Controllers/Groups/ListSearch.h"
#include "Controllers/Groups/Style.h"
#include "Controllers/Utils/Cells/BaseTableViewCell.h"
#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"

#include <QPointer>
#include <algorithm>

namespace my_chatroom_list_detail {

platform::MessagingKit& kit()
{
    return platform::Services::get<platform::MessagingKit>();
}

// The search handles plain QVariant items, so a room travels as a map. The keys "id" and "name"
// must stay the same as those the search callbacks in viewDidLoad read.
QVariant itemOf(const MyChatroom& room)
{
    return QVariantMap { { QStringLiteral("id"), room.chatroomId }, { QStringLiteral("name"), room.chatroomName } };
}

} // namespace my_chatroom_list_detail

MyChatroomListViewController::MyChatroomListViewController(QWidget* parent)
    : platform::ViewController(parent)
{
    setExtendsUnderTopBar(false);
}

MyChatroomListViewController::~MyChatroomListViewController()
{
    // Unregisters here so that the kit is not left with a pointer to a destroyed controller.
    my_chatroom_list_detail::kit().removeDelegate(this);
}

// The key is built anew on each call, so it follows the current username: for "ann" it is
// "OnceJoinedChatrooms_ann". Code that records rooms has to use the same key for them to show up
// here.
QString MyChatroomListViewController::storeKey()
{
    return QStringLiteral("OnceJoinedChatrooms_") + my_chatroom_list_detail::kit().currentUsername();
}

void MyChatroomListViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    // Removing first keeps a repeated load from registering this controller twice.
    my_chatroom_list_detail::kit().removeDelegate(this);
    my_chatroom_list_detail::kit().addDelegate(this);
    m_tableView = groupsListScreen(this, LocalizedStrings::text(QStringLiteral("title.mychatroom")));
    m_tableView->setTableFooterView(new QWidget);
    // The tap callback may outlive the controller; a QPointer turns null when its object is
    // destroyed, which the callback checks.
    const QPointer<MyChatroomListViewController> self(this);
    m_search = new ListSearch(
        this,
        [](const QVariant& item) -> std::optional<QString> {
            return item.toMap().value(QStringLiteral("name")).toString();
        },
        [](platform::TableView* table, const QVariant& item) -> platform::TableViewCell* {
            return groupsListCell(table, QStringLiteral("ContactListCell"), QStringLiteral("groupPublicHeader"),
                item.toMap().value(QStringLiteral("name")).toString());
        },
        [self](const QVariant& item) {
            const QVariantMap room = item.toMap();
            if (self)
                ChatroomListViewController::openChatroom(
                    self, room.value(QStringLiteral("id")).toString(), room.value(QStringLiteral("name")).toString());
        });
    m_tableView->setTableHeaderView(m_search->searchBar());
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // Must come last, because it uses m_search and m_tableView without checking them.
    reloadDataSource();
}

// The table check skips the reload while viewDidLoad has not yet built the table.
void MyChatroomListViewController::viewWillAppear(bool animated)
{
    platform::ViewController::viewWillAppear(animated);
    // Rooms the chat screen recorded meanwhile show up on return.
    if (m_tableView)
        reloadDataSource();
}

void MyChatroomListViewController::reloadDataSource()
{
    m_dataSource.clear();
    // A missing entry converts to an empty map, which gives an empty list.
    const QVariantMap stored = platform::Services::defaults().objectForKey(storeKey()).toMap();
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        m_dataSource << MyChatroom::chatroomWithId(it.key(), it.value().toString());
    // The map is walked in id order and the sort is stable, so names that differ only in case stay
    // ordered by id: "7" named "Tea" and "3" named "tea" come out as 3, then 7.
    std::stable_sort(m_dataSource.begin(), m_dataSource.end(), [](const MyChatroom& a, const MyChatroom& b) {
        return a.chatroomName.compare(b.chatroomName, Qt::CaseInsensitive) < 0;
    });
    QVariantList source;
    for (const MyChatroom& room : m_dataSource)
        source << my_chatroom_list_detail::itemOf(room);
    m_search->setSource(source);
    m_tableView->reloadData();
}

// Reads the whole map, drops one id and writes the map back. An id that is not stored leaves the
// rest unchanged.
void MyChatroomListViewController::forget(const QString& chatroomId)
{
    platform::UserDefaults& defaults = platform::Services::defaults();
    QVariantMap stored = defaults.objectForKey(storeKey()).toMap();
    stored.remove(chatroomId);
    defaults.setObject(storeKey(), stored);
    defaults.synchronize();
}

void MyChatroomListViewController::deleteRowAtIndexPath(const platform::IndexPath& indexPath)
{
    // Row 0 of section 0 is the fixed link and cannot be deleted. The row check keeps takeAt
    // within the list: with three rooms, only rows 0 to 2 pass.
    if (indexPath.section != 1 || indexPath.row < 0 || indexPath.row >= m_dataSource.size())
        return;
    const QString id = m_dataSource.takeAt(indexPath.row).chatroomId;
    m_tableView->reloadData();
    forget(id);
}

bool MyChatroomListViewController::canSwipeToDeleteRowAtIndexPath(
    platform::TableView*, const platform::IndexPath& indexPath)
{
    return indexPath.section == 1;
}

void MyChatroomListViewController::commitDeleteForRowAtIndexPath(
    platform::TableView*, const platform::IndexPath& indexPath)
{
    deleteRowAtIndexPath(indexPath);
}

void MyChatroomListViewController::beKickedOutFromChatroom(
    const platform::MessagingChatroom& chatroom, platform::MessagingLeaveReason)
{
    // Ids are unique, since they come from map keys, so the loop can stop at the first match; it
    // also must, because removeAt shifts the later indexes. A room that is not listed changes
    // nothing.
    for (qsizetype i = 0; i < m_dataSource.size(); ++i)
        if (m_dataSource[i].chatroomId == chatroom.chatroomId) {
            forget(chatroom.chatroomId);
            m_dataSource.removeAt(i);
            m_tableView->reloadData();
            return;
        }
}

void MyChatroomListViewController::showChatroomList()
{
    if (platform::NavigationController* nav = navigationController())
        nav->pushViewController(new ChatroomListViewController, true);
}

int MyChatroomListViewController::numberOfSectionsInTableView(platform::TableView*)
{
    return 2;
}

// Section 0 holds the single link row, and section 1 holds one row per room.
int MyChatroomListViewController::numberOfRowsInSection(platform::TableView*, int section)
{
    return section == 0 ? 1 : int(m_dataSource.size());
}

platform::TableViewCell* MyChatroomListViewController::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    const QString identifier = QStringLiteral("GroupCell");
    if (indexPath.section == 0)
        return groupsListCell(tableView, identifier, QStringLiteral("group_joinpublicgroup"),
            LocalizedStrings::text(QStringLiteral("title.chatroomlist")));
    const MyChatroom& room = m_dataSource.at(indexPath.row);
    // A room stored without a name is shown by its id, so its row is not blank.
    return groupsListCell(tableView, identifier, QStringLiteral("groupPublicHeader"),
        room.chatroomName.isEmpty() ? room.chatroomId : room.chatroomName);
}

int MyChatroomListViewController::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&)
{
    return 50;
}

int MyChatroomListViewController::heightForHeaderInSection(platform::TableView*, int section)
{
    return section == 0 ? 0 : 22;
}

QWidget* MyChatroomListViewController::viewForHeaderInSection(platform::TableView*, int section)
{
    return groupsSectionBand(section);
}

void MyChatroomListViewController::didSelectRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == 0) {
        showChatroomList();
        return;
    }
    // value() returns a copy, or an empty room if the row is out of range, so the strings stay
    // valid even if opening the room changes m_dataSource.
    const MyChatroom room = m_dataSource.value(indexPath.row);
    ChatroomListViewController::openChatroom(this, room.chatroomId, room.chatroomName);
}
