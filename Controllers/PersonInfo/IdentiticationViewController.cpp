/*
 * Shows which of a doctor's proof documents are on file and opens the picture screen for the one
 * tapped. loadDocuments posts the request, onRequestFinished replaces m_documents with the answer
 * and reloads the table, and the rows then look up their document by type. typeAt is the link
 * between a row and its type, for the state text as well as for the picture screen. The doctor's
 * record must be set before the view loads, because the first request already uses its id.
 */
#include "Controllers/PersonInfo/IdentiticationViewController.h"

#include "Controllers/Clinic/identityImageViewController.h"
#include "Controllers/Utils/Cells/ClinicPreViewTableViewCell.h"
#include "Models/Account/IdentityImageType.h"
#include "Network/Endpoints.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Session/AccountTool.h"

namespace identitication_vc_detail {

constexpr auto kCellIdentifier = "ClinicPreViewTableViewCell";
constexpr auto kIdentityNotification = "identity";

// Follows the same section and row split as typeAt; change both together, or a row will open a
// picture of another type than its title says. The title is also handed to the picture screen.
QString rowTitle(const platform::IndexPath& indexPath)
{
    if (indexPath.section == 0)
        return QStringLiteral("医生身份证正面认证");
    return indexPath.row == 0 ? QStringLiteral("医生执业证第1页") : QStringLiteral("医生执业证第2页");
}

} // namespace identitication_vc_detail

IdentiticationViewController::IdentiticationViewController(QWidget* parent)
    : BaseViewController(parent)
{
}

// The observer's callback captures this, so it has to be gone before the object is, or the next
// notification would call into freed memory.
IdentiticationViewController::~IdentiticationViewController()
{
    platform::Services::notifications().removeObserver(this);
}

// Section 0 has a single row, so the row number is not looked at there.
qint64 IdentiticationViewController::typeAt(const platform::IndexPath& indexPath)
{
    if (indexPath.section == 0)
        return IdentityImageType::IdentityCardFront;
    return indexPath.row == 0 ? IdentityImageType::LicencePageOne : IdentityImageType::LicencePageTwo;
}

void IdentiticationViewController::viewDidLoad()
{
    namespace d = identitication_vc_detail;
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    setCustomLabP(QString::fromUtf8(kTitle));
    backBtn();
    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, this);
    m_tableView->setGeometry(0, 0, width(), height());
    m_tableView->registerCell(QString::fromLatin1(d::kCellIdentifier), [] {
        return new ClinicPreViewTableViewCell(
            platform::TableViewCell::Style::Default, QString::fromLatin1(d::kCellIdentifier));
    });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // Pulling the table starts the same request as opening the page; the header keeps turning
    // until onRequestFinished ends it.
    m_header = new platform::RefreshHeader(m_tableView, [this] { loadDocuments(); });
    loadDocuments();
}

void IdentiticationViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // The view can appear many times, but one registration is enough: a second would send two
    // requests for each notification.
    if (!m_observing) {
        m_observing = true;
        platform::Services::notifications().addObserver(identitication_vc_detail::kIdentityNotification, this,
            [this](const platform::Notification&) { loadDocuments(); });
    }
    // Runs on each appearance, so coming back from the picture screen shows what was changed
    // there.
    loadDocuments();
}

void IdentiticationViewController::loadDocuments()
{
    // The tag comes back with the answer and is how onRequestFinished recognises it; the record
    // class says what the entries of its data list are parsed into.
    post(kDoctorTag, endpoint::user::qualification, RecordClass::of<GetIdentityImageModel>(),
        valueKeys(AccountTool::token(), "access_token", qint64(m_docInfoModel.id), "doctor_id"));
}

std::optional<GetIdentityImageModel> IdentiticationViewController::documentOfType(qint64 type) const
{
    return GetIdentityImageModel::firstOfType(m_documents, type);
}

// Speaks for the identity card row alone: the licence rows stay open even when idcardverified is
// 1. The text, the arrow and the tap all depend on this one test.
bool IdentiticationViewController::isVerifiedRow(const platform::IndexPath& indexPath) const
{
    return indexPath.section == 0 && m_docInfoModel.idcardverified == 1;
}

// Verification is asked first, so a verified card reads "认证通过" whether or not its document has
// been loaded. For the other cases a document without a file address counts as not set, just like
// a missing one.
QString IdentiticationViewController::stateText(const platform::IndexPath& indexPath) const
{
    if (isVerifiedRow(indexPath))
        return QString::fromUtf8(kVerifiedText);
    const std::optional<GetIdentityImageModel> document = documentOfType(typeAt(indexPath));
    return document && !document->file_url.isEmpty() ? QStringLiteral("已设置") : QStringLiteral("未设置");
}

int IdentiticationViewController::numberOfSectionsInTableView(platform::TableView*)
{
    return 2;
}

int IdentiticationViewController::numberOfRowsInSection(platform::TableView*, int section)
{
    return section == 0 ? 1 : 2;
}

platform::TableViewCell* IdentiticationViewController::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    // A fresh cell per row: the verified row moves its state label, which a reused cell would keep.
    (void)tableView;
    auto* cell = new ClinicPreViewTableViewCell;
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    cell->textLabel()->setText(identitication_vc_detail::rowTitle(indexPath));
    cell->stateLab()->setText(stateText(indexPath));
    const bool verified = isVerifiedRow(indexPath);
    cell->setAccessoryType(verified ? platform::TableViewCell::AccessoryType::None
                                    : platform::TableViewCell::AccessoryType::DisclosureIndicator);
    if (verified) {
        // Without an arrow the state label would end where the arrow was.
        QRect frame = cell->stateLab()->geometry();
        // QRect's right edge is its last pixel, hence the extra 1. On a screen 375 wide it becomes
        // 359, leaving 15 free pixels; the left edge stays, so the label grows wider.
        frame.setRight(platform::MainScreen::main().width() - 15 - 1);
        cell->stateLab()->setGeometry(frame);
    }
    return cell;
}

int IdentiticationViewController::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&)
{
    return kRowHeight;
}

int IdentiticationViewController::heightForHeaderInSection(platform::TableView*, int)
{
    return 10;
}

int IdentiticationViewController::heightForFooterInSection(platform::TableView*, int)
{
    // The table's least footer stands for the tenth of a point.
    return 0;
}

void IdentiticationViewController::didSelectRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    // A verified card is closed to changes, in line with its missing arrow.
    if (isVerifiedRow(indexPath))
        return;
    auto* picture = new identityImageViewController;
    picture->setDocInfoModel(m_docInfoModel);
    picture->setDocMaIdentify(m_docMaIdentify);
    picture->setSendertype(typeAt(indexPath));
    picture->setSenderContent(identitication_vc_detail::rowTitle(indexPath));
    // Empty when no document of this type has been loaded, so the picture screen must be ready for
    // a row that is still unset.
    picture->setSenderIdentityModel(documentOfType(typeAt(indexPath)));
    // The new screen has no parent yet. Without a navigation controller to take it, it would leak,
    // so it is deleted instead.
    if (platform::NavigationController* nav = navigationController())
        nav->pushViewController(picture, true);
    else
        picture->deleteLater();
}

// Success replaces the documents, while failure keeps the earlier ones on screen and shows the
// hint. Both ways lead on to the reload and to the end of the refresh, or the header would keep
// turning after an error.
void IdentiticationViewController::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>& dataList)
{
    if (tag != QLatin1String(kDoctorTag))
        return;
    if (status == 200) {
        // Cleared before the list is looked at: a successful answer without a list means no
        // documents, and old ones must not linger.
        m_documents.clear();
        if (dataList)
            for (const BaseInfoPtr& item : *dataList)
                if (auto document = record_cast<GetIdentityImageModel>(item))
                    m_documents.push_back(*document);
    } else {
        showMbHudWithInfo(kSlowText);
    }
    if (m_tableView)
        m_tableView->reloadData();
    if (m_header)
        m_header->endRefreshing();
}
