#pragma once

#include "Models/Orders/OrderModel.h"
#include "Platform/kits/MessagingKit.h"

#include <QImage>
#include <QList>
#include <optional>

class BaseViewController;
class ChatHistory;

// Sends the doctor's messages into the conversation and shows each as a new row: text (with the
// addresses of uploaded pictures and the member it replies to), voice, video, a place. Each carries
// the sender's name and avatar. In a paid consultation waiting for its first answer, every text
// reports the answer to the service.
class ChatMessageSender final {
public:
    static constexpr auto kGraphicStartTag = "graphic_start";

    // `host` posts the report of an answer and receives its result.
    ChatMessageSender(BaseViewController& host, ChatHistory& history, platform::MessagingConversationType type);

    void setSenderAvatar(const QString& avatar) { m_senderAvatar = avatar; }
    void setSenderNickName(const QString& name) { m_senderNickName = name; }
    std::optional<QString> senderAvatar() const { return m_senderAvatar; }
    std::optional<QString> senderNickName() const { return m_senderNickName; }
    void setOrderModel(const OrderModel& order) { m_orderModel = order; }

    void sendImageTextMessage(const QString& text, const std::optional<QString>& imageUrls,
        const std::optional<QString>& atSomeOneImage, const std::optional<QString>& atSomeOneUserName,
        const std::optional<QList<QImage>>& localImages);
    void sendAudioMessage(const platform::MessageBody& voice);
    void sendVideoMessage(const platform::MessageBody& video);
    void sendLocationLatitude(double latitude, double longitude, const QString& address);
    // A movie of the camera, sent as MPEG-4 in place of the recording.
    void sendRecordedMovie(const QString& recordedFile);
    void firstAnswer();

private:
    QVariantMap mediaExt() const;

    BaseViewController& m_host;
    ChatHistory& m_history;
    platform::MessagingConversationType m_type;
    std::optional<QString> m_senderAvatar;
    std::optional<QString> m_senderNickName;
    std::optional<OrderModel> m_orderModel;
};
