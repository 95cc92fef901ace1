/*
 * Declares the page that handles a single certification picture. The opener sets the type and the
 * stored picture's address before the view loads, since viewDidLoad reads them to choose the
 * title, the tip and the first picture. From then on imageTapped, upload and onRequestFinished
 * form the chain from the pick to the registered document, with the doctor's record used to refuse
 * changes after approval and to fill in the registration.
 */
#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Profile/CertificationPictureArea.h"
#include "Controllers/Utils/Widgets/PMTCustomLable.h"

#include <QImage>
#include <QPointer>
#include <memory>

class CertificationPhotoChooser;
class DoctorInfoModel;
class QRVBaseBtn;

// One certification picture of a doctor: the front of the identity card (9) or the work card (11),
// taken or chosen, uploaded and registered as the doctor's document of that type.
class QRVImageUpLoadVc final : public BaseViewController {
    Q_OBJECT
public:
    static constexpr auto kApprovedText
        = "您的资料审核通过,无法修改,欲修改资料请点击医生信息界面最下方的“提交审核”按钮,申请修改资料";
    static constexpr auto kWorkCardTip
        = "工作证需含有：医疗机构名称、医生姓名、个人头像等必要信息。如信息不全，请通过其他方式认证！";
    static constexpr auto kUploadedText = "上传成功";
    static constexpr auto kUploadFailedText = "上传失败";

    explicit QRVImageUpLoadVc(QWidget* parent = nullptr);

    void setType(quint64 type) { m_type = type; }
    quint64 type() const { return m_type; }
    void setImageUrl(const QString& address) { m_imageUrl = address; }
    void setDocInfoModel(const std::shared_ptr<DoctorInfoModel>& record) { m_docInfoModel = record; }

    PMTCustomLable* TipLabel() const { return m_tipLabel; }
    QWidget* upLoadView() const { return m_upLoadView; }
    // Forwarded from the picture area, so null while there is none.
    QRVBaseBtn* imageBtn() const;
    QLabel* addImageView() const;
    CertificationPictureArea* pictureArea() const { return m_area; }
    QImage selectedImage() const { return m_selectedImage; }

    void imageTapped();
    // The picked picture: uploaded, then registered.
    void upload(const QImage& picture);

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;

private:
    // 0 matches neither document type, so the opener has to set one before showing the page.
    quint64 m_type = 0;
    QString m_imageUrl;
    std::shared_ptr<DoctorInfoModel> m_docInfoModel;
    // These are null before viewDidLoad, and a QPointer turns null again when its widget is
    // deleted.
    QPointer<PMTCustomLable> m_tipLabel;
    QPointer<QWidget> m_upLoadView;
    QPointer<CertificationPictureArea> m_area;
    CertificationPhotoChooser* m_chooser = nullptr;
    // The last picture uploaded; null until an upload has succeeded.
    QImage m_selectedImage;
};
