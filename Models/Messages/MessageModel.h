#pragma once

#include "Platform/kits/MessagingTypes.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <optional>

// One chat message as the chat screens show it: the messaging kit's message with its first body and
// what the cells and bubbles need of it, resolved once when the message is formatted. MessageModelManager
// builds it. The delivery state and the id are read from the kit each time they are asked for, so
// they always show the message's current state; everything else is stored.
//
// A value that the message does not carry stays absent: a null QString, an empty QUrl, a null
// QImage, or a list that is std::nullopt (an ext value of exactly "" gives an empty list instead).
class MessageModel final {
public:
    // `type`: the kind of the first body.
    enum : int { Text = 1, Image = 2, Video = 3, Location = 4, Voice = 5 };
    // `messageType`: the chat.
    enum : int { SingleChat = 0, GroupChat = 1, Chatroom = 2 };
    // `status`: the delivery state.
    enum : int { Pending = 0, Delivering = 1, Delivered = 2, Failed = 3 };

    int type = 0;
    bool isSender = false;
    bool isRead = false;
    int messageType = SingleChat;
    QUrl headImageURL;
    QString nickName;
    QString username;
    QString content;
    std::optional<QStringList> imageUrls;
    std::optional<QStringList> private_to;
    std::optional<QStringList> private_to_image;
    std::optional<QList<QImage>> images;
    QSize size;
    QSize thumbnailSize;
    QUrl imageRemoteURL;
    QUrl thumbnailRemoteURL;
    QImage image;
    QImage thumbnailImage;
    QString localPath;
    QString remotePath;
    int time = 0;
    platform::MessageBody chatVoice;
    bool isPlaying = false;
    bool isPlayed = false;
    QString address;
    double latitude = 0;
    double longitude = 0;
    platform::MessageBody messageBody;
    platform::MessagingMessage message;

    // The kit's current delivery state of the message (Pending … Failed); the state the message had
    // when the model was built once the kit no longer stores it.
    int status() const;
    QString messageId() const { return message.messageId; }
};

using MessageModelPtr = std::shared_ptr<MessageModel>;
