#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Utils/Widgets/SmileView.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Clinic/ClinicModel.h"
#include "Models/Services/DocSevListModel.h"
#include "Models/Services/ServiceKind.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/RefreshHeader.h"
#include "Platform/ui/TableView.h"

#include <QLabel>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

// The doctor's services tab ("服务管理"): the services of the current clinic in an online and an
// offline section. A catalogue service not yet opened, and the server's row for a new custom service,
// are created first and then opened. It follows the drawer's clinic changes and reloads when another
// screen reports a change; a doctor bound to no clinic is offered to open his own cloud clinic.
class ServiceViewController final : public BaseViewController,
                                    public platform::TableViewDataSource,
                                    public platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr auto kPreInvite = "PreInvite";
    static constexpr auto kDocPreInvites = "docPreInvites";
    static constexpr auto kViewDocList = "viewDoc_List";
    static constexpr auto kSwichOn = "swichOn";
    static constexpr auto kTitle = "服务管理";
    static constexpr auto kOnlineTitle = "  已上线服务";
    static constexpr auto kOfflineTitle = "  未上线服务";
    static constexpr auto kUnboundTitle = "未绑定诊所";
    static constexpr auto kCreateClinicTitle = "立即开通我的云诊所";
    static constexpr auto kEmptyText = "您尚未添加任何服务！";
    static constexpr auto kFailureText = "网络过慢，请稍候重试";
    static constexpr auto kDotImage = "dot@2x.png";
    static constexpr auto kNoClinicImage = "services_noclinic";
    static constexpr int kBarsHeight = 64 + 49;
    static constexpr int kHeaderHeight = 50;

    // What a service page is given. A page opened from a row also gets `onOffBlock`, which it calls
    // after switching the service online or offline; a page opened after a create does not.
    struct PageInput {
        std::shared_ptr<DocSevListModel> service;
        std::shared_ptr<DoctorInfoModel> docInfo;
        std::shared_ptr<ClinicModel> clinicModel;
        std::function<void()> onOffBlock;
    };
    // The service pages belong to their own screens, which install their makers here; a page without
    // a maker opens nothing.
    using ScreenMaker = std::function<platform::ViewController*(const PageInput& input)>;
    static void setScreenMaker(ServiceKind::Page page, ScreenMaker maker);
    // The maker installed for the page, for the other lists of a doctor's services; empty when none.
    static ScreenMaker screenMaker(ServiceKind::Page page);

    explicit ServiceViewController(QWidget* parent = nullptr);
    ~ServiceViewController() override;

    std::shared_ptr<ClinicModel> deFaultClinModel() const { return m_deFaultClinModel; }
    const RecordList& dataList() const { return m_dataList; }
    const std::optional<QList<DocSevListModel>>& serviceList() const { return m_serviceList; }
    const QList<DocSevListModel>& onlineRows() const { return m_online; }
    const QList<DocSevListModel>& offlineRows() const { return m_offline; }
    platform::TableView* tableView() const { return m_table; }
    SmileView* smileView() const { return m_smileView; }
    QLabel* noClinicView() const { return m_noClinicView; }
    platform::Button* createClinicButton() const { return m_createButton; }
    platform::RefreshHeader* refreshHeader() const { return m_header; }
    QWidget* leftButton() const;

    void packup(const QVariant& object);
    void backToOrder(const QVariant& object, const QVariantMap& userInfo);
    void reloadServiceList(bool withHud = false);
    void createClinicAction();
    void doLeftAc() override;

    int numberOfSectionsInTableView(platform::TableView* tableView) override;
    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    int heightForFooterInSection(platform::TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(platform::TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    bool isDoctor() const;
    void sendPreInvite();
    void sendDocPreInvites();
    // As a pull of the list does.
    void refresh();
    void chooseClinic(const RecordList& rows);
    void takeServiceList(const RecordList& rows);
    void redrawLeftButton();
    void sendCreate(const QString& serviceId);
    void openPage(const std::shared_ptr<DocSevListModel>& service, bool fromRow);
    const QList<DocSevListModel>& rowsOf(int section) const;

    std::shared_ptr<ClinicModel> m_deFaultClinModel;
    RecordList m_dataList;
    std::optional<QList<DocSevListModel>> m_serviceList;
    QList<DocSevListModel> m_online;
    QList<DocSevListModel> m_offline;
    std::shared_ptr<DocSevListModel> m_opening;
    std::shared_ptr<DoctorInfoModel> m_doctorInfo;
    QPointer<platform::TableView> m_table;
    QPointer<SmileView> m_smileView;
    QPointer<QLabel> m_noClinicView;
    QPointer<platform::Button> m_createButton;
    QPointer<platform::RefreshHeader> m_header;
};
