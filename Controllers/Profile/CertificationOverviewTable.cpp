/*
 * Supplies the fixed two-section list of certification rows, fills a cell for one of them and
 * builds the screen that edits it. The functions keep no state and are tied together by position
 * alone: titles() sets the order, row() looks its text up by section and row, and editor()
 * branches on the same numbers. A row moved in titles() therefore has to be moved in editor() too.
 */
#include "Controllers/Profile/CertificationOverviewTable.h"

#include "Controllers/Profile/QRVDoctorWorkCardVc.h"
#include "Controllers/Profile/QRVHonorVC.h"
#include "Controllers/Profile/QRVIdentityCardVc.h"
#include "Controllers/Profile/QRVImageUpLoadVc.h"
#include "Controllers/Utils/Cells/QRVQualificationsSettingCell.h"
#include "Models/Account/IdentityImageType.h"

namespace CertificationOverviewTable {

QList<QStringList> titles()
{
    return { { QStringLiteral("医生身份证号(必填)"), QStringLiteral("特殊荣誉专家") },
        { QStringLiteral("认证一:医生身份证正面认证"), QStringLiteral("认证二:医生执业证"),
            QStringLiteral("认证三:医生工作证认证") } };
}

QRVQualificationsSettingCell* row(platform::TableView* table, const QList<QStringList>& titles,
    const platform::IndexPath& indexPath, const QString& state)
{
    // A recycled cell still carries the texts of its former row, so both labels are set whether
    // the cell is new or reused.
    auto* cell = table->dequeue<QRVQualificationsSettingCell>();
    if (!cell)
        cell = new QRVQualificationsSettingCell;
    // value() yields an empty list or string for an index out of range, which leaves the title
    // blank instead of failing.
    cell->leftLabel()->setText(titles.value(indexPath.section).value(indexPath.row));
    cell->rightLabel()->setText(state);
    return cell;
}

// Each screen is created without a parent, so the caller has to take it over.
BaseViewController* editor(const platform::IndexPath& indexPath, const std::shared_ptr<DoctorInfoModel>& doctor,
    const QList<GetIdentityImageModel>& documents)
{
    // A document not on file leaves the address empty, as the editors start.
    const auto fileUrlOf = [&](qint64 type) {
        const std::optional<GetIdentityImageModel> document = GetIdentityImageModel::firstOfType(documents, type);
        return document ? document->file_url : QString();
    };
    if (indexPath.section == 0 && indexPath.row == 0) {
        auto* identity = new QRVIdentityCardVc;
        identity->setDocInfoModel(doctor);
        return identity;
    }
    if (indexPath.section == 0) {
        auto* honour = new QRVHonorVC;
        honour->setDocInfoModel(doctor);
        honour->setImageUrlOne(fileUrlOf(IdentityImageType::ExcellentExpert));
        honour->setImageUrlTwo(fileUrlOf(IdentityImageType::StateCouncilExpert));
        return honour;
    }
    // The licence needs two addresses and a screen of its own, so it is picked out before the
    // single-picture rows.
    if (indexPath.row == 1) {
        auto* licence = new QRVDoctorWorkCardVc;
        licence->setDocInfoModel(doctor);
        licence->setImageUrlOne(fileUrlOf(IdentityImageType::LicencePageOne));
        licence->setImageUrlTwo(fileUrlOf(IdentityImageType::LicencePageTwo));
        return licence;
    }
    // Rows 0 and 2 of the second section share one screen and differ by type: row 2 gives
    // WorkCard, which both labels the upload and finds the address on file.
    const qint64 type = indexPath.row == 0 ? IdentityImageType::IdentityCardFront : IdentityImageType::WorkCard;
    auto* upload = new QRVImageUpLoadVc;
    upload->setDocInfoModel(doctor);
    upload->setType(quint64(type));
    upload->setImageUrl(fileUrlOf(type));
    return upload;
}

} // namespace CertificationOverviewTable
