/*
 * Shows a fixed table of three introduction texts, each row telling whether its text is set and
 * opening an editor when tapped. kRows supplies the titles and the editor flags, textOf supplies
 * the matching text of the doctor record, and stateOf turns that into the row's state. A
 * clinic-info notification that carries a doctor record replaces the one held here and reloads the
 * table.
 */
#include "Controllers/Profile/IntroduceVC.h"

#include "Controllers/Clinic/ClinicIntroViewController.h"
#include "Controllers/Utils/Cells/ClinicPreViewTableViewCell.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/ui/NavigationController.h"

using platform::Services;

namespace {

constexpr auto kClinicInfoChanged = "changedClinicInfo";

struct IntroRow {
    const char* title;
    const char* flag;
};
// The order is tied to the switch in textOf, which picks the text by row number. A row added here
// needs its own case there, or it shows the state of the winning text.
constexpr IntroRow kRows[] = {
    { "擅长领域", "superiority" },
    { "工作经历", "descriptions" },
    { "科研成果/获奖介绍", "winning" },
};

} // namespace

IntroduceVC::IntroduceVC(QWidget* parent)
    : BaseViewController(parent)
{
    // Once, for the screen's life: the observation goes with the screen.
    Services::notifications().addObserver(kClinicInfoChanged, this, [this](const platform::Notification& notification) {
        auto doctor = record_cast<DoctorInfoModel>(notification.object.value<BaseInfoPtr>());
        // The cast gives null when the notification carries some other record; the current doctor
        // then stays.
        if (!doctor)
            return;
        m_docInfoModel = doctor;
        // The notification can arrive before viewDidLoad has made the table. The record is kept
        // all the same, and the table reads it when it is built.
        if (m_tableView)
            m_tableView->reloadData();
    });
}

QString IntroduceVC::stateOf(const QString& text)
{
    // The four letters "null" count as no text, just like an empty string.
    return text.isEmpty() || text == QLatin1String("null") ? QStringLiteral("未设置") : QStringLiteral("已设置");
}

QString IntroduceVC::textOf(int row) const
{
    // Without a doctor each row gets an empty text and so reads "未设置".
    if (!m_docInfoModel)
        return {};
    switch (row) {
    case 0:
        return m_docInfoModel->superioritys;
    case 1:
        return m_docInfoModel->descriptions;
    default:
        return m_docInfoModel->winning;
    }
}

void IntroduceVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    setTitle(QStringLiteral("医生简介"));
    backBtn();
    hideTabbar();
    auto* table = new platform::TableView(platform::TableView::Style::Grouped, this);
    table->setGeometry(rect());
    table->setScrollEnabled(false);
    table->setDataSource(this);
    table->setDelegate(this);
    m_tableView = table;
}

int IntroduceVC::numberOfRowsInSection(platform::TableView*, int)
{
    return int(std::size(kRows));
}

platform::TableViewCell* IntroduceVC::cellForRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    auto* cell = new ClinicPreViewTableViewCell;
    cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    cell->titleL()->setText(QString::fromUtf8(kRows[indexPath.row].title));
    cell->stateLab()->setText(stateOf(textOf(indexPath.row)));
    return cell;
}

int IntroduceVC::heightForHeaderInSection(platform::TableView*, int)
{
    return 10;
}

void IntroduceVC::didSelectRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    auto* editor = new ClinicIntroViewController;
    editor->setDocModel(m_docInfoModel);
    editor->setPersonInfo(QStringLiteral("personInfo"));
    editor->setDocMaIdentify(m_docMaIdentify);
    // The flag is the one setting that differs between the rows; the rest is the same for all
    // three.
    editor->setFlag(QString::fromLatin1(kRows[indexPath.row].flag));
    navigationController()->pushViewController(editor, true);
}
