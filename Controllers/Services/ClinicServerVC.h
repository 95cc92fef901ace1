#pragma once

#include "Controllers/Services/ServiceSettingsVC.h"
#include "Models/Clinic/ClinicServeModel.h"

// The settings page of a clinic's own appointment service, for its managers: price, weekly time,
// profit share, audit, the online/offline switch of a published service and the delete, both sent to
// the clinic's paths.
class ClinicServerVC final : public ServiceSettingsVC {
    Q_OBJECT
public:
    explicit ClinicServerVC(QWidget* parent = nullptr);

    // A clinic service, or after an editor's save the doctor-service record of the same service.
    BaseInfoPtr clinicServeModel() const { return record(); }
    void setClinicServeModel(BaseInfoPtr service) { setRecord(std::move(service)); }
    unsigned type() const { return m_type; }
    void setType(unsigned type) { m_type = type; }

    QList<QList<Row>> sections() const override;

protected:
    void viewDidLoad() override;
    QList<const RecordClass*> acceptedKinds() const override;
    bool redrawsOnDivide() const override { return true; }
    bool clinicPaths() const override { return true; }
    void deleted() override { }

private:
    unsigned m_type = 0;
};
