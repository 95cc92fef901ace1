#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Account/GetIdentityImageModel.h"
#include "Models/Clinic/ClinicModel.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ImagePickerController.h"

#include <QByteArray>
#include <QLabel>
#include <QPointer>
#include <optional>

// One certification picture of a clinic or of a doctor: shown in a square box, added, changed or
// deleted. A new picture is uploaded, then registered with the service as the document of its type.
class identityImageViewController final : public BaseViewController, public platform::ImagePickerControllerDelegate {
    Q_OBJECT
public:
    // A clinic manager working on a member doctor's documents.
    static constexpr qint64 kManagerIdentify = 52273751;
    static constexpr qint64 kCloseDelayMs = 1000;
    static constexpr auto kDoctorApprovedText
        = "您的资料审核通过,无法修改,欲修改资料请点击医生信息界面最下方的“提交审核”按钮,申请修改资料";
    static constexpr auto kClinicApprovedText
        = "您的资料审核通过,无法修改,欲修改资料请点击诊所信息界面最下方的“提交审核”按钮,申请修改资料";
    static constexpr auto kInReviewText = "您的资料正在审核中，当前无法修改";
    static constexpr auto kChangeInReviewText = "申请修改资料审核中，当前无法修改";

    explicit identityImageViewController(QWidget* parent = nullptr);

    void setSenderContent(const QString& name) { m_senderContent = name; }
    void setSendertype(qint64 type) { m_sendertype = type; }
    void setSenderIdentityModel(const std::optional<GetIdentityImageModel>& document);
    void setClinicModel(const std::optional<ClinicModel>& clinic) { m_clinicModel = clinic; }
    void setDocInfoModel(const std::optional<DoctorInfoModel>& doctor) { m_docInfoModel = doctor; }
    void setDocMaIdentify(qint64 identify) { m_docMaIdentify = identify; }

    QWidget* box() const { return m_box; }
    QLabel* imageView() const { return m_imageView; }
    QLabel* hintLabel() const { return m_hintLabel; }
    platform::Button* exampleButton() const { return m_exampleButton; }
    // The document's address as this screen knows it; none once deleted here.
    std::optional<QString> fileUrl() const { return m_fileUrl; }
    // The publish state that sets the hint and the locks.
    qint64 publishState() const;

    void boxTapped();
    // The picked picture: shown, then uploaded and registered.
    void uploadPicture(const QImage& picture);

    void didFinishPickingImage(platform::ImagePickerController* picker, const QImage& editedImage) override;
    void imagePickerControllerDidCancel(platform::ImagePickerController* picker) override;

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;

private:
    // Shows the toast of a lock that applies; false when the picture may be changed.
    bool lockedWithToast();
    void showMbHudWithInfoDown(const QString& text);
    void openSourceSheet();
    void deletePicture();
    // The registration or (an empty address) deletion of the matching case.
    void sendRegistration(const QString& tag, const QString& address);

    QString m_senderContent;
    qint64 m_sendertype = 0;
    std::optional<GetIdentityImageModel> m_senderIdentityModel;
    std::optional<QString> m_fileUrl;
    std::optional<ClinicModel> m_clinicModel;
    std::optional<DoctorInfoModel> m_docInfoModel;
    qint64 m_docMaIdentify = 0;
    QByteArray m_pictureData;
    QPointer<QWidget> m_box;
    QPointer<QLabel> m_imageView;
    QPointer<QLabel> m_hintLabel;
    QPointer<platform::Button> m_exampleButton;
};
