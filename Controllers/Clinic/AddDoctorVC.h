#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Utils/Dialogs/CustomActionSheet.h"
#include "Controllers/Utils/Widgets/LoginTextField.h"
#include "Models/Account/ManagerinfoModel.h"
#include "Models/Clinic/ClinicModel.h"
#include "Platform/ui/Button.h"

#include <QPointer>
#include <memory>

namespace platform {
class ContactPickerViewController;
} // namespace platform

// "添加医生" / "添加云诊所管理员": adds a member doctor or another manager to a clinic by name and
// mobile number, typed or taken from the address book. A person without an account is invited
// instead: an invitation id, then the invitation text by WeChat, SMS or QQ.
class AddDoctorVC final : public BaseViewController, public CustomActionSheetDelegate {
    Q_OBJECT
public:
    enum Type : unsigned { Doctor = 0, Manager = 1 };

    static constexpr auto kAddDoctorTag = "addDoctor";
    static constexpr auto kAddManagerTag = "addManager";
    static constexpr auto kInviteDoctorTag = "inviteDoctor";
    static constexpr auto kInviteManagerTag = "inviteManager";
    static constexpr auto kInviteIdKey = "inviteID";
    static constexpr auto kInvitedDoctorNotification = "k_Notyfication_Invite_Doctor";
    static constexpr auto kInvitedManagerNotification = "k_Notyfication_Invite_Manager";
    static constexpr auto kAddressBookTitle = "通讯录";
    static constexpr auto kHelpTitle = "帮助说明";
    static constexpr auto kSubmitTitle = "确定";
    static constexpr auto kMobileHint = "您输入的手机号码格式不正确";
    static constexpr auto kSuccessText = "邀请成功";
    static constexpr auto kUnknownDoctorMsg = "医生不存在";
    static constexpr auto kAlreadyManagerMsg = "TA已是公司的管理员。";
    static constexpr auto kInviteTitle = "邀请TA加入";
    static constexpr auto kInviteFailedText = "服务异常";
    static constexpr qint64 kCloseDelayMs = 1000;
    static constexpr int kRowHeight = 44;

    // The texts that differ between inviting a doctor and a manager.
    struct Texts {
        const char* title;
        const char* nameHint;
        const char* unregisteredText;
        const char* invitationText; // %1 the inviter, %2 the link
    };
    static const Texts& textsFor(unsigned type);

    explicit AddDoctorVC(QWidget* parent = nullptr);
    ~AddDoctorVC() override;

    void setType(unsigned type) { m_type = type; }
    unsigned type() const { return m_type; }
    void setClinicModel(std::shared_ptr<ClinicModel> clinic) { m_clinicModel = std::move(clinic); }
    std::shared_ptr<ClinicModel> clinicModel() const { return m_clinicModel; }

    LoginTextField* docNameF() const { return m_docNameF; }
    LoginTextField* docTelF() const { return m_docTelF; }
    platform::Button* verifyBtn() const { return m_verifyBtn; }
    platform::Button* helpBtn() const { return m_helpBtn; }
    QPointer<CustomActionSheet> sheet() const { return m_sheet; }
    QPointer<platform::ContactPickerViewController> picker() const { return m_picker; }
    const QString& managerId() const { return m_managerId; }

    // The fields' filter: whether a change may stay.
    bool shouldChangeCharacters(LoginTextField* field, int location, int length, const QString& replacement);
    // The invitation text with the latest invitation id of the screen's kind.
    QString invitationText() const;

    void verifyAction();
    void addressBook();
    void openHelp();

    void choseAtIndex(int index) override;

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;

private:
    void initUI();
    void askToInvite();
    void requestInvitation();
    RequestParams personParams() const;
    static QString invitationId(const std::optional<QJsonObject>& result);

    unsigned m_type = Doctor;
    std::shared_ptr<ClinicModel> m_clinicModel;
    ManagerinfoModel m_managerInfo;
    QString m_managerId;
    QPointer<LoginTextField> m_docNameF;
    QPointer<LoginTextField> m_docTelF;
    QPointer<platform::Button> m_verifyBtn;
    QPointer<platform::Button> m_helpBtn;
    QPointer<CustomActionSheet> m_sheet;
    QPointer<platform::ContactPickerViewController> m_picker;
};
