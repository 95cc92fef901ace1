#include "Controllers/Chat/ChatComposer.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Chat/ChatHistory.h"
#include "Controllers/Chat/ChatMessageSender.h"
#include "Controllers/Chat/ChatReceipts.h"
#include "Controllers/Chat/DXMessageToolBar.h"
#include "Controllers/Utils/Media/MessageReadManager.h"
#include "Controllers/Utils/Text/NSString+regular.h"
#include "Network/QRVUpLoadImageTool.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/Time.h"
#include "Platform/ui/ActionSheet.h"
#include "Platform/ui/ImagePickerController.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/MultiPhotoPicker.h"
#include "Platform/ui/OverlayHost.h"
#include "Platform/ui/PlaceholderTextView.h"
#include "Platform/ui/ProgressHud.h"
#include "Platform/ui/TableView.h"

#include <cmath>

namespace {

// Answers the camera on behalf of the chat: a picture, or a movie where one may be recorded.
class ChatCameraDelegate final : public QObject, public platform::ImagePickerControllerDelegate {
public:
    ChatCameraDelegate(QObject* parent, std::function<void(std::optional<QImage>)> done,
        std::function<void(const QString&)> movie = {})
        : QObject(parent)
        , m_done(std::move(done))
        , m_movie(std::move(movie))
    {
    }
    void didFinishPickingMovie(platform::ImagePickerController* picker, const QString& recordedFile) override
    {
        if (!m_movie) {
            imagePickerControllerDidCancel(picker);
            return;
        }
        picker->dismissViewController(true);
        m_movie(recordedFile);
        m_done(std::nullopt);
        deleteLater();
    }
    void didFinishPickingImage(platform::ImagePickerController* picker, const QImage& image) override
    {
        picker->dismissViewController(true);
        m_done(image);
        deleteLater();
    }
    void imagePickerControllerDidCancel(platform::ImagePickerController* picker) override
    {
        picker->dismissViewController(true);
        m_done(std::nullopt);
        deleteLater();
    }

private:
    std::function<void(std::optional<QImage>)> m_done;
    std::function<void(const QString&)> m_movie;
};

QWidget* chatOverlayWindow(QWidget& host)
{
    return platform::OverlayHost::window() ? platform::OverlayHost::window() : host.window();
}

} // namespace

ChatComposer::ChatComposer(
    BaseViewController& host, ChatHistory& history, ChatReceipts& receipts, ChatMessageSender& sender)
    : QObject(&host)
    , m_host(host)
    , m_history(history)
    , m_receipts(receipts)
    , m_sender(sender)
{
}

ChatComposer::~ChatComposer()
{
    // The strip stands on the window, not on the screen.
    if (m_assetsVC && m_assetsVC->parentWidget() != &m_host)
        m_assetsVC->deleteLater();
}

void ChatComposer::attach(DXMessageToolBar* bar, platform::TableView* tableView)
{
    m_bar = bar;
    m_tableView = tableView;
}

void ChatComposer::hideKeyboard()
{
    if (m_bar)
        m_bar->endEditing(true);
}

int ChatComposer::barTop() const
{
    // Without a bar, the bottom of the screen below the status strip and the navigation bar.
    return m_bar ? m_bar->frame().top() : platform::MainScreen::main().height() - 64;
}

int ChatComposer::stripHeight() const
{
    return m_assetsVC ? m_assetsVC->height() : 0;
}

void ChatComposer::setTableHeight(int height)
{
    if (m_tableView)
        m_tableView->resize(m_tableView->width(), qMax(0, height));
}

// ---- sending ----

void ChatComposer::didSendText(const QString& text)
{
    const bool hasPictures = m_assetsVC && !m_assetsVC->selectAsstes().isEmpty();
    if (!NSStringRegular::validateBlankSpace(text) && !hasPictures)
        return;
    if (!hasPictures) {
        m_sender.sendImageTextMessage(text, std::nullopt, m_privateToImage, m_privateTo, std::nullopt);
        resetComposition();
        return;
    }
    uploadAndSend(text);
}

void ChatComposer::uploadAndSend(const QString& text)
{
    auto* hud = new platform::ProgressHud(chatOverlayWindow(m_host));
    hud->setObjectName(QStringLiteral("uploadHud"));
    hud->setDimBackground(false);
    hud->setLabelFont(AppStyle::systemFont(17));
    hud->setMinSize(QSize(45, 20));
    hud->setMargin(15);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->show(true);
    QPointer<platform::ProgressHud> hudGuard(hud);

    QList<QImage> images;
    for (const int index : m_assetsVC->selectAsstes()) {
        if (index >= 0 && index < m_assetsVC->images().size())
            images << m_assetsVC->images().at(index).fullSizeImage;
    }
    // The upload keeps the screen until it answers.
    platform::Retained<BaseViewController> host(&m_host);
    QPointer<ChatComposer> self(this);
    QRVUpLoadImageTool::shared().postImagesWithImages(
        images, 10,
        [host, self, hudGuard, text, images](const QString& href) {
            if (hudGuard)
                hudGuard->hide(true);
            if (!host || !self)
                return;
            self->m_sender.sendImageTextMessage(text, href, self->m_privateToImage, self->m_privateTo, images);
            self->resetComposition();
        },
        [host, self, hudGuard, text](const auto&, const auto&) {
            if (hudGuard)
                hudGuard->hide(true);
            if (!host || !self)
                return;
            host->showMbHudWithInfo(QString::fromUtf8(kUploadFailedText));
            // The bar emptied itself when the text was sent; nothing went, so the text comes back.
            if (self->m_bar && self->m_bar->inputTextView()->text().isEmpty())
                self->m_bar->inputTextView()->setText(text);
        });
}

void ChatComposer::resetComposition()
{
    clearAssetsView();
    m_privateTo.reset();
    m_privateToImage.reset();
    m_isReply = false;
    m_imageM.clear();
    setTableHeight(barTop());
}

// ---- pictures ----

void ChatComposer::showPhotoSheet()
{
    auto* sheet = new platform::ActionSheet(QStringLiteral("取消"),
        { QString::fromUtf8(kTakePhotoText), QString::fromUtf8(kFromAlbumText) },
        [self = QPointer<ChatComposer>(this)](int index) {
            if (self)
                self->photoSheetClicked(index);
        });
    sheet->showInView(&m_host);
}

void ChatComposer::addPicture(const std::optional<QImage>& image)
{
    if (image) {
        m_imageM << platform::PhotoPickerItem { *image };
        createAssetsViewWithFlag(m_isReply);
    }
    m_receipts.setIsInvisible(false);
}

void ChatComposer::photoSheetClicked(int buttonIndex)
{
    if (buttonIndex == 0) {
        if (m_imageM.size() >= kMaxPictures) {
            m_host.showMbHudWithInfo(QString::fromUtf8(kTooManyPicturesText));
            return;
        }
        auto* picker = new platform::ImagePickerController;
        picker->setSourceType(platform::ImagePickerController::SourceType::Camera);
        // The picture goes as it was taken, not cropped.
        picker->setAllowsEditing(false);
        QPointer<ChatComposer> self(this);
        picker->setDelegate(new ChatCameraDelegate(picker, [self](std::optional<QImage> image) {
            if (self)
                self->addPicture(image);
        }));
        m_host.presentViewController(picker, true);
    } else if (buttonIndex == 1) {
        QList<platform::PhotoPickerItem> chosen;
        if (m_assetsVC) {
            for (const int index : m_assetsVC->selectAsstes()) {
                if (index >= 0 && index < m_imageM.size())
                    chosen << m_imageM.at(index);
            }
        } else {
            chosen = m_imageM;
        }
        QPointer<ChatComposer> self(this);
        platform::Services::get<platform::MultiPhotoPicker>().pick(
            &m_host, chosen, kMaxPictures,
            [self](const QList<platform::PhotoPickerItem>& items) {
                if (!self)
                    return;
                self->hideKeyboard();
                self->addPhotosLayerViewWithImages(items);
            },
            [] { platform::Services::notifications().post(QString::fromLatin1(K_Notyfication_resetTableheight)); });
    }
}

void ChatComposer::takePictureOrMovie()
{
    hideKeyboard();
    auto* picker = new platform::ImagePickerController;
    picker->setSourceType(platform::ImagePickerController::SourceType::Camera);
    picker->setCapturesMovies(true);
    QPointer<ChatComposer> self(this);
    picker->setDelegate(new ChatCameraDelegate(
        picker,
        [self](std::optional<QImage> image) {
            if (self)
                self->addPicture(image);
        },
        [self](const QString& recordedFile) {
            if (self)
                self->m_sender.sendRecordedMovie(recordedFile);
        }));
    m_cameraPicker = picker;
    m_host.presentViewController(picker, true);
    m_receipts.setIsInvisible(true);
}

void ChatComposer::stopMovieCapture()
{
    if (m_cameraPicker && m_cameraPicker->capturesMovies())
        m_cameraPicker->stopVideoCapture();
}

void ChatComposer::replyTo(const MessageModelPtr& model)
{
    m_isReply = true;
    m_privateTo = model->username;
    const QString avatar = model->headImageURL.toString();
    m_privateToImage = avatar.isEmpty() ? std::nullopt : std::optional<QString>(avatar);
    createAssetsViewWithFlag(true);
}

// ---- the strip ----

void ChatComposer::addPhotosLayerViewWithImages(const QList<platform::PhotoPickerItem>& items)
{
    m_imageM = items;
    createAssetsViewWithFlag(m_isReply);
}

void ChatComposer::createAssetsViewWithFlag(bool isReply)
{
    hideKeyboard();
    clearAssetsView();
    const int width = platform::MainScreen::main().width();
    const int n = int((m_imageM.size() + 3) / 4);
    const double c = (width - 50) / 4.0;
    int height = 0;
    if (isReply) {
        if (n == 0)
            height = 55;
        else if (n == 1)
            height = int(std::round(c + 20 + 55));
        else
            height = int(std::round(n * c + 30 + 55));
    } else if (n == 1) {
        height = int(std::round(c + 20));
    } else if (n > 1) {
        height = int(std::round(n * c + 30));
    }

    QPointer<ChatComposer> self(this);
    if (!m_assetsVC) {
        m_assetsVC = new AssetsCollectionVC;
        QPointer<AssetsCollectionVC> strip = m_assetsVC;
        platform::after(100, this, [self, strip] {
            if (!self || !strip || strip->parentWidget())
                return;
            QWidget* window = chatOverlayWindow(self->m_host);
            const QRect frame = strip->geometry();
            strip->setParent(window);
            strip->setGeometry(frame);
            strip->loadViewIfNeeded();
            strip->show();
            strip->raise();
            self->setTableHeight(self->barTop() - strip->height());
            self->m_history.scrollToBottom(true);
        });
    }
    m_assetsVC->setImages(m_imageM);
    m_assetsVC->setIsReply(isReply);
    m_assetsVC->setAtImgurl(m_privateToImage.value_or(QString()));
    m_assetsVC->setDisMissBlcok([self] {
        if (!self)
            return;
        if (self->m_assetsVC) {
            self->m_assetsVC->deleteLater();
            self->m_assetsVC = nullptr;
        }
        self->m_isReply = false;
        self->m_privateTo.reset();
        self->m_privateToImage.reset();
        self->setTableHeight(self->barTop());
        self->m_imageM.clear();
    });
    // The strip sits on the window, right above the input bar.
    const int barTopInWindow = m_host.mapTo(m_host.window(), QPoint(0, barTop())).y();
    m_assetsVC->setGeometry(0, barTopInWindow - height, width, height);
}

void ChatComposer::clearAssetsView()
{
    if (m_assetsVC && m_assetsVC->parentWidget()) {
        m_assetsVC->hide();
        m_assetsVC->deleteLater();
        m_assetsVC = nullptr;
    }
}

void ChatComposer::resetTableHeight()
{
    if (!m_host.isViewLoaded())
        return;
    createAssetsViewWithFlag(m_isReply);
}

void ChatComposer::followBar()
{
    if (!m_assetsVC)
        return;
    const int barTopInWindow = m_host.mapTo(m_host.window(), QPoint(0, barTop())).y();
    m_assetsVC->move(0, barTopInWindow - m_assetsVC->height());
}
