/*
 * Shows one table row for the clinic manager's identity proof and opens the document screen from
 * it. Appearing, pulling the table down and an "identity" notification all run the same
 * qualification request; its answer replaces the held list and reloads the table. The row and the
 * tap both look at the clinic's verified mark first and at the loaded list after it. The clinic
 * has to be set before the screen appears, because the request takes its id from there.
 */
#include "Controllers/Clinic/ClinicIdentityViewController.h"

#include "Controllers/Clinic/identityImageViewController.h"
#include "Controllers/Utils/Cells/ClinicPreViewTableViewCell.h"
#include "Network/Endpoints.h"
#include "Platform/Services.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Session/AccountTool.h"

namespace clinic_identity_detail {

constexpr auto kTagClinic = "clinic";
constexpr auto kIdentity = "identity";

} // namespace clinic_identity_detail

ClinicIdentityViewController::ClinicIdentityViewController(QWidget* parent)
    : BaseViewController(parent)
{
}

ClinicIdentityViewController::~ClinicIdentityViewController()
{
    // The observer's callback captures this screen and calls loadList(), so its registration must
    // end with the screen.
    platform::Services::notifications().removeObserver(m_identityObserver);
}

void ClinicIdentityViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    setTitle(QStringLiteral("证明文件"));
    backBtn();
    auto* table = new platform::TableView(platform::TableView::Style::Grouped, this);
    table->setGeometry(rect());
    table->setDataSource(this);
    table->setDelegate(this);
    m_tableView = table;
    m_header = new platform::RefreshHeader(table, [this] { loadList(); });
    // Reloads the list when "identity" is posted while this screen exists, without waiting for it
    // to appear again.
    m_identityObserver = platform::Services::notifications().addObserver(
        clinic_identity_detail::kIdentity, this, [this](const auto&) { loadList(); });
}

void ClinicIdentityViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // The frame set in viewDidLoad() came from the bounds of that moment; it is taken again here
    // in case they have changed since.
    if (m_tableView)
        m_tableView->setGeometry(rect());
    // Also the load's request: a screen is loaded as it first comes into view.
    loadList();
}

void ClinicIdentityViewController::loadList()
{
    // valueKeys takes each value before its key: the token goes out as access_token, the clinic's
    // id as clinic_id.
    post(clinic_identity_detail::kTagClinic, endpoint::clinic::qualification, RecordClass::of<GetIdentityImageModel>(),
        valueKeys(AccountTool::token(), "access_token", m_clinicModel.id, "clinic_id"));
}

int ClinicIdentityViewController::numberOfRowsInSection(platform::TableView*, int)
{
    // The row stays even when the list is empty, since it is also the way to the document screen.
    return 1;
}

platform::TableViewCell* ClinicIdentityViewController::cellForRowAtIndexPath(
    platform::TableView*, const platform::IndexPath&)
{
    auto* cell = new ClinicPreViewTableViewCell;
    const int W = platform::MainScreen::main().width();
    cell->titleL()->setText(QString::fromUtf8(kRowTitle));
    // The shared row's title is sized for short titles.
    cell->titleL()->resize(W - 150, cell->titleL()->height());
    // Read from the clinic handed in, not from the loaded list, so a reload alone doesn't change
    // this branch.
    if (m_clinicModel.idcardverified == 1) {
        cell->stateLab()->setText(QStringLiteral("认证通过"));
        cell->setAccessoryType(platform::TableViewCell::AccessoryType::None);
        cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
        QRect frame = cell->stateLab()->geometry();
        // A QRect's right edge is its last pixel, hence the extra 1: with W = 375 the label ends
        // at 359 and leaves 15 points free.
        frame.moveRight(W - 15 - 1);
        cell->stateLab()->setGeometry(frame);
        return cell;
    }
    // value(0) gives a null pointer for an empty list, so the row reads "未设置" until an answer
    // brings a record with a file.
    const std::shared_ptr<GetIdentityImageModel> current = m_identityImgArr.value(0);
    cell->stateLab()->setText(
        current && !current->file_url.isEmpty() ? QStringLiteral("已设置") : QStringLiteral("未设置"));
    cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
    return cell;
}

int ClinicIdentityViewController::heightForHeaderInSection(platform::TableView*, int)
{
    return 44;
}

void ClinicIdentityViewController::didSelectRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    if (m_clinicModel.idcardverified == 1)
        return;
    auto* document = new identityImageViewController;
    document->setSenderContent(QString::fromUtf8(kRowTitle));
    document->setClinicModel(m_clinicModel);
    document->setSendertype(kManagerIdentity);
    // With no record at the row's index the document screen opens without an existing proof.
    if (const std::shared_ptr<GetIdentityImageModel> existing = m_identityImgArr.value(indexPath.row))
        document->setSenderIdentityModel(*existing);
    navigationController()->pushViewController(document, true);
}

void ClinicIdentityViewController::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>& dataList)
{
    if (tag != QLatin1String(clinic_identity_detail::kTagClinic))
        return;
    // A 200 without a list empties the proofs; another status keeps the earlier ones and shows the
    // message.
    if (status == 200)
        m_identityImgArr = records_cast<GetIdentityImageModel>(dataList.value_or(RecordList()));
    else
        showMbHudWithInfo(QStringLiteral("网络过慢，请稍候重试"));
    // Runs after a failure too, otherwise the pull header would go on spinning.
    m_tableView->reloadData();
    if (m_header)
        m_header->endRefreshing();
}
