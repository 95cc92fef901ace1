/*
 * Shows a group's blocked users as a grid of tiles, five to a row, and lets them be unblocked.
 * Constructing the screen loads its view, which starts the first fetch; the answer goes into
 * m_group.bans, and refreshScrollView() rebuilds the tiles from it. Each tile carries its index
 * into that list, so list and tiles have to change together. A long press turns editing on, a tap
 * turns it off, and leaving after an unblock request posts a notification.
 */
#include "Controllers/Groups/GroupBansViewController.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Groups/ContactView.h"
#include "Controllers/Groups/GroupNotifications.h"
#include "Controllers/Groups/Style.h"
#include "Controllers/Utils/Dialogs/UIViewController+HUD.h"
#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/kits/MessagingKit.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/LongPressGestureRecognizer.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TapGestureRecognizer.h"

GroupBansViewController::GroupBansViewController(const platform::MessagingGroup& group, QWidget* parent)
    : BaseViewController(parent)
    , m_group(group)
{
    // The view's set-up reads the group and starts the fetch.
    loadViewIfNeeded();
    fillBackground(this, Palette::kWhite);
}

// Builds the container and its long press on the first call and returns the same widget
// afterwards. On a screen 320 wide it is 300 wide, just room for five tiles of 60.
QWidget* GroupBansViewController::scrollView()
{
    if (!m_scrollView) {
        m_scrollView = new QWidget(this);
        m_scrollView->setGeometry(10, 10, platform::MainScreen::main().width() - 20, 60);
        m_longPress = new platform::LongPressGestureRecognizer(this);
        m_longPress->setMinimumPressDurationMs(500);
        m_longPress->attach(m_scrollView);
        connect(m_longPress, &platform::GestureRecognizer::triggered, this, [this] {
            // Other states of the same press are ignored, as is a press while editing is already
            // on.
            if (m_longPress->state() == platform::GestureRecognizer::State::Began && !m_isEditing) {
                setScrollViewEditing(true);
                m_isEditing = true;
            }
        });
    }
    return m_scrollView;
}

void GroupBansViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setCustomLabP(LocalizedStrings::text(QStringLiteral("title.groupBlackList")));
    backBtn();
    setSubViewExternNone();
    m_tap = platform::onTap(this, this, [this] {
        if (m_isEditing) {
            setScrollViewEditing(false);
            m_isEditing = false;
        }
    });
    // The tap covers the whole screen, so it must not take away touches meant for the tiles and
    // their badges.
    m_tap->setCancelsTouchesInView(false);
    // Called for its effect: the container exists before the fetch is started.
    scrollView();
    fetchGroupBans();
}

QList<ContactView*> GroupBansViewController::tiles() const
{
    // Restricted to direct children, so widgets nested inside a tile are not searched. Before the
    // container is made the list is empty.
    return m_scrollView ? m_scrollView->findChildren<ContactView*>(Qt::FindDirectChildrenOnly) : QList<ContactView*>();
}

void GroupBansViewController::fetchGroupBans()
{
    UIViewControllerHUD::showHudInView(this, this, LocalizedStrings::text(QStringLiteral("group.ban.fetching")));
    // The answer may arrive after the screen is gone; the pointer is null then and the callback
    // stops before touching any member.
    const QPointer<GroupBansViewController> self(this);
    platform::Services::get<platform::MessagingKit>().fetchGroupBans(m_group.groupId,
        [self](const std::optional<QStringList>& bans, const std::optional<platform::MessagingError>& error) {
            if (!self)
                return;
            UIViewControllerHUD::hideHud(self);
            // An answer without a list is treated as a failure too, with an empty description. The
            // tiles on screen stay as they were.
            if (error || !bans) {
                UIViewControllerHUD::showHint(LocalizedStrings::format(
                    QStringLiteral("group.ban.fetchFail"), error ? error->description : QString()));
                return;
            }
            self->m_group.bans = *bans;
            self->refreshScrollView();
        });
}

void GroupBansViewController::refreshScrollView()
{
    // tiles() returns a list of its own, so deleting the children does not disturb the loop.
    for (ContactView* tile : tiles())
        delete tile;
    const QStringList& bans = m_group.bans;
    // Rounds up to whole rows for one place more than there are tiles: 4 bans need one row, 5
    // already give (5 + 1 + 4) / 5 = 2, and an empty list still gets one.
    const int rows = int((bans.size() + 1 + 4) / 5);
    scrollView()->setGeometry(10, 20, platform::MainScreen::main().width() - 20, rows * 60);
    const QString me = platform::Services::get<platform::MessagingKit>().currentUsername();
    for (qsizetype i = 0; i < bans.size(); ++i) {
        auto* tile = new ContactView(m_scrollView);
        // Column from the remainder, row from the quotient: index 7 lands at (120, 60).
        tile->setGeometry(int(i % 5) * 60, int(i / 5) * 60, 60, 60);
        tile->setIndex(i);
        tile->setImage(platform::imageNamed(QString::fromLatin1(GroupsStyle::kMemberPicture)));
        tile->setRemark(bans[i]);
        // Rebuilt tiles take over the current editing mode, except the user's own, which never
        // gets a badge.
        tile->setEditing(m_isEditing && bans[i] != me);
        const QPointer<GroupBansViewController> self(this);
        tile->setDeleteContact([self](qint64 index) {
            if (self)
                self->unblock(index);
        });
        // A child added to a parent that is already visible stays hidden until it is shown.
        tile->show();
    }
}

// Changes the tiles only. The callers set m_isEditing themselves, and refreshScrollView() reads it
// for the tiles it makes later.
void GroupBansViewController::setScrollViewEditing(bool editing)
{
    const QString me = platform::Services::get<platform::MessagingKit>().currentUsername();
    for (ContactView* tile : tiles())
        if (tile->remark() != me)
            tile->setEditing(editing);
}

void GroupBansViewController::unblock(qint64 index)
{
    m_isUpdate = true;
    UIViewControllerHUD::showHudInView(this, this, LocalizedStrings::text(QStringLiteral("group.ban.removing")));
    const QPointer<GroupBansViewController> self(this);
    // value() yields an empty name for an index outside the list instead of failing.
    platform::Services::get<platform::MessagingKit>().unblockOccupants({ m_group.bans.value(index) }, m_group.groupId,
        [self](const std::optional<platform::MessagingGroup>& group,
            const std::optional<platform::MessagingError>& error) {
            if (!self)
                return;
            UIViewControllerHUD::hideHud(self);
            if (error || !group) {
                UIViewControllerHUD::showHint(error ? error->description : QString());
                return;
            }
            // The returned group replaces the whole copy, ban list included. The rebuild that
            // follows renumbers the tiles to match it.
            self->m_group = *group;
            self->refreshScrollView();
        });
}

void GroupBansViewController::leftAc()
{
    // Several unblocks lead to one notification, on leaving, rather than one after each.
    if (m_isUpdate)
        platform::Services::notifications().post(kNotificationGroupBansChanged);
    BaseViewController::leftAc();
}
