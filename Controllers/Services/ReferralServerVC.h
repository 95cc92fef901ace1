#pragma once

#include "Controllers/Services/ServiceSettingsVC.h"

// "转诊": the page of a doctor's referral service. It leads to the referral screens (refer a fan
// patient, the referral history, the referral income) and takes the service online or offline.
class ReferralServerVC final : public ServiceSettingsVC {
    Q_OBJECT
public:
    static constexpr auto kTitle = "转诊";

    explicit ReferralServerVC(QWidget* parent = nullptr);

    std::shared_ptr<DocSevListModel> docSevListModel() const { return record_cast<DocSevListModel>(record()); }
    void setDocSevListModel(std::shared_ptr<DocSevListModel> service) { setRecord(std::move(service)); }

    QList<QList<Row>> sections() const override;

protected:
    QString pageTitle() const override;
    QString noticeText() const override;
    bool hasAuditNote(int) const override { return false; }
    bool postsBackClinData() const override { return false; }
    void selectReferralRow(Row row) override;
};
