#include "Controllers/PersonInfo/QRVQualificationsVc.h"

#include "Controllers/Profile/QRVDoctorWorkCardVc.h"
#include "Controllers/Profile/QRVHonorVC.h"
#include "Controllers/Profile/QRVIdentityCardVc.h"
#include "Controllers/Profile/QRVImageUpLoadVc.h"
#include "Controllers/Profile/QRVQualificationsSettingCell.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/LayerBorder.h"
#include "Models/CertificationOverview.h"
#include "Models/DoctorInfoModel.h"
#include "Models/IdentityImageType.h"
#include "Network/Endpoints.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Session/AccountTool.h"

namespace qualifications_vc_detail {

const QColor kOrange { 255, 127, 0 };
constexpr qint64 kApproved = 15;

} // namespace qualifications_vc_detail

QRVQualificationsVc::QRVQualificationsVc(QWidget* parent)
    : BaseViewController(parent)
{
}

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
    m_array = { { QStringLiteral("医生身份证号(必填)"), QStringLiteral("特殊荣誉专家") },
        { QStringLiteral("认证一:医生身份证正面认证"), QStringLiteral("认证二:医生执业证"),
            QStringLiteral("认证三:医生工作证认证") } };
    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, this);
    m_tableView->setGeometry(rect());
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    post(kDocIdentityTag, endpoint::user::qualification, RecordClass::of<GetIdentityImageModel>(), params());
}

void QRVQualificationsVc::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    postWithNoHud(kDocIdentityTag, endpoint::user::qualification, RecordClass::of<GetIdentityImageModel>(), params());
}

std::optional<GetIdentityImageModel> QRVQualificationsVc::getIdentityImgInArrayWithType(qint64 type) const
{
    return GetIdentityImageModel::firstOfType(m_identityImageList, type);
}

std::optional<QString> QRVQualificationsVc::fileUrlOf(qint64 type) const
{
    if (const std::optional<GetIdentityImageModel> document = getIdentityImgInArrayWithType(type))
        return document->file_url;
    return std::nullopt;
}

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
    return int(m_array.value(section).size());
}

platform::TableViewCell* QRVQualificationsVc::cellForRowAtIndexPath(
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

int QRVQualificationsVc::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&)
{
    return kRowHeight;
}

int QRVQualificationsVc::heightForHeaderInSection(platform::TableView*, int section)
{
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
    QLabel* label = plainLabel(header, QString::fromUtf8(kChooseText),
        LabelStyle { .fontSize = 14, .color = qualifications_vc_detail::kOrange, .alignment = Qt::AlignCenter },
        QRect(10, 10, w - 20, 24));
    label->setObjectName(QStringLiteral("chooseLabel"));
    LayerBorder::apply(label, 0.5, qualifications_vc_detail::kOrange);
    return header;
}

void QRVQualificationsVc::didSelectRowAtIndexPath(platform::TableView*, const platform::IndexPath& indexPath)
{
    if (!m_docInfoModel)
        return;
    if (m_docInfoModel->publish == qualifications_vc_detail::kApproved) {
        customLabHud(kApprovedText);
        return;
    }
    BaseViewController* screen = nullptr;
    if (indexPath.section == 0 && indexPath.row == 0) {
        auto* identity = new QRVIdentityCardVc;
        identity->setDocInfoModel(m_docInfoModel);
        screen = identity;
    } else if (indexPath.section == 0) {
        auto* honour = new QRVHonorVC;
        honour->setDocInfoModel(m_docInfoModel);
        if (const std::optional<QString> one = fileUrlOf(IdentityImageType::ExcellentExpert))
            honour->setImageUrlOne(*one);
        if (const std::optional<QString> two = fileUrlOf(IdentityImageType::StateCouncilExpert))
            honour->setImageUrlTwo(*two);
        screen = honour;
    } else if (indexPath.row == 1) {
        auto* licence = new QRVDoctorWorkCardVc;
        licence->setDocInfoModel(m_docInfoModel);
        if (const std::optional<QString> one = fileUrlOf(IdentityImageType::LicencePageOne))
            licence->setImageUrlOne(*one);
        if (const std::optional<QString> two = fileUrlOf(IdentityImageType::LicencePageTwo))
            licence->setImageUrlTwo(*two);
        screen = licence;
    } else {
        const qint64 type = indexPath.row == 0 ? IdentityImageType::IdentityCardFront : IdentityImageType::WorkCard;
        auto* upload = new QRVImageUpLoadVc;
        upload->setDocInfoModel(m_docInfoModel);
        upload->setType(quint64(type));
        if (const std::optional<QString> address = fileUrlOf(type))
            upload->setImageUrl(*address);
        screen = upload;
    }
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
        m_identityImageList.clear();
        if (dataList)
            for (const BaseInfoPtr& item : *dataList)
                if (auto document = record_cast<GetIdentityImageModel>(item))
                    m_identityImageList.push_back(*document);
    }
    if (m_tableView)
        m_tableView->reloadData();
}
