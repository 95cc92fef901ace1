#pragma once

#include "Models/Account/DoctorInfoModel.h"
#include "Models/Account/GetIdentityImageModel.h"
#include "Models/Account/IdentityImageType.h"

#include <QList>

// Whether a row of a doctor's certification overview is set, as the registration's third step and the
// overview page show it: section 0 the ID number (row 0; row 1 always counts as set), section 1 the
// identity card, both licence pages and the work card.
inline bool certificationOverviewRowIsSet(
    int section, int row, const DoctorInfoModel* doctor, const QList<GetIdentityImageModel>& documents)
{
    const auto has = [&](qint64 type) { return GetIdentityImageModel::firstOfType(documents, type).has_value(); };
    if (section == 0)
        return row == 1 || (doctor && !doctor->id_number.isEmpty());
    if (row == 0)
        return has(IdentityImageType::IdentityCardFront);
    if (row == 1)
        return has(IdentityImageType::LicencePageOne) && has(IdentityImageType::LicencePageTwo);
    return has(IdentityImageType::WorkCard);
}
