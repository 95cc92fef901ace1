/*
 * Takes one picture from choice to registration for the document type in m_type. viewDidLoad lays
 * out the tip and the picture area and loads the stored picture if there is an address; a tap
 * opens the chooser unless the doctor is already approved. The picked picture is uploaded, the
 * returned address is registered with the service, and only a successful answer puts the picture
 * into the area.
 */
#include "Controllers/Profile/QRVImageUpLoadVc.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Profile/CertificationPictureArea.h"
#include "Controllers/Profile/CertificationRequests.h"
#include "Controllers/Profile/TheSampleVC.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Dialogs/CertificationPhotoChooser.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Network/Endpoints.h"
#include "Network/QRVUpLoadImageTool.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"

using platform::Services;

namespace {

// Compared with m_type, which also goes to the service as the document type and to the sample page
// as its flag, so these values cannot be renumbered here alone.
constexpr quint64 kIdentityCardFront = 9;
constexpr quint64 kWorkCard = 11;

} // namespace

QRVImageUpLoadVc::QRVImageUpLoadVc(QWidget* parent)
    : BaseViewController(parent)
    , m_chooser(new CertificationPhotoChooser(this))
{
}

// Null until viewDidLoad has built the area; the same holds for addImageView.
QRVBaseBtn* QRVImageUpLoadVc::imageBtn() const
{
    return m_area ? m_area->imageBtn() : nullptr;
}

QLabel* QRVImageUpLoadVc::addImageView() const
{
    return m_area ? m_area->addImageView() : nullptr;
}

void QRVImageUpLoadVc::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    setTitle(m_type == kIdentityCardFront ? QStringLiteral("医生身份证正面认证") : QStringLiteral("医生工作证认证"));
    backBtn();
    fillBackground(this, Palette::kWhite);

    const int W = platform::MainScreen::main().width();
    // Below the navigation bar: the screen's y 74 is 10 here, its y 64 is 0.
    if (m_type == kWorkCard) {
        m_tipLabel = new PMTCustomLable(QRect(10, 10, W - 20, 0), this);
        // The text is set before the upload view is placed, because that view's position is
        // computed from the label's height.
        m_tipLabel->InsetsLab(QString::fromUtf8(kWorkCardTip), Palette::kOrange, 17);
    } else {
        // An empty label keeps the formula below usable without a tip: 0 + 0 + 10 puts the upload
        // view at y 10, while a tip 60 high puts it at 10 + 60 + 10 = 80.
        m_tipLabel = new PMTCustomLable(QRect(10, 0, 0, 0), this);
    }
    m_upLoadView = new QWidget(this);
    m_upLoadView->setGeometry(10, m_tipLabel->geometry().y() + m_tipLabel->height() + 10, W - 20, W - 20 + 50);
    m_area = new CertificationPictureArea(QString(), W - 20, m_upLoadView);
    connect(m_area, &CertificationPictureArea::imageTapped, this, &QRVImageUpLoadVc::imageTapped);
    connect(m_area, &CertificationPictureArea::exampleTapped, this, [this] {
        auto* sample = new TheSampleVC;
        sample->setFlag(qint64(m_type));
        navigationController()->pushViewController(sample, true);
    });
    if (!m_imageUrl.isEmpty()) {
        m_area->setAddMarkHidden(true);
        m_area->loadPicture(m_imageUrl);
    }
}

void QRVImageUpLoadVc::imageTapped()
{
    // Approved data is locked, so the chooser stays closed. Without a record there is no state to
    // test and the chooser opens.
    if (m_docInfoModel && m_docInfoModel->publish == CertificationRequests::kPublishApproved) {
        customLabHud(kApprovedText);
        return;
    }
    const platform::Retained<QRVImageUpLoadVc> self(this);
    m_chooser->choose([self](const QImage& picture) {
        if (self)
            self->upload(picture);
    });
}

void QRVImageUpLoadVc::upload(const QImage& picture)
{
    // The upload's end holds the screen: the picture is registered even when the doctor has left.
    const platform::Retained<QRVImageUpLoadVc> self(this);
    QRVUpLoadImageTool::shared().postImageWithImage(
        picture, this,
        [self, picture](const QString& address) {
            if (!self)
                return;
            self->postWithDicAndNoHud(CertificationRequests::kTagVerfity, endpoint::user::applyVerfity, nullptr,
                CertificationRequests::applyParams(self->m_docInfoModel, address, qint64(self->m_type)));
            // Kept for onRequestFinished, which receives no picture with the answer and draws this
            // one.
            self->m_selectedImage = picture;
        },
        [](const auto&, const auto&) {});
}

void QRVImageUpLoadVc::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>&)
{
    if (tag != QLatin1String(CertificationRequests::kTagVerfity))
        return;
    // A refused registration leaves the area showing what it showed before.
    if (status != 200) {
        Services::statusHud().showInfo(QString::fromUtf8(kUploadFailedText));
        return;
    }
    m_area->showPicture(m_selectedImage);
    Services::statusHud().showInfo(QString::fromUtf8(kUploadedText));
}
