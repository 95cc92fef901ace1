#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Utils/Dialogs/CustomActionSheet.h"
#include "Controllers/Utils/Widgets/LoginTextField.h"
#include "Models/Account/ManagerinfoModel.h"
#include "Models/Clinic/ClinicModel.h"
#include "Models/Clinic/DivideModel.h"

#include <QList>
#include <QPointer>
#include <memory>
#include <optional>

namespace platform {
class ContactPickerViewController;
}

// "添加合作伙伴": adds a partner to the profit-share members of one service, typed or taken from the
// address book. A number the server does not know is invited instead: an invitation id, then the
// invitation text by WeChat, SMS or QQ.
class AddPartnerViewController final : public BaseViewController, public CustomActionSheetDelegate {
    Q_OBJECT
public:
    static constexpr auto kTitle = "添加合作伙伴";
    static constexpr auto kAddressBookTitle = "通讯录";
    static constexpr auto kHelpTitle = "帮助说明";
    static constexpr auto kNameHint = "请填写正确的合伙人姓名";
    static constexpr auto kMobileHint = "您输入的手机号码格式不正确";
    static constexpr auto kExistsHint = "合伙人已存在";
    static constexpr auto kTooLongHint = "不能输入更多";
    static constexpr auto kDigitsHint = "请输入0~9数字";
    static constexpr auto kUnregisteredText
        = "您输入的合伙人尚未注册，无法被邀请到您的云诊所，赶快向TA发送您的邀请信息吧!";
    static constexpr auto kInviteTitle = "邀请TA加入";
    static constexpr auto kSlowText = "网络过慢，请稍候重试";
    static constexpr auto kNoWeChatText = "您尚未安装微信";
    static constexpr auto kAddTag = "addPartner";
    static constexpr auto kInviteTag = "invitePartner";
    static constexpr auto kInviteIdKey = "inviteID";
    static constexpr auto kAddedNotification = "changedDivide";
    static constexpr int kMobileLength = 11;
    static constexpr qint64 kCloseDelayMs = 1000;

    explicit AddPartnerViewController(QWidget* parent = nullptr);
    ~AddPartnerViewController() override;

    // The service record (a copy is kept), its clinic, and the current members when there are any.
    void setDocServiceModel(const BaseInfoPtr& record);
    void setClinicModel(std::shared_ptr<ClinicModel> clinic) { m_clinicModel = std::move(clinic); }
    void setDataArray(const QList<DivideModel>& members) { m_dataArray = members; }

    LoginTextField* nameField() const { return m_nameField; }
    LoginTextField* mobileField() const { return m_mobileField; }
    QPointer<CustomActionSheet> sheet() const { return m_sheet; }
    QPointer<platform::ContactPickerViewController> picker() const { return m_picker; }

    // The mobile field's filter: whether a change may stay.
    bool shouldChangeMobile(int location, int length, const QString& replacement);
    static bool isMobileNumber(const QString& mobile);
    // The invitation text for the stored invitation id.
    QString invitationText() const;

    void btnClick();
    void add_address();
    void openHelp();

    void choseAtIndex(int index) override;
    void sendFriendsContent();
    void sendSMSContent();
    void QQ();
    void handleSendResult(int sendResult);

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;

private:
    void initUI();
    void askToInvite();
    void requestInvitation();
    void sendTo(int target);
    void showSheet();
    qint64 serviceId() const;

    BaseInfoPtr m_docServiceModel;
    std::shared_ptr<ClinicModel> m_clinicModel;
    std::optional<QList<DivideModel>> m_dataArray;
    ManagerinfoModel m_managerInfo;
    QPointer<LoginTextField> m_nameField;
    QPointer<LoginTextField> m_mobileField;
    QPointer<CustomActionSheet> m_sheet;
    QPointer<platform::ContactPickerViewController> m_picker;
};
