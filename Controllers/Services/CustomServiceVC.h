#pragma once

#include "Controllers/Services/OrderDiagnoseViewController.h"

#include <QImage>
#include <QLabel>
#include <QPointer>

class CertificationPhotoChooser;

namespace platform {
class Button;
}

// "自定义服务": the page of a doctor's own custom service. Over the detail page it adds the service's
// picture (taken or chosen, uploaded and saved at once), a name row, a price-and-unit row and a row
// that deletes the service. Its online change runs the opener's completion instead of announcing it.
class CustomServiceVC final : public OrderDiagnoseViewController {
    Q_OBJECT
public:
    static constexpr auto kTitle = "自定义服务";
    static constexpr auto kPlaceholder = "clinicAddDefault";
    static constexpr auto kChangeTag = "change";
    static constexpr auto kNoPictureText = "请选择图片";
    static constexpr auto kUploadedText = "上传成功";
    static constexpr int kHeaderHeight = 140;
    static constexpr int kAvatarSide = 100;

    explicit CustomServiceVC(QWidget* parent = nullptr);

    QLabel* avatarView() const { return m_avatar; }
    platform::Button* avatarButton() const { return m_avatarButton; }

    void imageChange();
    // A picture the picker handed back: shown at once, then uploaded and saved.
    void pickedImage(const QImage& image);
    void postImg();
    void deleteBtnClick();

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;
    QString pageTitle() const override;
    QList<QList<Row>> sections() const override;
    void selectOwnRow(Row row) override;
    void onlineChanged() override;
    QString onlineFailedText() const override;
    int footerHeight(int section) const override;

private:
    void uploaded(const QString& imageHref);

    QPointer<QLabel> m_avatar;
    QPointer<platform::Button> m_avatarButton;
    CertificationPhotoChooser* m_chooser = nullptr;
    QImage m_image;
    // The address being saved as the service's picture.
    QString m_pendingAvatar;
};
