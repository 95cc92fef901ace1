/*
 * Answers taps on message rows, and decides from the download state of the message's attachment
 * whether to open it now or fetch it first. Pictures and videos follow the same path: a local file
 * opens at once, otherwise a HUD covers the host until the kit's callback opens the file or shows
 * a hint. Voices go through the shared MessageReadManager, which decides between playing and
 * stopping, and the shared EMCDDeviceManager, which makes the sound. Callbacks can outlive the
 * chat, so each that touches this object checks a QPointer first. Opening a picture, video or
 * place also raises a flag that takeOpenedOver hands out once.
 */
#include "Controllers/Chat/ChatMediaOpener.h"

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Chat/ChatHistory.h"
#include "Controllers/Chat/ChatReceipts.h"
#include "Controllers/Chat/LocationViewController.h"
#include "Controllers/Utils/Dialogs/UIViewController+HUD.h"
#include "Controllers/Utils/Media/MessageReadManager.h"
#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Platform/Services.h"
#include "Platform/ui/MoviePlayerViewController.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TableView.h"

#include <QImage>
#include <QPixmap>
#include <QPointer>

using platform::MessageBodyType;
using platform::MessagingMessage;

namespace {

QString chatMediaLocalPath(const MessageModel& model)
{
    // The message's first body wins even when its path is empty, so callers have to check the
    // result for emptiness.
    if (!model.message.bodies.isEmpty())
        return model.message.bodies.first().localPath;
    return model.localPath;
}

// Where a fetched attachment was put, else where the row knew it to be.
QString chatFetchedPath(const std::optional<MessagingMessage>& fetched, const MessageModel& model)
{
    QString path;
    if (fetched && !fetched->bodies.isEmpty())
        path = fetched->bodies.first().localPath;
    // The row's own path is used in three cases: nothing was fetched, the fetched message has no
    // bodies, or its first body has no path.
    return path.isEmpty() ? model.localPath : path;
}

} // namespace

// The host becomes the QObject parent and so deletes this object with itself. The history and
// receipts are held by reference and must stay alive while rows can be tapped.
ChatMediaOpener::ChatMediaOpener(BaseViewController& host, ChatHistory& history, ChatReceipts& receipts)
    : QObject(&host)
    , m_host(host)
    , m_history(history)
    , m_receipts(receipts)
{
}

ChatMediaOpener::~ChatMediaOpener()
{
    EMCDDeviceManager& device = EMCDDeviceManager::sharedInstance();
    // The device is shared, so it is stopped only if this object started a voice; otherwise
    // closing this chat could cut off playback begun elsewhere.
    if (m_isPlayingAudio) {
        device.stopPlaying();
        MessageReadManager::defaultManager().stopMessageAudioModel();
    }
    // Another object may have registered itself since, and its registration must survive.
    if (device.delegate == this)
        device.delegate = nullptr;
}

platform::MessagingKit& ChatMediaOpener::kit() const
{
    return platform::Services::get<platform::MessagingKit>();
}

bool ChatMediaOpener::takeOpenedOver()
{
    // Reading clears the flag: after one picture is opened the first call gives true and the next
    // false, until something is opened again.
    const bool opened = m_openedOver;
    m_openedOver = false;
    return opened;
}

void ChatMediaOpener::chatAudioCellBubblePressed(const MessageModelPtr& model)
{
    // A message without bodies falls back to the model's own voice body, so its download state can
    // still be judged.
    const platform::MessageBody body = model->message.bodies.value(0, model->chatVoice);
    if (body.attachmentDownloadState == platform::AttachmentDownloadState::Downloading) {
        UIViewControllerHUD::showHint(LocalizedStrings::text(QStringLiteral("message.downloadingAudio")));
        return;
    }
    if (body.attachmentDownloadState == platform::AttachmentDownloadState::Failed) {
        UIViewControllerHUD::showHint(LocalizedStrings::text(QStringLiteral("message.downloadingAudio")));
        // The fetch is started again but its result is not awaited here, so this tap plays nothing
        // and the voice needs another one.
        kit().fetchMessage(model->message, [](const auto&, const auto&) {});
        return;
    }
    if (model->type != MessageModel::Voice)
        return;
    m_receipts.ackIfAllowed(model->message);
    QPointer<ChatMediaOpener> self(this);
    MessageReadManager& reader = MessageReadManager::defaultManager();
    const bool play = reader.prepareMessageAudioModel(model, [self](const auto& previous, const auto& current) {
        // With neither a previous nor a current voice, no row has changed and the reload is
        // skipped.
        if (self && (previous || current))
            self->m_history.reloadTable();
    });
    if (!play) {
        // Cleared before the device stops, so a move away from the ear from here on finds no
        // playback and turns the sensor off.
        m_isPlayingAudio = false;
        EMCDDeviceManager::sharedInstance().stopPlaying();
        return;
    }
    // Set before playback starts, because the completion below clears it; set afterwards, it could
    // stay true if the completion ran at once.
    m_isPlayingAudio = true;
    EMCDDeviceManager& device = EMCDDeviceManager::sharedInstance();
    device.enableProximitySensor();
    device.asyncPlayingWithPath(model->chatVoice.localPath, [self](const auto&) {
        // The reader is shared and is reset even when this object is gone. The callback's argument
        // is ignored, so a failed playback is cleaned up like a finished one.
        MessageReadManager::defaultManager().stopMessageAudioModel();
        if (!self)
            return;
        self->m_history.reloadTable();
        self->m_isPlayingAudio = false;
        EMCDDeviceManager::sharedInstance().disableProximitySensor();
    });
}

void ChatMediaOpener::proximitySensorChanged(bool isCloseToUser)
{
    EMCDDeviceManager& device = EMCDDeviceManager::sharedInstance();
    if (isCloseToUser) {
        device.setupAudioSessionCategory(EMCDDeviceManager::Record, true);
    } else {
        device.setupAudioSessionCategory(EMCDDeviceManager::Playback, true);
        // While a voice plays the sensor has to stay on, or a return to the ear would go
        // unnoticed.
        if (!m_isPlayingAudio)
            device.disableProximitySensor();
    }
}

void ChatMediaOpener::showPicture(const QString& path, const MessagingMessage& message)
{
    m_receipts.ackIfAllowed(message);
    m_openedOver = true;
    const QImage image(path);
    // QImage is null when the file cannot be read or decoded, and then no browser is opened.
    if (!image.isNull())
        MessageReadManager::defaultManager().showBrowserWithImages({ QPixmap::fromImage(image) });
}

void ChatMediaOpener::showImages(const QVariantList& images, int index)
{
    MessageReadManager& reader = MessageReadManager::defaultManager();
    reader.showBrowserWithImages(images);
    m_openedOver = true;
    // The index is set after the images are handed over, and only if the reader has a browser to
    // apply it to.
    if (reader.photoBrowser())
        reader.photoBrowser()->setCurrentPhotoIndex(index);
}

void ChatMediaOpener::chatImageCellBubblePressed(const MessageModelPtr& model)
{
    const platform::MessageBody& body = model->messageBody;
    QPointer<ChatMediaOpener> self(this);
    if (body.type == MessageBodyType::Image
        && body.thumbnailDownloadState == platform::AttachmentDownloadState::Successed) {
        const QString path = chatMediaLocalPath(*model);
        // Both conditions are needed: a picture marked as downloaded but without a path is fetched
        // again below.
        if (body.attachmentDownloadState == platform::AttachmentDownloadState::Successed && !path.isEmpty()) {
            showPicture(path, model->message);
            return;
        }
        UIViewControllerHUD::showHudInView(
            &m_host, &m_host, LocalizedStrings::text(QStringLiteral("message.downloadingImage")));
        kit().fetchMessage(model->message,
            [self, model](
                const std::optional<MessagingMessage>& fetched, const std::optional<platform::MessagingError>& error) {
                // The host owns this object, so once self is null the host may be gone too and its
                // HUD must not be touched.
                if (!self)
                    return;
                UIViewControllerHUD::hideHud(&self->m_host);
                const QString path = chatFetchedPath(fetched, *model);
                // An error counts as failure even when the row still knows a path, since
                // chatFetchedPath may have returned that older one.
                if (error || path.isEmpty()) {
                    UIViewControllerHUD::showHint(LocalizedStrings::text(QStringLiteral("message.imageFail")));
                    return;
                }
                self->showPicture(path, fetched.value_or(model->message));
            });
        return;
    }
    // Reached by a picture whose thumbnail is not there yet and by every video body. The tap then
    // only asks for the thumbnail; other body types do nothing.
    if (body.type == MessageBodyType::Image || body.type == MessageBodyType::Video) {
        m_history.fetchThumbnail(model->message);
    }
}

void ChatMediaOpener::chatVideoCellPressed(const MessageModelPtr& model)
{
    const QString path = chatMediaLocalPath(*model);
    // Unlike a picture, a video does not depend on its thumbnail's state.
    if (model->messageBody.attachmentDownloadState == platform::AttachmentDownloadState::Successed && !path.isEmpty()) {
        m_receipts.ackIfAllowed(model->message);
        playVideoWithVideoPath(path);
        return;
    }
    UIViewControllerHUD::showHudInView(
        &m_host, &m_host, LocalizedStrings::text(QStringLiteral("message.downloadingVideo")));
    QPointer<ChatMediaOpener> self(this);
    kit().fetchMessage(model->message,
        [self, model](
            const std::optional<MessagingMessage>& fetched, const std::optional<platform::MessagingError>& error) {
            if (!self)
                return;
            UIViewControllerHUD::hideHud(&self->m_host);
            if (error) {
                UIViewControllerHUD::showHint(LocalizedStrings::text(QStringLiteral("message.videoFail")));
                return;
            }
            self->m_receipts.ackIfAllowed(fetched.value_or(model->message));
            const QString path = chatFetchedPath(fetched, *model);
            if (!path.isEmpty())
                self->playVideoWithVideoPath(path);
        });
}

void ChatMediaOpener::playVideoWithVideoPath(const QString& path)
{
    m_openedOver = true;
    // fromLocalFile keeps special characters part of the path: in "/clips/a#1.mp4" a plain QUrl
    // would take "1.mp4" for a fragment.
    m_host.presentViewController(new platform::MoviePlayerViewController(QUrl::fromLocalFile(path)), true);
}

void ChatMediaOpener::chatLocationCellBubblePressed(const MessageModelPtr& model)
{
    m_openedOver = true;
    auto* location = new LocationViewController(platform::Coordinate { model->latitude, model->longitude });
    if (platform::NavigationController* nav = m_host.navigationController())
        nav->pushViewController(location, true);
    else
        delete location;
}
