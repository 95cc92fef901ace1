#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Account/ManagerinfoModel.h"
#include "Models/Clinic/ClinicModel.h"
#include "Platform/ui/ImagePickerController.h"

#include <QByteArray>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <memory>

namespace platform {
class MultipartUploader;
}

// "修改头像": the picture of a doctor, a manager or a clinic. A picked picture is cut square,
// reduced and uploaded at once with its own multipart request; the new address goes out with
// "changeAvatar".
class HeadPortraitController final : public BaseViewController, public platform::ImagePickerControllerDelegate {
    Q_OBJECT
public:
    static constexpr auto kChangeAvatar = "changeAvatar";
    static constexpr auto kSucceededText = "修改头像成功";
    static constexpr auto kFailedText = "修改头像失败，请重试";
    static constexpr auto kNoPictureText = "请选择图片";
    static constexpr int kAvatarSide = 100;
    // The uploaded picture's side in points, at the screen's scale.
    static constexpr int kUploadSide = 150;

    explicit HeadPortraitController(QWidget* parent = nullptr);
    ~HeadPortraitController() override;

    void setType(const QString& type) { m_type = type; }
    QString type() const { return m_type; }
    void setDocInfoModel(const DoctorInfoModel& record) { m_docInfoModel = record; }
    void setMangerInfoModel(const ManagerinfoModel& record) { m_mangerInfoModel = record; }
    void setClinicModel(const std::shared_ptr<ClinicModel>& record) { m_clinicModel = record; }

    QLabel* icon() const { return m_icon; }
    const QByteArray& imgData() const { return m_imgData; }

    // The avatar's tap: the source sheet.
    void chooseSource();
    void showExample();
    // Uploads imgData.
    void upload();
    // "上传进度 : 42.50%".
    static QString progressText(double fraction);

    void didFinishPickingImage(platform::ImagePickerController* picker, const QImage& editedImage) override;
    void imagePickerControllerDidCancel(platform::ImagePickerController* picker) override;

protected:
    void viewDidLoad() override;

private:
    enum class Subject { Doctor, Clinic, Manager };
    Subject subject() const;
    QString subjectAvatar() const;
    QString subjectId() const;
    void openPicker(platform::ImagePickerController::SourceType type);
    void uploadFinished(const std::optional<QJsonObject>& answer);

    QString m_type;
    DoctorInfoModel m_docInfoModel;
    ManagerinfoModel m_mangerInfoModel;
    std::shared_ptr<ClinicModel> m_clinicModel;
    QByteArray m_imgData;
    QImage m_curImg;
    QPointer<QLabel> m_icon;
    platform::MultipartUploader* m_uploader = nullptr;
};
