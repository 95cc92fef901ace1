#pragma once

#include "Controllers/Services/ServiceSettingsVC.h"

// The settings page of a doctor's video (kinds 3 and 7), text-and-picture consultation (kind 4) or
// appointment (kind 6) service: price, for appointments the weekly time and the audit, the profit
// share and the online/offline switch. A consultation cannot go online without a profit share.
class VideoServerVC final : public ServiceSettingsVC {
    Q_OBJECT
public:
    static constexpr auto kNoDivideText = "服务分成未设置，不能上线";
    static constexpr auto kWebConsoleSetting = "web/console_host";

    explicit VideoServerVC(QWidget* parent = nullptr);

    std::shared_ptr<DocSevListModel> docSevListModel() const { return record_cast<DocSevListModel>(record()); }
    void setDocSevListModel(std::shared_ptr<DocSevListModel> service) { setRecord(std::move(service)); }
    // 1 for the video kinds, 2 for the consultation, 3 for the appointment; set when the page loads.
    unsigned type() const { return m_type; }

    QList<QList<Row>> sections() const override;
    static unsigned typeFor(qint64 serviceId);
    // The notice over the list for the service's kind; none for the appointment.
    static QString noticeFor(qint64 serviceId);

protected:
    void viewDidLoad() override;
    QString noticeText() const override;
    void switchTapped() override;

private:
    unsigned m_type = 0;
};
