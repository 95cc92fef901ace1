/*
 * Lets the user tick a clinic's treatment items in a list fetched from the service and saves the
 * ticked ones. Loading goes from the refresh header through loadCatalogue to onRequestFinished,
 * which fills the rows and sets each tick from the names already in the clinic record. A tap flips
 * is_Show on the shared item, and save collects the items so marked. Both replies arrive in
 * onRequestFinished and are told apart by tag; a successful save updates the record, posts a
 * notification and closes the screen after a delay.
 */
#include "Controllers/Clinic/TreatItemViewController.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Clinic/TreatItemCell.h"
#include "Network/Endpoints.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Session/AccountTool.h"

namespace treat_item_detail {

constexpr auto kTagProject = "project";
constexpr auto kTagChange = "change";
constexpr auto kTreatChangedClinicInfo = "changedClinicInfo";

} // namespace treat_item_detail

TreatItemViewController::TreatItemViewController(QWidget* parent)
    : BaseViewController(parent)
{
}

void TreatItemViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    // Splitting an empty string yields a list with one empty entry, so an empty project is not
    // split at all. "A,B" becomes the two names A and B.
    if (m_clinicModel && !m_clinicModel->project.isEmpty())
        m_projectArr = m_clinicModel->project.split(QLatin1Char(','));
    setTitle(QStringLiteral("诊疗项目"));
    setNaviBarButtonItemImage(
        QString(), 0, 0, 40, 40, QStringLiteral("保存"), [this] { save(); }, QStringLiteral("right"), Palette::kWhite);
    backBtn();
    auto* table = new platform::TableView(platform::TableView::Style::Grouped, this);
    table->setGeometry(rect());
    table->setBackgroundColor(AppStyle::kBackground);
    table->setRowHeight(44);
    table->registerCell(QString::fromLatin1(TreatItemCell::kReuseIdentifier), [] { return new TreatItemCell; });
    table->setDataSource(this);
    table->setDelegate(this);
    m_tableView = table;
    // The header is started last, when the table already has its cell class, data source and
    // delegate.
    m_header = new platform::RefreshHeader(table, [this] { loadCatalogue(); });
    m_header->beginRefreshing();
}

void TreatItemViewController::resizeEvent(QResizeEvent* event)
{
    BaseViewController::resizeEvent(event);
    // A resize can arrive before viewDidLoad has made the table; the pointer is null until then.
    if (m_tableView)
        m_tableView->setGeometry(rect());
}

void TreatItemViewController::loadCatalogue()
{
    post(treat_item_detail::kTagProject, endpoint::project::list, RecordClass::of<DiagnosisProjectModel>(),
        RequestParams());
}

int TreatItemViewController::numberOfRowsInSection(platform::TableView*, int)
{
    return m_isRequest ? int(m_sectionArr.size()) : 0;
}

platform::TableViewCell* TreatItemViewController::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    auto* cell = tableView->dequeue<TreatItemCell>(indexPath);
    cell->setProjectModel(m_sectionArr.value(indexPath.row));
    return cell;
}

int TreatItemViewController::heightForHeaderInSection(platform::TableView*, int)
{
    return 0;
}

int TreatItemViewController::heightForFooterInSection(platform::TableView*, int)
{
    return 0;
}

void TreatItemViewController::didSelectRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    // value() gives a null pointer for a row out of range, so such a tap changes nothing.
    if (const auto& item = m_sectionArr.value(indexPath.row)) {
        item->is_Show = !item->is_Show;
        tableView->reloadData();
    }
}

void TreatItemViewController::save()
{
    // Before the catalogue is in nothing can be marked, and an empty list would clear the clinic's items.
    if (!m_isRequest || !m_clinicModel)
        return;
    QStringList ids;
    QStringList names;
    for (const auto& item : std::as_const(m_sectionArr)) {
        if (!item->is_Show)
            continue;
        ids << item->id;
        names << item->name;
    }
    // The names are fixed at the moment of sending, so ticks changed while the request runs do not
    // alter what is stored on success.
    m_nameStr = names.join(QLatin1Char(','));
    postWithDic(treat_item_detail::kTagChange, endpoint::clinic::editProject, RecordClass::of<ClinicModel>(),
        valueKeys(AccountTool::token(), "access_token", m_clinicModel->id, "clinic_id", ids.join(QLatin1Char(',')),
            "projects"));
}

void TreatItemViewController::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>& dataList)
{
    using namespace treat_item_detail;
    if (tag != QLatin1String(kTagProject) && tag != QLatin1String(kTagChange))
        return;
    // Ended before the status check, so a failed load stops the refresh too.
    if (m_header)
        m_header->endRefreshing();
    if (status != 200) {
        showMbHudWithInfo(QStringLiteral("网络过慢，请稍候重试"));
        return;
    }
    if (tag == QLatin1String(kTagProject)) {
        // Must be set before reloadData, since numberOfRowsInSection reports 0 rows until then.
        m_isRequest = true;
        m_sectionArr = records_cast<DiagnosisProjectModel>(dataList.value_or(RecordList()));
        // Ticks are rebuilt from the saved names on each load, so a refresh drops ticks that were
        // not saved. Matching is by name because the record holds no ids.
        for (const auto& item : std::as_const(m_sectionArr))
            item->is_Show = m_projectArr.contains(item->name);
        m_tableView->reloadData();
        return;
    }
    platform::Services::statusHud().showSuccess(QStringLiteral("操作成功"));
    m_clinicModel->project = m_nameStr;
    // Keeps the saved names in step, so a later refresh ticks what was just saved.
    m_projectArr = m_nameStr.isEmpty() ? QStringList() : m_nameStr.split(QLatin1Char(','));
    platform::Services::notifications().post(
        kTreatChangedClinicInfo, QVariant::fromValue(std::static_pointer_cast<BaseInfo>(m_clinicModel)));
    popAfter(kCloseDelayMs);
}
