/*
 * Collects the doctor's profile in a seven-row table, where a tap on a row opens the editor for
 * that field. Each appearance fetches the record again, so an edit shows up through the service's
 * answer and not through a callback from the editor. The row texts double as the completeness
 * check: the next button refuses while one of them still reads as unset. Once all are filled it
 * posts the step, and the answer opens the following screen with the same shared record.
 */
#include "Controllers/Login/KDWRegisteredTwoVC.h"

#include "Controllers/Clinic/ClinicIntroViewController.h"
#include "Controllers/Login/CCProfileVcCell.h"
#include "Controllers/Login/KDWRegisteredThreeVC.h"
#include "Controllers/Login/LoginSession.h"
#include "Controllers/Login/RegistrationStepHeader.h"
#include "Controllers/Map/QRVCustomAnnotationView.h"
#include "Controllers/Map/QRVMapViewController.h"
#include "Controllers/Profile/ChangeInfoViewController.h"
#include "Controllers/Profile/HeadPortraitController.h"
#include "Controllers/Profile/ProjectVC.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Dialogs/QRVCustomIOSAlertView.h"
#include "Controllers/Utils/Global.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Network/Endpoints.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Session/AccountTool.h"

namespace {

// Request tags: the doctor's record, and the step done.
constexpr auto kTagDocInfo = "registerDocInfo";
constexpr auto kTagStepOne = "registerStepOne";

constexpr int kStepOneRowHeight = 44;
// Leaves 20 above and 20 below the 44 high button: 20 + 44 + 20 = 84.
constexpr int kStepOneFooterHeight = 84;

// The values are the row numbers, NameRow 0 to AddressRow 6. The order has to match m_titArray and
// the list built in docInfoAnswered, or a tap would open the editor of another row.
enum Row { NameRow, AvatarRow, HospitalRow, TitleRow, ProjectRow, SuperiorityRow, AddressRow };

// For fields whose own text is shown. The text returned for an empty field is also the marker
// nextBtnClick searches for.
QString textOrUnset(const QString& text)
{
    return text.isEmpty() ? QString::fromUtf8(KDWRegisteredTwoVC::kUnsetText) : text;
}

// For fields whose content is not shown in the row, the avatar and the fields of expertise: only
// whether they are filled is told.
QString setOrUnset(const QString& text)
{
    return QString::fromUtf8(text.isEmpty() ? KDWRegisteredTwoVC::kUnsetText : KDWRegisteredTwoVC::kSetText);
}

} // namespace

KDWRegisteredTwoVC::KDWRegisteredTwoVC(QWidget* parent)
    : BaseViewController(parent)
{
}

void KDWRegisteredTwoVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    setTitle(QStringLiteral("注册"));
    backBtn();
    m_titArray = { QStringLiteral("姓名"), QStringLiteral("头像"), QStringLiteral("所在医疗机构"),
        QStringLiteral("职称"), QStringLiteral("诊疗科目"), QStringLiteral("擅长领域"), QStringLiteral("医生地址") };
    // Gives the rows a text to draw before the first answer. It appends, so it counts on
    // m_dataArray being empty at this point.
    for (int i = 0; i < kRowCount; ++i)
        m_dataArray << QString::fromUtf8(kUnsetText);

    auto* table = new platform::TableView(platform::TableView::Style::Grouped, this);
    table->setGeometry(rect());
    table->setRowHeight(kStepOneRowHeight);
    table->setDataSource(this);
    table->setDelegate(this);
    m_tabView = table;
}

void KDWRegisteredTwoVC::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // Runs on each appearance, so coming back from an editor brings the saved values into the
    // table.
    getDocInfo();
}

void KDWRegisteredTwoVC::getDocInfo()
{
    // Asks with the id of the record held so far; without a record the id is an empty optional.
    // The answer replaces that record.
    postWithNoHud(kTagDocInfo, endpoint::doctor::infoForId, RecordClass::of<DoctorInfoModel>(),
        valueKeys(AccountTool::token(), "access_token",
            m_docInfoModel ? std::optional<qint64>(m_docInfoModel->id) : std::nullopt, "id"));
}

void KDWRegisteredTwoVC::docInfoAnswered(const BaseInfoPtr& result, qint64 status)
{
    const auto record = record_cast<DoctorInfoModel>(result);
    // A failed or unreadable answer changes nothing: after one good load, the former record and
    // row texts stay in place and the next button goes on working with them.
    if (status != 200 || !record)
        return;
    // Replaces the pointer, not the object's content, so a screen that was given the earlier
    // shared record still holds that one.
    m_docInfoModel = record;
    // Same order as the Row enum. A record with a name but no avatar, for instance, starts with
    // the name itself followed by the unset text.
    m_dataArray = { textOrUnset(record->realname), setOrUnset(record->avatar), textOrUnset(record->hospital),
        textOrUnset(record->title), textOrUnset(record->projectname), setOrUnset(record->superioritys),
        textOrUnset(record->address) };
    m_loaded = true;
    m_tabView->reloadData();
}

int KDWRegisteredTwoVC::numberOfRowsInSection(platform::TableView*, int)
{
    return kRowCount;
}

platform::TableViewCell* KDWRegisteredTwoVC::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    // A cell scrolled out of view may be reused and still carry another row's content, so style,
    // position and both texts are set on every call, not only for a new cell.
    auto* cell = tableView->dequeue<CCProfileVcCell>();
    if (!cell)
        cell = new CCProfileVcCell;
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    cell->titLab()->move(10, cell->titLab()->y());
    // QStringList::value gives an empty string for an index out of range.
    cell->titLab()->setText(m_titArray.value(indexPath.row));
    cell->assignmentLab()->setText(m_dataArray.value(indexPath.row));
    return cell;
}

int KDWRegisteredTwoVC::heightForHeaderInSection(platform::TableView*, int)
{
    return RegistrationStepHeader::fullHeight(false);
}

int KDWRegisteredTwoVC::heightForFooterInSection(platform::TableView*, int)
{
    return kStepOneFooterHeight;
}

QWidget* KDWRegisteredTwoVC::viewForHeaderInSection(platform::TableView*, int)
{
    // The false flag goes with fullHeight(false) in heightForHeaderInSection; change both
    // together.
    return new RegistrationStepHeader(2, false);
}

QWidget* KDWRegisteredTwoVC::viewForFooterInSection(platform::TableView*, int)
{
    const int W = platform::MainScreen::main().width();
    auto* footer = new QWidget;
    footer->resize(W, kStepOneFooterHeight);
    platform::Button* next = Global::buttonWithLightGreenAndHeilightDarkGreenButtonTitle(QStringLiteral("下一步"));
    next->setParent(footer);
    next->setGeometry(10, 20, W - 20, 44);
    // The context object this ends the connection with the screen, so the lambda cannot run on a
    // destroyed one.
    connect(next, &QAbstractButton::clicked, this, [this] { nextBtnClick(); });
    m_nextBtn = next;
    return footer;
}

void KDWRegisteredTwoVC::didSelectRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    // Tested before an editor is created, since without a navigation controller nothing would take
    // it over.
    auto* nav = navigationController();
    if (!nav)
        return;
    // Rows do nothing until there is a record, because each editor below is given it. The lambda
    // and the cases dereference it on the strength of this check.
    if (!m_docInfoModel)
        return;
    platform::ViewController* editor = nullptr;
    // Shared by the three plain text fields; the flag and the field name tell the editor which one
    // it changes. The title is Chinese and needs the UTF-8 conversion, while the field names are
    // plain ASCII.
    const auto textEditor = [this](const char* title, qint64 flag, const char* field, const QString& content) {
        auto* change = new ChangeInfoViewController;
        change->setSenderTitle(QString::fromUtf8(title));
        change->setFlag(flag);
        change->setSenderInfo(QString::fromLatin1(field));
        change->setSenderContent(content);
        change->setDocModel(*m_docInfoModel);
        return change;
    };
    switch (indexPath.row) {
    case NameRow:
        editor = textEditor("修改姓名", ChangeInfoViewController::NameFlag, "name", m_docInfoModel->realname);
        break;
    case AvatarRow: {
        auto* avatar = new HeadPortraitController;
        avatar->setType(QStringLiteral("doctor_KDW"));
        avatar->setDocInfoModel(*m_docInfoModel);
        editor = avatar;
        break;
    }
    case HospitalRow:
        editor
            = textEditor("修改所属医院", ChangeInfoViewController::HospitalFlag, "hospital", m_docInfoModel->hospital);
        break;
    case TitleRow:
        editor = textEditor("修改职称", ChangeInfoViewController::TitleFlag, "title", m_docInfoModel->title);
        break;
    case ProjectRow: {
        auto* project = new ProjectVC;
        project->setDocModel(*m_docInfoModel);
        editor = project;
        break;
    }
    case SuperiorityRow: {
        auto* intro = new ClinicIntroViewController;
        intro->setPersonInfo(QString::fromLatin1(ClinicIntroViewController::kPersonInfo));
        intro->setFlag(QString::fromLatin1(ClinicIntroViewController::kSuperiority));
        // This editor and the map are given the shared pointer, while the others get the
        // dereferenced record.
        intro->setDocModel(m_docInfoModel);
        editor = intro;
        break;
    }
    case AddressRow: {
        auto* map = new QRVMapViewController;
        map->setDoctorInfoModel(m_docInfoModel);
        editor = map;
        break;
    }
    // For any other row the editor stays null and nothing is pushed.
    default:
        break;
    }
    if (editor)
        nav->pushViewController(editor, true);
}

void KDWRegisteredTwoVC::nextBtnClick()
{
    // Needs one good answer and no unset row. With six fields filled and the title empty,
    // m_dataArray still contains the unset text, so the hint appears and no request is sent.
    if (!m_loaded || m_dataArray.contains(QString::fromUtf8(kUnsetText))) {
        LoginSession::showInfo(QString::fromUtf8(kIncompleteText));
        return;
    }
    // One step request per tap that reaches the service; the answer is not judged.
    postWithNoHud(kTagStepOne, endpoint::doctor::steplus, nullptr,
        valueKeys(AccountTool::token(), "access_token", "2", "user_type", "1", "step",
            m_docInfoModel ? std::optional<qint64>(m_docInfoModel->id) : std::nullopt, "member_id"));
}

void KDWRegisteredTwoVC::openThirdStep()
{
    auto* three = new KDWRegisteredThreeVC;
    // Hands over the record of the last good load; the next screen reads the doctor's id and ID
    // card number from it.
    three->setDocInfoModel(m_docInfoModel);
    // If the screen has left its navigation stack by the time the answer arrives, the new
    // controller has no one to take it and is deleted.
    if (auto* nav = navigationController())
        nav->pushViewController(three, true);
    else
        three->deleteLater();
}

// Asks for confirmation before leaving. Confirming goes back to the root of the navigation stack,
// not just one screen.
void KDWRegisteredTwoVC::leftAc()
{
    // The callback runs later, on a button tap, so it reaches the screen through this handle and
    // tests get() instead of capturing this.
    const platform::Retained<KDWRegisteredTwoVC> screen(this);
    QRVCustomIOSAlertView* alert
        = QRVCustomIOSAlertView::twoButtonAlertWithBtnTitle({ QStringLiteral("确定"), QStringLiteral("取消") },
            QStringLiteral("提示"), QString::fromUtf8(kBackMessage), [screen](QRVCustomIOSAlertView*, int buttonIndex) {
                KDWRegisteredTwoVC* self = screen.get();
                // Buttons count from 0 in the order of the titles: 0 is "确定" and goes on, 1 is
                // "取消" and leaves the screen as it is.
                if (!self || buttonIndex != 0)
                    return;
                if (auto* nav = self->navigationController())
                    nav->popToRootViewController(true);
            });
    alert->show();
}

void KDWRegisteredTwoVC::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>&)
{
    // Only the record's answer is judged by its status; the step's answer opens the next screen
    // without a look at it. Other tags are ignored.
    if (tag == QLatin1String(kTagDocInfo))
        docInfoAnswered(response, status);
    else if (tag == QLatin1String(kTagStepOne))
        openThirdStep();
}
