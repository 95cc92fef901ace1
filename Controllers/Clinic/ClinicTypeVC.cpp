/*
 * Shows one clinic's type as a form and sends the edited type to the service. viewDidLoad() only
 * asks for the type list; the rows, the hospital field and the results table are made in
 * buildForm() once that list has arrived. The picker writes its choice into the type label, and
 * save() reads the label and the hospital field back, so these widgets hold the edit while
 * m_clinicModel supplies the starting values and the id. Each edit of the hospital name sends a
 * search of its own, and onRequestFinished() tells the answers apart by tag.
 */
#include "Controllers/Clinic/ClinicTypeVC.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Clinic/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Cells/SubDetailCell.h"
#include "Network/Endpoints.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/ui/MainScreen.h"
#include "Session/AccountTool.h"

namespace clinic_type_detail {

constexpr auto kTagTypeList = "ClinicTypeList";
// A search's tag is this and the number of the search.
constexpr auto kTagHospitalList = "getHospitalList";
constexpr auto kTagSave = "saveInfo";
// The name of the notification posted after a successful save, not a request tag like the
// constants above.
constexpr auto kChangeClinicType = "changeClinicType";
// Both names are compared with the type label's text, so they have to equal the names in the
// service's type list for save() to find the type id.
constexpr auto kHospital = "医院";
constexpr auto kClinic = "诊所";

// A white 44-point row with a thin line at its top and bottom.
QWidget* clinicTypeRow(QWidget* parent, int y)
{
    const int W = platform::MainScreen::main().width();
    auto* row = new QWidget(parent);
    row->setGeometry(0, y, W, 44);
    fillBackground(row, Palette::kWhite);
    for (const int lineY : { 0, 43 }) {
        auto* line = new QWidget(row);
        line->setGeometry(0, lineY, W, 1);
        fillBackground(line, Palette::kHairline);
    }
    return row;
}

// An absent message and an empty one both give the general text, so neither leaves the hud blank.
QString failureText(const std::optional<QString>& msg)
{
    return msg && !msg->isEmpty() ? *msg : QStringLiteral("网络过慢，请稍候重试");
}

} // namespace clinic_type_detail

ClinicTypeVC::ClinicTypeVC(QWidget* parent)
    : BaseViewController(parent)
{
}

void ClinicTypeVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    setTitle(QStringLiteral("设置云诊所类型"));
    backBtn();
    hideKeyboardByTapGesture();
    setNaviBarButtonItemImage(
        QString(), 0, 0, 40, 40, QStringLiteral("保存"), [this] { save(); }, QStringLiteral("right"), Palette::kWhite);
    fillBackground(this, AppStyle::kBackground);
    post(clinic_type_detail::kTagTypeList, endpoint::clinic::typeList, nullptr,
        valueKeys(AccountTool::token(), "access_token"));
}

// Runs when the type list has arrived, not when the view loads, so code that can run earlier has
// to check m_formBuilt or the widget's pointer first.
void ClinicTypeVC::buildForm()
{
    using namespace clinic_type_detail;
    const int W = platform::MainScreen::main().width();
    m_typeRow = clinicTypeRow(this, 10);
    plainLabel(m_typeRow, QStringLiteral("云诊所类型"), LabelStyle {}, QRect(15, 0, W / 2 - 15, 44))
        ->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_titLabText = plainLabel(
        m_typeRow, ClinicType::text(m_clinicModel.type), ClinicStyle::kRowValue, QRect(W / 2, 0, W / 2 - 35, 44));
    m_titLabText->setAttribute(Qt::WA_TransparentForMouseEvents);
    imageView(m_typeRow, QStringLiteral("right"), QRect(W - 25, 14, 10, 16));
    // Made after the labels and the arrow, so it lies on top of them and takes a tap anywhere in
    // the row.
    auto* tapArea = textButton(m_typeRow, QString(), ButtonStyle {}, QRect(0, 0, W, 44));
    tapArea->setAccessibleName(QStringLiteral("云诊所类型"));
    connect(tapArea, &QAbstractButton::clicked, this, [this] {
        endEditing();
        toggleTypePicker();
    });

    // QRect::bottom() is top + height - 1, hence the + 1: the type row starts at 10 and is 44
    // high, its bottom is 53, so this row starts at 64 and the table below it at 118.
    m_hospitalRow = clinicTypeRow(this, m_typeRow->geometry().bottom() + 1 + 10);
    m_hospitalField = textField(m_hospitalRow, QStringLiteral("医院名称"), QString(), QRect(10, 10, W - 20, 24));
    m_hospitalField->setFrame(false);
    m_hospitalField->setClearButtonEnabled(true);
    m_hospitalField->setText(m_clinicModel.name);
    m_hospitalField->setReadOnly(m_clinicModel.type != ClinicType::Hospital);
    m_hospitalRow->setVisible(m_clinicModel.type != 0);
    // textEdited is emitted for the user's typing but not for setText() or clear(), so filling the
    // field from a result, or emptying it in pickerDone(), starts no search.
    connect(m_hospitalField, &QLineEdit::textEdited, this, [this](const QString& text) {
        closePicker();
        m_resultsTable->show();
        searchHospital(text);
    });

    const int tableTop = m_hospitalRow->geometry().bottom() + 1 + 10;
    m_resultsTable = new platform::TableView(platform::TableView::Style::Grouped, this);
    // On a screen shorter than tableTop the height becomes 0 instead of negative.
    m_resultsTable->setGeometry(0, tableTop, W, std::max(height() - tableTop, 0));
    m_resultsTable->registerCell(
        QString::fromLatin1(SubDetailCell::kReuseIdentifier), [] { return new SubDetailCell; });
    m_resultsTable->setDataSource(this);
    m_resultsTable->setDelegate(this);
    // Made after the screen is on screen: children made now are not shown with it.
    m_typeRow->show();
    m_resultsTable->hide();
    m_formBuilt = true;
}

// A tap on the type row both opens and closes the picker: a panel that is still set means it is
// up. Each opening builds a new panel from the list, so the wheel's position is not kept.
void ClinicTypeVC::toggleTypePicker()
{
    if (m_pickerPanel) {
        closePicker();
        return;
    }
    const int W = platform::MainScreen::main().width();
    QStringList names;
    for (const QJsonValue& v : std::as_const(m_typeListArray))
        names << v.toObject().value(QStringLiteral("name")).toString();
    auto* panel = new QWidget(this);
    panel->setGeometry(0, height() - kPickerHeight, W, kPickerHeight);
    fillBackground(panel, Palette::kWhite);
    const ButtonStyle barStyle { .fontSize = 16, .titleColor = AppStyle::kGreen };
    auto* cancel = textButton(panel, QStringLiteral("取消"), barStyle, QRect(0, 0, 60, kPickerBarHeight));
    connect(cancel, &QAbstractButton::clicked, this, [this] { closePicker(); });
    m_pickerDone = textButton(panel, QStringLiteral("完成"), barStyle, QRect(W - 60, 0, 60, kPickerBarHeight));
    connect(m_pickerDone, &QAbstractButton::clicked, this, [this] { pickerDone(); });
    m_pickerView = new platform::PickerView(panel);
    m_pickerView->setGeometry(0, kPickerBarHeight, W, kPickerHeight - kPickerBarHeight);
    m_pickerView->setTitles(names);
    m_pickerPanel = panel;
    panel->show();
    panel->raise();
}

// The cancel and done buttons are children of the panel and call this from their own clicked
// signal, so the panel is deleted later, not under the running signal. The pointers are cleared at
// once, so the next tap on the row already counts as an opening.
void ClinicTypeVC::closePicker()
{
    if (m_pickerPanel)
        m_pickerPanel->deleteLater();
    m_pickerPanel = nullptr;
    m_pickerView = nullptr;
    m_pickerDone = nullptr;
}

void ClinicTypeVC::pickerDone()
{
    using namespace clinic_type_detail;
    if (!m_pickerView)
        return;
    // Read before closePicker(), which clears m_pickerView. For a row outside the titles, as with
    // an empty list, value() gives an empty name, and the type shown stays as it was.
    const QString name = m_pickerView->titles().value(m_pickerView->selectedRow());
    closePicker();
    if (name.isEmpty())
        return;
    m_titLabText->setText(name);
    m_hospitalField->setPlaceholderText(QStringLiteral("请输入%1名称").arg(name));
    if (name == QString::fromUtf8(kHospital)) {
        m_hospitalField->setReadOnly(false);
        // The old name goes even when the type was already 医院, so it has to be typed or picked
        // again.
        m_hospitalField->clear();
        m_hospitalRow->show();
        return;
    }
    // The field keeps its text while hidden; save() reads it only for a hospital.
    m_hospitalRow->hide();
    m_resultsTable->hide();
}

void ClinicTypeVC::searchHospital(const QString& text)
{
    // The number goes into the tag and keys the searched text, so several searches can be under
    // way at once and each answer still finds its own text.
    const quint64 search = ++m_lastSearch;
    m_searchTexts.insert(search, text);
    postWithNoHud(clinic_type_detail::kTagHospitalList + QString::number(search), endpoint::hospital::search,
        RecordClass::of<ClinicModel>(), valueKeys(text, "name"));
}

void ClinicTypeVC::save()
{
    using namespace clinic_type_detail;
    endEditing();
    // Before the list is in no type is shown: a save would clear the clinic's type.
    if (!m_formBuilt)
        return;
    // The label is what gets saved, not m_clinicModel.type, which a pick from the wheel leaves
    // unchanged.
    const QString type = m_titLabText->text();
    std::optional<QString> typeName;
    qint64 typeId = 0;
    if (type == QString::fromUtf8(kHospital)) {
        typeName = m_hospitalField->text();
        if (typeName->isEmpty()) {
            showMbHudWithInfo(QStringLiteral("请输入医院名称"));
            return;
        }
        typeId = ClinicType::Hospital;
    } else if (type == QString::fromUtf8(kClinic)) {
        typeName = QLatin1String("");
        typeId = ClinicType::Clinic;
    }
    post(kTagSave, endpoint::clinic::editType, nullptr,
        valueKeys(AccountTool::token(), "access_token", m_clinicModel.id, "clinic_id", typeId, "type_id", typeName,
            "type_name"));
}

int ClinicTypeVC::numberOfRowsInSection(platform::TableView*, int)
{
    return int(m_hospitalListArray.size());
}

platform::TableViewCell* ClinicTypeVC::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    auto* cell = tableView->dequeue<SubDetailCell>(indexPath);
    cell->setClinicModel(m_hospitalListArray.value(indexPath.row));
    return cell;
}

int ClinicTypeVC::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    // A temporary cell filled with the same record gives the height, so the row is as high as the
    // cell says for that content. A cell is built on each call.
    SubDetailCell measure;
    measure.setClinicModel(m_hospitalListArray.value(indexPath.row));
    return measure.height();
}

int ClinicTypeVC::heightForHeaderInSection(platform::TableView*, int)
{
    return 0;
}

int ClinicTypeVC::heightForFooterInSection(platform::TableView*, int)
{
    return 10;
}

void ClinicTypeVC::didSelectRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    // value() gives a null pointer for a row outside the list, and the field is then left alone.
    if (const auto& hospital = m_hospitalListArray.value(indexPath.row))
        m_hospitalField->setText(hospital->name);
    endEditing();
}

void ClinicTypeVC::scrollViewWillBeginDragging(platform::TableView*)
{
    endEditing();
}

void ClinicTypeVC::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
    const std::optional<RecordList>& dataList)
{
    using namespace clinic_type_detail;
    if (tag == QLatin1String(kTagTypeList)) {
        if (status != 200) {
            // Without the list the form is not built, and save() returns early.
            showMbHudWithInfo(failureText(msg));
            return;
        }
        m_typeListArray = result.value_or(QJsonObject()).value(QStringLiteral("data")).toArray();
        buildForm();
        return;
    }
    // Compared by prefix because the search's number follows it: "getHospitalList7" is the answer
    // to search 7.
    if (tag.startsWith(QLatin1String(kTagHospitalList))) {
        // take() also removes the entry, before the status is looked at, so failed searches leave
        // nothing behind in the map.
        const QString text = m_searchTexts.take(tag.mid(int(qstrlen(kTagHospitalList))).toULongLong());
        if (status != 200) {
            showMbHudWithInfo(failureText(msg));
            return;
        }
        // With "协" sent as search 1 and "协和" as search 2, a late answer to search 1 no longer
        // equals the field and cannot replace the newer results.
        if (!m_hospitalField || text != m_hospitalField->text())
            return;
        m_hospitalListArray = records_cast<ClinicModel>(dataList.value_or(RecordList()));
        m_resultsTable->reloadData();
        return;
    }
    if (tag != QLatin1String(kTagSave))
        return;
    if (status != 200) {
        showMbHudWithInfo(failureText(msg));
        return;
    }
    platform::Services::statusHud().showSuccess(QStringLiteral("操作成功"));
    // Posted before the screen closes, so observers can reload while the success message is still
    // up.
    platform::Services::notifications().post(kChangeClinicType);
    popAfter(kCloseDelayMs);
}
