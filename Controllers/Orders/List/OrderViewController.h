#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Orders/List/AdminListCtrl.h"
#include "Controllers/Orders/List/QRVAlertView.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Clinic/ClinicModel.h"
#include "Models/Orders/ScreeningModel.h"
#include "Platform/ui/RefreshHeader.h"
#include "Platform/ui/SlideTabView.h"

#include <QLabel>
#include <QPointer>
#include <memory>
#include <optional>

class QRVNavButton;

// The orders tab ("订单管理"): the current clinic's orders in four state tabs. It finds the current
// clinic of the doctor or manager, keeps the drawer button's clinic name and red dot up to date and
// follows the drawer's clinic changes. A doctor without a clinic sees an offer to open his own cloud
// clinic, and tips after he did; a manager filters the lists by the filter menu.
class OrderViewController final : public BaseViewController,
                                  public platform::SlideTabViewDataSource,
                                  public AdminListCtrlDelegate,
                                  public QRVAlertViewDelegate {
    Q_OBJECT
public:
    static constexpr auto kDocPreInvites = "docPreInvites";
    static constexpr auto kPreInvite = "PreInvite";
    static constexpr auto kClinicList = "clinicList";
    static constexpr auto kScreening = "screening";
    static constexpr auto kTitle = "订单管理";
    static constexpr auto kUnboundTitle = "未绑定诊所";
    static constexpr auto kCreateClinicTitle = "立即开通我的云诊所";
    static constexpr auto kAllTitle = "全部";
    static constexpr auto kDotImage = "dot@2x.png";
    static constexpr int kFirstTipTag = 100;
    static constexpr int kSecondTipTag = 200;
    static inline const QColor kTabTitleColor = Palette::kQuietGrey;

    explicit OrderViewController(QWidget* parent = nullptr);
    ~OrderViewController() override;

    std::shared_ptr<ClinicModel> deFaultClinModel() const { return m_deFaultClinModel; }
    const std::optional<RecordList>& dataList() const { return m_dataList; }
    std::shared_ptr<ScreeningModel> screeningModel() const { return m_screeningModel; }
    AdminListCtrl* adminListCtrl() const { return m_adminListCtrl; }
    platform::SlideTabView* slideView() const { return m_slideView; }
    bool hasTabs() const { return m_slideView && m_slideView->isBuilt(); }
    platform::TableView* scrollBody() const { return m_scrollBody; }
    QLabel* faceImgView() const { return m_faceImgView; }
    platform::Button* createClincBtn() const { return m_createClincBtn; }
    QWidget* lineView() const { return m_lineView; }
    platform::RefreshHeader* refreshHeader() const { return m_header; }
    QWidget* leftButton() const;
    QWidget* rightButton() const;
    // Whether the home's own views take touches (the filter menu turns them off while it fades).
    bool viewTakesTouches() const { return m_touches; }

    void backToOrder(const QVariant& object, const QVariantMap& userInfo);
    void packup(const QVariant& object);
    void refreshTabMenu(const std::shared_ptr<ScreeningModel>& model) { m_screeningModel = model; }
    void showMessage();
    void filtrate();
    void hideAdminListCtrl();
    void createClinicAction();
    void doLeftAc() override;

    // Slide tabs.
    int numberOfTabs(platform::SlideTabView* view) override;
    platform::ViewController* controllerAtIndex(platform::SlideTabView* view, int index) override;
    // Filter menu.
    void callbackWithSelecteClassEmployeList(const ScreeningModel& model) override;
    // Tips.
    void qrvAlertViewDidClickBtn(QRVAlertView* alertView, int index) override;

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    QList<platform::ViewController*> childViewControllersForAppearance() const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool isDoctor() const;
    void sendClinicList(bool withHud);
    void sendPreInvite();
    void takeClinicList(const std::optional<RecordList>& list, qint64 status);
    void showEmptyState();
    void buildTabs();
    void storePreviewClinic();
    void redrawLeftButton();
    void makeFilterButton();
    void setTouches(bool enabled);
    void selectRootTab(int index);

    std::shared_ptr<ClinicModel> m_deFaultClinModel;
    std::optional<RecordList> m_dataList;
    std::shared_ptr<ScreeningModel> m_screeningModel;
    QPointer<AdminListCtrl> m_adminListCtrl;
    QPointer<platform::SlideTabView> m_slideView;
    // The page a choice heard before the tabs were built asks for ("待服务" for the waiting counter).
    int m_pendingPage = 0;
    QPointer<platform::TableView> m_scrollBody;
    QPointer<QLabel> m_faceImgView;
    QPointer<platform::Button> m_createClincBtn;
    QPointer<QWidget> m_lineView;
    QPointer<platform::RefreshHeader> m_header;
    std::shared_ptr<DoctorInfoModel> m_doctorInfo;
    bool m_touches = true;
};
