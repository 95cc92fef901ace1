#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Clinic/QRVClinicBarView.h"
#include "Controllers/Clinic/QRVPromptView.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Clinic/ClinicModel.h"
#include "Models/Clinic/ClinicServeModel.h"
#include "Platform/ui/CellHeightCache.h"
#include "Platform/ui/RefreshHeader.h"
#include "Platform/ui/TableView.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class QRVCloudClinicHeaderCell;
class QRVDoctorCell;
class QRVClinicServeCheckCell;

// The manager's clinic tab ("我的云诊所"): the current clinic's header, its audit prompts, and under
// a two-button bar either its doctors or its own services, online and offline. It follows the
// drawer's clinic changes and the audit submissions, opens the settings of the clinic's appointment
// service (opening the service first when the clinic has not yet), and leads to the clinic's page,
// a doctor's page and the invitation of a doctor.
class QRVCloudClinicVc final : public BaseViewController,
                               public platform::TableViewDataSource,
                               public platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr auto kClinicTag = "clinic";
    static constexpr auto kDoctorTag = "doctor";
    static constexpr auto kClinicServeTag = "clinicServe";
    static constexpr auto kClinicListTag = "clinicList";
    static constexpr auto kAddClinicServeTag = "addClinicServe";
    static constexpr auto kTitle = "我的云诊所";
    static constexpr auto kAddDoctorTitle = "添加医生";
    static constexpr auto kOnlineTitle = "已上线服务";
    static constexpr auto kOfflineTitle = "未上线服务";
    static constexpr auto kFailureText = "网络过慢，请稍候重试";
    static constexpr auto kDotImage = "dot@2x.png";
    static constexpr int kBarsHeight = 64 + 49;
    static constexpr int kBarHeight = 50;
    static constexpr int kServicesHeaderHeight = 40;
    static constexpr int kSectionFooterHeight = 10;
    // The settings page of a clinic service opened from this tab.
    static constexpr unsigned kServicePageType = 3;

    // The screens of the clinic's page, a doctor's page and the invitation belong to their own
    // screens, which install their makers here; without a maker the tap opens nothing.
    using ClinicPageMaker = std::function<platform::ViewController*(
        std::shared_ptr<ClinicModel> clinicModel, const QList<DoctorInfoModel>& docArray)>;
    using DoctorPageMaker = std::function<platform::ViewController*(qint64 onlyBeforModelCanNotRefreshState,
        std::shared_ptr<DoctorInfoModel> docInfoModel, std::shared_ptr<ClinicModel> clinicModel)>;
    using AddDoctorMaker = std::function<platform::ViewController*(std::shared_ptr<ClinicModel> clinicModel)>;
    static void setClinicPageMaker(ClinicPageMaker maker);
    static void setDoctorPageMaker(DoctorPageMaker maker);
    static void setAddDoctorMaker(AddDoctorMaker maker);
    static const ClinicPageMaker& clinicPageMaker();
    static const DoctorPageMaker& doctorPageMaker();
    static const AddDoctorMaker& addDoctorMaker();

    explicit QRVCloudClinicVc(QWidget* parent = nullptr);
    ~QRVCloudClinicVc() override;

    std::shared_ptr<ClinicModel> clinicInfoModel() const { return m_clinicInfoModel; }
    const std::optional<QList<DoctorInfoModel>>& clinicDocArr() const { return m_clinicDocArr; }
    const QList<ClinicServeModel>& clinicServeArray() const { return m_clinicServeArray; }
    const QList<ClinicServeModel>& clinicServeOnlineArray() const { return m_online; }
    const QList<ClinicServeModel>& clinicServeOfflineArray() const { return m_offline; }
    std::shared_ptr<ClinicModel> deFaultClinModel() const { return m_deFaultClinModel; }
    const std::optional<RecordList>& stateList() const { return m_stateList; }
    unsigned choose() const { return m_choose; }
    QRVClinicBarView* barHeaderView();
    QRVPromptView* promptView() const { return m_promptView; }
    platform::TableView* clinicTableView() const { return m_table; }
    platform::RefreshHeader* refreshHeader() const { return m_header; }
    const platform::CellHeightCache& heightCache() const { return m_heightCache; }
    QWidget* leftButton() const;
    QWidget* rightButton() const;

    void headerRereshing();
    void managerPreClinicList();
    void packup(const QVariant& object);
    void backToServer(const QVariant& object, const QVariantMap& userInfo);
    void addDoctor();
    void pushToVcWith(const ClinicServeModel& service);
    void doLeftAc() override;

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

    // The services view's header band: a white strip with the title in green over a green line.
    static QWidget* headerViewWithTitile(const QString& title, int width);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    // The clinic id the three lists are asked for: the current clinic's, else the stored one.
    std::optional<QString> listClinicId() const;
    void sendForClinic(
        const char* tag, QLatin1StringView path, const RecordClass* cls, const std::optional<QString>& id);
    void chooseClinic(const RecordList& rows);
    void takeServices(const RecordList& rows);
    void redrawLeftButton();
    void openServicePage(const ClinicServeModel& service);
    void dataChanged();
    // The list a services-view section shows.
    const QList<ClinicServeModel>& servicesOf(int section) const;
    bool showsBothServiceLists() const { return !m_online.isEmpty() && !m_offline.isEmpty(); }

    std::shared_ptr<ClinicModel> m_clinicInfoModel;
    std::optional<QList<DoctorInfoModel>> m_clinicDocArr;
    QList<ClinicServeModel> m_clinicServeArray;
    QList<ClinicServeModel> m_online;
    QList<ClinicServeModel> m_offline;
    std::shared_ptr<ClinicModel> m_deFaultClinModel;
    std::optional<RecordList> m_stateList;
    unsigned m_choose = 0;
    // The clinic the lists were last asked for: answers for another one come too late to be shown.
    std::optional<QString> m_askedClinicId;
    QPointer<QRVClinicBarView> m_bar;
    QPointer<QRVPromptView> m_promptView;
    QPointer<platform::TableView> m_table;
    QPointer<platform::RefreshHeader> m_header;
    platform::CellHeightCache m_heightCache;
    QPointer<QRVCloudClinicHeaderCell> m_headerTemplate;
    QPointer<QRVDoctorCell> m_doctorTemplate;
    QPointer<QRVClinicServeCheckCell> m_serviceTemplate;
};
