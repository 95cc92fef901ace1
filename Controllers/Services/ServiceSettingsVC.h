#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Services/ServicePage.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Clinic/ClinicModel.h"
#include "Models/Services/DocSevListModel.h"
#include "Platform/ui/TableView.h"

#include <QPointer>
#include <functional>
#include <memory>

// What the settings pages of the video, consultation and appointment services, of a clinic's own
// service and of the referral service share: a list of VideoSevCell rows over one service record,
// the online/offline switch and the confirmed delete. Each page says which rows it shows, where it
// sends its changes and what it announces.
class ServiceSettingsVC : public BaseViewController,
                          public platform::TableViewDataSource,
                          public platform::TableViewDelegate {
    Q_OBJECT
public:
    enum class Row { Price, Time, Divide, Audit, Online, Delete, ReferPatient, ReferHistory, ReferIncome };

    explicit ServiceSettingsVC(QWidget* parent = nullptr);
    ~ServiceSettingsVC() override;

    BaseInfoPtr record() const { return m_record; }
    // Also recomputes `time` and `lineType`.
    void setRecord(BaseInfoPtr record);
    std::shared_ptr<DoctorInfoModel> docInfo() const { return m_docInfo; }
    void setDocInfo(std::shared_ptr<DoctorInfoModel> doctor) { m_docInfo = std::move(doctor); }
    std::shared_ptr<ClinicModel> clinicModel() const { return m_clinicModel; }
    void setClinicModel(std::shared_ptr<ClinicModel> clinic) { m_clinicModel = std::move(clinic); }
    void setOnOffBlock(std::function<void()> block) { m_onOffBlock = std::move(block); }

    QString time() const { return m_time; }
    QString lineType() const { return m_lineType; }
    QString divideStr() const { return m_divideStr; }
    platform::TableView* tableView() const { return m_table; }

    virtual QList<QList<Row>> sections() const = 0;
    platform::IndexPath indexOf(Row row) const;
    bool isShown(Row row) const;
    // The service's fields, whichever of the two service records the page holds.
    DocSevListModel fields() const;

    void onlineOfoffline(const QString& online);
    void deleteBtnClick();
    static QWidget* titleVew(const QString& text);

    int numberOfSectionsInTableView(platform::TableView* tableView) override;
    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    int heightForFooterInSection(platform::TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(platform::TableView* tableView, int section) override;
    QWidget* viewForFooterInSection(platform::TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

    virtual QString pageTitle() const;
    // The records a "changedDocService" may hand the page.
    virtual QList<const RecordClass*> acceptedKinds() const;
    virtual bool redrawsOnDivide() const { return false; }
    virtual bool postsBackClinData() const { return true; }
    // The notice over the first section; none by default.
    virtual QString noticeText() const { return {}; }
    // Whether the section carries the audit note under it.
    virtual bool hasAuditNote(int section) const;
    // The tap on the online row: by default the other state, unchecked.
    virtual void switchTapped();
    virtual void selectReferralRow(Row row);
    // Where the two changes go.
    virtual bool clinicPaths() const { return false; }
    // After a successful delete, before the close.
    virtual void deleted();

    void reload();
    void push(platform::ViewController* screen);
    void openEditor(ServicePage::Editor editor, qint64 flag = 0, int appointType = 0);

    BaseInfoPtr m_record;
    std::shared_ptr<DoctorInfoModel> m_docInfo;
    std::shared_ptr<ClinicModel> m_clinicModel;
    std::function<void()> m_onOffBlock;
    QString m_time;
    QString m_lineType;
    QString m_divideStr;
    QPointer<platform::TableView> m_table;

private:
    void observe();
    bool isReferral() const;
    QString leftText(Row row) const;
    QString rightText(Row row) const;
    QColor leftColor(Row row) const;
};
