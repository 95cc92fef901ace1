/*
 * Lets a doctor pick one of their fans to refer, then moves on to the choice of expert.
 * PinyinListVC is given the texts, the request tag and the endpoint, and this class supplies the
 * parameters, the record class and the grouping. regroup turns a reply into m_dataList, one inner
 * list per letter, and the table methods read only from there. A tap hands the chosen fan and the
 * service model to the next screen.
 */
#include "Controllers/Orders/Referral/SelectThePatientVC.h"

#include "Controllers/Orders/Referral/ChooseExpertVC.h"
#include "Controllers/Orders/Referral/PinyinGroups.h"
#include "Controllers/Orders/Referral/ReferralParts.h"
#include "Models/Base/SessionKeys.h"
#include "Models/Contacts/FansModel.h"
#include "Network/Endpoints.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/NavigationController.h"

SelectThePatientVC::SelectThePatientVC(QWidget* parent)
    : PinyinListVC(Texts { "选择病人", "请输入病人姓名查找", kGetFans, endpoint::attention::doctor::list }, parent)
{
}

const RecordClass* SelectThePatientVC::recordClass() const
{
    return RecordClass::of<FansModel>();
}

// `name` carries the search text and is passed on even when it has no value. The token is read
// from the defaults on each call, so a changed login is picked up.
RequestParams SelectThePatientVC::paramsFor(const std::optional<QString>& name) const
{
    // Only the first page is asked for: a fan beyond it is found by the search.
    return valueKeys(platform::Services::defaults().stringForKey(SessionKeys::userToken), "access_token",
        QStringLiteral("1"), "page_index", QStringLiteral("10"), "page_size", name, "name");
}

// Replaces the whole list with the new reply's fans, grouped by their real names. The letters are
// returned in step with the groups, so letter 2 belongs to section 2; reordering one without the
// other would break that. A reply that is not a FansModel gives an empty list and clears the
// table.
QStringList SelectThePatientVC::regroup(const BaseInfoPtr& response, const std::optional<RecordList>&)
{
    const auto page = record_cast<FansModel>(response);
    const auto groups = PinyinGroups<ListModel>::of(
        page ? page->list : QList<ListModel>(), [](const ListModel& fan) { return fan.realname; });
    m_dataList = groups.groups;
    return groups.letters;
}

int SelectThePatientVC::numberOfSectionsInTableView(platform::TableView*)
{
    return int(m_dataList.size());
}

int SelectThePatientVC::numberOfRowsInSection(platform::TableView*, int section)
{
    // A section outside the list has no rows, which keeps the index in range.
    return section >= 0 && section < m_dataList.size() ? int(m_dataList[section].size()) : 0;
}

platform::TableViewCell* SelectThePatientVC::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    // The table may have no cell to reuse, so a null result is expected and a new one made.
    auto* cell = tableView->dequeue<FansCell>();
    if (!cell)
        cell = new FansCell;
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    cell->fillDataWithInfo(m_dataList[indexPath.section][indexPath.row]);
    return cell;
}

// One hidden cell, made on first use and owned by this screen, is filled with each fan in turn to
// find the row's height. It must be filled before the height is read.
int SelectThePatientVC::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    if (!m_template) {
        m_template = new FansCell(this);
        m_template->hide();
    }
    m_template->fillDataWithInfo(m_dataList[indexPath.section][indexPath.row]);
    return m_template->height();
}

int SelectThePatientVC::heightForHeaderInSection(platform::TableView*, int section)
{
    // The notice sits above the first group only. With no groups there is no section 0, and so no
    // notice. The height and the view must use the same text.
    return section == 0 ? ReferralParts::noticeHeaderHeight(QString::fromUtf8(kNotice)) : 0;
}

QWidget* SelectThePatientVC::viewForHeaderInSection(platform::TableView*, int section)
{
    return section == 0 ? ReferralParts::noticeHeader(QString::fromUtf8(kNotice)) : nullptr;
}

void SelectThePatientVC::didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    auto* expert = new ChooseExpertVC;
    // Both values are set before the push, so the next screen has them by the time it loads.
    expert->setFans(m_dataList[indexPath.section][indexPath.row]);
    expert->setDocSevListModel(m_docSevListModel);
    if (platform::NavigationController* nav = navigationController())
        nav->pushViewController(expert, true);
    else
        expert->deleteLater();
}
