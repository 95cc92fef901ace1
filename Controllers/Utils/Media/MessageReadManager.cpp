/*
 * Presents pictures in a browser and tracks which voice message is playing. For pictures,
 * showBrowserWithImages() fills m_photos and presents the browser, which gets this object as its
 * delegate and so takes the count and the photos from that list. For voice, m_audioMessageModel is
 * the shared state: prepareMessageAudioModel() sets or clears it on a tap, and
 * stopMessageAudioModel() clears it when playing ends. Starting the sound is left to the caller.
 */
#include "Controllers/Utils/Media/MessageReadManager.h"

#include "Controllers/Utils/Media/EMCDDeviceManager.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/kits/MessagingKit.h"
#include "Platform/ui/AppWindow.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/OverlayHost.h"

#include <QPixmap>
#include <QUrl>

MessageReadManager& MessageReadManager::defaultManager()
{
    // Everything runs on the GUI thread; a function-local static is made once.
    static MessageReadManager manager;
    return manager;
}

QList<QVariant> MessageReadManager::itemsOf(const QStringList& addresses)
{
    QList<QVariant> items;
    for (const QString& a : addresses)
        items.push_back(a);
    return items;
}

void MessageReadManager::showBrowserWithImages(const QList<QVariant>& imageArray)
{
    if (!imageArray.isEmpty()) {
        QList<platform::BrowserPhoto> photos;
        for (const QVariant& item : imageArray) {
            // The tests ask for the exact type, since canConvert() also accepts types that can
            // merely be turned into a pixmap. What is neither a QPixmap nor a QUrl is read as
            // address text.
            if (item.canConvert<QPixmap>() && item.typeId() == QMetaType::QPixmap)
                photos.push_back(item.value<QPixmap>());
            else if (item.typeId() == QMetaType::QUrl)
                photos.push_back(item.toUrl());
            else
                photos.push_back(QUrl(item.toString()));
        }
        m_photos = photos;
    }
    auto* window = qobject_cast<platform::AppWindow*>(platform::OverlayHost::window());
    platform::ViewController* root = window ? window->rootViewController() : nullptr;
    // Without a root there is nothing to present on. m_photos has already been replaced by then,
    // so a later call with an empty list shows these pictures.
    if (!root)
        return;
    // A browser still open is dismissed first, because the two members below can follow only one.
    if (m_photoNavigationController)
        m_photoNavigationController->dismissViewController(false);
    auto* browser = new platform::PhotoBrowser(this);
    browser->setRemoteLoader([](QLabel* view, const QUrl& address) {
        RemoteImage::setImage(view, address.toString(), QStringLiteral("clinicDefault"));
    });
    auto* nav = new platform::NavigationController(browser);
    nav->setNavigationBarHidden(true);
    // Both members are QPointers and turn null by themselves once their objects are deleted;
    // nothing here resets them.
    m_photoBrowser = browser;
    m_photoNavigationController = nav;
    root->presentViewController(nav, true);
}

int MessageReadManager::numberOfPhotosInPhotoBrowser(platform::PhotoBrowser*)
{
    return int(m_photos.size());
}

std::optional<platform::BrowserPhoto> MessageReadManager::photoAtIndex(platform::PhotoBrowser*, int index)
{
    if (index < 0 || index >= m_photos.size())
        return std::nullopt;
    return m_photos[index];
}

void MessageReadManager::photoBrowserDidFinishModalPresentation(platform::PhotoBrowser*)
{
    if (m_photoNavigationController)
        m_photoNavigationController->dismissViewController(true);
    platform::Services::notifications().post(K_Notyfication_resetTableheight);
}

// When B is tapped while A plays, A's isPlaying is cleared, B's is set, the block gets (A, B) and
// the answer is true. A second tap on B stops the player, the block gets (B, none) and the answer
// is false.
bool MessageReadManager::prepareMessageAudioModel(
    const MessageModelPtr& messageModel, const AudioUpdate& updateCompletion)
{
    if (!messageModel || messageModel->type != MessageModel::Voice)
        return false;
    const MessageModelPtr previous = std::exchange(m_audioMessageModel, messageModel);
    MessageModelPtr current;
    bool mustPlay = false;
    if (messageModel->isPlaying) {
        messageModel->isPlaying = false;
        m_audioMessageModel = nullptr;
        EMCDDeviceManager::sharedInstance().stopPlaying();
    } else {
        messageModel->isPlaying = true;
        // If the stored message is tapped again after it stopped, previous is the same object, and
        // clearing it would undo the flag set just above.
        if (previous && previous != messageModel)
            previous->isPlaying = false;
        if (!messageModel->isPlayed) {
            messageModel->isPlayed = true;
            // A message without extension fields is marked in memory only.
            QVariantMap ext = messageModel->message.ext;
            const QString key = QStringLiteral("isPlayed");
            // The store is written only while the mark is absent or false, so a message already
            // marked there causes no second write.
            if (!ext.isEmpty() && !ext.value(key).toBool()) {
                ext.insert(key, true);
                messageModel->message.ext = ext;
                platform::Services::get<platform::MessagingKit>().updateMessageExt(
                    messageModel->message.messageId, ext);
            }
        }
        mustPlay = true;
        current = messageModel;
    }
    if (updateCompletion)
        updateCompletion(previous, current);
    return mustPlay;
}

// The state is cleared in any case for a voice message, but one whose isPlaying was already false
// is answered with none.
MessageModelPtr MessageReadManager::stopMessageAudioModel()
{
    if (!m_audioMessageModel || m_audioMessageModel->type != MessageModel::Voice)
        return nullptr;
    const MessageModelPtr model = std::exchange(m_audioMessageModel, nullptr);
    const bool wasPlaying = model->isPlaying;
    model->isPlaying = false;
    return wasPlaying ? model : nullptr;
}
