/*
 * Lays out one text row whose behaviour follows m_flag: a name field with a limit, a read-only
 * title field under a button that opens a picker, or a hospital field that searches as it is
 * edited. The flag governs the layout only; save() picks the record's member by m_senderInfo, so
 * the opener has to set the two in agreement. Flag, title and content are read once in viewDidLoad
 * and must be set before it. Replies to the search and to the save both come to onRequestFinished,
 * which tells them apart by tag.
 */
#include "Controllers/Profile/ChangeInfoViewController.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Profile/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Cells/SubDetailCell.h"
#include "Controllers/Utils/Widgets/LoginTextField.h"
#include "Network/DoctorEditRequest.h"
#include "Network/Endpoints.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Session/AccountTool.h"

using platform::Services;

namespace {

// A tag goes out with its request and comes back with the reply, so sender and handler must use
// the same constant.
constexpr auto kTagChangeDoctor = "doctor";
constexpr auto kTagHospitals = "getHospitalList";
constexpr auto kChangedClinicInfoName = "changedClinicInfo";
constexpr int kRowTop = 10;
constexpr int kChangeInfoRowHeight = 44;

// Only the plain space counts as blank: "" and "   " give true, while " a" or a tab gives false.
// An empty text never enters the loop and so is blank.
bool blankName(const QString& text)
{
    for (const QChar c : text)
        if (c != u' ')
            return false;
    return true;
}

} // namespace

const QStringList& ChangeInfoViewController::titleRanks()
{
    // The order matters: the picker's row number is used as an index into this list, both to
    // preselect a rank and to read the chosen one.
    static const QStringList ranks { QStringLiteral("主任医师"), QStringLiteral("副主任医师"),
        QStringLiteral("主治医师"), QStringLiteral("住院医师") };
    return ranks;
}

ChangeInfoViewController::ChangeInfoViewController(QWidget* parent)
    : BaseViewController(parent)
{
}

void ChangeInfoViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    setTitle(m_senderTitle);
    backBtn();
    setNaviBarButtonItemImage(
        QString(), 0, 0, 40, 40, QStringLiteral("保存"), [this] { save(); }, QStringLiteral("right"), Palette::kWhite);
    hideKeyboardByTapGesture();
    fillBackground(this, AppStyle::kBackground);

    const int W = platform::MainScreen::main().width();
    auto* row = new QWidget(this);
    row->setGeometry(0, kRowTop, W, kChangeInfoRowHeight);
    fillBackground(row, Palette::kWhite);
    // One hairline at the top and one on the last pixel row, y = 0 and y = 43 for a row 44 high.
    for (const int y : { 0, kChangeInfoRowHeight - 1 }) {
        auto* line = new QWidget(row);
        line->setGeometry(0, y, W, 1);
        fillBackground(line, Palette::kHairline);
    }

    // The name's placeholder is the default, kept by a flag that is neither title nor hospital.
    QString placeholder = QStringLiteral("姓名");
    if (m_flag == TitleFlag)
        placeholder = QStringLiteral("职称");
    else if (m_flag == HospitalFlag)
        placeholder = QStringLiteral("医院名称");
    const QRect fieldFrame(10, 0, W - 20, kChangeInfoRowHeight);
    QLineEdit* field = nullptr;
    if (m_flag == NameFlag) {
        // The name takes no edit that starts at its eleventh character or later, by any road (keys,
        // an input method's committed text, a paste): typing stops at ten, and an over-long name
        // cannot be cut from its end.
        auto* name = ::textField<LoginTextField>(row, placeholder, placeholder, fieldFrame);
        name->setShouldChangeCharacters(
            [](LoginTextField*, int location, int, const QString&) { return location < kNameLimit; });
        // The row's own look, not the log-in form's.
        name->setFont(row->font());
        name->setFrame(true);
        field = name;
    } else {
        field = ::textField<QLineEdit>(row, placeholder, placeholder, fieldFrame);
    }
    field->setText(m_senderContent);
    setTextColor(field, Palette::kListGrey);
    field->setClearButtonEnabled(true);
    m_textField = field;

    if (m_flag == TitleFlag) {
        // Without focus and read-only, the field takes its text from the picker alone. The button
        // is created after the field and so lies over it and receives the tap.
        field->setFocusPolicy(Qt::NoFocus);
        field->setReadOnly(true);
        auto* cover = new platform::Button(row);
        cover->setGeometry(field->geometry());
        cover->setAccessibleName(QStringLiteral("选择职称"));
        connect(cover, &QAbstractButton::clicked, this, [this] { titleTapped(); });
    } else if (m_flag == HospitalFlag) {
        // textEdited fires for the user's edits and not for setText(), so the content put in above
        // starts no search.
        connect(field, &QLineEdit::textEdited, this, [this] { searchHospital(); });
        auto* table = new platform::TableView(platform::TableView::Style::Plain, this);
        // The list starts at 10 + 44 + 10 = 64 and takes the height that is left. It stays hidden
        // until a search brings rows.
        table->setGeometry(0, kRowTop + kChangeInfoRowHeight + 10, W, height() - (kRowTop + kChangeInfoRowHeight + 10));
        table->setBackgroundColor(AppStyle::kBackground);
        table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
        table->setDataSource(this);
        table->setDelegate(this);
        table->hide();
        m_resultTable = table;
    }
}

void ChangeInfoViewController::titleTapped()
{
    // The panel's pointer doubles as the open state: set means the picker shows, and this tap
    // closes it.
    if (m_pickerPanel) {
        closePicker();
        return;
    }
    const int W = platform::MainScreen::main().width();
    auto* panel = new QWidget(this);
    panel->setGeometry(0, height() - kPickerHeight, W, kPickerHeight);
    fillBackground(panel, Palette::kWhite);
    auto* done = textButton(panel, QStringLiteral("完成"), ProfileStyle::kDone, QRect(W - 70, 0, 60, 44));
    connect(done, &QAbstractButton::clicked, this, [this] { pickerDone(); });
    auto* picker = new platform::PickerView(panel);
    picker->setGeometry(0, 44, W, kPickerHeight - 44);
    picker->setTitles(titleRanks());
    // indexOf() gives -1 for a text that is not one of the ranks, such as an empty field; the max
    // below turns that into row 0.
    const int current = int(titleRanks().indexOf(m_textField->text()));
    picker->selectRow(std::max(current, 0), false);
    m_picker = picker;
    m_pickerPanel = panel;
    panel->show();
    panel->raise();
}

void ChangeInfoViewController::pickerDone()
{
    if (!m_picker)
        return;
    // value() gives an empty string when the row is out of range, and the field then keeps its
    // text.
    const QString chosen = titleRanks().value(m_picker->selectedRow());
    if (!chosen.isEmpty())
        m_textField->setText(chosen);
    closePicker();
}

void ChangeInfoViewController::closePicker()
{
    // Deletion is deferred because this also runs from the click of the done button, a child of
    // the panel, which must not be destroyed while its signal is being handled. The picker goes
    // with its parent.
    if (m_pickerPanel)
        m_pickerPanel->deleteLater();
    // Cleared at once, since the QPointers would stay set until the deferred deletion runs and the
    // next tap would be taken for a close.
    m_pickerPanel = nullptr;
    m_picker = nullptr;
}

// Runs on each edit of the hospital field, hence the variant without a progress display.
void ChangeInfoViewController::searchHospital()
{
    postWithNoHud(kTagHospitals, endpoint::hospital::search, RecordClass::of<ClinicModel>(),
        valueKeys(m_textField->text(), "name"));
}

// Puts the text into the screen's own copy of the record and sends that whole copy, not just the
// changed member. Only the name is checked for blanks; an empty title or hospital is sent as it
// stands.
void ChangeInfoViewController::save()
{
    endEditing();
    const QString text = m_textField->text();
    if (m_senderInfo == QLatin1String("title")) {
        m_docModel.title = text;
    } else if (m_senderInfo == QLatin1String("hospital")) {
        m_docModel.hospital = text;
    } else {
        // Checked before the assignment, so a blank name leaves the copy unchanged and sends
        // nothing.
        if (blankName(text)) {
            showMbHudWithInfo(kNameEmptyText);
            return;
        }
        m_docModel.realname = text;
    }
    postWithDic(kTagChangeDoctor, endpoint::doctor::edit, RecordClass::of<DoctorInfoModel>(),
        DoctorEditRequest::params(m_docModel, AccountTool::token()));
}

int ChangeInfoViewController::numberOfRowsInSection(platform::TableView*, int)
{
    return int(m_dataList.size());
}

platform::TableViewCell* ChangeInfoViewController::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    auto* cell = tableView->dequeue<SubDetailCell>();
    if (!cell)
        cell = new SubDetailCell;
    cell->setClinicModel(m_dataList.value(indexPath.row));
    return cell;
}

int ChangeInfoViewController::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    // The height is read off a temporary cell filled the same way as the drawn one, so the two
    // agree. It is built anew for each call.
    SubDetailCell measure;
    measure.setClinicModel(m_dataList.value(indexPath.row));
    return measure.height();
}

void ChangeInfoViewController::didSelectRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    endEditing();
    // A row out of range yields a null pointer, which fails the test and leaves the field alone.
    if (const auto hospital = m_dataList.value(indexPath.row)) {
        // Keeps the field from emitting signals while the chosen name goes in; the block ends with
        // this scope.
        const QSignalBlocker quiet(m_textField);
        m_textField->setText(hospital->name);
    }
}

void ChangeInfoViewController::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>& dataList)
{
    if (tag == QLatin1String(kTagHospitals)) {
        // A failed search keeps the rows of the last good one. A good one replaces them, and with
        // no hospitals found the list is hidden again.
        if (status == 200) {
            m_dataList.clear();
            // A missing list counts as empty, and a record that is not a ClinicModel is skipped.
            for (const BaseInfoPtr& item : dataList.value_or(RecordList()))
                if (auto hospital = record_cast<ClinicModel>(item))
                    m_dataList.push_back(hospital);
            m_resultTable->setVisible(!m_dataList.isEmpty());
        }
        m_resultTable->reloadData();
        return;
    }
    if (tag != QLatin1String(kTagChangeDoctor))
        return;
    if (status != 200) {
        showMbHudWithInfo(QStringLiteral("网络过慢，请稍候重试"));
        return;
    }
    Services::statusHud().showSuccess(QStringLiteral("操作成功"));
    // Listeners receive the record from the reply, not the copy edited here, and they receive it
    // before the screen closes.
    Services::notifications().post(kChangedClinicInfoName, QVariant::fromValue(response));
    // The delay of 1000 ms leaves the success message on view before the screen goes.
    popAfter(kCloseDelayMs);
}
