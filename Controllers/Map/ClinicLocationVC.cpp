/*
 * Drives an address form: country, province, city and district picked from a wheel, a typed detail
 * address and a row that opens the map pin editor. initData() turns the stored names into indexes
 * in the area list; a tapped row opens the picker, and applyPickedRow() stores the choice and
 * clears the levels below it. The picked names live in m_addressArr until saveInfo() checks them
 * and fills a copy of the record for the request, while typed text goes straight into the record.
 * Coordinates saved in the pin editor come back as a notification and replace the record held
 * here.
 */
#include "Controllers/Map/ClinicLocationVC.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Map/AddLocationController.h"
#include "Controllers/Map/LocationCell.h"
#include "Controllers/Map/MapNotifications.h"
#include "Controllers/Utils/Dialogs/ProgressHud+Add.h"
#include "Controllers/Utils/Widgets/AreaList.h"
#include "Models/Base/PublishState.h"
#include "Network/ClinicEditRequest.h"
#include "Network/Endpoints.h"
#include "Network/ServiceEditRequest.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/Time.h"
#include "Platform/ui/Animation.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/ProgressHud.h"
#include "Platform/ui/TapGestureRecognizer.h"
#include "Session/AccountTool.h"

#include <QFile>
#include <QJsonDocument>

using platform::Services;

namespace {

constexpr int kLocationTopBars = 64;
constexpr int kLocationRowHeight = 44;
constexpr qint64 kCloseDelayMs = 1000;
const QString kChina = QStringLiteral("中国");
const QString kCountryTitle = QStringLiteral("选择国别");

using AreaList::entriesOf;

// The backdrop closes the picker on a tap of its own, not on a tap on the wheel.
class BackdropTaps final : public platform::GestureRecognizerDelegate {
public:
    explicit BackdropTaps(QWidget* wheel)
        : m_wheel(wheel)
    {
    }
    // Refuses touches on the wheel or its children, so spinning it does not close the picker; once
    // the wheel is gone any touch counts.
    bool shouldReceiveTouch(platform::GestureRecognizer*, QWidget* touched) override
    {
        return !m_wheel || (touched != m_wheel && !m_wheel->isAncestorOf(touched));
    }

private:
    QPointer<QWidget> m_wheel;
};

// Gives -1 for a name the list does not hold; cityNames(), districtNames() and openPicker() cope
// with that value.
int indexIn(const QStringList& list, const QString& value)
{
    return int(list.indexOf(value));
}

} // namespace

ClinicLocationVC::ClinicLocationVC(QWidget* parent)
    : BaseViewController(parent)
{
    auto& center = Services::notifications();
    for (const char* name : { k_Notyfication_saveDocSev_location, k_Notyfication_saveClinic_location })
        center.addObserver(name, this, [this](const platform::Notification& n) { changeBackModel(n.object); });
}

ClinicLocationVC::~ClinicLocationVC() = default;

void ClinicLocationVC::setClinicModel(const std::optional<ClinicModel>& record)
{
    m_clinicModel = record;
}

void ClinicLocationVC::setDocServiceModel(const std::optional<DocSevListModel>& record)
{
    m_docServiceModel = record;
}

// Replaces the whole record, which arrives with the new coordinates. Names picked but not yet
// saved are kept in m_addressArr and survive the swap; the detail address survives because the
// editor was given a copy of the record that held it.
void ClinicLocationVC::changeBackModel(const QVariant& object)
{
    const BaseInfoPtr record = object.value<BaseInfoPtr>();
    if (auto service = record_cast<DocSevListModel>(record))
        m_docServiceModel = *service;
    else if (auto clinic = record_cast<ClinicModel>(record))
        m_clinicModel = *clinic;
}

QJsonObject ClinicLocationVC::loadAreaList()
{
    return AreaList::load();
}

// The order matches m_addressArr: index 0 is the country and index 3 the district, and the row
// number is used for both.
QStringList ClinicLocationVC::fourTitles()
{
    return { kCountryTitle, QStringLiteral("省"), QStringLiteral("市"), QStringLiteral("区") };
}

void ClinicLocationVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setCustomLabP(QStringLiteral("地址"));
    setNaviBarButtonItemImage(
        QString(), 0, 0, 44, 44, QStringLiteral("保存"), [this] { saveInfo(); }, QStringLiteral("right"),
        Palette::kWhite);
    hideKeyboardByTapGesture();
    backBtn();
    // The table takes its row count from m_dataList, so the data has to be in place before the
    // table gets its data source.
    initData();
    m_baseTable = new platform::TableView(platform::TableView::Style::Grouped, view());
    m_baseTable->setGeometry(0, kLocationTopBars, platform::MainScreen::main().width(),
        platform::MainScreen::main().height() - kLocationTopBars);
    m_baseTable->setRowHeight(kLocationRowHeight);
    m_baseTable->registerCell(QString::fromLatin1(LocationCell::kReuseIdentifier), [] { return new LocationCell(); });
    m_baseTable->setDataSource(this);
    m_baseTable->setDelegate(this);
}

QStringList ClinicLocationVC::provinceNames() const
{
    QStringList out;
    for (const auto& [name, cities] : entriesOf(m_plistDic))
        out << name;
    return out;
}

// Takes an index into provinceNames(): both walk the same entries in the same order. An index out
// of range, such as -1 from indexIn(), gives an empty list.
QStringList ClinicLocationVC::cityNames(int province) const
{
    const auto provinces = entriesOf(m_plistDic);
    QStringList out;
    if (province < 0 || province >= provinces.size())
        return out;
    for (const auto& [name, districts] : entriesOf(provinces.at(province).second.toObject()))
        out << name;
    return out;
}

// The area list nests provinces, then cities, as objects, and ends in an array of district names,
// so both indexes are checked on the way down.
QStringList ClinicLocationVC::districtNames(int province, int city) const
{
    const auto provinces = entriesOf(m_plistDic);
    QStringList out;
    if (province < 0 || province >= provinces.size())
        return out;
    const auto cities = entriesOf(provinces.at(province).second.toObject());
    if (city < 0 || city >= cities.size())
        return out;
    for (const QJsonValue& v : cities.at(city).second.toArray())
        out << v.toString();
    return out;
}

// Works from top to bottom, because each list depends on the index above it: country, then
// province, then the cities of that province, then the districts of that city. A last pass clears
// names the list does not know.
void ClinicLocationVC::initData()
{
    m_plistDic = loadAreaList();
    if (m_countryArrM.isEmpty())
        m_countryArrM = { kChina, QStringLiteral("海外") };
    // An empty country leaves rows and names as they are. A country other than China has a single
    // row and a single stored name.
    const auto takeCountry
        = [this](const QString& country, const QString& province, const QString& city, const QString& district) {
              if (country.isEmpty())
                  return;
              m_currentCountry = indexIn(m_countryArrM, country);
              if (country == kChina) {
                  m_addressArr = { country, province, city, district };
                  m_dataList = fourTitles();
              } else {
                  m_addressArr = { country };
                  m_dataList = { kCountryTitle };
              }
          };
    if (m_clinicModel)
        takeCountry(m_clinicModel->country, m_clinicModel->province, m_clinicModel->city, m_clinicModel->district);
    if (m_docServiceModel)
        takeCountry(m_docServiceModel->country, m_docServiceModel->province, m_docServiceModel->city,
            m_docServiceModel->district);
    const bool anyCountry = (m_clinicModel && !m_clinicModel->country.isEmpty())
        || (m_docServiceModel && !m_docServiceModel->country.isEmpty());
    // Without a country the four rows still appear, with four empty names so that indexes 1 to 3
    // exist.
    if (!anyCountry) {
        m_dataList = fourTitles();
        m_addressArr = { QString(), QString(), QString(), QString() };
    }
    m_provinceArrM = provinceNames();
    const bool anyProvince = (m_clinicModel && !m_clinicModel->province.isEmpty())
        || (m_docServiceModel && !m_docServiceModel->province.isEmpty());
    if (!anyProvince)
        return;
    if (m_docServiceModel)
        m_currentProvince = indexIn(m_provinceArrM, m_docServiceModel->province);
    if (m_clinicModel)
        m_currentProvince = indexIn(m_provinceArrM, m_clinicModel->province);
    m_cityArrM = cityNames(m_currentProvince);
    // The city index must be set before the districts can be listed. Unless both names are
    // present, nothing is looked up.
    const auto takeCity = [this](const QString& city, const QString& district) {
        if (city.isEmpty() || district.isEmpty())
            return;
        m_currentCity = indexIn(m_cityArrM, city);
        m_districtArrM = districtNames(m_currentProvince, m_currentCity);
        m_currentDistrict = indexIn(m_districtArrM, district);
    };
    if (m_docServiceModel)
        takeCity(m_docServiceModel->city, m_docServiceModel->district);
    if (m_clinicModel)
        takeCity(m_clinicModel->city, m_clinicModel->district);
    // A stored name the list does not hold counts as not chosen, and so does everything under it:
    // its index leads nowhere in the list.
    if (m_addressArr.size() == 4 && m_addressArr[0] == kChina) {
        // Checked from the province down; the first mismatch clears its own level and those below.
        // Take a known province stored with a district and an unknown city: indexIn() gave -1,
        // value(-1) is an empty string and differs from the stored city, so city and district are
        // blanked and both indexes return to 0, while the province stays.
        if (m_currentProvince < 0
            || (!m_addressArr[1].isEmpty() && m_provinceArrM.value(m_currentProvince) != m_addressArr[1])) {
            m_addressArr[1] = m_addressArr[2] = m_addressArr[3] = QString();
            m_currentProvince = 0;
            m_currentCity = m_currentDistrict = 0;
        } else if (!m_addressArr[2].isEmpty() && m_cityArrM.value(m_currentCity) != m_addressArr[2]) {
            m_addressArr[2] = m_addressArr[3] = QString();
            m_currentCity = m_currentDistrict = 0;
        } else if (!m_addressArr[3].isEmpty() && m_districtArrM.value(m_currentDistrict) != m_addressArr[3]) {
            m_addressArr[3] = QString();
            m_currentDistrict = 0;
        }
    }
}

int ClinicLocationVC::numberOfSectionsInTableView(platform::TableView*)
{
    return 3;
}

int ClinicLocationVC::numberOfRowsInSection(platform::TableView*, int section)
{
    return section == 0 ? int(m_dataList.size()) : 1;
}

platform::TableViewCell* ClinicLocationVC::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    auto* cell = tableView->dequeue<LocationCell>(indexPath);
    // Cells are reused, so a property marks those already connected; without it each reuse would
    // add another handler. textEdited fires for typing but not for text set by code, so filling a
    // cell does not write back to the record.
    if (!cell->property("editsAddress").toBool()) {
        cell->setProperty("editsAddress", true);
        connect(cell->textF(), &QLineEdit::textEdited, this, [this](const QString& text) {
            if (m_clinicModel)
                m_clinicModel->address = text;
            if (m_docServiceModel)
                m_docServiceModel->address = text;
        });
    }
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    switch (indexPath.section) {
    case 0:
        cell->fillDataWithAddress(entry(indexPath.row), m_dataList.value(indexPath.row), 0);
        cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
        break;
    case 1:
        cell->fillDataWithAddress(
            m_docServiceModel ? m_docServiceModel->address : (m_clinicModel ? m_clinicModel->address : QString()), {},
            1);
        cell->setAccessoryType(platform::TableViewCell::AccessoryType::None);
        break;
    default:
        cell->fillDataWithAddress({}, QStringLiteral("地图坐标"), 2);
        cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
        break;
    }
    return cell;
}

int ClinicLocationVC::heightForHeaderInSection(platform::TableView*, int)
{
    return 10;
}

int ClinicLocationVC::heightForFooterInSection(platform::TableView*, int)
{
    return 0;
}

bool ClinicLocationVC::shouldHighlightRowAtIndexPath(platform::TableView*, const platform::IndexPath&)
{
    return false;
}

void ClinicLocationVC::didSelectRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    // The editor receives a copy of the record, chosen by the same flag that saveInfo() uses;
    // saved coordinates come back through changeBackModel().
    if (indexPath.section == 2) {
        auto* editor = new AddLocationController();
        if (m_orderDiagnoseFlag == QLatin1String(kTagOrderDiagnose)) {
            if (m_docServiceModel)
                editor->setDocServiceModel(*m_docServiceModel);
        } else if (m_clinicModel) {
            editor->setClinicModel(*m_clinicModel);
        }
        navigationController()->pushViewController(editor, true);
        return;
    }
    if (indexPath.section != 0)
        return;
    // applyPickedRow() reads this to know which level the wheel is choosing, so it has to be set
    // before openPicker(), which applies a row at once.
    m_curentIndexRow = indexPath.row;
    switch (indexPath.row) {
    case 0:
        openPicker(m_countryArrM, m_currentCountry);
        return;
    case 1:
        if (entry(0).isEmpty()) {
            showMbHudWithInfo(QStringLiteral("请选择国别"));
            return;
        }
        m_provinceArrM = provinceNames();
        openPicker(m_provinceArrM, m_currentProvince);
        return;
    // A level needs those above it; the first one missing is named in the message and no picker
    // opens.
    case 2:
        if (entry(0).isEmpty()) {
            showMbHudWithInfo(QStringLiteral("请选择国别"));
            return;
        }
        if (entry(1).isEmpty()) {
            showMbHudWithInfo(QStringLiteral("请选择省份"));
            return;
        }
        m_cityArrM = cityNames(m_currentProvince);
        openPicker(m_cityArrM, m_currentCity);
        return;
    case 3:
        if (entry(0).isEmpty()) {
            showMbHudWithInfo(QStringLiteral("请选择国别"));
            return;
        }
        if (entry(1).isEmpty()) {
            showMbHudWithInfo(QStringLiteral("请选择省份"));
            return;
        }
        if (entry(2).isEmpty()) {
            showMbHudWithInfo(QStringLiteral("请选择市"));
            return;
        }
        if (m_cityArrM.isEmpty())
            showMbHudWithInfo(QStringLiteral("请先选择省市"));
        else
            m_districtArrM = districtNames(m_currentProvince, m_currentCity);
        openPicker(m_districtArrM, m_currentDistrict);
        return;
    default:
        return;
    }
}

// Lays a full-screen backdrop over the form and slides the wheel up from the bottom edge. It also
// applies the preselected row, so opening the province picker already blanks city and district.
void ClinicLocationVC::openPicker(const QStringList& choices, int preselected)
{
    m_pickerArray = choices;
    m_currentSelectPickerIndex = preselected;
    const int w = platform::MainScreen::main().width();
    const int h = platform::MainScreen::main().height();
    m_pickBgView = new QWidget(view());
    m_pickBgView->setGeometry(0, 0, w, h);
    m_pickBgView->setAccessibleName(QStringLiteral("关闭选择器"));
    m_pickerView = new platform::PickerView(m_pickBgView);
    m_backdropTaps = std::make_unique<BackdropTaps>(m_pickerView);
    platform::onTap(m_pickBgView, this, [this] { closePicker(); })->setDelegate(m_backdropTaps.get());
    m_pickerView->setRowHeight(kPickerRowHeight);
    m_pickerView->setTitles(choices);
    m_pickerView->setGeometry(0, h, w, kPickerHeight);
    m_pickerView->didSelectRow = [this](int row) { applyPickedRow(row); };
    m_pickBgView->show();
    m_pickBgView->raise();
    QPointer<platform::PickerView> picker = m_pickerView;
    platform::Animation::run(
        picker, kPickerMs, [picker, h](double t) { picker->move(0, h - int(std::lround(kPickerHeight * t))); });
    // The preselected row counts as picked at once; over an empty list there is nothing to pick.
    if (!choices.isEmpty()) {
        // Brings an index that matches nothing into range: of 5 choices, -1 becomes 0 and 7
        // becomes 4. The list has to be non-empty, since std::clamp needs the lower bound not to
        // exceed the upper.
        const int row = std::clamp(preselected, 0, int(choices.size()) - 1);
        m_pickerView->selectRow(row, true);
        applyPickedRow(row);
    }
}

// The members are cleared at once while local pointers finish the animation, so a second tap does
// nothing and a new picker can open during the slide. Deleting the backdrop later removes the
// wheel too, as its child.
void ClinicLocationVC::closePicker()
{
    if (!m_pickerView || !m_pickBgView)
        return;
    QPointer<platform::PickerView> picker = m_pickerView;
    QPointer<QWidget> backdrop = m_pickBgView;
    const int top = picker->y();
    platform::Animation::run(
        picker, kPickerMs, [picker, top](double t) { picker->move(0, top + int(std::lround(kPickerHeight * t))); });
    platform::after(kPickerMs, backdrop, [backdrop] {
        if (backdrop)
            backdrop->deleteLater();
    });
    m_pickerView = nullptr;
    m_pickBgView = nullptr;
}

// Records the name at the level being picked, keeps those above and blanks those below, since a
// city of the old province would not belong to the new one. Picking row 2 of the provinces gives
// the country, the third province and two empty names, with province, city and district indexes 2,
// 0 and 0. A row out of range changes nothing.
void ClinicLocationVC::applyPickedRow(int row)
{
    switch (m_curentIndexRow) {
    case 0: {
        if (row < 0 || row >= m_countryArrM.size())
            return;
        // The detail address is dropped when the country index really changes; reopening the
        // picker on the same country applies the same row and keeps the text.
        if (row != m_currentCountry) {
            if (m_clinicModel)
                m_clinicModel->address = QString();
            if (m_docServiceModel)
                m_docServiceModel->address = QString();
        }
        m_currentCountry = row;
        m_currentProvince = m_currentCity = m_currentDistrict = 0;
        const QString country = m_countryArrM.at(row);
        if (country == kChina) {
            m_addressArr = { country, QString(), QString(), QString() };
            m_dataList = fourTitles();
        } else {
            m_addressArr = { country };
            m_dataList = { kCountryTitle };
        }
        break;
    }
    case 1:
        if (row < 0 || row >= m_provinceArrM.size())
            return;
        m_currentProvince = row;
        m_currentCity = m_currentDistrict = 0;
        m_addressArr = { m_countryArrM.value(m_currentCountry), m_provinceArrM.at(row), QString(), QString() };
        break;
    case 2:
        if (row < 0 || row >= m_cityArrM.size())
            return;
        m_currentCity = row;
        m_currentDistrict = 0;
        m_addressArr = { m_countryArrM.value(m_currentCountry), m_provinceArrM.value(m_currentProvince),
            m_cityArrM.at(row), QString() };
        break;
    case 3:
        if (row < 0 || row >= m_districtArrM.size())
            return;
        m_currentDistrict = row;
        m_addressArr = { m_countryArrM.value(m_currentCountry), m_provinceArrM.value(m_currentProvince),
            m_cityArrM.value(m_currentCity), m_districtArrM.at(row) };
        break;
    default:
        return;
    }
    m_baseTable->reloadData();
}

void ClinicLocationVC::showMbHudWithInfoDown(const QString& text)
{
    ProgressHudAdd::showLowerInfo(text, 15, view());
}

// Checks in order and stops at the first problem with a message: a clinic's review state, the
// country, then province, city and district for China, then the detail address. The flag then
// chooses the service or the clinic request.
void ClinicLocationVC::saveInfo()
{
    endEditing();
    if (m_clinicModel) {
        if (m_clinicModel->publish == PublishState::Approved) {
            showMbHudWithInfoDown(QStringLiteral("您的资料审核通过，当前无法修改"));
            return;
        }
        if (m_clinicModel->publish == PublishState::UnderReview) {
            showMbHudWithInfoDown(QStringLiteral("您的资料正在审核中，当前无法修改"));
            return;
        }
    }
    const QString country = entry(0);
    if (country.isEmpty()) {
        showMbHudWithInfo(QStringLiteral("请选择国别"));
        return;
    }
    // For another country these stay empty, and fill() writes them over names stored earlier.
    QString province, city, district;
    if (country == kChina) {
        province = entry(1);
        city = entry(2);
        district = entry(3);
        // Pairs a level with its message, in row order, so the user is told about the highest one
        // missing.
        const std::pair<const QString*, const char*> checks[]
            = { { &province, "请选择省" }, { &city, "请选择市" }, { &district, "请选择区" } };
        for (const auto& [value, message] : checks)
            if (value->isEmpty()) {
                showMbHudWithInfo(message);
                return;
            }
    }
    // Besides testing the text it keeps it in m_addressText, from which fill() takes the address.
    const auto checkAddress = [this](const QString& address) {
        if (address.isEmpty()) {
            showMbHudWithInfo(QStringLiteral("详细地址不能为空"));
            return false;
        }
        m_addressText = address;
        return true;
    };
    if (m_clinicModel && !checkAddress(m_clinicModel->address))
        return;
    if (m_docServiceModel && !checkAddress(m_docServiceModel->address))
        return;
    const std::optional<QVariant> token = AccountTool::token();
    const auto fill = [&](auto& record) {
        record.country = country;
        record.province = province;
        record.city = city;
        record.district = district;
        record.address = m_addressText;
    };
    if (m_orderDiagnoseFlag == QLatin1String(kTagOrderDiagnose)) {
        if (!m_docServiceModel)
            return;
        // A copy is filled, so the record held here keeps its earlier names if the request fails.
        DocSevListModel service = *m_docServiceModel;
        fill(service);
        post(kTagOrderDiagnose, endpoint::doctor::service::edit, RecordClass::of<DocSevListModel>(),
            ServiceEditRequest::params(ServiceEditRequest::Sender::AddressForm, service, token));
        return;
    }
    if (!m_clinicModel)
        return;
    if (m_clinicModel->project.isNull())
        m_clinicModel->project = QStringLiteral("");
    ClinicModel clinic = *m_clinicModel;
    fill(clinic);
    post(kTagChange, endpoint::clinic::edit, RecordClass::of<ClinicModel>(),
        ClinicEditRequest::recordParams(clinic, token));
}

// Handles the two save tags and ignores others. A failure leaves the form open for another try;
// success passes the response on to observers and closes the form after one second, which leaves
// the success message time to be read.
void ClinicLocationVC::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>&)
{
    const bool service = tag == QLatin1String(kTagOrderDiagnose);
    if (!service && tag != QLatin1String(kTagChange))
        return;
    if (status != 200) {
        showMbHudWithInfo(QStringLiteral("网络过慢，请稍候重试"));
        return;
    }
    Services::statusHud().showSuccess(QStringLiteral("操作成功"));
    Services::notifications().post(
        QString::fromLatin1(service ? kChangedDocService : kChangedClinicInfo), QVariant::fromValue(response));
    popAfter(kCloseDelayMs);
}
