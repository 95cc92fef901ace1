/*
 * Lists a doctor's certification items, marks each as set or not, and opens an editor for the one
 * tapped. CertificationOverviewTable supplies the titles, cells and editors, while this page
 * supplies the doctor's record and the documents it requests from the server. Each 200 answer
 * replaces the document list, and the reload that follows has rightText judge the rows anew. When
 * the record is approved the rows can be read but not edited.
 */
#include "Controllers/PersonInfo/QRVQualificationsVc.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/PersonInfo/Style.h"
#include "Controllers/Profile/CertificationOverviewTable.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Cells/QRVQualificationsSettingCell.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "Models/Account/CertificationOverview.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Account/IdentityImageType.h"
#include "Network/Endpoints.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Session/AccountTool.h"

namespace qualifications_vc_detail {

// The same number as PersonInfoViewController::kApproved; the two have to stay equal for both
// pages to lock at the same state.
constexpr qint64 kApproved = 15;

} // namespace qualifications_vc_detail

QRVQualificationsVc::QRVQualificationsVc(QWidget* parent)
    : BaseViewController(parent)
{
}

// Built anew for every request, so the token is the current one. Without a record the id goes in
// as an empty optional, not as 0, which would name a doctor.
RequestParams QRVQualificationsVc::params() const
{
    return valueKeys(AccountTool::token(), "access_token",
        m_docInfoModel ? std::optional<qint64>(m_docInfoModel->id) : std::nullopt, "doctor_id");
}

void QRVQualificationsVc::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    setCustomLabP(QString::fromUtf8(kTitle));
    backBtn();
    // Filled before the table gets its data source, because the section and row counts are taken
    // from this list.
    m_array = CertificationOverviewTable::titles();
    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, this);
    m_tableView->setGeometry(rect());
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // This request and the one in viewWillAppear carry the same tag, so onRequestFinished treats
    // their answers alike.
    post(kDocIdentityTag, endpoint::user::qualification, RecordClass::of<GetIdentityImageModel>(), params());
}

// Asks again at every appearance, so a document changed in an editor shows its new state on
// return.
void QRVQualificationsVc::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    postWithNoHud(kDocIdentityTag, endpoint::user::qualification, RecordClass::of<GetIdentityImageModel>(), params());
}

std::optional<GetIdentityImageModel> QRVQualificationsVc::getIdentityImgInArrayWithType(qint64 type) const
{
    return GetIdentityImageModel::firstOfType(m_identityImageList, type);
}

// The record and the documents decide together. Before the first answer the list is empty, and the
// record pointer passed on may be null.
QString QRVQualificationsVc::rightText(const platform::IndexPath& indexPath) const
{
    return certificationOverviewRowIsSet(indexPath.section, indexPath.row, m_docInfoModel.get(), m_identityImageList)
        ? QStringLiteral("已设置")
        : QStringLiteral("未设置");
}

int QRVQualificationsVc::numberOfSectionsInTableView(platform::TableView*)
{
    return int(m_array.size());
}

int QRVQualificationsVc::numberOfRowsInSection(platform::TableView*, int section)
{
    // value gives an empty list for a section out of range, so the count is then 0.
    return int(m_array.value(section).size());
}

platform::TableViewCell* QRVQualificationsVc::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    return CertificationOverviewTable::row(tableView, m_array, indexPath, rightText(indexPath));
}

int QRVQualificationsVc::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&)
{
    return kRowHeight;
}

int QRVQualificationsVc::heightForHeaderInSection(platform::TableView*, int section)
{
    // The first section has only a gap of 10 because viewForHeaderInSection returns no view for
    // it; the later ones need the full height of the hint.
    return section == 0 ? 10 : kChooseHeaderHeight;
}

int QRVQualificationsVc::heightForFooterInSection(platform::TableView*, int)
{
    // The table's least footer stands for the hundredth of a point.
    return 0;
}

QWidget* QRVQualificationsVc::viewForHeaderInSection(platform::TableView*, int section)
{
    if (section == 0)
        return nullptr;
    const int w = platform::MainScreen::main().width();
    auto* header = new QWidget;
    header->resize(w, kChooseHeaderHeight);
    // At a width of 400 the framed hint is 380 wide, with 10 free on either side.
    QLabel* label
        = plainLabel(header, QString::fromUtf8(kChooseText), PersonInfoStyle::kChooseHint, QRect(10, 10, w - 20, 24));
    label->setObjectName(QStringLiteral("chooseLabel"));
    LayerBorder::apply(label, 0.5, Palette::kAccentOrange);
    return header;
}

void QRVQualificationsVc::didSelectRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    if (!m_docInfoModel)
        return;
    // Only state 15 locks the items; with 18, for example, the editor opens.
    if (m_docInfoModel->publish == qualifications_vc_detail::kApproved) {
        customLabHud(kApprovedText);
        return;
    }
    // The editor gets the documents known so far along with the record, so what it starts from
    // depends on the last 200 answer.
    BaseViewController* screen = CertificationOverviewTable::editor(indexPath, m_docInfoModel, m_identityImageList);
    // A pushed screen passes to the navigation controller; without one it has no owner and is
    // deleted.
    if (platform::NavigationController* nav = navigationController())
        nav->pushViewController(screen, true);
    else
        screen->deleteLater();
}

void QRVQualificationsVc::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>& dataList)
{
    if (tag != QLatin1String(kDocIdentityTag))
        return;
    // A refused or failed answer keeps what is on file: emptying the list would show documents on
    // file as missing and let the honours screen drop the proof it no longer knows about.
    if (status == 200) {
        // Cleared even when the answer brings no list, so documents the server no longer has
        // disappear. Entries of another record type are skipped: three items with one of another
        // kind leave two.
        m_identityImageList.clear();
        if (dataList)
            for (const BaseInfoPtr& item : *dataList)
                if (auto document = record_cast<GetIdentityImageModel>(item))
                    m_identityImageList.push_back(*document);
    }
    // Also runs after a failed answer and then draws the rows from the list that was kept.
    if (m_tableView)
        m_tableView->reloadData();
}
