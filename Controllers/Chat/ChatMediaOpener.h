#pragma once

#include "Controllers/Utils/Media/EMCDDeviceManager.h"
#include "Models/Messages/MessageModel.h"

#include <QObject>
#include <QVariantList>

class BaseViewController;
class ChatHistory;
class ChatReceipts;

// Opens what a message row holds: plays a voice (the earpiece takes over near the ear), shows a
// picture in the photo browser, plays a video, shows a place on the map; what is not downloaded yet
// is fetched first. Opening a picture, voice or video sends its receipt.
class ChatMediaOpener final : public QObject, public EMCDDeviceManagerProximitySensorDelegate {
public:
    ChatMediaOpener(BaseViewController& host, ChatHistory& history, ChatReceipts& receipts);
    ~ChatMediaOpener() override;

    void chatAudioCellBubblePressed(const MessageModelPtr& model);
    void chatImageCellBubblePressed(const MessageModelPtr& model);
    void chatVideoCellPressed(const MessageModelPtr& model);
    void chatLocationCellBubblePressed(const MessageModelPtr& model);
    // The pictures of a text, from the one tapped.
    void showImages(const QVariantList& images, int index);
    void playVideoWithVideoPath(const QString& path);

    void proximitySensorChanged(bool isCloseToUser) override;
    bool isPlayingAudio() const { return m_isPlayingAudio; }
    // Whether something was opened over the chat since the last call: the chat then comes back
    // where it was instead of at its bottom.
    bool takeOpenedOver();

private:
    void showPicture(const QString& path, const platform::MessagingMessage& message);
    platform::MessagingKit& kit() const;

    BaseViewController& m_host;
    ChatHistory& m_history;
    ChatReceipts& m_receipts;
    bool m_isPlayingAudio = false;
    bool m_openedOver = false;
};
