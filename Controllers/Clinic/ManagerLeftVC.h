#pragma once

#include "Controllers/Clinic/ClinicDrawerVC.h"

class ChangeClinicListCell;

// The manager's clinic drawer ("云诊所列表"): the clinics the manager runs with their counters and
// the current one's check mark. A choice makes a clinic current for the whole app; a counter makes its
// clinic current and leads to the matching orders; a row's sheet opens the clinic's page.
class ManagerLeftVC final : public ClinicDrawerVC {
    Q_OBJECT
public:
    static constexpr auto kClinicListTag = "clinicList";
    static constexpr auto kLoginLogTag = "loginLog";
    static constexpr auto kTitle = "云诊所列表";

    explicit ManagerLeftVC(QWidget* parent = nullptr);

    void requestFromSever() override;

    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;
    ClinicDrawerRow* rowOf(QObject* object) const override;
    qint64 previewIdOf(const ClinicModel& row) const override;

private:
    ChangeClinicListCell* measuringCell();

    QPointer<ChangeClinicListCell> m_template;
};
