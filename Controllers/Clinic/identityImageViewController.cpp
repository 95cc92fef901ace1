/*
 * Shows one certification picture with a hint on its publish state, and lets the user add, replace
 * or delete it. A tap on the box passes the lock check, then goes through an action sheet to the
 * image picker or to deletion. A picked image is uploaded first, and the address that comes back
 * is registered by sendRegistration; a deletion uses the same method with an empty address.
 * onRequestFinished tells the cases apart by tag. The setters have to run before viewDidLoad,
 * which reads the title, picture address and publish state once.
 */
#include "Controllers/Clinic/identityImageViewController.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Profile/TheSampleVC.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Dialogs/ProgressHud+Add.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Models/Account/IdentityImageType.h"
#include "Models/Base/PublishState.h"
#include "Models/Base/SessionKeys.h"
#include "Network/Endpoints.h"
#include "Network/QRVUpLoadImageTool.h"
#include "Network/quordoctorApi.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/ActionSheet.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/ProgressHud.h"
#include "Session/AccountTool.h"

#include <QBuffer>
#include <QPainter>

namespace identity_image_detail {

constexpr auto kTagDoctor = "doctor";
constexpr auto kTagClinic = "clinic";
// Takes the place of the doctor or clinic tag on a deletion, which is how the reply handler knows
// to clear the picture instead of closing the screen.
constexpr auto kTagDelete = "delect";
constexpr auto kIdentity = "identity";
constexpr auto kSlowText = "网络过慢，请稍候重试";
constexpr qint64 kNoState = 100;
constexpr qint64 kDocumentApproved = 15;
// The example screen shows page 2 of the practice licence under its own number.
constexpr qint64 kLicencePageTwoExample = 10;

// The picture in the box, scaled to fit whole.
class IdentityPictureView final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Scales at paint time and centres the result, leaving the pixmap itself untouched. A 400 by
    // 200 picture in a 300 by 300 label is drawn 300 by 150, starting at y = 75.
    void paintEvent(QPaintEvent*) override
    {
        const QPixmap picture = pixmap();
        if (picture.isNull())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSize fitted = picture.size().scaled(size(), Qt::KeepAspectRatio);
        p.drawPixmap(QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted), picture);
    }
};

struct IdentityHint {
    QString text;
    QColor color;
};

// A state without a case gives an empty text, which viewDidLoad turns into a label of height 0.
IdentityHint identityHintFor(qint64 publish)
{
    switch (publish) {
    case PublishState::NotSubmitted:
        return { QStringLiteral("您可点击图片添加图片"), Palette::kCaptionOrange };
    case PublishState::UnderReview:
        return { QStringLiteral("信息审核中，证明文件不能修改"), Palette::kCaptionOrange };
    case PublishState::Rejected:
        return { QStringLiteral("您可点击图片添加、更换图片"), Palette::kRed };
    case PublishState::Approved:
        return { QStringLiteral("信息审核通过后，当前无法修改"), AppStyle::kGreen };
    case PublishState::ChangeUnderReview:
        return { QStringLiteral("您可点击图片更换或删除图片"), Palette::kCaptionOrange };
    default:
        return {};
    }
}

} // namespace identity_image_detail

identityImageViewController::identityImageViewController(QWidget* parent)
    : BaseViewController(parent)
{
}

void identityImageViewController::setSenderIdentityModel(const std::optional<GetIdentityImageModel>& document)
{
    m_senderIdentityModel = document;
    // Kept apart from the document because a deletion clears the address alone. Without a document
    // there is no address, and boxTapped then skips the change-or-delete sheet.
    m_fileUrl = document ? std::optional<QString>(document->file_url) : std::nullopt;
}

// The clinic record wins when both records are set; the doctor's state counts only without a
// clinic.
qint64 identityImageViewController::publishState() const
{
    if (m_clinicModel)
        return m_clinicModel->publish;
    if (m_docInfoModel)
        return m_docInfoModel->publish;
    return identity_image_detail::kNoState;
}

void identityImageViewController::viewDidLoad()
{
    using namespace identity_image_detail;
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    setTitle(m_senderContent);
    backBtn();
    fillBackground(this, Palette::kWhite);

    const int W = platform::MainScreen::main().width();
    auto* box = new QWidget(this);
    box->setGeometry(10, 10, W - 20, W - 20);
    fillBackground(box, Palette::kHairline);
    auto* inside = new QWidget(box);
    inside->setGeometry(box->rect().adjusted(1, 1, -1, -1));
    fillBackground(inside, Palette::kWhite);
    ::imageView(
        inside, QStringLiteral("addPicture"), QRect((inside->width() - 80) / 2, (inside->height() - 80) / 2, 80, 80));
    m_imageView = new IdentityPictureView(inside);
    m_imageView->setGeometry(inside->rect());
    m_imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (m_fileUrl && !m_fileUrl->isEmpty()) {
        // An address with a scheme is used as it stands; any other is treated as a server path and
        // completed by getServerImage.
        const bool full
            = m_fileUrl->startsWith(QLatin1String("http://")) || m_fileUrl->startsWith(QLatin1String("https://"));
        RemoteImage::setPrivateImage(
            m_imageView, full ? *m_fileUrl : quordoctorApi::getServerImage(*m_fileUrl).toString());
    }
    // Created after the picture label, so it lies above it and takes the clicks for the whole
    // inside of the box.
    auto* tapArea = textButton(inside, QString(), ButtonStyle {}, inside->rect());
    tapArea->setAccessibleName(m_senderContent.isEmpty() ? QStringLiteral("证明文件") : m_senderContent);
    // A missing document counts as state 0, which leaves the box open to taps so that a first
    // picture can be added.
    const qint64 state = m_senderIdentityModel ? m_senderIdentityModel->state : 0;
    tapArea->setEnabled(state != kDocumentApproved);
    connect(tapArea, &QAbstractButton::clicked, this, [this] { boxTapped(); });
    m_box = box;

    const IdentityHint hint = identityHintFor(publishState());
    m_hintLabel = plainLabel(this, hint.text, LabelStyle { .fontSize = 15, .color = hint.color, .wordWrap = true });
    // The height has to be worked out from the wrapped text because the example button is placed
    // below it; an empty hint takes no height.
    const int hintHeight = hint.text.isEmpty() ? 0 : wrappedTextHeight(m_hintLabel->font(), hint.text, W - 20);
    // QRect::bottom() is one less than top plus height, hence the + 1 before the gap of 10. With W
    // = 375 the box covers y 10 to 364 and the hint starts at 375.
    m_hintLabel->setGeometry(10, box->geometry().bottom() + 1 + 10, W - 20, hintHeight);

    const ButtonStyle exampleStyle { .titleColor = AppStyle::kGreen };
    const QString exampleTitle = QStringLiteral("(查看示例)");
    const QSize fitted = QFontMetrics(fontOf(exampleStyle)).size(Qt::TextSingleLine, exampleTitle) + QSize(4, 8);
    m_exampleButton = textButton(
        this, exampleTitle, exampleStyle, QRect(QPoint(10, m_hintLabel->geometry().bottom() + 1 + 10), fitted));
    // The type is read at the click, not when the button is made, so the example follows the
    // current m_sendertype.
    connect(m_exampleButton, &QAbstractButton::clicked, this, [this] {
        auto* sample = new TheSampleVC;
        sample->setFlag(m_sendertype == IdentityImageType::LicencePageTwo ? kLicencePageTwoExample : m_sendertype);
        navigationController()->pushViewController(sample, true);
    });
}

// The doctor record is checked first and locks only when approved; in other states the clinic
// record decides. With neither record set nothing is locked. Callers must stop on true, as the
// user has then already been told why.
bool identityImageViewController::lockedWithToast()
{
    if (m_docInfoModel && m_docInfoModel->publish == PublishState::Approved) {
        customLabHud(kDoctorApprovedText);
        return true;
    }
    if (!m_clinicModel)
        return false;
    switch (m_clinicModel->publish) {
    case PublishState::Approved:
        customLabHud(kClinicApprovedText);
        return true;
    case PublishState::UnderReview:
        showMbHudWithInfoDown(QString::fromUtf8(kInReviewText));
        return true;
    case PublishState::ChangeUnderReview:
        showMbHudWithInfoDown(QString::fromUtf8(kChangeInReviewText));
        return true;
    default:
        return false;
    }
}

void identityImageViewController::showMbHudWithInfoDown(const QString& text)
{
    ProgressHudAdd::showLowerInfo(text, 16, this);
}

void identityImageViewController::boxTapped()
{
    if (lockedWithToast())
        return;
    if (!m_fileUrl) {
        openSourceSheet();
        return;
    }
    // The sheet answers after this method has returned, so its callback works through this handle
    // and checks it before use.
    const platform::Retained<identityImageViewController> self(this);
    auto* sheet = new platform::ActionSheet(
        QStringLiteral("取消"), { QStringLiteral("更换图片"), QStringLiteral("删除图片") }, [self](int index) {
            if (!self)
                return;
            // The index follows the order of the titles above: 0 replaces, 1 deletes. Other
            // values, such as a cancel, do nothing.
            if (index == 0)
                self->openSourceSheet();
            else if (index == 1)
                self->deletePicture();
        });
    sheet->showInView(this);
}

void identityImageViewController::openSourceSheet()
{
    // The camera entry is present only where there is a camera, so an index has no fixed meaning:
    // 0 is the camera on one device and the album on another. The callback therefore keeps its own
    // copy of the list and compares the title.
    QStringList choices;
    if (platform::ImagePickerController::isSourceTypeAvailable(platform::ImagePickerController::SourceType::Camera))
        choices << QStringLiteral("拍照");
    choices << QStringLiteral("从相册选择");
    const platform::Retained<identityImageViewController> self(this);
    auto* sheet = new platform::ActionSheet(QStringLiteral("取消"), choices, [self, choices](int index) {
        // An index outside the list, such as a cancel, opens no picker.
        if (!self || index < 0 || index >= choices.size())
            return;
        auto* picker = new platform::ImagePickerController;
        picker->setSourceType(choices.at(index) == QStringLiteral("拍照")
                ? platform::ImagePickerController::SourceType::Camera
                : platform::ImagePickerController::SourceType::PhotoLibrary);
        picker->setAllowsEditing(true);
        picker->setDelegate(self.get());
        self->presentViewController(picker, true);
    });
    sheet->showInView(this);
}

void identityImageViewController::didFinishPickingImage(
    platform::ImagePickerController* picker, const QImage& editedImage)
{
    picker->dismissViewController(true);
    uploadPicture(editedImage);
}

void identityImageViewController::imagePickerControllerDidCancel(platform::ImagePickerController* picker)
{
    picker->dismissViewController(true);
}

void identityImageViewController::uploadPicture(const QImage& picture)
{
    m_imageView->setPixmap(QPixmap::fromImage(picture));
    m_imageView->update();
    // Emptied first, so bytes from an earlier pick cannot make a null image pass the isEmpty check
    // below.
    m_pictureData.clear();
    if (!picture.isNull()) {
        QBuffer buffer(&m_pictureData);
        buffer.open(QIODevice::WriteOnly);
        // The last argument is the JPEG quality on Qt's scale of 0 to 100. In this method the
        // bytes only show whether there is a picture to send; the upload call gets the image
        // itself.
        picture.save(&buffer, "JPEG", 50);
    }
    if (lockedWithToast())
        return;
    if (m_pictureData.isEmpty()) {
        showMbHudWithInfo(QStringLiteral("请选择图片"));
        return;
    }
    // The upload's end holds the screen: the picture is registered even when the user has left.
    const platform::Retained<identityImageViewController> self(this);
    QRVUpLoadImageTool::shared().postImageWithImage(
        picture, this,
        [self](const QString& address) {
            // The upload alone does not attach the picture to a document; that takes this second
            // request, which carries the returned address.
            if (self)
                self->sendRegistration(QString(), address);
        },
        [self](const auto&, const auto&) {
            if (self)
                self->showMbHudWithInfo(identity_image_detail::kSlowText);
        });
}

void identityImageViewController::deletePicture()
{
    sendRegistration(QString::fromLatin1(identity_image_detail::kTagDelete), QString());
}

// Picks one of three request forms. A signed-in doctor is sent with the doctor id from the saved
// settings, a manager with the id of the doctor record, and everyone else goes to the clinic
// endpoint. The delete tag changes only the tag, not the endpoint or keys. For clinic 8, type 3
// and address "a.jpg" the request carries file "a.jpg", file_type "3" and clinic_id 8 under the
// clinic tag.
void identityImageViewController::sendRegistration(const QString& deleteTag, const QString& address)
{
    using namespace identity_image_detail;
    auto& defaults = platform::Services::defaults();
    const std::optional<QVariant> token = AccountTool::token();
    const QString type = QString::number(m_sendertype);
    if (defaults.stringForKey(SessionKeys::personType) == QLatin1String("doctor")) {
        post(deleteTag.isEmpty() ? QString::fromLatin1(kTagDoctor) : deleteTag, endpoint::user::applyVerfity, nullptr,
            valueKeys(token, "access_token", defaults.objectForKey(SessionKeys::doctorId), "doctor_id", address,
                "img_href", type, "type"));
        return;
    }
    // Reached only when the saved person type is not doctor, so a doctor's own session takes
    // precedence over the manager mark.
    if (m_docMaIdentify == kManagerIdentify) {
        post(deleteTag.isEmpty() ? QString::fromLatin1(kTagDoctor) : deleteTag, endpoint::user::applyVerfity, nullptr,
            valueKeys(token, "access_token", m_docInfoModel ? std::optional<qint64>(m_docInfoModel->id) : std::nullopt,
                "doctor_id", address, "img_href", type, "type"));
        return;
    }
    post(deleteTag.isEmpty() ? QString::fromLatin1(kTagClinic) : deleteTag, endpoint::clinic::verify, nullptr,
        valueKeys(token, "access_token", address, "file", type, "file_type",
            m_clinicModel ? std::optional<qint64>(m_clinicModel->id) : std::nullopt, "clinic_id"));
}

void identityImageViewController::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>&)
{
    using namespace identity_image_detail;
    const bool deleted = tag == QLatin1String(kTagDelete);
    if (!deleted && tag != QLatin1String(kTagDoctor) && tag != QLatin1String(kTagClinic))
        return;
    // On a failed delete the address stays set, so the next tap offers change and delete again.
    if (status != 200) {
        showMbHudWithInfo(kSlowText);
        return;
    }
    if (deleted) {
        // Cleared only now: after a refused delete the picture is still the service's.
        m_imageView->clear();
        // With no address left, the next tap goes straight to choosing a new picture.
        m_fileUrl.reset();
        showMbHudWithInfo(QStringLiteral("删除成功"));
        platform::Services::notifications().post(kIdentity);
        return;
    }
    showMbHudWithInfo(QStringLiteral("上传成功"));
    platform::Services::notifications().post(kIdentity);
    // Only a registration closes the screen, after 1000 ms; a deletion keeps it open so that
    // another picture can be added.
    popAfter(kCloseDelayMs);
}
