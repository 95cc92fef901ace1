/*
 * Sends each kind of chat message through ChatSendHelper to the history's chatter and adds the
 * message that comes back to the history, which gives it a row. Name and avatar are set from
 * outside and travel in the extension map of texts, voices and videos. A text also runs
 * firstAnswer, which posts a report through the host when the order model allows it. A recorded
 * movie is first exported to MPEG-4 and then takes the ordinary video path.
 */
#include "Controllers/Chat/ChatMessageSender.h"

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Chat/ChatHistory.h"
#include "Controllers/Utils/Media/ChatSendHelper.h"
#include "Models/Base/SessionKeys.h"
#include "Network/Endpoints.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/ImagePickerController.h"

#include <QFile>
#include <QFileInfo>

using platform::MessageBodyType;
using platform::MessagingMessage;

ChatMessageSender::ChatMessageSender(
    BaseViewController& host, ChatHistory& history, platform::MessagingConversationType type)
    : m_host(host)
    , m_history(history)
    , m_type(type)
{
}

void ChatMessageSender::sendImageTextMessage(const QString& text, const std::optional<QString>& imageUrls,
    const std::optional<QString>& atSomeOneImage, const std::optional<QString>& atSomeOneUserName,
    const std::optional<QList<QImage>>& localImages)
{
    // After the first text, an unset avatar or name becomes an engaged empty string, so the
    // getters no longer return nullopt.
    if (!m_senderAvatar)
        m_senderAvatar = QString();
    if (!m_senderNickName)
        m_senderNickName = QString();
    QVariantMap ext { { QStringLiteral("head_image"), *m_senderAvatar },
        { QStringLiteral("real_name"), *m_senderNickName }, { QStringLiteral("image_urls"), QString() },
        { QStringLiteral("private_to_image"), QString() }, { QStringLiteral("private_to"), QString() } };
    if (imageUrls)
        ext[QStringLiteral("image_urls")] = *imageUrls;
    // Three outcomes for the receiver: without a name both private_to keys stay as empty strings;
    // with name and picture both are filled; with a name alone private_to_image is missing from
    // the map altogether.
    if (atSomeOneUserName) {
        if (atSomeOneImage)
            ext[QStringLiteral("private_to_image")] = *atSomeOneImage;
        else
            ext.remove(QStringLiteral("private_to_image"));
        ext[QStringLiteral("private_to")] = *atSomeOneUserName;
    }
    const MessagingMessage message
        = ChatSendHelper::sendTextMessageWithString(text, m_history.chatter(), m_type, false, ext);
    firstAnswer();
    // The pictures themselves stay on this device: they go only to the history along with the row,
    // while the sent message carries the addresses in image_urls.
    std::optional<QVariantMap> local;
    if (localImages)
        local = QVariantMap { { QStringLiteral("images"), QVariant::fromValue(*localImages) } };
    m_history.addMessage(message, local);
}

void ChatMessageSender::firstAnswer()
{
    if (!m_orderModel)
        return;
    // Only the order's first item is looked at. Without an order, without an item or with a status
    // other than 4, nothing is posted.
    const Order_item* item = m_orderModel->firstItem();
    if (!item || item->status != 4)
        return;
    const QString token = platform::Services::defaults().stringForKey(QString::fromLatin1(SessionKeys::userToken));
    m_host.postWithDicAndNoHud(kGraphicStartTag, endpoint::graphic::start, nullptr,
        BaseViewController::valueKeys(token, "access_token", m_orderModel->id, "order_id"));
}

QVariantMap ChatMessageSender::mediaExt() const
{
    return QVariantMap { { QStringLiteral("real_name"), m_senderNickName.value_or(QString()) },
        { QStringLiteral("head_image"), m_senderAvatar.value_or(QString()) } };
}

void ChatMessageSender::sendAudioMessage(const platform::MessageBody& voice)
{
    m_history.addMessage(ChatSendHelper::sendVoice(voice, m_history.chatter(), m_type, false, mediaExt()));
}

void ChatMessageSender::sendVideoMessage(const platform::MessageBody& video)
{
    m_history.addMessage(ChatSendHelper::sendVideo(video, m_history.chatter(), m_type, false, mediaExt()));
}

void ChatMessageSender::sendLocationLatitude(double latitude, double longitude, const QString& address)
{
    m_history.addMessage(
        ChatSendHelper::sendLocationLatitude(latitude, longitude, address, m_history.chatter(), m_type, false, {}));
}

void ChatMessageSender::sendRecordedMovie(const QString& recordedFile)
{
    const std::optional<QString> exported = platform::ImagePickerController::exportMovieAsMpeg4(recordedFile);
    // The recording is deleted only when the export produced a different file; otherwise this
    // would remove the very file about to be sent. After a failed export the recording stays on
    // disk and no message goes out.
    if (exported && QFileInfo(*exported) != QFileInfo(recordedFile))
        QFile::remove(recordedFile);
    if (!exported)
        return;
    platform::MessageBody video;
    video.type = MessageBodyType::Video;
    video.localPath = *exported;
    video.displayName = QStringLiteral("video.mp4");
    sendVideoMessage(video);
}
