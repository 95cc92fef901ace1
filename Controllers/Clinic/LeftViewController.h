#pragma once

#include "Controllers/Clinic/ClinicCell.h"
#include "Controllers/Clinic/ClinicDrawerVC.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Platform/ui/Button.h"

#include <QLabel>
#include <memory>

class ClinicAORCell;

// The doctor's clinic drawer ("云诊所"): the clinics the doctor is bound to and the invitations
// waiting for an answer, the current clinic's check mark, and without either a picture and, while the
// account runs no clinic, the way to create one. A bound clinic chosen becomes current for the whole
// app; a counter leads to the matching orders; an invitation is accepted or refused at once; a row's
// sheet opens the clinic's page or the page that unbinds the doctor.
class LeftViewController final : public ClinicDrawerVC, public refuseAccDedegate {
    Q_OBJECT
public:
    static constexpr auto kDocInvitesTag = "docInvites";
    static constexpr auto kAgreeInviteTag = "agreeInvite";
    static constexpr auto kRefuseInviteTag = "refuseInvite";
    static constexpr auto kTitle = "云诊所";
    static constexpr auto kCreateClinicTitle = "立即开通我的云诊所";
    static constexpr auto kAgreedText = "您同意了邀请";
    static constexpr auto kRefusedText = "您拒绝了邀请";
    static constexpr auto kCancelTitle = "解除绑定";
    static constexpr auto kEmptyImage = "services_noclinic";

    explicit LeftViewController(QWidget* parent = nullptr);

    QLabel* faceImgView() const { return m_faceImgView; }
    platform::Button* createClincBtn() const { return m_createClincBtn; }

    void requestFromSever() override;
    void cancelBanding(const QVariant& clinic);
    void clickedWithTag(int tag, const ClinicModel& model) override;
    void displayCreateBtn();
    void createClinicAction();

    // The unbind page's address: the clinic and the doctor as numbers, on the API host.
    static QString cancelBindingUrl(qint64 clinicId, qint64 doctorId);

    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;
    bool announcesOnPackup(const ClinicModel& row) const override;
    ClinicDrawerRow* rowOf(QObject* object) const override;
    qint64 previewIdOf(const ClinicModel& row) const override;

private:
    void takeInvites(const RecordList& rows);

    std::shared_ptr<DoctorInfoModel> m_doctorInfo;
    QPointer<QLabel> m_faceImgView;
    QPointer<platform::Button> m_createClincBtn;
    QPointer<ClinicAORCell> m_boundTemplate;
    QPointer<ClinicCell> m_inviteTemplate;
};
