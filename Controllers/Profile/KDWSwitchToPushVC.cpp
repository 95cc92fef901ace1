#include "Controllers/Profile/KDWSwitchToPushVC.h"

#include "Controllers/Profile/KDWOnLineCell.h"
#include "Models/SessionKeys.h"
#include "Network/Endpoints.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Session/AccountTool.h"

namespace kdw_switch_push_detail {

const char* const kRowTitles[] = { "开启", "关闭" };

} // namespace kdw_switch_push_detail

KDWSwitchToPushVC::KDWSwitchToPushVC(QWidget* parent)
    : BaseViewController(parent)
{
}

void KDWSwitchToPushVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    hideTabbar();
    setCustomLabP(QString::fromUtf8(kTitle));
    backBtn();
    m_tableView = KDWOnLineCell::choiceTable(view(), this);
    m_tableView->show();
}

int KDWSwitchToPushVC::numberOfRowsInSection(platform::TableView*, int)
{
    return 2;
}

platform::TableViewCell* KDWSwitchToPushVC::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    return KDWOnLineCell::choiceRow(tableView, indexPath,
        QString::fromUtf8(kdw_switch_push_detail::kRowTitles[indexPath.row & 1]),
        quint64(indexPath.row) == m_switchState);
}

int KDWSwitchToPushVC::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&)
{
    return kRowHeight;
}

int KDWSwitchToPushVC::heightForHeaderInSection(platform::TableView*, int)
{
    return kHeaderHeight;
}

int KDWSwitchToPushVC::heightForFooterInSection(platform::TableView*, int)
{
    return 0;
}

void KDWSwitchToPushVC::didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const int pushOn = indexPath.row;
    m_sending = pushOn;
    RequestParams params;
    params.add(QStringLiteral("access_token"), AccountTool::token());
    params.add(QStringLiteral("doctor_id"), platform::Services::defaults().stringForKey(SessionKeys::doctorId));
    params.add(QStringLiteral("push_on"), pushOn);
    postWithDic(kTag, endpoint::fast::pushOn, nullptr, params);
}

// The change is marked only once the server took it: a refused one would otherwise show as made.
void KDWSwitchToPushVC::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>&)
{
    if (tag != QLatin1String(kTag))
        return;
    const std::optional<int> sent = std::exchange(m_sending, std::nullopt);
    if (status != 200 || !sent) {
        showMbHudWithInfo(kFailedText);
        return;
    }
    m_switchState = quint64(*sent);
    if (m_tableView)
        m_tableView->reloadData();
}
