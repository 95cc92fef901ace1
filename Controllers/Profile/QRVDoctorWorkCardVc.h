#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Profile/CertificationPictureArea.h"

#include <QImage>
#include <QPointer>
#include <QScrollArea>
#include <memory>

class CertificationPhotoChooser;
class DoctorInfoModel;

// "医生执业证认证": the two pages of the practice licence (types 3 and 6), each taken or chosen,
// uploaded and registered as the doctor's document of its page.
class QRVDoctorWorkCardVc final : public BaseViewController {
    Q_OBJECT
public:
    static constexpr auto kBackMessage = "医生执业证认证需要提交2页，确定要返回吗？";
    static constexpr quint64 kPageOne = 3;
    static constexpr quint64 kPageTwo = 6;

    explicit QRVDoctorWorkCardVc(QWidget* parent = nullptr);

    void setDocInfoModel(const std::shared_ptr<DoctorInfoModel>& record) { m_docInfoModel = record; }
    void setImageUrlOne(const QString& address) { m_imageUrlOne = address; }
    void setImageUrlTwo(const QString& address) { m_imageUrlTwo = address; }

    CertificationPictureArea* pageOne() const { return m_pageOne; }
    CertificationPictureArea* pageTwo() const { return m_pageTwo; }
    QScrollArea* bgView() const { return m_bgView; }
    quint64 upLoadtype() const { return m_upLoadtype; }
    QImage selectedImage() const { return m_selectedImage; }

    void imageTapped(quint64 page);
    // The picture picked for a page: uploaded, then registered as that page.
    void upload(const QImage& picture, quint64 page);
    void leftAc() override;

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;

private:
    CertificationPictureArea* pageArea(quint64 page) const;

    std::shared_ptr<DoctorInfoModel> m_docInfoModel;
    QString m_imageUrlOne;
    QString m_imageUrlTwo;
    QPointer<QScrollArea> m_bgView;
    QPointer<CertificationPictureArea> m_pageOne;
    QPointer<CertificationPictureArea> m_pageTwo;
    CertificationPhotoChooser* m_chooser = nullptr;
    quint64 m_upLoadtype = kPageOne;
    QImage m_selectedImage;
    // The picture registered for each page, until its answer.
    QHash<quint64, QImage> m_registering;
};
