#pragma once

#include "Models/Account/DoctorInfoModel.h"
#include "Models/Account/GetIdentityImageModel.h"
#include "Platform/ui/TableView.h"

#include <QList>
#include <QStringList>
#include <memory>

class BaseViewController;
class QRVQualificationsSettingCell;

// The table of a doctor's certification documents, as the registration's third step and the overview
// page both show it: its rows, a row's cell, and the screen that edits a row's document.
namespace CertificationOverviewTable {

// Section by section: the ID number and the honours, then the identity card, the licence and the work card.
QList<QStringList> titles();
// The row at that place, its title on the left and its state on the right.
QRVQualificationsSettingCell* row(platform::TableView* table, const QList<QStringList>& titles,
    const platform::IndexPath& indexPath, const QString& state);
// The screen that edits the row's document, with the addresses of what is on file.
BaseViewController* editor(const platform::IndexPath& indexPath, const std::shared_ptr<DoctorInfoModel>& doctor,
    const QList<GetIdentityImageModel>& documents);

} // namespace CertificationOverviewTable
