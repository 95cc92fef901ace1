#pragma once

#include "Models/Messages/MessageModel.h"
#include "Platform/ui/PhotoBrowser.h"

#include <QList>
#include <QPointer>
#include <QVariant>
#include <functional>

// Posted when the person closes the photo browser; the chat screen lays its picture strip out again.
inline constexpr auto K_Notyfication_resetTableheight = "K_Notyfication_resetTableheight";

// The app's one photo browser: shows pictures full screen over the whole app, in a navigation stack
// of its own. The callers set the browser's current index right after showing it.
// It also keeps the chat's voice play state: which voice message plays, and the "isPlayed" mark of
// each received one, kept with the message in the messaging kit's store.
class MessageReadManager final : public platform::PhotoBrowserDelegate {
public:
    static MessageReadManager& defaultManager();

    // Each item is a QPixmap, a QUrl or an address text (QString). An empty list shows the pictures
    // of last time again.
    void showBrowserWithImages(const QList<QVariant>& imageArray);
    static QList<QVariant> itemsOf(const QStringList& addresses);

    // The browser on screen, or none.
    platform::PhotoBrowser* photoBrowser() const { return m_photoBrowser; }
    const QList<platform::BrowserPhoto>& photos() const { return m_photos; }

    int numberOfPhotosInPhotoBrowser(platform::PhotoBrowser* browser) override;
    std::optional<platform::BrowserPhoto> photoAtIndex(platform::PhotoBrowser* browser, int index) override;
    void photoBrowserDidFinishModalPresentation(platform::PhotoBrowser* browser) override;

    // A tap on a voice message: YES when the caller must now play its file. Tapping the playing
    // message stops the player. The block gets (the message that played before, the one playing now).
    using AudioUpdate = std::function<void(const MessageModelPtr& previous, const MessageModelPtr& current)>;
    bool prepareMessageAudioModel(const MessageModelPtr& messageModel, const AudioUpdate& updateCompletion = {});
    // Playing has ended: answers the message that was playing, or none. The player is not touched.
    MessageModelPtr stopMessageAudioModel();
    MessageModelPtr audioMessageModel() const { return m_audioMessageModel; }

private:
    MessageReadManager() = default;
    QList<platform::BrowserPhoto> m_photos;
    QPointer<platform::PhotoBrowser> m_photoBrowser;
    QPointer<platform::ViewController> m_photoNavigationController;
    MessageModelPtr m_audioMessageModel;
};
