#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Services/LabSwitchCell.h"
#include "Models/Clinic/ClinicModel.h"
#include "Models/Services/DocSevListModel.h"
#include "Models/Services/PublicModel.h"
#include "Platform/ui/TableView.h"

#include <QPointer>
#include <memory>

// "添加服务": the platform's service catalogue with a switch per service. On opens the service for
// the doctor in the clinic, off deletes the doctor's service after a question, and the last row adds
// a new custom service. In manager mode it works on the given doctor in the given clinic; otherwise
// on the signed-in doctor in his current clinic.
class AddServerController final : public BaseViewController,
                                  public platform::TableViewDataSource,
                                  public platform::TableViewDelegate,
                                  public swichDelegate {
    Q_OBJECT
public:
    static constexpr auto kPublicServer = "publicServer";
    static constexpr auto kSwichOn = "swichOn";
    static constexpr auto kSwichOff = "swichOff";
    static constexpr auto kTitle = "添加服务";
    static constexpr auto kCustomName = "自定义";
    static constexpr auto kAddedText = "添加成功";
    static constexpr auto kDeletedText = "删除成功";
    static constexpr auto kQuestionTitle = "温馨提示";
    static constexpr auto kQuestion
        = "确定要删除该服务吗？一旦删除该服务将不再网上显示（注：之前用户对该服务下的订单不受影响，"
          "您还需及时对这些订单进行处理）。";
    static constexpr int kManagerMode = 2016;

    explicit AddServerController(QWidget* parent = nullptr);

    void setDoctorID(const QString& doctorID) { m_doctorID = doctorID; }
    void setClinicID(const QString& clinicID) { m_clinicID = clinicID; }
    void setTag_2016(int tag) { m_tag2016 = tag; }
    void setBeforeModelAry(const QList<DocSevListModel>& services) { m_services = services; }
    void setDeFaultClinModel(std::shared_ptr<ClinicModel> clinic) { m_deFaultClinModel = std::move(clinic); }

    const QList<PublicModel>& dataList() const { return m_rows; }
    // The doctor's services as this visit knows them: the opener's, plus creates, less deletes.
    const QList<DocSevListModel>& services() const { return m_services; }
    platform::TableView* tableView() const { return m_table; }

    void swichValueChanged(platform::Switch* swich, const PublicModel& publicModel,
        const std::shared_ptr<DocSevListModel>& docSevListModel) override;
    void clickAddServerBtn() override;

    int numberOfSectionsInTableView(platform::TableView* tableView) override;
    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    int heightForFooterInSection(platform::TableView* tableView, int section) override;

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void sendCreate(const QString& serviceId);
    void askToDelete(platform::Switch* swich, const DocSevListModel& service);
    QString doctorId() const;
    QString clinicId() const;

    QString m_doctorID;
    QString m_clinicID;
    int m_tag2016 = 0;
    QList<DocSevListModel> m_services;
    std::shared_ptr<ClinicModel> m_deFaultClinModel;
    QList<PublicModel> m_rows;
    QPointer<platform::TableView> m_table;
    // The switch whose change is on its way to the server, so that a refusal can set it back; none
    // for the add button.
    QPointer<platform::Switch> m_pendingSwitch;
    bool m_creatingForRow = false;
    std::optional<qint64> m_deletingId;
};
