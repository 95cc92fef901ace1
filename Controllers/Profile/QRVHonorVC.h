#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Profile/CertificationPictureArea.h"
#include "Models/Account/GetIdentityImageModel.h"
#include "Platform/ui/TableView.h"

#include <QImage>
#include <QPointer>
#include <QStringList>
#include <memory>

class CertificationPhotoChooser;
class DoctorInfoModel;

// "特殊荣誉专家": the doctor declares a special honour (none, provincial or municipal excellent
// expert, State Council special allowance expert) on leaving, and puts proofs of it on file as soon
// as they are uploaded.
class QRVHonorVC final : public BaseViewController,
                         public platform::TableViewDataSource,
                         public platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 44;
    static constexpr auto kUploadedText = "上传成功";
    static constexpr auto kUploadFailedText = "上传失败";

    explicit QRVHonorVC(QWidget* parent = nullptr);

    void setDocInfoModel(const std::shared_ptr<DoctorInfoModel>& record) { m_docInfoModel = record; }
    std::shared_ptr<DoctorInfoModel> docInfoModel() const { return m_docInfoModel; }
    void setImageUrlOne(const QString& address) { m_imageUrlOne = address; }
    void setImageUrlTwo(const QString& address) { m_imageUrlTwo = address; }
    QString imageUrlOne() const { return m_imageUrlOne; }
    QString imageUrlTwo() const { return m_imageUrlTwo; }
    int selectedIndex() const { return m_selectedIndex; }
    const QStringList& constTitles() const;
    platform::TableView* tableView() const { return m_tableView; }
    // The proof area of the chosen honour; none while "否" is chosen.
    CertificationPictureArea* proofArea() const { return m_proofArea; }

    void imageTapped();
    // The picture picked for an honour (1 or 2): uploaded, then registered as its proof.
    void upload(const QImage& picture, int honour);
    void leftAc() override;

    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    int heightForFooterInSection(platform::TableView* tableView, int section) override;
    QWidget* viewForFooterInSection(platform::TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;

private:
    static qint64 proofType(int honour);

    std::shared_ptr<DoctorInfoModel> m_docInfoModel;
    QString m_imageUrlOne;
    QString m_imageUrlTwo;
    QImage m_selectedImageOne;
    QImage m_selectedImageTwo;
    int m_selectedIndex = 0;
    QList<GetIdentityImageModel> m_identityImageList;
    QPointer<platform::TableView> m_tableView;
    QPointer<CertificationPictureArea> m_proofArea;
    CertificationPhotoChooser* m_chooser = nullptr;
};
