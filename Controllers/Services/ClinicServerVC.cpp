/*
 * Adapts the shared service settings page to a clinic's service by giving its accepted record
 * kinds and its three groups of rows.
 */
#include "Controllers/Services/ClinicServerVC.h"

#include "Models/Services/ServiceKind.h"

ClinicServerVC::ClinicServerVC(QWidget* parent)
    : ServiceSettingsVC(parent)
{
}

void ClinicServerVC::viewDidLoad()
{
    // The type is settled before the base class loads the page.
    if (fields().service_id == ServiceKind::Appointment)
        m_type = 3;
    ServiceSettingsVC::viewDidLoad();
}

QList<const RecordClass*> ClinicServerVC::acceptedKinds() const
{
    return { RecordClass::of<ClinicServeModel>(), RecordClass::of<DocSevListModel>() };
}

QList<QList<ServiceSettingsVC::Row>> ClinicServerVC::sections() const
{
    return { { Row::Price, Row::Time, Row::Divide }, { Row::Audit }, { Row::Online, Row::Delete } };
}
