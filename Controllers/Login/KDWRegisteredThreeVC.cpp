#include "Controllers/Login/KDWRegisteredThreeVC.h"

#include "Controllers/Login/KDWRegisteredFourVC.h"
#include "Controllers/Login/LoginSession.h"
#include "Controllers/Login/RegistrationStepHeader.h"
#include "Controllers/Profile/QRVDoctorWorkCardVc.h"
#include "Controllers/Profile/QRVHonorVC.h"
#include "Controllers/Profile/QRVIdentityCardVc.h"
#include "Controllers/Profile/QRVImageUpLoadVc.h"
#include "Controllers/Profile/QRVQualificationsSettingCell.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Global.h"
#include "Models/CertificationOverview.h"
#include "Models/DoctorInfoModel.h"
#include "Models/IdentityImageType.h"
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
constexpr int kStepTwoFooterHeight = 84;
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
    m_array = { { QStringLiteral("医生身份证号(必填)"), QStringLiteral("特殊荣誉专家") },
        { QStringLiteral("认证一:医生身份证正面认证"), QStringLiteral("认证二:医生执业证"),
            QStringLiteral("认证三:医生工作证认证") } };
    auto* table = new platform::TableView(platform::TableView::Style::Grouped, this);
    table->setGeometry(rect());
    table->setRowHeight(kStepTwoRowHeight);
    table->setDataSource(this);
    table->setDelegate(this);
    m_tableView = table;
}

void KDWRegisteredThreeVC::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    loadDocuments();
}

void KDWRegisteredThreeVC::loadDocuments()
{
    postWithNoHud(kTagDocIdentity, endpoint::user::qualification, RecordClass::of<GetIdentityImageModel>(),
        valueKeys(AccountTool::token(), "access_token",
            m_docInfoModel ? std::optional<qint64>(m_docInfoModel->id) : std::nullopt, "doctor_id"));
}

std::optional<GetIdentityImageModel> KDWRegisteredThreeVC::getIdentityImgInArrayWithType(qint64 type) const
{
    return GetIdentityImageModel::firstOfType(m_identityImageList, type);
}

QString KDWRegisteredThreeVC::fileUrlOf(qint64 type) const
{
    const std::optional<GetIdentityImageModel> document = getIdentityImgInArrayWithType(type);
    return document ? document->file_url : QString();
}

QString KDWRegisteredThreeVC::rightText(const platform::IndexPath& indexPath) const
{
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
    return int(m_array.value(section).size());
}

platform::TableViewCell* KDWRegisteredThreeVC::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    auto* cell = qobject_cast<QRVQualificationsSettingCell*>(
        tableView->dequeueReusableCell(QString::fromLatin1(QRVQualificationsSettingCell::kReuseIdentifier)));
    if (!cell)
        cell = new QRVQualificationsSettingCell;
    cell->leftLabel()->setText(m_array.value(indexPath.section).value(indexPath.row));
    cell->rightLabel()->setText(rightText(indexPath));
    return cell;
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
    if (section == 0)
        return new RegistrationStepHeader(3, false);
    const int W = platform::MainScreen::main().width();
    auto* header = new QWidget;
    header->resize(W, kChooseHeaderHeight);
    plainLabel(header, QString::fromUtf8(kChooseText), LabelStyle { .fontSize = 14, .color = QColor(85, 85, 85) },
        QRect(10, 10, W - 20, 24));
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
    connect(next, &QAbstractButton::clicked, this, [this] { nextBtnClick(); });
    m_nextBtn = next;
    return footer;
}

void KDWRegisteredThreeVC::didSelectRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    BaseViewController* editor = nullptr;
    if (indexPath.section == 0 && indexPath.row == 0) {
        auto* identity = new QRVIdentityCardVc;
        identity->setDocInfoModel(m_docInfoModel);
        editor = identity;
    } else if (indexPath.section == 0) {
        auto* honour = new QRVHonorVC;
        honour->setDocInfoModel(m_docInfoModel);
        honour->setImageUrlOne(fileUrlOf(IdentityImageType::ExcellentExpert));
        honour->setImageUrlTwo(fileUrlOf(IdentityImageType::StateCouncilExpert));
        editor = honour;
    } else if (indexPath.row == 1) {
        auto* licence = new QRVDoctorWorkCardVc;
        licence->setDocInfoModel(m_docInfoModel);
        licence->setImageUrlOne(fileUrlOf(IdentityImageType::LicencePageOne));
        licence->setImageUrlTwo(fileUrlOf(IdentityImageType::LicencePageTwo));
        editor = licence;
    } else {
        const qint64 type = indexPath.row == 0 ? IdentityImageType::IdentityCardFront : IdentityImageType::WorkCard;
        auto* upload = new QRVImageUpLoadVc;
        upload->setDocInfoModel(m_docInfoModel);
        upload->setType(quint64(type));
        upload->setImageUrl(fileUrlOf(type));
        editor = upload;
    }
    navigationController()->pushViewController(editor, true);
}

void KDWRegisteredThreeVC::nextBtnClick()
{
    if (!m_docInfoModel || m_docInfoModel->id_number.isEmpty()) {
        LoginSession::showInfo(QString::fromUtf8(kNoIdNumberText));
        return;
    }
    const bool identityCard = getIdentityImgInArrayWithType(IdentityImageType::IdentityCardFront).has_value();
    const bool licence = getIdentityImgInArrayWithType(IdentityImageType::LicencePageOne)
        && getIdentityImgInArrayWithType(IdentityImageType::LicencePageTwo);
    const bool workCard = getIdentityImgInArrayWithType(IdentityImageType::WorkCard).has_value();
    if (!identityCard && !licence && !workCard) {
        LoginSession::showInfo(QString::fromUtf8(kNoDocumentText));
        return;
    }
    DoctorInfoModel submitted = *m_docInfoModel;
    submitted.publish = kPublishUnderReview;
    postWithDic(kTagChangeDocInfo, endpoint::doctor::edit, RecordClass::of<DoctorInfoModel>(),
        DoctorEditRequest::params(submitted, AccountTool::token()));
}

void KDWRegisteredThreeVC::openFourthStep()
{
    auto* four = new KDWRegisteredFourVC;
    four->setDocModel(m_submitted ? m_submitted : m_docInfoModel);
    if (auto* nav = navigationController())
        nav->pushViewController(four, true);
    else
        four->deleteLater();
}

void KDWRegisteredThreeVC::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>& dataList)
{
    if (tag == QLatin1String(kTagDocIdentity)) {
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
        if (status != 200) {
            LoginSession::showInfo(QString::fromUtf8(kSubmitFailedText));
            return;
        }
        m_submitted = record_cast<DoctorInfoModel>(response);
        postWithNoHud(kTagStepTwo, endpoint::doctor::steplus, nullptr,
            valueKeys(AccountTool::token(), "access_token", "2", "user_type", "2", "step",
                std::optional<qint64>(m_docInfoModel->id), "member_id"));
        return;
    }
    if (tag == QLatin1String(kTagStepTwo))
        openFourthStep();
}
