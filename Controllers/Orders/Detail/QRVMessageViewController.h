#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Orders/Detail/UpLoadImageView.h"
#include "Controllers/Utils/Dialogs/SSActionSheet.h"
#include "Models/Orders/OrderModel.h"
#include "Platform/ui/ImagePickerController.h"

#include <QImage>
#include <QList>
#include <QPlainTextEdit>
#include <QPointer>
#include <optional>

namespace platform {
class MultipartUploader;
}

// Writes a message about one order with up to four pictures. Kinds 1 to 3 first change the order
// (confirm the service, cancel, refuse the refund) and send the text as advice or reason. An order
// change that went through is not sent again on a retry: the server would refuse it and the text
// would be lost.
class QRVMessageViewController final : public BaseViewController,
                                       public UpLoadImageViewDelegate,
                                       public SSActionSheetDelegate,
                                       public platform::ImagePickerControllerDelegate {
    Q_OBJECT
public:
    enum Kind : unsigned { Message = 0, Advice = 1, Cancel = 2, RefuseRefund = 3 };
    static constexpr auto kConfirmService = "doctor_confirm_service";
    static constexpr auto kConfirmCancel = "confirm_cancel";
    static constexpr auto kRefuseReimburse = "doctor_refuse_reimburse";
    static constexpr auto kMessage = "message";
    static constexpr int kMaxLength = 1000;
    static constexpr auto kMoreText = "不能输入更多";
    static constexpr auto kUploadFailedText = "上传图片失败";
    static constexpr auto kSuccessText = "提交成功";
    static constexpr auto kNoCameraText = "此设备没有摄像头，无法拍照";

    explicit QRVMessageViewController(QWidget* parent = nullptr);
    ~QRVMessageViewController() override;

    unsigned type() const { return m_type; }
    void setType(unsigned type) { m_type = type; }
    const OrderModel& orderModel() const { return m_orderModel; }
    void setOrderModel(const OrderModel& order) { m_orderModel = order; }

    UpLoadImageView* uploadImageView() const { return m_uploadImageView; }
    QPlainTextEdit* textView() const { return m_textView; }
    QLabel* placeHolder() const { return m_placeHolder; }
    QLabel* textLab() const { return m_textLab; }
    const QList<QImage>& imageArrayM() const { return m_imageArrayM; }
    bool orderStepDone() const { return m_orderStepDone; }
    bool isSubmitting() const { return m_busy; }

    void submit();
    // A picture picked for the screen, as the picker hands it back.
    void addPicture(const QImage& picture);
    void removePicture(int index);

    void upLoadImageViewDidClickAddImageBtn(UpLoadImageView* view) override;
    void upLoadImageViewDidClickBtn(UpLoadImageView* view, int index) override;
    void clickedButtonTitle(SSActionSheet* actionSheet, const QString& title) override;
    void didFinishPickingImage(platform::ImagePickerController* picker, const QImage& editedImage) override;
    void imagePickerControllerDidCancel(platform::ImagePickerController* picker) override;

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void textViewDidChange();
    void sendOrderStep();
    void continueAfterOrderStep();
    void uploadImages();
    void uploadFinished(int attempt, int index, const std::optional<QString>& href);
    void submitMessage();
    void showProgress();
    void hideProgress();

    unsigned m_type = Message;
    OrderModel m_orderModel;
    QPointer<UpLoadImageView> m_uploadImageView;
    QPointer<QPlainTextEdit> m_textView;
    QPointer<QLabel> m_placeHolder;
    QPointer<QLabel> m_textLab;
    QList<QImage> m_imageArrayM;
    // The addresses of the current attempt's uploads, in tile order.
    QList<std::optional<QString>> m_uploadImageUrlM;
    int m_attempt = 0;
    bool m_uploading = false;
    bool m_busy = false;
    bool m_orderStepDone = false;
    bool m_trimming = false;
    QPointer<platform::ProgressHud> m_uploadImageHUD;
    platform::MultipartUploader* m_uploader = nullptr;
};
