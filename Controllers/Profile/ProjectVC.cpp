/*
 * Loads the subject list when the screen opens, lets one row be chosen and posts the whole doctor
 * record back. A tap writes the chosen id into the screen's copy of the record at once, but
 * nothing reaches the server until save(). Both answers come to onRequestFinished: the list fills
 * the table and marks the current subject, while a successful save closes the screen.
 */
#include "Controllers/Profile/ProjectVC.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Profile/ProjectVcCell.h"
#include "Models/Base/JsonNumber.h"
#include "Network/DoctorEditRequest.h"
#include "Network/Endpoints.h"
#include "Platform/ui/NavigationController.h"
#include "Session/AccountTool.h"

#include <QJsonObject>

namespace {

constexpr auto kTagProject = "Project";
constexpr auto kTagProjectDoctorInfo = "doctorInfo";

} // namespace

ProjectVC::ProjectVC(QWidget* parent)
    : BaseViewController(parent)
{
}

void ProjectVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    setTitle(QStringLiteral("诊疗科目"));
    backBtn();
    hideTabbar();
    setNaviBarButtonItemImage(
        QString(), 0, 0, 40, 40, QStringLiteral("保存"), [this] { save(); }, QStringLiteral("right"), Palette::kWhite);
    auto* table = new platform::TableView(platform::TableView::Style::Plain, this);
    table->setGeometry(rect());
    table->setDataSource(this);
    table->setDelegate(this);
    m_tableView = table;
    // Sent last, because the answer reloads m_tableView. Until it comes m_subjects is empty and
    // the table has no rows.
    post(kTagProject, endpoint::project::list, nullptr, RequestParams());
}

int ProjectVC::numberOfRowsInSection(platform::TableView*, int)
{
    return int(m_subjects.size());
}

platform::TableViewCell* ProjectVC::cellForRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    auto* cell = new ProjectVcCell;
    // The names come from the server; plain text keeps one that contains markup such as "<b>" from
    // being drawn as rich text.
    cell->textLabel()->setTextFormat(Qt::PlainText);
    cell->textLabel()->setText(m_subjects.at(indexPath.row).toObject().value(QStringLiteral("name")).toString());
    // With nothing chosen the index is -1, which matches no row, so no tick is shown.
    cell->setSelect(indexPath.row == m_selectedIndex);
    return cell;
}

int ProjectVC::heightForHeaderInSection(platform::TableView*, int)
{
    return 10;
}

void ProjectVC::didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    const QJsonValue id = m_subjects.at(indexPath.row).toObject().value(QStringLiteral("id"));
    // The id may come as a JSON string or number, while the record keeps text: both "7" and 7 end
    // up as "7".
    m_docModel.projectid = id.isString() ? id.toString() : QString::number(JsonNumber::integerOf<qint64>(id));
    m_selectedIndex = indexPath.row;
    // The whole table is redrawn so that the previous row loses its tick as the new one gains it.
    tableView->reloadData();
}

void ProjectVC::save()
{
    postWithDic(kTagProjectDoctorInfo, endpoint::doctor::edit, RecordClass::of<DoctorInfoModel>(),
        DoctorEditRequest::params(m_docModel, AccountTool::token()));
}

void ProjectVC::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status, const std::optional<QString>&,
    const std::optional<QJsonObject>& result, const std::optional<RecordList>&)
{
    if (tag == QLatin1String(kTagProject)) {
        if (status != 200) {
            showMbHudWithInfo(QStringLiteral("网络过慢，请稍候重试"));
            return;
        }
        // A missing body, or a "data" that is not an array, gives an empty array and so an empty
        // table.
        m_subjects = result.value_or(QJsonObject()).value(QStringLiteral("data")).toArray();
        // Row numbers belong to one list only, so the old choice is dropped before the new list is
        // searched by name. If rows 1 and 3 both carry the record's subject name, the loop runs on
        // and row 3 is ticked.
        m_selectedIndex = -1;
        for (int i = 0; i < m_subjects.size(); ++i)
            if (m_subjects.at(i).toObject().value(QStringLiteral("name")).toString() == m_docModel.projectname)
                m_selectedIndex = i;
        m_tableView->reloadData();
        return;
    }
    if (tag != QLatin1String(kTagProjectDoctorInfo))
        return;
    // After a failed save the screen stays open with the choice kept, so saving can be tried
    // again.
    if (status != 200) {
        showMbHudWithInfo(QStringLiteral("网络过慢，请稍候重试"));
        return;
    }
    showMbHudWithInfo(QStringLiteral("保存成功"));
    // The delay leaves the success message readable before the screen goes.
    popAfter(kCloseDelayMs);
}
