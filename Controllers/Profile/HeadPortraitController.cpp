/*
 * Lets the user replace a picture and sends the new one to the server. A tap runs chooseSource,
 * openPicker and then didFinishPickingImage, which renders the choice into m_curImg, encodes it
 * into m_imgData and calls upload; uploadFinished judges the answer, shows m_curImg and posts the
 * notification. subject() decides which of the three models supplies the current avatar and the
 * id. The type and the models have to be set before viewDidLoad, which reads them once to build
 * the screen.
 */
#include "Controllers/Profile/HeadPortraitController.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Profile/Style.h"
#include "Controllers/Profile/expHeadView.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Models/Base/JsonNumber.h"
#include "Models/Base/SessionKeys.h"
#include "Network/BaseRequest.h"
#include "Network/Endpoints.h"
#include "Network/quordoctorApi.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/net/MultipartUploader.h"
#include "Platform/net/RemoteImageLoader.h"
#include "Platform/ui/ActionSheet.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/ProgressHud.h"
#include "Platform/ui/RoundedPictureView.h"

#include <QBuffer>
#include <QPainter>

using platform::Services;

// The uploader is a child of this controller, so Qt deletes it with the screen, and it sends over
// the network manager that BaseRequest already owns.
HeadPortraitController::HeadPortraitController(QWidget* parent)
    : BaseViewController(parent)
    , m_uploader(new platform::MultipartUploader(BaseRequest::shared().networkAccessManager(), this))
{
}

HeadPortraitController::~HeadPortraitController() = default;

QString HeadPortraitController::progressText(double fraction)
{
    // Only %1 is a placeholder, the last percent sign is printed as it is. A fraction of 0.3333
    // becomes 33.33 with two fixed decimals, giving "上传进度 : 33.33%".
    return QStringLiteral("上传进度 : %1%").arg(fraction * 100.0, 0, 'f', 2);
}

HeadPortraitController::Subject HeadPortraitController::subject() const
{
    // The stored person type wins over m_type: for a logged-in doctor the subject is Doctor
    // whatever type the opener set. m_type counts only for the other accounts, and a value matched
    // by none of the tests, the empty one included, ends as Manager.
    if (Services::defaults().stringForKey(SessionKeys::personType) == QLatin1String(SessionKeys::doctor))
        return Subject::Doctor;
    if (m_type == QLatin1String("manager-doctor") || m_type == QLatin1String("doctor_KDW"))
        return Subject::Doctor;
    if (m_type == QLatin1String("clinic"))
        return Subject::Clinic;
    return Subject::Manager;
}

QString HeadPortraitController::subjectAvatar() const
{
    switch (subject()) {
    case Subject::Doctor:
        return m_docInfoModel.avatar;
    case Subject::Clinic:
        // The clinic is held by pointer and may be unset, hence the null test; the doctor and
        // manager records are plain members and exist from construction.
        return m_clinicModel ? m_clinicModel->avatar : QString();
    case Subject::Manager:
        return m_mangerInfoModel.avatar;
    }
    return {};
}

// Follows the same choice as subjectAvatar, so the picture shown and the id sent with the upload
// belong to the same record.
QString HeadPortraitController::subjectId() const
{
    switch (subject()) {
    case Subject::Doctor:
        return QString::number(m_docInfoModel.id);
    case Subject::Clinic:
        return m_clinicModel ? QString::number(m_clinicModel->id) : QString();
    case Subject::Manager:
        return QString::number(m_mangerInfoModel.id);
    }
    return {};
}

void HeadPortraitController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    setTitle(QStringLiteral("修改头像"));
    backBtn();
    fillBackground(this, AppStyle::kBackground);

    const int W = platform::MainScreen::main().width();
    // The bar is not over the content here: the avatar keeps its distance from the screen's top.
    const int top = 84 - 64;
    // The clinic's picture gets a corner radius of 3, almost a square; the others get half of
    // kAvatarSide, 100 / 2 = 50, which makes a full circle.
    const bool clinic = m_type == QLatin1String("clinic");
    // The avatar, cut to its corner radius.
    auto* icon = new platform::RoundedPictureView(clinic ? 3 : kAvatarSide / 2.0, this);
    icon->setGeometry((W - kAvatarSide) / 2, top, kAvatarSide, kAvatarSide);
    icon->setAccessibleName(QStringLiteral("头像"));
    // The manager's placeholder is the default, matching subject(), where Manager is the fallback
    // too.
    QString placeholder = QStringLiteral("admAddDefault");
    if (subject() == Subject::Doctor)
        placeholder = QStringLiteral("docAddDefault");
    else if (subject() == Subject::Clinic)
        placeholder = QStringLiteral("clinicAddDefault");
    RemoteImage::loader().setImage(icon, subjectAvatar(), platform::imageNamed(placeholder));
    m_icon = icon;
    // The picture itself is a label, so a button of the same size takes the taps. It is created
    // after the picture and therefore lies above it among the siblings.
    auto* tapArea = new platform::Button(this);
    tapArea->setGeometry(icon->geometry());
    tapArea->setAccessibleName(QStringLiteral("添加头像"));
    connect(tapArea, &QAbstractButton::clicked, this, [this] { chooseSource(); });

    // QRect::bottom() is the last row inside the rectangle, top + height - 1, so each offset is
    // one more than the visible gap. The picture covers 20 to 119, so this label starts at 119 +
    // 21 = 140, a gap of 20; the next starts at 159 + 11 = 170, a gap of 10.
    QLabel* add = plainLabel(this, QStringLiteral("点击图片添加头像"), ProfileStyle::kAddHint,
        QRect(0, icon->geometry().bottom() + 21, W, 20));
    QLabel* clear = plainLabel(this, QStringLiteral("清晰的头像有助于医生快速识别"), ProfileStyle::kClearHint,
        QRect(0, add->geometry().bottom() + 11, W, 18));
    platform::Button* example = textButton(this, QStringLiteral("(查看示例)"), ProfileStyle::kExample,
        QRect((W - 100) / 2, clear->geometry().bottom() + 6, 100, 30));
    connect(example, &QAbstractButton::clicked, this, [this] { showExample(); });

    // Made once here and handed to the base class; the progress callback and uploadFinished reach
    // it through hud().
    auto* hud = new platform::ProgressHud(this);
    hud->setMode(platform::ProgressHud::Mode::AnnularDeterminate);
    hud->addTo(this);
    setHud(hud);
}

void HeadPortraitController::showExample()
{
    const int W = platform::MainScreen::main().width();
    auto* panel = new expHeadView(m_type, this);
    panel->move((W - expHeadView::kWidth) / 2, 200 - 64);
    panel->show();
    panel->raise();
}

void HeadPortraitController::chooseSource()
{
    QStringList choices;
    const bool camera
        = platform::ImagePickerController::isSourceTypeAvailable(platform::ImagePickerController::SourceType::Camera);
    // The camera entry exists only where there is a camera, so positions shift: index 0 is the
    // camera on one device and the album on another. The callback therefore compares the chosen
    // text, not the index.
    if (camera)
        choices << QStringLiteral("拍照");
    choices << QStringLiteral("从相册选择头像");
    // The sheet answers after this function has returned, so the callback holds its own copy of
    // the choices and tests self before using the controller. An index past the end of the choices
    // is ignored.
    const platform::Retained<HeadPortraitController> self(this);
    auto* sheet = new platform::ActionSheet(QStringLiteral("取消"), choices, [self, choices](int index) {
        if (!self || index >= choices.size())
            return;
        self->openPicker(choices.at(index) == QStringLiteral("拍照")
                ? platform::ImagePickerController::SourceType::Camera
                : platform::ImagePickerController::SourceType::PhotoLibrary);
    });
    sheet->showInView(this);
}

void HeadPortraitController::openPicker(platform::ImagePickerController::SourceType type)
{
    // The outcome comes back to this controller as the delegate: didFinishPickingImage for a
    // picture, imagePickerControllerDidCancel for none. Both dismiss the picker.
    auto* picker = new platform::ImagePickerController;
    picker->setSourceType(type);
    picker->setAllowsEditing(true);
    picker->setDelegate(this);
    presentViewController(picker, true);
}

void HeadPortraitController::imagePickerControllerDidCancel(platform::ImagePickerController* picker)
{
    picker->dismissViewController(true);
}

void HeadPortraitController::didFinishPickingImage(platform::ImagePickerController* picker, const QImage& editedImage)
{
    picker->dismissViewController(true);
    // kUploadSide is in points, so the pixel size follows the screen: at a scale of 2 the canvas
    // is 150 * 2 = 300 pixels a side.
    const qreal scale = devicePixelRatioF();
    const int side = int(kUploadSide * scale);
    // The canvas has no alpha channel and starts white, so transparent parts of the picture and
    // the uncovered margins come out white in the JPEG.
    QImage canvas(side, side, QImage::Format_RGB32);
    canvas.fill(Palette::kWhite);
    {
        QPainter p(&canvas);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The whole picture is fitted and centred, not cropped. On a 300 pixel canvas a 400 x 200
        // picture becomes 300 x 150 and is drawn at (0, 75), with white bands of 75 above and
        // below.
        const QSize fitted = editedImage.size().scaled(side, side, Qt::KeepAspectRatio);
        p.drawImage(QRect((side - fitted.width()) / 2, (side - fitted.height()) / 2, fitted.width(), fitted.height()),
            editedImage);
    }
    // Kept for uploadFinished: the avatar on the screen changes only once the server has accepted
    // the picture.
    m_curImg = canvas;
    // QBuffer opened for writing does not truncate its array. Without the clear, a shorter picture
    // would keep the tail of a longer one picked before.
    m_imgData.clear();
    QBuffer buffer(&m_imgData);
    buffer.open(QIODevice::WriteOnly);
    canvas.save(&buffer, "JPEG", 50);
    upload();
}

void HeadPortraitController::upload()
{
    // Empty when nothing has been picked yet, or when the encoding wrote no bytes; no request is
    // sent then.
    if (m_imgData.isEmpty()) {
        showMbHudWithInfo(kNoPictureText);
        return;
    }
    platform::MultipartUploader::FormFields fields;
    const QString token = Services::defaults().stringForKey(SessionKeys::userToken);
    // Without a stored token the field is left out altogether, not sent empty.
    if (!token.isEmpty())
        fields.push_back({ QStringLiteral("access_token"), token });
    fields.push_back({ QStringLiteral("id"), subjectId() });
    const platform::Retained<HeadPortraitController> self(this);
    m_uploader->upload(
        QUrl(quordoctorApi::getServerApi(endpoint::user::updateAvatar)), fields,
        { QStringLiteral("avatar"), QStringLiteral("avatar"), QStringLiteral("image/png"), m_imgData },
        [self](qint64 sent, qint64 total) {
            // A total of zero or less gives no fraction to show, so such a report is skipped.
            // Otherwise 51200 of 204800 bytes gives 0.25, shown as "上传进度 : 25.00%".
            if (!self || total <= 0 || !self->hud())
                return;
            const double fraction = double(sent) / double(total);
            self->hud()->setProgress(fraction);
            self->hud()->show(true);
            self->hud()->setLabelText(progressText(fraction));
        },
        [self](int, const std::optional<QJsonObject>& answer, const std::optional<platform::NetError>&) {
            // The first argument and the network error are not looked at: uploadFinished decides
            // from the JSON alone, and an absent answer counts as a failure.
            if (self)
                self->uploadFinished(answer);
        });
}

void HeadPortraitController::uploadFinished(const std::optional<QJsonObject>& answer)
{
    QString address;
    bool succeeded = false;
    if (answer) {
        // This status is the one inside the JSON body. A missing "data" or "avatar" reads as an
        // empty object or string in Qt, so an incomplete answer ends in the failure branch without
        // further tests.
        const int status = JsonNumber::integerOf<int>(answer->value(QStringLiteral("status")));
        address = answer->value(QStringLiteral("data")).toObject().value(QStringLiteral("avatar")).toString();
        // Receivers store the address: a success without one would leave them an empty picture.
        succeeded = status == 200 && !address.isEmpty();
    }
    if (!succeeded) {
        showMbHudWithInfo(kFailedText);
        if (hud())
            hud()->hide(true);
        return;
    }
    showMbHudWithInfo(kSucceededText);
    if (hud())
        hud()->hide(true);
    // Shows the picture already in memory, so nothing has to be downloaded again.
    m_icon->setPixmap(QPixmap::fromImage(m_curImg));
    // Sends m_type as the opener set it, not the result of subject(), so receivers compare against
    // the same strings they passed to setType.
    Services::notifications().post(kChangeAvatar, QVariant(),
        QVariantMap { { QStringLiteral("imageUrl"), address }, { QStringLiteral("type"), m_type } });
}
