/*
 * Shows one messaging group and carries out the changes made to it. Requests go to the messaging
 * kit, and each group it returns replaces m_chatGroup. After a fetch or an addition,
 * reloadDataSource works out the user's role, copies the members into m_dataSource and rebuilds
 * tiles and footer; a removal or block only takes that one member off the tiles. The tiles live in
 * a container inside the table's first row, so every rebuild ends with a table reload to fit the
 * row to them.
 */
#include "Controllers/Groups/ChatGroupDetailViewController.h"

#include "Controllers/Groups/BackButton.h"
#include "Controllers/Groups/ContactSelectionViewController.h"
#include "Controllers/Groups/ContactView.h"
#include "Controllers/Groups/GroupBansViewController.h"
#include "Controllers/Groups/GroupNotifications.h"
#include "Controllers/Groups/GroupSettingViewController.h"
#include "Controllers/Groups/GroupSubjectChangingViewController.h"
#include "Controllers/Groups/Style.h"
#include "Controllers/Utils/Dialogs/EMAlertView.h"
#include "Controllers/Utils/Dialogs/UIViewController+HUD.h"
#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/ui/ActionSheet.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/LongPressGestureRecognizer.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"

#include <QDebug>

namespace group_detail_detail {

platform::MessagingKit& kit()
{
    return platform::Services::get<platform::MessagingKit>();
}

QString text(const char* key)
{
    return LocalizedStrings::text(QString::fromLatin1(key));
}

} // namespace group_detail_detail

ChatGroupDetailViewController::ChatGroupDetailViewController(const platform::MessagingGroup& group, QWidget* parent)
    : platform::ViewController(parent)
    , m_chatGroup(group)
{
    setExtendsUnderTopBar(false);
    // The kit reports to this object until the destructor takes it off again; removing it first
    // keeps it from being registered twice.
    group_detail_detail::kit().removeDelegate(this);
    group_detail_detail::kit().addDelegate(this);
}

// A group missing from the user's list gets a stand-alone record with just the id; the fetch in
// viewDidLoad fills in the rest. Neither branch passes a parent, so the new screen belongs to the
// caller until something adopts it.
ChatGroupDetailViewController* ChatGroupDetailViewController::initWithGroupId(const QString& groupId)
{
    for (const platform::MessagingGroup& group : group_detail_detail::kit().groupList())
        if (group.groupId == groupId)
            return new ChatGroupDetailViewController(group);
    platform::MessagingGroup only;
    only.groupId = groupId;
    return new ChatGroupDetailViewController(only);
}

ChatGroupDetailViewController::~ChatGroupDetailViewController()
{
    // The kit may already be gone when the program shuts down, so it is asked for only while it is
    // registered.
    if (platform::Services::has<platform::MessagingKit>())
        group_detail_detail::kit().removeDelegate(this);
}

void ChatGroupDetailViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    platform::Button* back = groupsBackButton(this, [this] {
        if (platform::NavigationController* nav = navigationController())
            nav->popViewController(true);
    });
    navigationItem()->setLeftBarButtonItem(back);

    const platform::MainScreen& screen = platform::MainScreen::main();
    m_tableView = new platform::TableView(platform::TableView::Style::Plain, this);
    m_tableView->setGeometry(0, 0, screen.width(), screen.height() - 64);
    // This cell is owned by the screen and never enters the table's reuse queue, because the tile
    // container inside it must stay the same widget across reloads.
    m_tilesCell = new platform::TableViewCell(platform::TableViewCell::Style::Default, {}, this);
    m_tilesCell->hide();
    m_tilesCell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    scrollView()->setParent(m_tilesCell->contentView());
    // setParent hides a widget in Qt, so the container has to be shown again after its move into
    // the cell.
    m_scrollView->show();
    m_tableView->setTableFooterView(footerView());
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // Draws the rows from the group given to the constructor, so there is something to see before
    // the fetch answers.
    m_tableView->reloadData();

    platform::Services::notifications().addObserver(
        kNotificationGroupBansChanged, this, [this](const auto&) { groupBansChanged(); });
    fetchGroupInfo();
}

// Creates the tile container on first use, together with the long-press recognizer, so m_longPress
// exists whenever m_scrollView does. The recognizer is not attached here; refreshScrollView does
// that for the owner.
QWidget* ChatGroupDetailViewController::scrollView()
{
    if (!m_scrollView) {
        m_scrollView = new QWidget(this);
        m_scrollView->setGeometry(10, 10, platform::MainScreen::main().width() - 20, kTileSide);
        m_longPress = new platform::LongPressGestureRecognizer(this);
        m_longPress->setMinimumPressDurationMs(500);
        connect(m_longPress, &platform::GestureRecognizer::triggered, this, [this] {
            // Acting on Began alone opens the sheet while the finger is still down, and later
            // states of the same press don't open a second one.
            if (m_longPress->state() == platform::GestureRecognizer::State::Began)
                longPressed();
        });
    }
    return m_scrollView;
}

// Creates the button on first use inside the tile container, creating that too if needed. It isn't
// a ContactView, so tiles() leaves it out and it survives each rebuild; it stays hidden until
// refreshScrollView gives it a slot.
platform::Button* ChatGroupDetailViewController::addButton()
{
    if (!m_addButton) {
        m_addButton = imageButton(
            scrollView(), QStringLiteral("group_participant_add"), QStringLiteral("添加成员"), QRect(0, 0, 50, 50));
        m_addButton->setImage(
            platform::imageNamed(QStringLiteral("group_participant_addHL")), platform::Button::State::Highlighted);
        connect(m_addButton, &QAbstractButton::clicked, this, [this] { addContact(); });
        m_addButton->hide();
    }
    return m_addButton;
}

QWidget* ChatGroupDetailViewController::footerView()
{
    if (!m_footerView) {
        const int width = platform::MainScreen::main().width();
        m_footerView = new QWidget;
        m_footerView->resize(width, kFooterHeight);
        const QRect frame(20, 40, width - 40, 35);
        m_clearButton = textButton(m_footerView, group_detail_detail::text("group.removeAllMessages"),
            GroupsStyle::kFooterButton(GroupsStyle::kClearButton), frame);
        connect(m_clearButton, &QAbstractButton::clicked, this, [this] { clearAction(); });
        // Dissolve and leave share one place, since at most one of them shows. The clear button
        // spans y 40 to 75, and moving its frame down by 70 gives 110 to 145, inside the footer's
        // 160.
        const QRect below = frame.translated(0, frame.height() + 35);
        m_dissolveButton = textButton(m_footerView, group_detail_detail::text("group.destroy"),
            GroupsStyle::kFooterButton(GroupsStyle::kDangerButton), below);
        connect(m_dissolveButton, &QAbstractButton::clicked, this, [this] { dissolveAction(); });
        m_exitButton = textButton(m_footerView, group_detail_detail::text("group.leave"),
            GroupsStyle::kFooterButton(GroupsStyle::kDangerButton), below);
        connect(m_exitButton, &QAbstractButton::clicked, this, [this] { exitAction(); });
        // Both stay hidden until a fetched group tells whether the user owns it.
        m_dissolveButton->hide();
        m_exitButton->hide();
    }
    return m_footerView;
}

// Reads the tiles from the widget tree, so no separate list has to be kept in step. The list is
// empty before the container exists.
QList<ContactView*> ChatGroupDetailViewController::tiles() const
{
    return m_scrollView ? m_scrollView->findChildren<ContactView*>(Qt::FindDirectChildrenOnly) : QList<ContactView*>();
}

void ChatGroupDetailViewController::fetchGroupInfo()
{
    UIViewControllerHUD::showHudInView(this, this, group_detail_detail::text("loadData"));
    // The answer may arrive after the screen has been closed; the guarded pointer is then null and
    // the callback stops.
    const QPointer<ChatGroupDetailViewController> self(this);
    group_detail_detail::kit().fetchGroupInfo(m_chatGroup.groupId, true,
        [self](const std::optional<platform::MessagingGroup>& group,
            const std::optional<platform::MessagingError>& error) {
            if (!self)
                return;
            UIViewControllerHUD::hideHud(self);
            // On failure the group already held, and whatever is on screen, stays as it was.
            if (error || !group) {
                UIViewControllerHUD::showHint(group_detail_detail::text("group.fetchInfoFail"));
                return;
            }
            self->m_chatGroup = *group;
            self->reloadDataSource();
        });
}

void ChatGroupDetailViewController::reloadDataSource()
{
    m_dataSource.clear();
    // 0 means the user owns the group, 1 that they don't. It must be set before the two refresh
    // calls, which read it to choose the add button, the long press and the footer button.
    m_occupantType = m_chatGroup.owner == group_detail_detail::kit().currentUsername() ? 0 : 1;
    m_dataSource = m_chatGroup.occupants;
    refreshScrollView();
    refreshFooterView();
    // Also ends the progress display that didFinishSelectedSources leaves open when adding members
    // succeeds.
    UIViewControllerHUD::hideHud(this);
}

void ChatGroupDetailViewController::refreshFooterView()
{
    // Makes sure the buttons exist, as this may run before the view has loaded.
    footerView();
    m_dissolveButton->setVisible(m_occupantType == 0);
    m_exitButton->setVisible(m_occupantType != 0);
}

// Rebuilds the tiles from m_dataSource, five to a row, with the add button in the slot after the
// last member. Call it after changing m_dataSource or m_occupantType. Deleting the old tiles also
// clears m_selectedContact if it pointed at one of them.
void ChatGroupDetailViewController::refreshScrollView()
{
    for (ContactView* tile : tiles())
        delete tile;
    // The call also creates the container and the recognizer if they are missing, which the next
    // line relies on.
    addButton()->hide();
    m_longPress->detach();

    // The owner can add members in any group, other users only when the group's style is 1. The
    // long press stays with the owner either way.
    const bool showAdd = m_occupantType == 0 || m_chatGroup.style == 1;
    if (m_occupantType == 0)
        m_longPress->attach(m_scrollView);
    const int n = int(m_dataSource.size());
    // Rounds up the members plus one slot for the add button, which is counted even when hidden.
    // Four members give 9 / 5 = 1 row, five give 10 / 5 = 2.
    const int rows = (n + 1 + 4) / 5;
    const int width = platform::MainScreen::main().width() - 20;
    m_scrollView->setGeometry(10, 20, width, rows * kTileSide);

    // Runs one step past the last member, and that step places the add button. With seven members
    // i = 7 falls in column 2 of row 1, which puts the button at x 125, y 70.
    for (int i = 0; i <= n; ++i) {
        const int column = i % 5;
        const int row = i / 5;
        if (i == n) {
            if (showAdd) {
                m_addButton->setGeometry(column * kTileSide + 5, row * kTileSide + 10, 50, 50);
                m_addButton->show();
            }
            break;
        }
        auto* tile = new ContactView(m_scrollView);
        tile->setGeometry(column * kTileSide, row * kTileSide, kTileSide, kTileSide);
        // The index is the member's place in m_dataSource, which removeOccupant uses to find the
        // name. It holds only until the list changes, so the tiles must be rebuilt with it.
        tile->setIndex(i);
        tile->setImage(platform::imageNamed(QString::fromLatin1(GroupsStyle::kMemberPicture)));
        tile->setRemark(m_dataSource[i]);
        tile->setEditing(false);
        const QPointer<ChatGroupDetailViewController> self(this);
        tile->setDeleteContact([self](qint64 index) {
            if (self)
                self->removeOccupant(index);
        });
        tile->show();
    }
    // The height of row 0 follows the container, and the head count and the owner's extra row may
    // have changed as well.
    m_tableView->reloadData();
}

void ChatGroupDetailViewController::longPressed()
{
    // The point is taken in the container's coordinates, the same ones the tiles' geometry uses,
    // so the two compare directly.
    const QPoint at = m_longPress->locationInView(m_scrollView).toPoint();
    ContactView* touched = nullptr;
    for (ContactView* tile : tiles())
        if (tile->geometry().contains(at))
            touched = tile;
    // A press between tiles does nothing, and neither does one on the user's own tile, so owners
    // can't remove or block themselves here.
    if (!touched || touched->remark() == group_detail_detail::kit().currentUsername())
        return;
    // Held through a guarded pointer, because a rebuild may delete the tile while the sheet is
    // open; the choice is then dropped.
    m_selectedContact = touched;
    auto* sheet = new platform::ActionSheet(group_detail_detail::text("cancel"),
        { group_detail_detail::text("delete"), group_detail_detail::text("friend.block") }, [this](int index) {
            ContactView* contact = m_selectedContact;
            m_selectedContact = nullptr;
            if (!contact)
                return;
            // Index 0 is delete and 1 is block, in the order the titles were given; any other
            // index changes nothing.
            if (index == 0)
                contact->deleteAction();
            else if (index == 1)
                blockOccupant(contact->remark());
        });
    sheet->showInView(this);
}

void ChatGroupDetailViewController::removeOccupant(qint64 index)
{
    // The name is looked up now and carried into the callback, since the index may point at
    // another member by the time the answer comes. An index outside the list gives an empty name.
    const QString username = m_dataSource.value(index);
    UIViewControllerHUD::showHudInView(this, this, group_detail_detail::text("group.removingOccupant"));
    const QPointer<ChatGroupDetailViewController> self(this);
    group_detail_detail::kit().removeOccupants({ username }, m_chatGroup.groupId,
        [self, username](const std::optional<platform::MessagingGroup>& group,
            const std::optional<platform::MessagingError>& error) {
            if (!self)
                return;
            UIViewControllerHUD::hideHud(self);
            if (error || !group) {
                // An answer with neither an error nor a group also counts as a failure, and its
                // hint is then empty.
                UIViewControllerHUD::showHint(error ? error->description : QString());
                return;
            }
            self->occupantGone(*group, username);
        });
}

// Runs like removeOccupant, but takes the name straight from the tile, so no index is involved.
void ChatGroupDetailViewController::blockOccupant(const QString& username)
{
    UIViewControllerHUD::showHudInView(this, this, group_detail_detail::text("group.ban.adding"));
    const QPointer<ChatGroupDetailViewController> self(this);
    group_detail_detail::kit().blockOccupants({ username }, m_chatGroup.groupId,
        [self, username](const std::optional<platform::MessagingGroup>& group,
            const std::optional<platform::MessagingError>& error) {
            if (!self)
                return;
            UIViewControllerHUD::hideHud(self);
            if (error || !group) {
                UIViewControllerHUD::showHint(error ? error->description : QString());
                return;
            }
            self->occupantGone(*group, username);
        });
}

void ChatGroupDetailViewController::occupantGone(const platform::MessagingGroup& group, const QString& username)
{
    m_chatGroup = group;
    // Takes the name out of the current tile list instead of copying the returned members, so the
    // tile goes even if that group still lists the user. The head count does come from the
    // returned group.
    m_dataSource.removeAll(username);
    refreshScrollView();
}

void ChatGroupDetailViewController::addContact()
{
    // The chooser receives the current members and reports the picked ones to
    // didFinishSelectedSources.
    auto* chooser = new ContactSelectionViewController(m_chatGroup.occupants);
    chooser->setDelegate(this);
    if (platform::NavigationController* nav = navigationController())
        nav->pushViewController(chooser, true);
    else
        chooser->deleteLater();
}

void ChatGroupDetailViewController::didFinishSelectedSources(EMChooseViewController*, const QVariantList& sources)
{
    UIViewControllerHUD::showHudInView(this, this, group_detail_detail::text("group.addingOccupant"));
    QStringList names;
    for (const QVariant& record : sources)
        names << ContactSelectionViewController::usernameOf(record);
    // The welcome text sent with the invitation names the current user and the group's subject.
    const QString welcome = LocalizedStrings::format(
        QStringLiteral("group.somebodyInvite"), group_detail_detail::kit().currentUsername(), m_chatGroup.subject);
    const QPointer<ChatGroupDetailViewController> self(this);
    group_detail_detail::kit().addOccupants(names, m_chatGroup.groupId, welcome,
        [self](const std::optional<platform::MessagingGroup>& group,
            const std::optional<platform::MessagingError>& error) {
            if (!self)
                return;
            if (error || !group) {
                // Only the failure path hides the progress display here; on success
                // reloadDataSource does it.
                UIViewControllerHUD::hideHud(self);
                UIViewControllerHUD::showHint(group_detail_detail::text("group.addOccupantFail"));
                return;
            }
            self->m_chatGroup = *group;
            self->reloadDataSource();
        });
}

// Goes back to the members of the group already held, without asking the kit again.
void ChatGroupDetailViewController::groupBansChanged()
{
    m_dataSource = m_chatGroup.occupants;
    refreshScrollView();
}

void ChatGroupDetailViewController::clearAction()
{
    // Only the id is captured, so the answer to the alert still works if this screen has gone.
    const QString groupId = m_chatGroup.groupId;
    EMAlertView::showAlertWithTitle(group_detail_detail::text("prompt"), group_detail_detail::text("sureToDelete"),
        [groupId](int buttonIndex, platform::AlertView*) {
            // Cancel is button 0 and OK is button 1. Nothing is deleted here: the messages are
            // left to whoever observes the notification, which carries the group id.
            if (buttonIndex == 1)
                platform::Services::notifications().post(kNotificationRemoveAllMessages, groupId);
        },
        group_detail_detail::text("cancel"), { group_detail_detail::text("ok") });
}

void ChatGroupDetailViewController::dissolveAction()
{
    finishGroupAction(true);
}

void ChatGroupDetailViewController::exitAction()
{
    finishGroupAction(false);
}

// Shared by dissolve and leave; the flag picks the kit call and the texts for progress and
// failure.
void ChatGroupDetailViewController::finishGroupAction(bool destroy)
{
    UIViewControllerHUD::showHudInView(
        this, this, group_detail_detail::text(destroy ? "group.destroy" : "group.leave"));
    const QPointer<ChatGroupDetailViewController> self(this);
    auto done = [self, destroy](const std::optional<platform::MessagingError>& error) {
        if (self)
            UIViewControllerHUD::hideHud(self);
        if (error) {
            if (self)
                UIViewControllerHUD::showHint(
                    group_detail_detail::text(destroy ? "group.destroyFail" : "group.leaveFail"));
            return;
        }
        // Posted even when the screen no longer exists, because the group is gone for its other
        // observers too. The screen doesn't close itself here.
        platform::Services::notifications().post(kNotificationExitGroup);
    };
    if (destroy)
        group_detail_detail::kit().destroyGroup(m_chatGroup.groupId, done);
    else
        group_detail_detail::kit().leaveGroup(m_chatGroup.groupId, done);
}

void ChatGroupDetailViewController::didIgnoreGroupPushNotification(
    const QStringList& ignored, const std::optional<platform::MessagingError>&)
{
    qDebug().noquote() << QStringLiteral("ignored group list:%1.").arg(ignored.join(QStringLiteral(", ")));
}

int ChatGroupDetailViewController::numberOfRowsInSection(platform::TableView*, int)
{
    // The sixth row, the black list, is for the owner. Until the first fetch succeeds the user
    // counts as a non-owner and sees five rows.
    return m_occupantType == 0 ? 6 : 5;
}

platform::TableViewCell* ChatGroupDetailViewController::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    if (indexPath.row == 0)
        return m_tilesCell;
    const QString identifier = QStringLiteral("Cell");
    platform::TableViewCell* cell = tableView->dequeueReusableCell(identifier);
    if (!cell)
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Value1, identifier);
    // A reused cell still carries the arrow and detail text of its former row, so both are cleared
    // before the row sets its own.
    cell->setAccessoryType(platform::TableViewCell::AccessoryType::None);
    cell->detailTextLabel()->setText(QString());
    switch (indexPath.row) {
    case 1:
        cell->textLabel()->setText(group_detail_detail::text("group.id"));
        cell->detailTextLabel()->setText(m_chatGroup.groupId);
        break;
    case 2:
        cell->textLabel()->setText(group_detail_detail::text("group.occupantCount"));
        cell->detailTextLabel()->setText(
            QStringLiteral("%1 / %2").arg(m_chatGroup.occupants.size()).arg(m_chatGroup.maxUsers));
        break;
    case 3:
        cell->textLabel()->setText(group_detail_detail::text("title.groupSetting"));
        cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
        break;
    case 4:
        cell->textLabel()->setText(group_detail_detail::text("title.groupSubjectChanging"));
        cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
        break;
    // Only row 5 gets here, and that row exists only for the owner.
    default:
        cell->textLabel()->setText(group_detail_detail::text("title.groupBlackList"));
        cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
        break;
    }
    return cell;
}

int ChatGroupDetailViewController::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    // The container sits 20 below the row's top, and 40 extra leaves the same gap beneath it: two
    // rows of tiles make 120 + 40 = 160.
    return indexPath.row == 0 ? scrollView()->height() + 40 : 50;
}

bool ChatGroupDetailViewController::shouldHighlightRowAtIndexPath(
    platform::TableView*, const platform::IndexPath& indexPath)
{
    // Row 0 is just the holder of the tiles, so it shows no touch feedback of its own.
    return indexPath.row != 0;
}

void ChatGroupDetailViewController::didSelectRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    platform::ViewController* next = nullptr;
    if (indexPath.row == 3)
        next = new GroupSettingViewController(m_chatGroup);
    else if (indexPath.row == 4)
        next = new GroupSubjectChangingViewController(m_chatGroup);
    else if (indexPath.row == 5)
        next = new GroupBansViewController(m_chatGroup);
    // The tiles, the id and the head count lead nowhere.
    if (!next)
        return;
    // The next screen gets the group as currently held and has no parent yet, so it is released if
    // there is no navigation controller to push it on.
    if (platform::NavigationController* nav = navigationController())
        nav->pushViewController(next, true);
    else
        next->deleteLater();
}
