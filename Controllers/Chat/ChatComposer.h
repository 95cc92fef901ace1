#pragma once

#include "Controllers/Chat/AssetsCollectionVC.h"
#include "Models/Messages/MessageModel.h"
#include "Platform/ui/PhotoPickerItems.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <optional>

namespace platform {
class ImagePickerController;
class TableView;
} // namespace platform

class BaseViewController;
class ChatHistory;
class ChatMessageSender;
class ChatReceipts;
class DXMessageToolBar;

// What the doctor puts together before sending: up to 8 pictures from the camera or the album and
// the group member a text replies to, shown in a strip that sits on the window right above the
// input bar while the table gives way. A text with pictures goes once they are uploaded.
class ChatComposer final : public QObject {
public:
    static constexpr int kMaxPictures = 8;
    static constexpr auto kUploadFailedText = "网络过慢，请稍候重试";
    static constexpr auto kTooManyPicturesText = "最多发送8张图片";
    static constexpr auto kTakePhotoText = "拍照";
    static constexpr auto kFromAlbumText = "从相册选择";

    ChatComposer(BaseViewController& host, ChatHistory& history, ChatReceipts& receipts, ChatMessageSender& sender);
    ~ChatComposer() override;

    // The bar the strip stands on and the table that gives way to it, once the screen has them.
    void attach(DXMessageToolBar* bar, platform::TableView* tableView);

    void didSendText(const QString& text);
    // The action sheet of the "more" panel's picture button.
    void showPhotoSheet();
    // The action sheet's choice: 0 camera, 1 album.
    void photoSheetClicked(int buttonIndex);
    // The camera, for a picture to add or a movie to send at once.
    void takePictureOrMovie();
    // The account went elsewhere: a movie being recorded stops.
    void stopMovieCapture();
    void replyTo(const MessageModelPtr& model);

    void addPhotosLayerViewWithImages(const QList<platform::PhotoPickerItem>& items);
    void createAssetsViewWithFlag(bool isReply);
    void clearAssetsView();
    void resetTableHeight();
    // The bar moved: the strip moves with it.
    void followBar();
    int stripHeight() const;

    AssetsCollectionVC* assetsVC() const { return m_assetsVC; }
    const QList<platform::PhotoPickerItem>& imageM() const { return m_imageM; }
    bool isReply() const { return m_isReply; }
    std::optional<QString> privateTo() const { return m_privateTo; }
    std::optional<QString> privateToImage() const { return m_privateToImage; }

private:
    void uploadAndSend(const QString& text);
    void resetComposition();
    void addPicture(const std::optional<QImage>& image);
    void hideKeyboard();
    int barTop() const;
    void setTableHeight(int height);

    BaseViewController& m_host;
    ChatHistory& m_history;
    ChatReceipts& m_receipts;
    ChatMessageSender& m_sender;
    DXMessageToolBar* m_bar = nullptr;
    platform::TableView* m_tableView = nullptr;
    QPointer<AssetsCollectionVC> m_assetsVC;
    QPointer<platform::ImagePickerController> m_cameraPicker;
    QList<platform::PhotoPickerItem> m_imageM;
    bool m_isReply = false;
    std::optional<QString> m_privateTo;
    std::optional<QString> m_privateToImage;
};
