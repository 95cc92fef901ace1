/*
 * Fills a table with two fixed action rows and, below them, the groups the messaging kit lists,
 * with a search over the same groups. The screen registers with the kit when its view loads and
 * withdraws in its destructor. In between, the kit's updates lead to reloadDataSource(), which
 * renews the row data, the search source and the table together. Choosing a group opens its chat
 * through GroupsChatOpening; the action rows push the screens for creating a group and for public
 * groups.
 */
#include "Controllers/Groups/GroupListViewController.h"

#include "Controllers/Groups/BackButton.h"
#include "Controllers/Groups/CreateGroupViewController.h"
#include "Controllers/Groups/ListCell.h"
#include "Controllers/Groups/ListSearch.h"
#include "Controllers/Groups/PublicGroupListViewController.h"
#include "Controllers/Groups/Style.h"
#include "Controllers/Utils/Cells/BaseTableViewCell.h"
#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Platform/Services.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"

#include <QPointer>

namespace group_list_detail {

platform::MessagingKit& kit()
{
    return platform::Services::get<platform::MessagingKit>();
}

} // namespace group_list_detail

// The maker is handed on to GroupsChatOpening, the same place openGroupChat() goes through; the
// list screen keeps nothing of it.
void GroupListViewController::setChatScreenMaker(ChatScreenMaker maker)
{
    GroupsChatOpening::setMaker(std::move(maker));
}

void GroupListViewController::openGroupChat(
    platform::ViewController* from, const QString& groupId, const QString& title)
{
    GroupsChatOpening::open(from, groupId, 1, title);
}

GroupListViewController::GroupListViewController(QWidget* parent)
    : platform::ViewController(parent)
{
    setExtendsUnderTopBar(false);
}

GroupListViewController::~GroupListViewController()
{
    // The kit was given a bare pointer to this screen, so it has to drop it before the object goes
    // away.
    group_list_detail::kit().removeDelegate(this);
}

void GroupListViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    // Removing first keeps the screen from being registered twice if it is already there.
    group_list_detail::kit().removeDelegate(this);
    group_list_detail::kit().addDelegate(this);
    m_tableView = groupsListScreen(this, LocalizedStrings::text(QStringLiteral("title.group")));
    m_tableView->setTableFooterView(new QWidget);
    const QPointer<GroupListViewController> self(this);
    // The three functions give an item's subject, build its cell and open its chat. Each unwraps
    // the group from the QVariant that reloadDataSource() put it in, so the types on both sides
    // must stay the same.
    m_search = new ListSearch(
        this,
        [](const QVariant& item) -> std::optional<QString> { return item.value<platform::MessagingGroup>().subject; },
        [](platform::TableView* table, const QVariant& item) -> platform::TableViewCell* {
            const auto group = item.value<platform::MessagingGroup>();
            return groupsListCell(table, QStringLiteral("ContactListCell"),
                group.isPublic ? QStringLiteral("groupPublicHeader") : QStringLiteral("groupPrivateHeader"),
                group.subject);
        },
        [self](const QVariant& item) {
            const auto group = item.value<platform::MessagingGroup>();
            // The handler is stored in the search object, so it checks that the screen still
            // exists before opening from it.
            if (self)
                openGroupChat(self, group.groupId, group.subject);
        });
    m_tableView->setTableHeaderView(m_search->searchBar());
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // Has to come last, since it uses both m_search and m_tableView.
    reloadDataSource();
}

void GroupListViewController::reloadDataSource()
{
    // The table's rows are answered from this copy, so replacing it and reloading the table belong
    // together. Otherwise the table could ask for a row that is no longer there.
    m_dataSource = group_list_detail::kit().groupList();
    QVariantList source;
    for (const platform::MessagingGroup& group : m_dataSource)
        source << QVariant::fromValue(group);
    m_search->setSource(source);
    m_tableView->reloadData();
}

void GroupListViewController::showPublicGroupList()
{
    // Outside a navigation controller the row does nothing, and no screen is created.
    if (platform::NavigationController* nav = navigationController())
        nav->pushViewController(new PublicGroupListViewController, true);
}

void GroupListViewController::createGroup()
{
    if (platform::NavigationController* nav = navigationController())
        nav->pushViewController(new CreateGroupViewController, true);
}

void GroupListViewController::didUpdateGroupList(
    const QList<platform::MessagingGroup>&, const std::optional<platform::MessagingError>&)
{
    // Both arguments are ignored, the error included: the list is read again from the kit either
    // way.
    reloadDataSource();
}

void GroupListViewController::groupDidUpdateInfo(
    const platform::MessagingGroup&, const std::optional<platform::MessagingError>& error)
{
    // A failed update leaves the rows as they are.
    if (!error)
        reloadDataSource();
}

int GroupListViewController::numberOfSectionsInTableView(platform::TableView*)
{
    return 2;
}

int GroupListViewController::numberOfRowsInSection(platform::TableView*, int section)
{
    // Section 0 holds the two action rows whatever the groups are; with no groups, section 1 is
    // simply empty.
    return section == 0 ? 2 : int(m_dataSource.size());
}

platform::TableViewCell* GroupListViewController::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    const QString identifier = QStringLiteral("GroupCell");
    if (indexPath.section == 0)
        return indexPath.row == 0 ? groupsListCell(tableView, identifier, QStringLiteral("group_creategroup"),
                   LocalizedStrings::text(QStringLiteral("group.create.group")))
                                  : groupsListCell(tableView, identifier, QStringLiteral("group_joinpublicgroup"),
                                      LocalizedStrings::text(QStringLiteral("group.create.join")));
    // at() requires a row inside the list, which holds as long as the table was reloaded after the
    // last change.
    const platform::MessagingGroup& group = m_dataSource.at(indexPath.row);
    // A group without a subject shows its id, so its row is not blank.
    return groupsListCell(
        tableView, identifier, QStringLiteral("group_header"), group.subject.isEmpty() ? group.groupId : group.subject);
}

int GroupListViewController::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&)
{
    return 50;
}

int GroupListViewController::heightForHeaderInSection(platform::TableView*, int section)
{
    // Only the groups get a band above them; the action rows start right at the top.
    return section == 0 ? 0 : 22;
}

QWidget* GroupListViewController::viewForHeaderInSection(platform::TableView*, int section)
{
    return groupsSectionBand(section);
}

void GroupListViewController::didSelectRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    // Done for action rows and groups alike, so no row is still marked when the user comes back.
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == 0) {
        if (indexPath.row == 0)
            createGroup();
        else
            showPublicGroupList();
        return;
    }
    // A copy rather than a reference, so a reload of the list while the chat opens cannot change
    // it. A row past the end gives a default group.
    const platform::MessagingGroup group = m_dataSource.value(indexPath.row);
    openGroupChat(this, group.groupId, group.subject);
}
