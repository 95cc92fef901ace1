/*
 * Shows the certification overview as a grouped table and submits the doctor's record for audit.
 * Each appearance asks the service for the uploaded documents again, and that answer, together
 * with the held record, decides the state text of the rows. The button starts a chain of two
 * requests: the checks in nextBtnClick, the audit edit, then, after a 200, the step request, whose
 * answer opens the next screen. onRequestFinished tells the answers apart by tag and moves the
 * chain on.
 */
#include "Controllers/Login/KDWRegisteredThreeVC.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Login/KDWRegisteredFourVC.h"
#include "Controllers/Login/LoginSession.h"
#include "Controllers/Login/RegistrationStepHeader.h"
#include "Controllers/Login/Style.h"
#include "Controllers/Profile/CertificationOverviewTable.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Cells/QRVQualificationsSettingCell.h"
#include "Controllers/Utils/Global.h"
#include "Models/Account/CertificationOverview.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Account/IdentityImageType.h"
#include "Network/DoctorEditRequest.h"
#include "Network/Endpoints.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Session/AccountTool.h"

namespace {

// Request tags: the documents, the audit edit and the step done.
constexpr auto kTagDocIdentity = "docIdentity";
constexpr auto kTagChangeDocInfo = "changeDocInfo";
constexpr auto kTagStepTwo = "registerStepTwo";

constexpr int kStepTwoRowHeight = 44;
// Fits the button placed in the footer: 20 above it, 44 of button and 20 below make 84.
constexpr int kStepTwoFooterHeight = 84;
// Fits the hint label: it starts at y 10 and is 24 high, which leaves 10 of the 44 below it.
constexpr int kChooseHeaderHeight = 44;
// The record's audit state once submitted: under review.
constexpr qint64 kPublishUnderReview = 5;

} // namespace

KDWRegisteredThreeVC::KDWRegisteredThreeVC(QWidget* parent)
    : BaseViewController(parent)
{
}

void KDWRegisteredThreeVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    setTitle(QStringLiteral("注册"));
    backBtn();
    // Filled before the table gets its data source, because the section and row counts are read
    // from this list.
    m_array = CertificationOverviewTable::titles();
    auto* table = new platform::TableView(platform::TableView::Style::Grouped, this);
    table->setGeometry(rect());
    table->setRowHeight(kStepTwoRowHeight);
    table->setDataSource(this);
    table->setDelegate(this);
    m_tableView = table;
}

void KDWRegisteredThreeVC::viewWillAppear(bool animated)
{
    // The reload belongs here and not in viewDidLoad, so that a document added in a pushed editor
    // counts once this screen appears again.
    BaseViewController::viewWillAppear(animated);
    loadDocuments();
}

void KDWRegisteredThreeVC::loadDocuments()
{
    // Without a record the id goes in as an empty optional, so the request can be built before
    // setDocInfoModel was called. The record class named here is the type onRequestFinished casts
    // the list items to.
    postWithNoHud(kTagDocIdentity, endpoint::user::qualification, RecordClass::of<GetIdentityImageModel>(),
        valueKeys(AccountTool::token(), "access_token",
            m_docInfoModel ? std::optional<qint64>(m_docInfoModel->id) : std::nullopt, "doctor_id"));
}

std::optional<GetIdentityImageModel> KDWRegisteredThreeVC::getIdentityImgInArrayWithType(qint64 type) const
{
    return GetIdentityImageModel::firstOfType(m_identityImageList, type);
}

QString KDWRegisteredThreeVC::rightText(const platform::IndexPath& indexPath) const
{
    // Worked out anew whenever a cell is built and stored nowhere, so reloading the table is
    // enough to refresh the state texts.
    return QString::fromUtf8(
        certificationOverviewRowIsSet(indexPath.section, indexPath.row, m_docInfoModel.get(), m_identityImageList)
            ? kSetText
            : kUnsetText);
}

int KDWRegisteredThreeVC::numberOfSectionsInTableView(platform::TableView*)
{
    return int(m_array.size());
}

int KDWRegisteredThreeVC::numberOfRowsInSection(platform::TableView*, int section)
{
    // QList::value gives an empty list for a section out of range, which makes 0 rows instead of
    // an invalid access.
    return int(m_array.value(section).size());
}

platform::TableViewCell* KDWRegisteredThreeVC::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    return CertificationOverviewTable::row(tableView, m_array, indexPath, rightText(indexPath));
}

int KDWRegisteredThreeVC::heightForHeaderInSection(platform::TableView*, int section)
{
    return section == 0 ? RegistrationStepHeader::fullHeight(false) : kChooseHeaderHeight;
}

int KDWRegisteredThreeVC::heightForFooterInSection(platform::TableView*, int section)
{
    // The phone's smallest footer: none at all would fall back to the table's default.
    return section == 0 ? 0 : kStepTwoFooterHeight;
}

QWidget* KDWRegisteredThreeVC::viewForHeaderInSection(platform::TableView*, int section)
{
    // The flag false has to match the one given to fullHeight in heightForHeaderInSection, or the
    // view and the space kept for it could differ.
    if (section == 0)
        return new RegistrationStepHeader(3, false);
    const int W = platform::MainScreen::main().width();
    auto* header = new QWidget;
    header->resize(W, kChooseHeaderHeight);
    // W - 20 leaves a margin of 10 on both sides: on a screen 375 wide the label runs from x 10 to
    // 365.
    plainLabel(header, QString::fromUtf8(kChooseText), LoginStyle::kChooseHint, QRect(10, 10, W - 20, 24));
    return header;
}

QWidget* KDWRegisteredThreeVC::viewForFooterInSection(platform::TableView*, int section)
{
    if (section == 0)
        return nullptr;
    const int W = platform::MainScreen::main().width();
    auto* footer = new QWidget;
    footer->resize(W, kStepTwoFooterHeight);
    platform::Button* next = Global::buttonWithLightGreenAndHeilightDarkGreenButtonTitle(QStringLiteral("提交审核"));
    next->setParent(footer);
    next->setGeometry(10, 20, W - 20, 44);
    // With this as the context object, Qt drops the connection when either the button or the
    // screen is destroyed.
    connect(next, &QAbstractButton::clicked, this, [this] { nextBtnClick(); });
    // Points at the button of the footer built last; a table that asks for the footer again gets a
    // new button.
    m_nextBtn = next;
    return footer;
}

void KDWRegisteredThreeVC::didSelectRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    BaseViewController* editor = CertificationOverviewTable::editor(indexPath, m_docInfoModel, m_identityImageList);
    navigationController()->pushViewController(editor, true);
}

void KDWRegisteredThreeVC::nextBtnClick()
{
    // A missing record and an empty number end with the same message. The check comes before the
    // document checks, so the ID number is asked for first.
    if (!m_docInfoModel || m_docInfoModel->id_number.isEmpty()) {
        LoginSession::showInfo(QString::fromUtf8(kNoIdNumberText));
        return;
    }
    const bool identityCard = getIdentityImgInArrayWithType(IdentityImageType::IdentityCardFront).has_value();
    // The licence counts only with both pages. With page one alone and neither an identity card
    // nor a work card, all three flags are false and the document hint is shown.
    const bool licence = getIdentityImgInArrayWithType(IdentityImageType::LicencePageOne)
        && getIdentityImgInArrayWithType(IdentityImageType::LicencePageTwo);
    const bool workCard = getIdentityImgInArrayWithType(IdentityImageType::WorkCard).has_value();
    if (!identityCard && !licence && !workCard) {
        LoginSession::showInfo(QString::fromUtf8(kNoDocumentText));
        return;
    }
    // The new audit state is set on a copy. If the edit fails, the shared record keeps its former
    // publish value, and another tap starts again from unchanged data.
    DoctorInfoModel submitted = *m_docInfoModel;
    submitted.publish = kPublishUnderReview;
    postWithDic(kTagChangeDocInfo, endpoint::doctor::edit, RecordClass::of<DoctorInfoModel>(),
        DoctorEditRequest::params(submitted, AccountTool::token()));
}

void KDWRegisteredThreeVC::openFourthStep()
{
    auto* four = new KDWRegisteredFourVC;
    // Falls back to the record sent in when the audit edit's answer held no doctor record.
    four->setDocModel(m_submitted ? m_submitted : m_docInfoModel);
    // Only a push hands the new controller on; without a navigation controller it has no parent,
    // so it is deleted here.
    if (auto* nav = navigationController())
        nav->pushViewController(four, true);
    else
        four->deleteLater();
}

void KDWRegisteredThreeVC::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>& dataList)
{
    if (tag == QLatin1String(kTagDocIdentity)) {
        // Cleared before the list is looked at, so an answer without one leaves no documents: the
        // rows are then judged on an empty list, and nextBtnClick finds no document until a later
        // answer brings some.
        m_identityImageList.clear();
        if (dataList) {
            for (const BaseInfoPtr& item : *dataList)
                if (auto document = record_cast<GetIdentityImageModel>(item))
                    m_identityImageList.push_back(*document);
        }
        m_tableView->reloadData();
        return;
    }
    if (tag == QLatin1String(kTagChangeDocInfo)) {
        // Anything but 200 ends the chain before the step is recorded; the screen stays open and
        // the button can be tapped again.
        if (status != 200) {
            LoginSession::showInfo(QString::fromUtf8(kSubmitFailedText));
            return;
        }
        // Stored before the step request goes out, because openFourthStep reads it when that
        // answer arrives.
        m_submitted = record_cast<DoctorInfoModel>(response);
        // The step sent is one less than the number in this screen's header: header 3 sends "2".
        // The record is dereferenced without a test here, which relies on the check nextBtnClick
        // made before starting the chain.
        postWithNoHud(kTagStepTwo, endpoint::doctor::steplus, nullptr,
            valueKeys(AccountTool::token(), "access_token", "2", "user_type", "2", "step",
                std::optional<qint64>(m_docInfoModel->id), "member_id"));
        return;
    }
    // The status is not looked at: an answer with this tag opens the next step, whatever it says.
    if (tag == QLatin1String(kTagStepTwo))
        openFourthStep();
}
