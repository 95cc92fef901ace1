/*
 * Shows a group's subject in a text field that only the owner can edit. The constructor settles
 * ownership and loads the view at once, and viewDidLoad uses the result to enable the field and
 * add the save button. Saving sends the text and leaves without waiting for the answer, so the
 * answer's handler must not depend on the screen.
 */
#include "Controllers/Groups/GroupSubjectChangingViewController.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Groups/BackButton.h"
#include "Controllers/Groups/Style.h"
#include "Controllers/Utils/Dialogs/UIViewController+HUD.h"
#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Platform/Services.h"
#include "Platform/kits/MessagingKit.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"

GroupSubjectChangingViewController::GroupSubjectChangingViewController(
    const platform::MessagingGroup& group, QWidget* parent)
    : platform::ViewController(parent)
    , m_group(group)
    , m_isOwner(group.owner == platform::Services::get<platform::MessagingKit>().currentUsername())
{
    setExtendsUnderTopBar(false);
    // viewDidLoad reads m_group and m_isOwner, so the view may be loaded only here, after the
    // initialiser list has set both.
    loadViewIfNeeded();
    fillBackground(this, Palette::kWhite);
}

void GroupSubjectChangingViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    setTitle(LocalizedStrings::text(QStringLiteral("title.groupSubjectChanging")));
    platform::Button* backButton = groupsBackButton(this, [this] { back(); });
    navigationItem()->setLeftBarButtonItem(backButton);
    // Without ownership there is no button and m_saveButton stays null.
    if (m_isOwner) {
        auto* save = textButton(
            nullptr, LocalizedStrings::text(QStringLiteral("save")), GroupsStyle::kBarText, QRect(0, 0, 50, 44));
        connect(save, &QAbstractButton::clicked, this, [this] { this->save(); });
        m_saveButton = save;
        navigationItem()->setRightBarButtonItem(save);
    }
    const int width = platform::MainScreen::main().width();
    // Leaves 20 free on either side: on a screen 375 wide the field is 335 wide.
    m_subjectField = textField(this, LocalizedStrings::text(QStringLiteral("group.setting.subject")),
        LocalizedStrings::text(QStringLiteral("group.setting.subject")), QRect(20, 80, width - 40, 40));
    m_subjectField->setTextMargins(5, 0, 5, 0);
    m_subjectField->setStyleSheet(GroupsStyle::subjectFieldSheet());
    m_subjectField->setText(m_group.subject);
    m_subjectField->setEnabled(m_isOwner);
    // Return only ends the editing; sending takes the save button.
    connect(m_subjectField, &QLineEdit::returnPressed, this, [this] { m_subjectField->clearFocus(); });
}

// The order matters: saveSubject reads the field, which back() may take away with the screen.
void GroupSubjectChangingViewController::save()
{
    saveSubject();
    back();
}

void GroupSubjectChangingViewController::saveSubject()
{
    // The screen is gone by the answer: a refusal is told on the window, so that it never looks
    // like success.
    platform::Services::get<platform::MessagingKit>().changeGroupSubject(m_subjectField->text(), m_group.groupId,
        [](const std::optional<platform::MessagingGroup>&, const std::optional<platform::MessagingError>& error) {
            // The handler captures nothing of the screen, so it can run after the screen was
            // deleted. Success shows no hint.
            if (error)
                UIViewControllerHUD::showHint(LocalizedStrings::text(QStringLiteral("group.setting.fail")));
        });
}

void GroupSubjectChangingViewController::back()
{
    // Ends the editing before the pop, so that the field doesn't keep the focus while the screen
    // leaves.
    if (m_subjectField->hasFocus())
        m_subjectField->clearFocus();
    if (platform::NavigationController* nav = navigationController())
        nav->popViewController(true);
}
