/*
 * Runs the new-group form and sends the create request once the contact chooser reports back. The
 * switch handlers store two flags and rewrite the labels; addContacts checks the name and pushes
 * the chooser with this page as its delegate; didFinishSelectedSources then reads the fields and
 * the flags, sends the request and handles the answer. Because the fields are read at that last
 * step, the page has to stay alive beneath the chooser.
 */
#include "Controllers/Groups/CreateGroupViewController.h"

#include "Controllers/Groups/BackButton.h"
#include "Controllers/Groups/ContactSelectionViewController.h"
#include "Controllers/Groups/EMTextView.h"
#include "Controllers/Groups/Style.h"
#include "Controllers/Utils/Dialogs/UIViewController+HUD.h"
#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Platform/Services.h"
#include "Platform/kits/MessagingKit.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/Switch.h"

namespace create_group_detail {

// Words the note beside the member switch. The one switch has two meanings: in a private group it
// lets members invite, in a public one it lets people join without approval. Public with the
// switch off gives the needApply text.
QString styleNote(bool isPublic, bool memberOn)
{
    if (!isPublic)
        return LocalizedStrings::text(memberOn ? QStringLiteral("group.create.allowedOccupantInvite")
                                               : QStringLiteral("group.create.unallowedOccupantInvite"));
    return LocalizedStrings::text(
        memberOn ? QStringLiteral("group.create.open") : QStringLiteral("group.create.needApply"));
}

} // namespace create_group_detail

CreateGroupViewController::CreateGroupViewController(QWidget* parent)
    : platform::ViewController(parent)
{
    setExtendsUnderTopBar(false);
}

int CreateGroupViewController::groupStyle() const
{
    // The type counts 2 and the member switch 1, so the four combinations give distinct numbers:
    // public with the member switch on is 2 + 1 = 3, private with it on is 0 + 1 = 1.
    return (m_isPublic ? 2 : 0) + (m_isMemberOn ? 1 : 0);
}

void CreateGroupViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    setTitle(LocalizedStrings::text(QStringLiteral("title.createGroup")));
    fillBackground(this, GroupsStyle::kLightGrey88);

    auto* add = textButton(nullptr, LocalizedStrings::text(QStringLiteral("group.create.addOccupant")),
        GroupsStyle::kBarText, QRect(0, 0, 60, 44));
    connect(add, &QAbstractButton::clicked, this, [this] { addContacts(); });
    m_rightItem = add;
    navigationItem()->setRightBarButtonItem(add);
    // The navigation controller is looked up at the click, not here, and a page outside a
    // navigation stack ignores the click.
    platform::Button* back = groupsBackButton(this, [this] {
        if (platform::NavigationController* nav = navigationController())
            nav->popViewController(true);
    });
    navigationItem()->setLeftBarButtonItem(back);

    // The leading :: picks the global builder function; inside the class the plain name means the
    // accessor textField().
    m_textField = ::textField(this, LocalizedStrings::text(QStringLiteral("group.create.inputName")),
        LocalizedStrings::text(QStringLiteral("group.create.inputName")), QRect(10, 10, 300, 40));
    m_textField->setClearButtonEnabled(true);
    m_textField->setTextMargins(5, 0, 0, 0);
    m_textField->setStyleSheet(GroupsStyle::newGroupNameSheet());
    connect(m_textField, &QLineEdit::returnPressed, this, [this] { m_textField->clearFocus(); });

    m_textView = new EMTextView(this);
    m_textView->setGeometry(10, 70, 300, 80);
    m_textView->setAccessibleName(LocalizedStrings::text(QStringLiteral("group.create.inputDescribe")));
    m_textView->setBorder(GroupsStyle::kFieldBorder, 0.5, 3);
    QFont font = m_textView->font();
    font.setPixelSize(14);
    m_textView->setFont(font);
    m_textView->setPlaceholder(LocalizedStrings::text(QStringLiteral("group.create.inputDescribe")));
    // Makes Return end the editing: a lone newline is refused and the focus dropped. The
    // comparison is with the whole replacement, so pasted text that has line breaks among other
    // characters is let through.
    m_textView->setShouldChangeText([this](int, int, const QString& replacement) {
        if (replacement == QLatin1String("\n")) {
            m_textView->clearFocus();
            return false;
        }
        return true;
    });

    m_switchView = new QWidget(this);
    m_switchView->setGeometry(10, 160, 300, 90);
    plainLabel(m_switchView, LocalizedStrings::text(QStringLiteral("group.create.groupPermission")),
        GroupsStyle::kPermissionTitle, QRect(0, 0, 100, 35));
    m_groupTypeSwitch = new platform::Switch(m_switchView);
    m_groupTypeSwitch->setAccessibleName(LocalizedStrings::text(QStringLiteral("group.create.groupPermission")));
    m_groupTypeSwitch->move(100, 0);
    m_groupTypeSwitch->resize(m_groupTypeSwitch->sizeHint());
    connect(m_groupTypeSwitch, &platform::Switch::valueChanged, this, &CreateGroupViewController::groupTypeChange);
    // The + 1 turns QRect::right() into the switch's real right edge, and the 5 is the gap before
    // the note.
    m_groupTypeLabel = plainLabel(m_switchView, LocalizedStrings::text(QStringLiteral("group.create.private")),
        GroupsStyle::kPermissionNote, QRect(m_groupTypeSwitch->geometry().right() + 1 + 5, 0, 100, 35));
    m_groupMemberTitleLabel
        = plainLabel(m_switchView, LocalizedStrings::text(QStringLiteral("group.create.occupantPermissions")),
            GroupsStyle::kPermissionTitle, QRect(0, 55, 100, 35));
    m_groupMemberSwitch = new platform::Switch(m_switchView);
    m_groupMemberSwitch->setAccessibleName(LocalizedStrings::text(QStringLiteral("group.create.occupantPermissions")));
    m_groupMemberSwitch->move(100, 55);
    m_groupMemberSwitch->resize(m_groupMemberSwitch->sizeHint());
    connect(m_groupMemberSwitch, &platform::Switch::valueChanged, this, &CreateGroupViewController::groupMemberChange);
    m_groupMemberLabel
        = plainLabel(m_switchView, LocalizedStrings::text(QStringLiteral("group.create.unallowedOccupantInvite")),
            GroupsStyle::kPermissionNote, QRect(m_groupMemberSwitch->geometry().right() + 1 + 5, 55, 150, 35));
}

void CreateGroupViewController::groupTypeChange(bool on)
{
    // Stored first, because groupMemberChange picks its wording from m_isPublic.
    m_isPublic = on;
    m_groupMemberSwitch->setOn(false);
    // Called directly so that the title and note are rewritten for the new type even if the member
    // switch was off already. Running the handler twice does no harm, as it just sets values.
    groupMemberChange(false);
    m_groupTypeLabel->setText(
        LocalizedStrings::text(on ? QStringLiteral("group.create.public") : QStringLiteral("group.create.private")));
}

void CreateGroupViewController::groupMemberChange(bool on)
{
    m_groupMemberTitleLabel->setText(
        LocalizedStrings::text(m_isPublic ? QStringLiteral("group.create.occupantJoinPermissions")
                                          : QStringLiteral("group.create.occupantPermissions")));
    // Takes the new value from the argument, since m_isMemberOn still holds the old one until the
    // next line.
    m_groupMemberLabel->setText(create_group_detail::styleNote(m_isPublic, on));
    m_isMemberOn = on;
}

void CreateGroupViewController::addContacts()
{
    // Only an empty name is refused: a name of spaces is a name.
    if (m_textField->text().isEmpty()) {
        platform::AlertView::show(LocalizedStrings::text(QStringLiteral("prompt")),
            LocalizedStrings::text(QStringLiteral("group.create.inputName")),
            LocalizedStrings::text(QStringLiteral("ok")), {});
        return;
    }
    endEditing();
    // Made without a parent, so if there is no navigation controller to push it on, it has to be
    // deleted here or it would leak.
    auto* chooser = new ContactSelectionViewController;
    chooser->setDelegate(this);
    if (platform::NavigationController* nav = navigationController())
        nav->pushViewController(chooser, true);
    else
        chooser->deleteLater();
}

void CreateGroupViewController::didFinishSelectedSources(EMChooseViewController*, const QVariantList& sources)
{
    UIViewControllerHUD::showHudInView(this, this, LocalizedStrings::text(QStringLiteral("group.create.ongoing")));
    QStringList invitees;
    // An empty choice is accepted: the request then goes out with no invitees.
    for (const QVariant& record : sources)
        invitees << ContactSelectionViewController::usernameOf(record);
    platform::MessagingKit& kit = platform::Services::get<platform::MessagingKit>();
    const QString name = m_textField->text();
    const QString welcome
        = LocalizedStrings::format(QStringLiteral("group.somebodyInvite"), kit.currentUsername(), name);
    // The answer can come after the page has been destroyed. QPointer turns null then, so the
    // callback tests it before touching the page.
    const QPointer<CreateGroupViewController> self(this);
    kit.createGroup(name, m_textView->text(), invitees, welcome, groupStyle(),
        [self](const std::optional<platform::MessagingGroup>& group,
            const std::optional<platform::MessagingError>& error) {
            if (!self)
                return;
            UIViewControllerHUD::hideHud(self);
            // Success needs a group and no error; a group that comes with an error counts as a
            // failure. On failure the page is not popped, so the typed name and description are
            // still there for another try.
            if (!group || error) {
                UIViewControllerHUD::showHint(LocalizedStrings::text(QStringLiteral("group.create.fail")));
                return;
            }
            UIViewControllerHUD::showHint(LocalizedStrings::text(QStringLiteral("group.create.success")));
            if (platform::NavigationController* nav = self->navigationController())
                nav->popViewController(true);
        });
}
