/*
 * Acts as its own table source, table delegate and action sheet delegate, so the table's
 * questions, row taps and sheet choices come back to one object. The membership state and the
 * shared doctor and clinic records come in through the constructor, and server replies come in
 * through onRequestFinished together with the tag of their request. Services are held as one full
 * list and as an online and an offline list, and servicesOf picks between the last two by table
 * section. Widgets are held through QPointer, and public getters expose them and the lists for
 * reading.
 */
#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Utils/Dialogs/CustomActionSheet.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Clinic/ClinicModel.h"
#include "Models/Services/DocSevListModel.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/RefreshHeader.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/WebView.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

// A clinic manager's page of one doctor of the clinic, by the doctor's membership: an invitation to
// withdraw, a refused one to send again or withdraw, or for a bound doctor his services in the clinic,
// his information page, the preview and sharing of his public page, whether he manages his own
// services and profit shares, and the server's unbinding page.
class DoctorManagerVC final : public BaseViewController,
                              public platform::TableViewDataSource,
                              public platform::TableViewDelegate,
                              public CustomActionSheetDelegate {
    Q_OBJECT
public:
    // onRequestFinished is handed a tag with each reply, so these strings must stay different from
    // one another for the replies to be told apart.
    static constexpr auto kServiceListTag = "viewDoc_List";
    static constexpr auto kDoctorInfoTag = "headDoctorInfo_List";
    static constexpr auto kDividendsTag = "doctor_dividends_open";
    static constexpr auto kCreateTag = "swichOn";
    static constexpr auto kRepeatInviteTag = "addDoctor";
    static constexpr auto kDeleteInviteTag = "deleteInvite";
    // Notifications are matched by their name, so posters and observers must share this exact
    // spelling; changing a letter on one side would silently cut the link.
    static constexpr auto kRepeatedNotification = "k_Notyfication_Repeate_Invite_Doctor";
    static constexpr auto kWithdrawnNotification = "k_Notyfication_Delete_Invite_Doctor";
    static constexpr auto kInvitedText = "正在邀请中...";
    static constexpr auto kRefusedText = "对方已拒绝您的邀请";
    static constexpr auto kReinviteTitle = "重新邀请";
    static constexpr auto kWithdrawTitle = "取消邀请";
    static constexpr auto kWithdrawQuestion = "确认取消邀请吗";
    static constexpr auto kReinvitedText = "邀请成功";
    static constexpr auto kWithdrawnText = "已取消邀请";
    static constexpr auto kFailureText = "网络过慢，请稍候重试";
    static constexpr auto kOnlineTitle = "  已上线服务";
    static constexpr auto kOfflineTitle = "  未上线服务";
    static constexpr auto kPreviewRowTitle = "预览医生详情";
    static constexpr auto kShareRowTitle = "分享";
    static constexpr auto kShareLockedText = "审核通过前无法分享";
    static constexpr auto kShareRefusedText = "医生信息未审核通过，无法分享";
    static constexpr auto kDividendsRowTitle = "医生管理服务与分成";
    static constexpr auto kUnbindRowTitle = "取消绑定";
    static constexpr auto kLastOfflinePicture = "customservice_gray_32";
    static constexpr int kWithdrawAlertTag = 10;
    static constexpr int kShareLabelTag = 400;
    static constexpr qint64 kManagerIdentify = 52273751;
    static constexpr qint64 kCloseDelayMs = 1000;
    static constexpr int kTopBars = 64;
    static constexpr int kRowHeight = 44;
    static constexpr int kServiceHeaderHeight = 40;
    static constexpr int kFooterHeight = 10;

    // The doctor's information page and the service adding page belong to their own screens, which
    // install their makers here; without a maker the row opens nothing.
    using PersonInfoMaker = std::function<platform::ViewController*(std::shared_ptr<DoctorInfoModel> doctor)>;
    struct AddServerInput {
        QString doctorID;
        QString clinicID;
        int tag_2016 = 2016;
        // The optional keeps two cases apart: no list was handed over, and a list was handed over
        // that is empty.
        std::optional<QList<DocSevListModel>> beforeModelAry;
    };
    using AddServerMaker = std::function<platform::ViewController*(const AddServerInput& input)>;
    // The makers are set on the class and not on one page, so a single installation serves every
    // instance and has to happen before a row that needs it is tapped.
    static void setPersonInfoMaker(PersonInfoMaker maker);
    static void setAddServerMaker(AddServerMaker maker);

    DoctorManagerVC(qint64 onlyBeforModelCanNotRefreshState, std::shared_ptr<DoctorInfoModel> docInfoModel,
        std::shared_ptr<ClinicModel> clinicModel, QWidget* parent = nullptr);
    ~DoctorManagerVC() override;

    qint64 state() const { return m_state; }
    std::shared_ptr<DoctorInfoModel> docInfoModel() const { return m_docInfoModel; }
    // The list getters return references to the members, so what a caller sees changes when the
    // page takes new services; copy the list to keep it across a reload or beyond the page's life.
    const QList<DocSevListModel>& dataList() const { return m_dataList; }
    const QList<DocSevListModel>& online() const { return m_online; }
    const QList<DocSevListModel>& offline() const { return m_offline; }
    bool doctorCanEditDividends() const { return m_doctorCanEditDividends; }
    // The widget getters read a QPointer at the moment of the call: the result is null once the
    // widget is gone, and a raw pointer kept by the caller is not cleared later.
    platform::TableView* baseTable() const { return m_baseTable; }
    QLabel* stateLab() const { return m_stateLab; }
    platform::Button* previewBtn() const { return m_previewBtn; }
    platform::Button* cancelBand() const { return m_cancelBand; }
    platform::RefreshHeader* refreshHeader() const { return m_header; }
    // Returned as a QPointer, so unlike the raw pointers above a copy kept by the caller turns
    // null by itself when the sheet is destroyed.
    QPointer<CustomActionSheet> sheet() const { return m_sheet; }
    platform::WebView* unbindingView() const { return m_unbindingView; }

    // The page's addresses: the preview, the shared link and the unbinding page.
    QString previewUrl() const;
    QString shareUrl() const;
    QString unbindingUrl() const;

    void headerRereshing();
    void previewAction();
    void cancelBtnAction();
    void shareClick();
    void switchDoctorServiceDividends();
    void pushServerEditor(const DocSevListModel& service);
    void addserver();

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

    // The choice arrives as a bare index, so the order of the entries given to the sheet and the
    // meaning given to each index here must be changed together.
    void choseAtIndex(int index) override;

    // A reply may lack its message, object or list; each optional has to be tested before use, and
    // an absent list is not the same as an empty one.
    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;

private:
    void observe();
    void pushScreen(platform::ViewController* screen);
    void buildStateViews();
    void sendCreate(const QString& serviceId);
    void openEditor(const std::shared_ptr<DocSevListModel>& service, bool fromRow);
    void changedDoctor(const QVariant& object);
    void changedAvatar(const QVariantMap& userInfo);
    void takeServices(const RecordList& rows);
    // Section 1 gives the online services and any other number the offline ones, without a range
    // check: servicesOf(2) and servicesOf(0) both return m_offline, so ask only for sections that
    // show services.
    const QList<DocSevListModel>& servicesOf(int section) const { return section == 1 ? m_online : m_offline; }
    // An empty optional differs from 0, so a call without a value can be told from one that passes
    // 0.
    RequestParams dividendParams(std::optional<int> dividends) const;
    bool isShareable() const;

    // Has no default value here, unlike the flag below, so each constructor must set it before it
    // is read.
    qint64 m_state;
    // Shared with other holders: the record lives as long as one of them keeps it, and a change
    // made through one pointer is seen through the others.
    std::shared_ptr<DoctorInfoModel> m_docInfoModel;
    std::shared_ptr<ClinicModel> m_clinicModel;
    QList<DocSevListModel> m_dataList;
    QList<DocSevListModel> m_online;
    QList<DocSevListModel> m_offline;
    bool m_doctorCanEditDividends = false;
    // These pointers do not own their widgets and become null when Qt deletes them, for example
    // along with a parent, so check them before use in late callbacks.
    QPointer<platform::TableView> m_baseTable;
    QPointer<QLabel> m_stateLab;
    QPointer<platform::Button> m_previewBtn;
    QPointer<platform::Button> m_cancelBand;
    QPointer<platform::RefreshHeader> m_header;
    QPointer<CustomActionSheet> m_sheet;
    QPointer<platform::WebView> m_unbindingView;
};
