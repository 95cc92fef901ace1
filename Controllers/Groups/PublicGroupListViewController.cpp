/*
 * Lists public groups page by page and opens the detail page of a chosen one. The first request
 * carries no cursor; the cursor in each reply is kept for the next request, which starts when the
 * last row is displayed, and an empty cursor ends the paging. Changes to m_dataSource are followed
 * by sourceChanged, which brings the search and the table up to date. Pressing the search button
 * looks for an exact id, first among the loaded rows and then through the messaging kit.
 */
#include "Controllers/Groups/PublicGroupListViewController.h"

#include "Controllers/Groups/BackButton.h"
#include "Controllers/Groups/GettingMoreFooterView.h"
#include "Controllers/Groups/ListCell.h"
#include "Controllers/Groups/ListSearch.h"
#include "Controllers/Groups/PublicGroupDetailViewController.h"
#include "Controllers/Utils/Cells/BaseTableViewCell.h"
#include "Controllers/Utils/Dialogs/UIViewController+HUD.h"
#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Platform/Services.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"

#include <QPointer>
#include <QThreadPool>

namespace public_group_list_detail {

platform::MessagingKit& kit()
{
    return platform::Services::get<platform::MessagingKit>();
}

// Letting go of many kit records takes a while; it happens off the GUI thread.
void releaseInBackground(QList<platform::MessagingGroup>&& rows)
{
    // Avoids queuing a pool task that would have nothing to release.
    if (rows.isEmpty())
        return;
    // The list is moved into the task, so the caller keeps no reference to its records. The lambda
    // has to be mutable, because otherwise its captured list would be const and could not be
    // cleared.
    QThreadPool::globalInstance()->start([old = std::move(rows)]() mutable { old.clear(); });
}

} // namespace public_group_list_detail

PublicGroupListViewController::PublicGroupListViewController(QWidget* parent)
    : platform::ViewController(parent)
{
    setExtendsUnderTopBar(false);
}

PublicGroupListViewController::~PublicGroupListViewController()
{
    public_group_list_detail::releaseInBackground(std::move(m_dataSource));
}

void PublicGroupListViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    m_tableView = groupsListScreen(this, LocalizedStrings::text(QStringLiteral("title.publicGroup")));
    m_footerView = new GettingMoreFooterView;
    m_footerView->resize(width(), 50);
    m_tableView->setTableFooterView(m_footerView);
    const QPointer<PublicGroupListViewController> self(this);
    // Search items carry the whole group, so a result found by the service can be drawn and opened
    // without being in m_dataSource.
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
            if (self)
                self->openGroup(item.value<platform::MessagingGroup>());
        });
    connect(m_search, &ListSearch::searchButtonClicked, this, &PublicGroupListViewController::searchById);
    m_tableView->setTableHeaderView(m_search->searchBar());
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // The reply writes to the footer, the search and the table, so all three are set up before the
    // request.
    reloadDataSource();
}

// Has to follow a change of m_dataSource, since the search holds its own list of items and would
// otherwise keep the earlier rows.
void PublicGroupListViewController::sourceChanged()
{
    QVariantList source;
    source.reserve(m_dataSource.size());
    for (const platform::MessagingGroup& group : m_dataSource)
        source << QVariant::fromValue(group);
    m_search->setSource(source);
    m_tableView->reloadData();
}

void PublicGroupListViewController::reloadDataSource()
{
    // Takes down a progress display that an earlier reload may have left before showing a new one.
    UIViewControllerHUD::hideHud(this);
    UIViewControllerHUD::showHudInView(this, this, LocalizedStrings::text(QStringLiteral("loadData")));
    // With an empty cursor willDisplayCell starts no further page while the first one is being
    // fetched.
    m_cursor.clear();
    const QPointer<PublicGroupListViewController> self(this);
    public_group_list_detail::kit().fetchPublicGroups(QString(), kPageSize,
        [self](const std::optional<platform::MessagingGroupPage>& page,
            const std::optional<platform::MessagingError>& error) {
            if (!self)
                return;
            UIViewControllerHUD::hideHud(self);
            // A failed reload keeps the rows already shown and only changes the footer.
            if (error || !page) {
                self->m_footerView->setState(4);
                return;
            }
            // The old rows are handed to the pool before the new page takes their place, so the
            // GUI thread does not have to destroy them.
            public_group_list_detail::releaseInBackground(std::move(self->m_dataSource));
            self->m_dataSource = page->list;
            self->sourceChanged();
            self->m_cursor = page->cursor;
            // The footer gets state 3 when no cursor came back, meaning nothing is left to fetch,
            // and state 1 when another page can follow.
            self->m_footerView->setState(self->m_cursor.isEmpty() ? 3 : 1);
        });
}

void PublicGroupListViewController::fetchNextPage()
{
    m_footerView->setState(2);
    // Blocks a second request for the same cursor when the last row is displayed again before the
    // reply.
    m_isGettingMore = true;
    const QPointer<PublicGroupListViewController> self(this);
    public_group_list_detail::kit().fetchPublicGroups(m_cursor, kPageSize,
        [self](const std::optional<platform::MessagingGroupPage>& page,
            const std::optional<platform::MessagingError>& error) {
            if (!self)
                return;
            self->m_isGettingMore = false;
            if (error || !page) {
                // The cursor stays, so showing the last row again asks for this page once more.
                self->m_footerView->setState(4);
                return;
            }
            // Later pages are appended: after two full pages the list holds 100 groups and the
            // last row is 99.
            self->m_dataSource += page->list;
            self->sourceChanged();
            self->m_cursor = page->cursor;
            self->m_footerView->setState(self->m_cursor.isEmpty() ? 3 : 1);
        });
}

void PublicGroupListViewController::searchById()
{
    EMSearchDisplayController* results = m_search->searchController();
    // Results that are already showing are left as they are, and no lookup is made.
    if (!results->resultsSource().isEmpty())
        return;
    const QString text = m_search->searchBar()->text();
    // A group among the loaded rows is shown without a request. The comparison is exact, so "12"
    // does not find "123". as_const keeps the loop from detaching the shared list.
    for (const platform::MessagingGroup& group : std::as_const(m_dataSource))
        if (group.groupId == text) {
            m_search->showResults({ QVariant::fromValue(group) });
            return;
        }
    UIViewControllerHUD::showHudInView(this, this, LocalizedStrings::text(QStringLiteral("searching")));
    const QPointer<PublicGroupListViewController> self(this);
    public_group_list_detail::kit().searchPublicGroup(text,
        [self](const std::optional<platform::MessagingGroup>& group,
            const std::optional<platform::MessagingError>& error) {
            if (!self)
                return;
            UIViewControllerHUD::hideHud(self);
            // An error and a reply without a group are treated alike: both give the "not found"
            // hint.
            if (error || !group) {
                UIViewControllerHUD::showHint(LocalizedStrings::text(QStringLiteral("notFound")));
                return;
            }
            self->m_search->showResults({ QVariant::fromValue(*group) });
        });
}

void PublicGroupListViewController::openGroup(const platform::MessagingGroup& group)
{
    platform::NavigationController* nav = navigationController();
    if (!nav)
        return;
    // Only the id is handed over, as the detail page fetches the group itself; the title comes
    // from the row, so it is there before that reply.
    auto* detail = new PublicGroupDetailViewController(group.groupId);
    detail->setTitle(group.subject);
    nav->pushViewController(detail, true);
}

int PublicGroupListViewController::numberOfRowsInSection(platform::TableView*, int)
{
    return int(m_dataSource.size());
}

platform::TableViewCell* PublicGroupListViewController::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    const platform::MessagingGroup& group = m_dataSource.at(indexPath.row);
    // A group without a subject is listed by its id.
    return groupsListCell(tableView, QStringLiteral("GroupCell"), QStringLiteral("groupPublicHeader"),
        group.subject.isEmpty() ? group.groupId : group.subject);
}

int PublicGroupListViewController::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&)
{
    return 50;
}

void PublicGroupListViewController::willDisplayCell(
    platform::TableView*, platform::TableViewCell*, const platform::IndexPath& indexPath)
{
    // Three conditions must hold: no page is under way, this is the last row and a cursor is left.
    // With 50 groups loaded, row 49 passes the middle test, as 49 + 1 = 50.
    if (!m_isGettingMore && indexPath.row + 1 == m_dataSource.size() && !m_cursor.isEmpty())
        fetchNextPage();
}

void PublicGroupListViewController::didSelectRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // value() copies the group out of the list and gives an empty one for a row out of range, so
    // openGroup does not hold a reference into m_dataSource.
    openGroup(m_dataSource.value(indexPath.row));
}
