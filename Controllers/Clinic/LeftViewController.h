#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Clinic/ClinicCell.h"
#include "Models/ClinicModel.h"
#include "Models/DoctorInfoModel.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/RefreshHeader.h"
#include "Platform/ui/TableView.h"

#include <QLabel>
#include <QPointer>
#include <memory>

class ClinicAORCell;

// The doctor's clinic drawer ("云诊所"): the clinics the doctor is bound to and the invitations
// waiting for an answer, the current clinic's check mark, and without either a picture and, while the
// account runs no clinic, the way to create one. A bound clinic chosen becomes current for the whole
// app; a counter leads to the matching orders; an invitation is accepted or refused at once; a row's
// sheet opens the clinic's page or the page that unbinds the doctor.
class LeftViewController final : public BaseViewController,
                                 public platform::TableViewDataSource,
                                 public platform::TableViewDelegate,
                                 public refuseAccDedegate {
    Q_OBJECT
public:
    static constexpr auto kDocInvitesTag = "docInvites";
    static constexpr auto kAgreeInviteTag = "agreeInvite";
    static constexpr auto kRefuseInviteTag = "refuseInvite";
    static constexpr auto kTitle = "云诊所";
    static constexpr auto kPackupTitle = "收起";
    static constexpr auto kCreateClinicTitle = "立即开通我的云诊所";
    static constexpr auto kAgreedText = "您同意了邀请";
    static constexpr auto kRefusedText = "您拒绝了邀请";
    static constexpr auto kPreviewTitle = "预览";
    static constexpr auto kCancelTitle = "解除绑定";
    static constexpr auto kEmptyImage = "services_noclinic";

    explicit LeftViewController(QWidget* parent = nullptr);
    ~LeftViewController() override;

    const QList<ClinicModel>& dataList() const { return m_dataList; }
    int index() const { return m_index; }
    platform::TableView* baseTable() const { return m_table; }
    platform::RefreshHeader* refreshHeader() const { return m_header; }
    QLabel* faceImgView() const { return m_faceImgView; }
    platform::Button* createClincBtn() const { return m_createClincBtn; }

    void requestFromSever();
    void headerRereshing();
    void packup();
    void defaltSelectOrderVC();
    void click_For_Msg(const QVariant& row);
    void click_NewOrder(const QVariant& row);
    void click_For_Server(const QVariant& row);
    void viewClinicDetail(const QVariant& clinic);
    void cancelBanding(const QVariant& clinic);
    void clickedWithTag(int tag, const ClinicModel& model) override;
    void displayCreateBtn();
    void createClinicAction();

    // The unbind page's address: the clinic and the doctor as numbers, on the API host.
    static QString cancelBindingUrl(qint64 clinicId, qint64 doctorId);

    int numberOfSectionsInTableView(platform::TableView* tableView) override;
    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    int heightForFooterInSection(platform::TableView* tableView, int section) override;
    bool shouldHighlightRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void clickCounter(const QVariant& row, int via, int ClinicModel::*count);
    void takeInvites(const RecordList& rows);
    void markCurrent();
    void pushPage(const QString& title, const QString& url);

    QList<ClinicModel> m_dataList;
    int m_index = 0;
    int m_clickIndex = 0;
    std::shared_ptr<DoctorInfoModel> m_doctorInfo;
    QPointer<platform::TableView> m_table;
    QPointer<platform::RefreshHeader> m_header;
    QPointer<QLabel> m_faceImgView;
    QPointer<platform::Button> m_createClincBtn;
    QPointer<ClinicAORCell> m_boundTemplate;
    QPointer<ClinicCell> m_inviteTemplate;
};
