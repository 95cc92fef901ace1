/*
 * Presents a single group and lets the user join it or apply to join. Loading the view builds the
 * table, its header and its footer, then asks the messaging kit for the group. The reply is kept
 * in m_group, and a deferred refresh fills the name, the button and the two rows from it. Pressing
 * the button either joins directly or goes through an alert whose text becomes the application
 * message. Kit replies reach the controller through a QPointer, so one that arrives after the
 * controller is gone is dropped.
 */
#include "Controllers/Groups/PublicGroupDetailViewController.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Groups/BackButton.h"
#include "Controllers/Groups/Style.h"
#include "Controllers/Utils/Dialogs/UIViewController+HUD.h"
#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Platform/Services.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TableViewCell.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace public_group_detail_detail {

const QColor kHairline = Palette::kLightGrey; // the system's light grey

platform::MessagingKit& kit()
{
    return platform::Services::get<platform::MessagingKit>();
}

QWidget* hairline(QWidget* parent, int y, int width)
{
    auto* line = new QWidget(parent);
    line->setGeometry(0, y, width, 1);
    fillBackground(line, kHairline);
    return line;
}

// Measures the text at 15 pixels within a width of 220. Wrapping anywhere lets a long run without
// spaces break as well, and the huge height bound keeps tall text from being limited, while half
// of INT_MAX leaves room for coordinate sums without overflow.
int measuredDescriptionHeight(const QString& text)
{
    QFont font;
    font.setPixelSize(15);
    return QFontMetrics(font).boundingRect(QRect(0, 0, 220, INT_MAX / 2), Qt::TextWrapAnywhere, text).height();
}

} // namespace public_group_detail_detail

PublicGroupDetailViewController::PublicGroupDetailViewController(const QString& groupId, QWidget* parent)
    : platform::ViewController(parent)
    , m_groupId(groupId)
{
    // The bar is opaque here, so the table starts below it.
    setExtendsUnderTopBar(false);
}

void PublicGroupDetailViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    navigationItem()->setLeftBarButtonItem(groupsBackButton(this, [this] {
        if (platform::NavigationController* nav = navigationController())
            nav->popViewController(true);
    }));
    const platform::MainScreen& screen = platform::MainScreen::main();
    resize(screen.width(), screen.height() - 64);
    m_tableView = new platform::TableView(platform::TableView::Style::Plain, this);
    m_tableView->setGeometry(0, 0, screen.width(), screen.height() - 64);
    m_tableView->setBackgroundColor(Palette::kWhite);
    // The header and footer must exist before they are handed to the table, and the fetch comes
    // last because its reply writes to the label, the button and the table.
    buildHeader();
    buildFooter();
    m_tableView->setTableHeaderView(m_headerView);
    m_tableView->setTableFooterView(m_footerView);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    fetchGroupInfo();
}

void PublicGroupDetailViewController::buildHeader()
{
    m_headerView = new QWidget;
    m_headerView->resize(320, 90);
    fillBackground(m_headerView, Palette::kWhite);
    auto* image = new QLabel(m_headerView);
    image->setGeometry(20, 20, 50, 50);
    image->setScaledContents(true);
    image->setPixmap(platform::imageNamed(QStringLiteral("groupPublicHeader")));
    m_nameLabel = new QLabel(m_headerView);
    // The label starts 10 to the right of the image, which ends at 70, and runs to 80 + 220 = 300,
    // leaving a margin of 20 in the 320 wide header.
    m_nameLabel->setGeometry(80, 20, 320 - 100, 30);
    // At y = 89 the line takes the last pixel row of the 90 high header, and so separates it from
    // the table rows.
    public_group_detail_detail::hairline(m_headerView, 90 - 1, 320);
}

void PublicGroupDetailViewController::buildFooter()
{
    m_footerView = new QWidget;
    m_footerView->resize(320, 80);
    fillBackground(m_footerView, Palette::kWhite);
    public_group_detail_detail::hairline(m_footerView, 0, 320);
    m_footerButton = new platform::Button(m_footerView);
    // Leaves 40 free on both sides (40 + 240 = 280 of 320) and 20 above and below (20 + 40 = 60 of
    // 80).
    m_footerButton->setGeometry(40, 20, 320 - 80, 40);
    m_footerButton->setTitle(LocalizedStrings::text(QStringLiteral("group.join")));
    m_footerButton->setTitleColor(Palette::kWhite);
    // The disabled state gets the same colours as the normal one, so the button keeps its look
    // while it cannot be pressed.
    m_footerButton->setTitleColor(Palette::kWhite, platform::Button::State::Disabled);
    m_footerButton->setBackgroundColor(GroupsStyle::kClearButton);
    m_footerButton->setBackgroundColor(GroupsStyle::kClearButton, platform::Button::State::Disabled);
    connect(m_footerButton, &QAbstractButton::clicked, this, &PublicGroupDetailViewController::joinAction);
    // Stays disabled until reloadSubviewsInfo has run after the first reply, since before that
    // there is no group to join.
    m_footerButton->setEnabled(false);
}

// Adds 20 of padding to a tall text and otherwise returns the 50 of an ordinary row. A measured
// height of 30 gives 50, 31 gives 51 and 100 gives 120, so the row is never lower than 50.
int PublicGroupDetailViewController::descriptionRowHeight(int measuredHeight)
{
    return measuredHeight > 30 ? measuredHeight + 20 : 50;
}

void PublicGroupDetailViewController::fetchGroupInfo()
{
    UIViewControllerHUD::showHudInView(this, this, LocalizedStrings::text(QStringLiteral("loadData")));
    const QPointer<PublicGroupDetailViewController> self(this);
    public_group_detail_detail::kit().fetchGroupInfo(m_groupId, false,
        [self](const std::optional<platform::MessagingGroup>& group, const std::optional<platform::MessagingError>&) {
            if (!self)
                return;
            // The reply's group replaces the stored one even when it is empty; the name and both
            // detail texts are then blank.
            self->m_group = group;
            self->reloadSubviewsInfo();
            UIViewControllerHUD::hideHud(self);
        });
}

// Defers the refresh to a later turn of the event loop, so the caller finishes first; after a
// fetch, the progress display is hidden before the texts change. m_group is read when the timer
// fires, not when this is called.
void PublicGroupDetailViewController::reloadSubviewsInfo()
{
    const QPointer<PublicGroupDetailViewController> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        const QString subject = self->m_group ? self->m_group->subject : QString();
        const QString id = self->m_group ? self->m_group->groupId : QString();
        // A group without a subject is named by its id.
        self->m_nameLabel->setText(subject.isEmpty() ? id : subject);
        const bool joined = isJoined(self->m_group);
        self->m_footerButton->setEnabled(!joined);
        // The "joined" title is set for the disabled state only, which is the state the button has
        // just been put in. The other branch sets the normal title.
        if (joined)
            self->m_footerButton->setTitle(
                LocalizedStrings::text(QStringLiteral("group.joined")), platform::Button::State::Disabled);
        else
            self->m_footerButton->setTitle(LocalizedStrings::text(QStringLiteral("group.join")));
        self->m_tableView->reloadData();
    });
}

// Looks for the group in the kit's own group list by id and by the public flag, both of which must
// match. Without a group the answer is false.
bool PublicGroupDetailViewController::isJoined(const std::optional<platform::MessagingGroup>& group)
{
    if (!group)
        return false;
    const QList<platform::MessagingGroup> mine = public_group_detail_detail::kit().groupList();
    return std::any_of(mine.cbegin(), mine.cend(), [&](const platform::MessagingGroup& own) {
        return own.isPublic == group->isPublic && own.groupId == group->groupId;
    });
}

// Style 2 asks for a message and then applies, and style 3 joins at once. Other styles do nothing,
// and neither does a press without a group, as there is no style to choose by.
void PublicGroupDetailViewController::joinAction()
{
    if (!m_group)
        return;
    if (m_group->style == 2)
        showMessageAlertView();
    else if (m_group->style == 3)
        joinGroup(m_groupId);
}

void PublicGroupDetailViewController::showMessageAlertView()
{
    // This controller is passed as the alert's delegate, so the answer arrives in
    // clickedButtonAtIndex.
    auto* alert = new platform::AlertView(QString(), LocalizedStrings::text(QStringLiteral("saySomething")), this,
        LocalizedStrings::text(QStringLiteral("cancel")), { LocalizedStrings::text(QStringLiteral("ok")) });
    // The text input style provides the field that clickedButtonAtIndex reads, so it is set before
    // the alert is shown.
    alert->setAlertViewStyle(platform::AlertView::Style::PlainTextInput);
    alert->show();
}

void PublicGroupDetailViewController::clickedButtonAtIndex(platform::AlertView* alertView, int buttonIndex)
{
    // Cancel sends nothing. Any other button sends the application, whether or not text was typed.
    if (buttonIndex == alertView->cancelButtonIndex())
        return;
    const QLineEdit* field = alertView->textFieldAtIndex(0);
    const QString message = field && !field->text().isEmpty() ? field->text() : QStringLiteral("");
    applyJoinGroup(m_groupId, m_group ? m_group->subject : QString(), message);
}

void PublicGroupDetailViewController::joinGroup(const QString& groupId)
{
    UIViewControllerHUD::showHudInView(this, this, LocalizedStrings::text(QStringLiteral("group.join.ongoing")));
    const QPointer<PublicGroupDetailViewController> self(this);
    public_group_detail_detail::kit().joinPublicGroup(groupId,
        [self](const std::optional<platform::MessagingGroup>&, const std::optional<platform::MessagingError>& error) {
            if (!self)
                return;
            // Hidden before the outcome is looked at, so both success and failure end the progress
            // display.
            UIViewControllerHUD::hideHud(self);
            if (error) {
                UIViewControllerHUD::showHint(LocalizedStrings::text(QStringLiteral("group.join.fail")));
                return;
            }
            // Success leaves the page, while a failure shows a hint and stays. The pop is the last
            // step because the controller may go away with it.
            if (platform::NavigationController* nav = self->navigationController())
                nav->popViewController(true);
        });
}

// Sends the application and stays on the page whatever the outcome. The hint shows the error's own
// description on failure and a fixed localized text otherwise.
void PublicGroupDetailViewController::applyJoinGroup(
    const QString& groupId, const QString& groupName, const QString& message)
{
    UIViewControllerHUD::showHudInView(this, this, LocalizedStrings::text(QStringLiteral("group.sendingApply")));
    const QPointer<PublicGroupDetailViewController> self(this);
    public_group_detail_detail::kit().applyJoinPublicGroup(
        groupId, groupName, message, [self](const std::optional<platform::MessagingError>& error) {
            if (!self)
                return;
            UIViewControllerHUD::hideHud(self);
            UIViewControllerHUD::showHint(
                error ? error->description : LocalizedStrings::text(QStringLiteral("group.sendApplyRepeat")));
        });
}

int PublicGroupDetailViewController::numberOfRowsInSection(platform::TableView*, int)
{
    return 2;
}

platform::TableViewCell* PublicGroupDetailViewController::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    const QString identifier = QStringLiteral("DetailCell");
    // Cells are reused between the two rows, so each branch sets both labels and nothing remains
    // from the earlier use.
    platform::TableViewCell* cell = tableView->dequeueReusableCell(identifier);
    if (!cell)
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Value1, identifier);
    if (indexPath.row == 0) {
        cell->textLabel()->setText(LocalizedStrings::text(QStringLiteral("group.owner")));
        cell->detailTextLabel()->setText(m_group ? m_group->owner : QString());
    } else {
        cell->textLabel()->setText(LocalizedStrings::text(QStringLiteral("group.describe")));
        cell->detailTextLabel()->setText(m_group ? m_group->description : QString());
    }
    return cell;
}

int PublicGroupDetailViewController::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    if (indexPath.row == 0)
        return 50;
    // Measures the same text that the cell shows. The height changes once the group has arrived,
    // which is why the refresh reloads the table.
    return descriptionRowHeight(
        public_group_detail_detail::measuredDescriptionHeight(m_group ? m_group->description : QString()));
}
