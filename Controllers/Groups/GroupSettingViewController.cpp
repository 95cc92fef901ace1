/*
 * Shows a group's notice and block switches in a table and sends their changes to the messaging
 * kit. viewDidLoad builds both cells and switches once, and rows() then picks which of them the
 * table shows. An owner's notice switch sends its change straight from pushSwitchChanged, while
 * everyone else's changes wait for saveAction, which compares the switches with m_group and sends
 * what differs. Each request runs between beginChange and endChange, which share one counter for
 * the HUD. m_group changes only after a request succeeded, so it stands for the last state known
 * to be accepted.
 */
#include "Controllers/Groups/GroupSettingViewController.h"

#include "Controllers/Groups/BackButton.h"
#include "Controllers/Groups/Style.h"
#include "Controllers/Utils/Dialogs/UIViewController+HUD.h"
#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Platform/Services.h"
#include "Platform/kits/MessagingKit.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/Switch.h"

// Ownership is settled once, from the group as passed in and the user signed in at that moment;
// the rows, the save button and the way a change is sent all follow from it.
GroupSettingViewController::GroupSettingViewController(const platform::MessagingGroup& group, QWidget* parent)
    : platform::ViewController(parent)
    , m_group(group)
    , m_isOwner(group.owner == platform::Services::get<platform::MessagingKit>().currentUsername())
{
    setExtendsUnderTopBar(false);
}

void GroupSettingViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    setTitle(LocalizedStrings::text(QStringLiteral("title.groupSetting")));
    platform::Button* back = groupsBackButton(this, [this] {
        if (platform::NavigationController* nav = navigationController())
            nav->popViewController(true);
    });
    navigationItem()->setLeftBarButtonItem(back);
    // An owner gets no save button, because the owner's switch sends at once; m_saveButton then
    // stays null.
    if (!m_isOwner) {
        auto* save = textButton(
            nullptr, LocalizedStrings::text(QStringLiteral("save")), GroupsStyle::kBarText, QRect(0, 0, 50, 44));
        connect(save, &QAbstractButton::clicked, this, [this] { saveAction(); });
        m_saveButton = save;
        navigationItem()->setRightBarButtonItem(save);
    }

    const platform::MainScreen& screen = platform::MainScreen::main();
    m_tableView = new platform::TableView(platform::TableView::Style::Plain, this);
    m_tableView->setGeometry(0, 0, screen.width(), screen.height() - 64);
    m_tableView->setRowHeight(50);
    m_tableView->setTableFooterView(new QWidget);

    // The two rows are kept by the screen: each carries its switch for the screen's whole life.
    m_noticeCell = new platform::TableViewCell(platform::TableViewCell::Style::Default, {}, this);
    m_blockCell = new platform::TableViewCell(platform::TableViewCell::Style::Default, {}, this);
    // Both cells are children of the screen already, and Qt shows children along with their parent
    // unless they were hidden explicitly. Without this, a cell that rows() leaves out would appear
    // over the screen.
    m_noticeCell->hide();
    m_blockCell->hide();
    m_blockCell->textLabel()->setText(LocalizedStrings::text(QStringLiteral("group.setting.blockMessage")));
    m_pushSwitch = new platform::Switch(m_noticeCell->contentView());
    m_blockSwitch = new platform::Switch(m_blockCell->contentView());
    m_pushSwitch->setAccessibleName(LocalizedStrings::text(QStringLiteral("group.setting.receiveAndPrompt")));
    m_blockSwitch->setAccessibleName(LocalizedStrings::text(QStringLiteral("group.setting.blockMessage")));
    // The switches take the group's state before they are connected, so that filling them in can't
    // reach pushSwitchChanged, which would send a request for an owner.
    m_pushSwitch->setOn(m_group.isPushNotificationEnabled);
    m_blockSwitch->setOn(m_group.isBlocked);
    connect(m_pushSwitch, &platform::Switch::valueChanged, this, &GroupSettingViewController::pushSwitchChanged);
    // Turning the block switch changes what rows() returns, so the table has to ask again; nothing
    // is sent before saveAction.
    connect(m_blockSwitch, &platform::Switch::valueChanged, this, [this] { m_tableView->reloadData(); });

    // The table gets its data source only now because rows() and cellForRowAtIndexPath use the
    // switches and cells without a null check.
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->reloadData();
}

void GroupSettingViewController::viewWillDisappear(bool animated)
{
    // The HUD goes with the screen even when answers are still due. The counter is left alone, so
    // that each later endChange still matches its beginChange.
    platform::ViewController::viewWillDisappear(animated);
    UIViewControllerHUD::hideHud(this);
}

// Both the row count and the choice of cell come from here, so they agree as long as the table is
// reloaded after each switch change. For a user who isn't the owner, block off gives Block in row
// 0 and Notice in row 1; block on leaves row 0 alone.
QList<GroupSettingViewController::RowKind> GroupSettingViewController::rows() const
{
    if (m_isOwner)
        return { RowKind::Notice };
    if (m_blockSwitch->isOn())
        return { RowKind::Block };
    return { RowKind::Block, RowKind::Notice };
}

int GroupSettingViewController::numberOfRowsInSection(platform::TableView*, int)
{
    return int(rows().size());
}

platform::TableViewCell* GroupSettingViewController::cellForRowAtIndexPath(
    platform::TableView*, const platform::IndexPath& indexPath)
{
    // A row past the end yields the default RowKind, which is Notice as the first enumerator, so
    // such an index gets the notice cell.
    if (rows().value(indexPath.row) == RowKind::Block) {
        placeSwitch(m_blockCell, m_blockSwitch);
        return m_blockCell;
    }
    // The label depends on the switch and is set anew on each reload, which is why
    // pushSwitchChanged reloads the table.
    m_noticeCell->textLabel()->setText(
        LocalizedStrings::text(m_pushSwitch->isOn() ? QStringLiteral("group.setting.receiveAndPrompt")
                                                    : QStringLiteral("group.setting.receiveAndUnprompt")));
    placeSwitch(m_noticeCell, m_pushSwitch);
    return m_noticeCell;
}

// Puts the switch 10 from the table's right edge and centres it in the 50 high row. In a table 375
// wide, a switch of 51 by 31 lands at x = 375 - 61 = 314 and y = 19 / 2 = 9. The 50 has to match
// the row height set in viewDidLoad.
void GroupSettingViewController::placeSwitch(platform::TableViewCell* cell, platform::Switch* control)
{
    const QSize size = control->sizeHint();
    control->setGeometry(
        m_tableView->width() - (size.width() + 10), (50 - size.height()) / 2, size.width(), size.height());
    control->raise();
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::Default);
}

void GroupSettingViewController::didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& ip)
{
    tableView->deselectRowAtIndexPath(ip, true);
}

void GroupSettingViewController::pushSwitchChanged(bool on)
{
    // For anyone but the owner the change stays on the screen until saveAction finds it.
    if (m_isOwner)
        isIgnoreGroup(!on);
    m_tableView->reloadData();
}

// Counts a request before it is sent. With both switches changed, the count goes 0, 1, 2 and the
// HUD is shown once; the answers take it to 1 and then to 0, where it is hidden.
void GroupSettingViewController::beginChange()
{
    if (m_changesUnderWay++ == 0)
        UIViewControllerHUD::showHudInView(this, this, LocalizedStrings::text(QStringLiteral("group.setting.save")));
}

// Has to run exactly once for each beginChange, whether the request failed or not, or the count
// never returns to zero and the HUD stays. The hint is shown for each answer, so saving two
// changes gives two hints.
void GroupSettingViewController::endChange(bool failed)
{
    if (--m_changesUnderWay == 0)
        UIViewControllerHUD::hideHud(this);
    UIViewControllerHUD::showHint(LocalizedStrings::text(
        failed ? QStringLiteral("group.setting.fail") : QStringLiteral("group.setting.success")));
}

// The two comparisons are independent: one save may send both changes, one or none. A changed
// notice switch is sent even while the block switch hides its row.
void GroupSettingViewController::saveAction()
{
    platform::MessagingKit& kit = platform::Services::get<platform::MessagingKit>();
    // An answer may come after the screen was popped and deleted; the pointer is null by then and
    // the answer is dropped.
    const QPointer<GroupSettingViewController> self(this);
    if (m_blockSwitch->isOn() != m_group.isBlocked) {
        // Captured by value, because the switch may be moved again before the answer comes, and
        // m_group must record what was sent.
        const bool block = m_blockSwitch->isOn();
        beginChange();
        auto done = [self, block](const std::optional<platform::MessagingError>& error) {
            if (!self)
                return;
            // The group as the screen knows it follows a change that went through, so that turning
            // the switch back and saving again is a change too.
            if (!error)
                self->m_group.isBlocked = block;
            self->endChange(error.has_value());
        };
        if (block)
            kit.blockGroup(m_group.groupId, done);
        else
            kit.unblockGroup(m_group.groupId, done);
    }
    // The kit is told what to ignore, the opposite of what the switch shows: a switch turned on
    // calls isIgnoreGroup(false), and success then stores true in isPushNotificationEnabled.
    if (m_pushSwitch->isOn() != m_group.isPushNotificationEnabled)
        isIgnoreGroup(!m_pushSwitch->isOn());
}

void GroupSettingViewController::isIgnoreGroup(bool ignore)
{
    beginChange();
    const QPointer<GroupSettingViewController> self(this);
    platform::Services::get<platform::MessagingKit>().ignoreGroupPushNotification(
        m_group.groupId, ignore, [self, ignore](const std::optional<platform::MessagingError>& error) {
            if (!self)
                return;
            if (!error)
                self->m_group.isPushNotificationEnabled = !ignore;
            self->endChange(error.has_value());
        });
}
