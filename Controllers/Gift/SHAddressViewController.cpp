/*
 * Runs the gift request form: a table built from row models, a chain of province, city and
 * district pickers, a preview and the submission. Typed and picked values live in the models from
 * uiDataSource, except the good-at text, which its cell reports into m_goodAtStr. Picking a value
 * clears the rows that depend on it and refills the lists below. submit reads the values back and
 * posts them, and onRequestFinished closes the screen on success. docModel and gifModel are only
 * read here, so they must be set before preview or submit is tapped.
 */
#include "Controllers/Gift/SHAddressViewController.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Gift/GiftPreviewVC.h"
#include "Controllers/Gift/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/AreaList.h"
#include "Models/Account/DocGiftGetModel.h"
#include "Network/Endpoints.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/ui/Animation.h"
#include "Platform/ui/KeyboardType.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/StringPickerSheet.h"
#include "Session/AccountTool.h"

#include <QJsonArray>

namespace sh_address_detail {

constexpr int kRowHeight = 44;
constexpr int kGoodAtRowHeight = 227;

QVariantMap row(const QString& left, const QString& right, const QColor& color, bool isAcc)
{
    return { { QStringLiteral("left"), left }, { QStringLiteral("right"), right },
        { QStringLiteral("leftColor"), color }, { QStringLiteral("isAcc"), isAcc } };
}

// Indexed by section number, one title for each section up to kGoodAtSection; the order must
// follow the sections in uiDataSource.
const QStringList kHeaders { QStringLiteral("收货人姓名"), QStringLiteral("收货人联系电话"), QStringLiteral("收货地址"),
    QStringLiteral("擅长领域（不超过100字）") };

} // namespace sh_address_detail

SHAddressViewController::SHAddressViewController(QWidget* parent)
    : BaseViewController(parent)
{
}

// Built on the first call and kept, because the models also hold what the user has entered:
// rebuilding the list would empty the form. Cells share these models by pointer, so typing in a
// cell changes the value that valueAt reads.
const QList<QList<std::shared_ptr<SHAddressTableViewCellModel>>>& SHAddressViewController::uiDataSource()
{
    namespace d = sh_address_detail;
    if (!m_uiDataSource.isEmpty())
        return m_uiDataSource;
    const QColor black(Palette::kBlack);
    const auto model = [](const QVariantMap& dic) { return SHAddressTableViewCellModel::modelWithDic(dic); };
    // A row's position here is its index path, so moving one means changing the section and row
    // constants too. The blank model only gives the good-at section its single row;
    // cellForRowAtIndexPath returns a different cell there and never reads it.
    m_uiDataSource = {
        { model(d::row({}, QStringLiteral("请输入收货人姓名"), black, false)) },
        { model(d::row({}, QStringLiteral("请输入收货人联系电话"), black, false)) },
        { model(d::row(QStringLiteral("省"), {}, GiftStyle::kLightGray, true)),
            model(d::row(QStringLiteral("市"), {}, GiftStyle::kLightGray, true)),
            model(d::row(QStringLiteral("区"), {}, GiftStyle::kLightGray, true)),
            model(d::row({}, QStringLiteral("请输入详细地址"), black, false)),
            model(d::row({}, QStringLiteral("请输入邮编"), black, false)) },
        { model({}) },
        { model(d::row(QStringLiteral("预览"), {}, GiftStyle::kGreen, true)) },
        { model(d::row(QStringLiteral("提交"), {}, GiftStyle::kGreen, true)) },
    };
    return m_uiDataSource;
}

void SHAddressViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    backBtn();
    setCustomLabP(QStringLiteral("收货地址"));
    setSubViewExternNone();
    hideKeyboardByTapGesture();
    m_addressView = new platform::TableView(platform::TableView::Style::Grouped, view());
    const QSize screen = platform::MainScreen::main().bounds();
    m_addressView->setGeometry(0, 0, screen.width(), screen.height() - 64);
    m_addressView->registerCell(
        QString::fromLatin1(SHAddressTableViewCell::kReuseIdentifier), [] { return new SHAddressTableViewCell; });
    m_addressView->registerCell(
        QString::fromLatin1(GoodAtTableViewCell::kReuseIdentifier), [] { return new GoodAtTableViewCell; });
    m_addressView->setDataSource(this);
    m_addressView->setDelegate(this);
    initAddressPickDataSource();
    m_goodAtStr = QString();
}

// Keeps the province names in the order of entriesOf, since the row picked in the sheet is later
// used by citiesOf as an index into those same entries. Clearing first keeps a repeated call from
// doubling the list.
void SHAddressViewController::initAddressPickDataSource()
{
    m_areaDic = AreaList::load();
    m_province.clear();
    for (const auto& [name, cities] : AreaList::entriesOf(m_areaDic))
        m_province << name;
}

// The area data nests as province, then city, then an array of districts. A row out of range, such
// as the -1 that indexOf gives for an unknown name, yields an empty object and so no cities.
QJsonObject SHAddressViewController::citiesOf(int provinceRow) const
{
    const auto provinces = AreaList::entriesOf(m_areaDic);
    if (provinceRow < 0 || provinceRow >= provinces.size())
        return {};
    return provinces.at(provinceRow).second.toObject();
}

// QList::value returns an empty list or a null pointer when the index is out of range, so a row
// that does not exist reads as an empty string instead of crashing.
QString SHAddressViewController::valueAt(int section, int row)
{
    return uiDataSource().value(section).value(row) ? uiDataSource()[section][row]->rigthText : QString();
}

void SHAddressViewController::setValueAt(int section, int row, const QString& value)
{
    // Calling uiDataSource first makes sure the list is built before m_uiDataSource is written; a
    // row that does not exist is ignored.
    if (uiDataSource().value(section).value(row))
        m_uiDataSource[section][row]->rigthText = value;
}

int SHAddressViewController::numberOfSectionsInTableView(platform::TableView*)
{
    return int(uiDataSource().size());
}

int SHAddressViewController::numberOfRowsInSection(platform::TableView*, int section)
{
    return int(uiDataSource().value(section).size());
}

platform::TableViewCell* SHAddressViewController::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    if (indexPath.section == kGoodAtSection) {
        auto* cell = tableView->dequeue<GoodAtTableViewCell>(indexPath);
        cell->delegate = this;
        // Text is written only when it differs, so a reload while the user is typing does not
        // replace what is in the view.
        if (cell->goodAtTextView->text() != m_goodAtStr)
            cell->goodAtTextView->setText(m_goodAtStr);
        return cell;
    }
    auto* cell = tableView->dequeue<SHAddressTableViewCell>(indexPath);
    cell->setModel(uiDataSource()[indexPath.section][indexPath.row]);
    const bool isName = indexPath.section == kNameSection;
    const bool isPhone = indexPath.section == kPhoneSection;
    // Set for every row, because a recycled cell still carries the type, keyboard and editing
    // state of the row it showed before.
    cell->type = isName ? SHAddressTableViewCell::kName
        : isPhone       ? SHAddressTableViewCell::kPhone
                        : SHAddressTableViewCell::kOther;
    const bool isPostcode = indexPath.section == kAddressSection && indexPath.row == kPostcodeRow;
    platform::setKeyboardType(cell->rightTextF,
        isPhone          ? platform::KeyboardType::PhonePad
            : isPostcode ? platform::KeyboardType::NumberPad
                         : platform::KeyboardType::Default);
    // Picked values and the two action rows take no typing: a touch reaches the row.
    const bool picked = indexPath.section == kAddressSection && indexPath.row <= kDistrictRow;
    const bool editable = !picked && indexPath.section != kPreviewSection && indexPath.section != kSubmitSection;
    cell->rightTextF->setAttribute(Qt::WA_TransparentForMouseEvents, !editable);
    // Passing the mouse through is not enough: without NoFocus the Tab key could still put the
    // cursor in a picked row.
    cell->rightTextF->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
    cell->rightTextF->setReadOnly(!editable);
    return cell;
}

int SHAddressViewController::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    return indexPath.section == kGoodAtSection ? sh_address_detail::kGoodAtRowHeight : sh_address_detail::kRowHeight;
}

int SHAddressViewController::heightForHeaderInSection(platform::TableView*, int section)
{
    return section <= kGoodAtSection ? 30 : 10;
}

int SHAddressViewController::heightForFooterInSection(platform::TableView*, int section)
{
    // The phone's least footer (0.1) is no height in whole points.
    return section == kSubmitSection ? 20 : 0;
}

QWidget* SHAddressViewController::viewForHeaderInSection(platform::TableView*, int section)
{
    const int w = platform::MainScreen::main().width();
    auto* header = new QWidget;
    header->resize(w, heightForHeaderInSection(nullptr, section));
    if (section <= kGoodAtSection)
        plainLabel(header, sh_address_detail::kHeaders.value(section), GiftStyle::kAddressHeader, QRect(10, 0, w, 30));
    return header;
}

void SHAddressViewController::didSelectRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    // Ends any typing first, so that a screen raised for the good-at text comes down before a
    // sheet or the preview appears.
    endEditing();
    if (indexPath.section == kAddressSection) {
        // Each picker opens only once the level above has a value, which is also when its list has
        // been filled for that choice. Touching the city row before a province is picked does
        // nothing.
        if (indexPath.row == kProvinceRow)
            showPicker(kProvinceRow, m_province);
        else if (indexPath.row == kCityRow && !valueAt(kAddressSection, kProvinceRow).isEmpty())
            showPicker(kCityRow, m_city);
        else if (indexPath.row == kDistrictRow && !valueAt(kAddressSection, kCityRow).isEmpty())
            showPicker(kDistrictRow, m_district);
        return;
    }
    if (indexPath.section == kPreviewSection) {
        auto* preview = new GiftPreviewVC;
        preview->docModel = docModel;
        preview->goodAtStr = m_goodAtStr;
        navigationController()->pushViewController(preview, true);
        return;
    }
    if (indexPath.section == kSubmitSection)
        submit();
}

void SHAddressViewController::showPicker(int tag, const QStringList& rows)
{
    // Closes a sheet that is still open, so two never stack. The tag is the address row the choice
    // belongs to.
    if (m_pickView)
        m_pickView->tapCancel();
    m_pickView = platform::StringPickerSheet::showPickerWithTitle(
        QString(), rows, 0,
        [this, tag](int index, const QString& value) {
            pickerDidChooseText(tag, value);
            pickerDidChooseRow(tag, index);
        },
        {}, view());
}

void SHAddressViewController::pickerDidChooseText(int tag, const QString& text)
{
    setValueAt(kAddressSection, tag, text);
    if (m_addressView)
        m_addressView->reloadRowsAtIndexPaths({ platform::IndexPath { kAddressSection, tag } });
}

// Refreshes everything below the level just picked, even if the same value is picked again.
// Picking province row 2 empties the city and district values and loads that province's cities;
// picking city row 1 then empties the district and loads the districts of entry 1 under province
// 2.
void SHAddressViewController::pickerDidChooseRow(int tag, int row)
{
    if (tag == kProvinceRow) {
        setValueAt(kAddressSection, kCityRow, QString());
        setValueAt(kAddressSection, kDistrictRow, QString());
        if (m_addressView)
            m_addressView->reloadRowsAtIndexPaths({ platform::IndexPath { kAddressSection, kCityRow },
                platform::IndexPath { kAddressSection, kDistrictRow } });
        m_selectedProvince = m_province.value(row);
        const auto cities = AreaList::entriesOf(citiesOf(row));
        m_city.clear();
        for (const auto& [name, districts] : cities)
            m_city << name;
        // The first city's districts are loaded here, but the district row stays shut until a city
        // is picked, and that replaces them.
        m_district.clear();
        if (!cities.isEmpty())
            for (const QJsonValue& v : cities.first().second.toArray())
                m_district << v.toString();
    } else if (tag == kCityRow) {
        setValueAt(kAddressSection, kDistrictRow, QString());
        if (m_addressView)
            m_addressView->reloadRowsAtIndexPaths({ platform::IndexPath { kAddressSection, kDistrictRow } });
        // The city sheet reports only its own row, so the province is found again from the name
        // remembered when it was picked.
        const auto cities = AreaList::entriesOf(citiesOf(int(m_province.indexOf(m_selectedProvince))));
        m_district.clear();
        if (row >= 0 && row < cities.size())
            for (const QJsonValue& v : cities.at(row).second.toArray())
                m_district << v.toString();
    }
}

void SHAddressViewController::submit()
{
    // Returns true after showing the message, so the chain of || below stops at the first empty
    // value and shows one message only.
    const auto missing = [this](int section, int row, const char* text) {
        if (!valueAt(section, row).isEmpty())
            return false;
        showMbHudWithInfo(text);
        return true;
    };
    // Checked in the order the values are sent; the first missing one is the one reported.
    if (missing(kNameSection, 0, "请填写收货人姓名") || missing(kPhoneSection, 0, "请填写收货人电话")
        || missing(kAddressSection, kStreetRow, "请填写详细地址")
        || missing(kAddressSection, kPostcodeRow, "请填写邮编"))
        return;
    if (m_goodAtStr.isEmpty()) {
        showMbHudWithInfo(QStringLiteral("请填写擅长领域"));
        return;
    }
    RequestParams params;
    params.add(QStringLiteral("access_token"), AccountTool::token());
    params.add(QStringLiteral("id"), QVariant(QString::number(gifModel.id)));
    params.add(QStringLiteral("type"), QVariant(QString::number(gifModel.type)));
    params.add(QStringLiteral("name"), QVariant(valueAt(kNameSection, 0)));
    params.add(QStringLiteral("mobile"), QVariant(valueAt(kPhoneSection, 0)));
    params.add(QStringLiteral("country"), QVariant(QStringLiteral("中国")));
    params.add(QStringLiteral("province"), QVariant(valueAt(kAddressSection, kProvinceRow)));
    params.add(QStringLiteral("city"), QVariant(valueAt(kAddressSection, kCityRow)));
    params.add(QStringLiteral("district"), QVariant(valueAt(kAddressSection, kDistrictRow)));
    params.add(QStringLiteral("address"), QVariant(valueAt(kAddressSection, kStreetRow)));
    params.add(QStringLiteral("code"), QVariant(valueAt(kAddressSection, kPostcodeRow)));
    params.add(QStringLiteral("descriptions"), QVariant(m_goodAtStr));
    // onRequestFinished recognises the answer by this tag.
    postWithDic(kCreateTag, endpoint::gift::create, RecordClass::of<DocGiftGetModel>(), params);
}

void SHAddressViewController::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>&)
{
    // Any other tag or status leaves the screen open with its values in place, so the user can
    // submit again.
    if (tag != QLatin1String(kCreateTag) || status != 200)
        return;
    showMbHudWithInfo(kSubmittedText);
    platform::Services::notifications().post(GiftStyle::K_Notyfication_ChangeGoodAt);
    // The delay leaves the message on view before the screen closes.
    popAfter(kCloseDelayMs);
}

void SHAddressViewController::goodAtTableViewCellDidChangeText(GoodAtTableViewCell*, const QString& text)
{
    m_goodAtStr = text;
}

void SHAddressViewController::goodAtTableViewCellDidBeginEditing(GoodAtTableViewCell*, platform::PlaceholderTextView*)
{
    if (!m_addressView)
        return;
    // The scroll is not animated because the offset is read straight after it. What the table has
    // already scrolled is taken off the lift: an offset of 120 means the screen rises 120 less.
    m_addressView->scrollToRowAtIndexPath(
        platform::IndexPath { kGoodAtSection, 0 }, platform::TableView::ScrollPosition::Top, false);
    // The keyboard would cover the text view: the whole screen rises above it.
    moveViewTo(kLift - m_addressView->contentOffset().y());
}

void SHAddressViewController::goodAtTableViewCellDidEndEditing(GoodAtTableViewCell*, platform::PlaceholderTextView*)
{
    moveViewTo(0);
}

// Moves the screen to a given height above its resting place, where 0 puts it back. The resting y
// is read only while the lift is 0; reading it on a raised screen would make the raised place the
// new rest. With a rest of 64 and a lift going from 0 to 200, half way through y is 64 - 100 =
// -36.
void SHAddressViewController::moveViewTo(int lift)
{
    QWidget* v = view();
    if (m_lift == 0)
        m_restY = v->y();
    const int from = m_lift;
    m_lift = lift;
    // The lambda holds copies of the start, target and rest, so a later call that changes m_lift
    // does not bend a movement already running.
    platform::Animation::run(v, kLiftMs,
        [v, from, lift, restY = m_restY](double t) { v->move(v->x(), restY - int(from + (lift - from) * t)); });
}

void SHAddressViewController::scrollViewWillBeginDragging(platform::TableView*)
{
    // Dragging the table ends typing; if that was in the good-at text, its end-editing call lowers
    // the screen again.
    endEditing();
}
