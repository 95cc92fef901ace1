#pragma once

#include "Platform/kits/MessagingTypes.h"

#include <QImage>
#include <QString>
#include <QVariantMap>

// How a picture message is compressed before it goes: JPEG quality from 0 to 1.
struct ChatImageOptions {
    double compressionQuality = 1.0;
};

// Builds and sends every chat message of the app: one body of its kind, addressed to a messaging user
// name (single chat) or a group or chatroom id, with the chat type, the encryption flag and the ext
// (empty: the message carries none). The kit sends in the background; the answer is the message as
// the kit stores it, whose delivery state the kit then updates and reports to its delegates. The
// isChatGroup variants reach single chats and groups only, never a chatroom.
class ChatSendHelper final {
public:
    using ChatType = platform::MessagingConversationType;

    ChatSendHelper() = delete;

    // The panel's emoji travel as their codes; the receiver's model turns them back.
    static platform::MessagingMessage sendTextMessageWithString(const QString& str, const QString& toUsername,
        ChatType messageType, bool requireEncryption, const QVariantMap& ext);
    static platform::MessagingMessage sendTextMessageWithString(const QString& str, const QString& toUsername,
        bool isChatGroup, bool requireEncryption, const QVariantMap& ext);

    // The picture goes as "image.jpg" at JPEG quality 0.6; the kit makes its thumbnail.
    static platform::MessagingMessage sendImageMessageWithImage(const QImage& image, const QString& toUsername,
        ChatType messageType, bool requireEncryption, const QVariantMap& ext);
    static platform::MessagingMessage sendImageMessageWithImage(const QImage& image, const QString& toUsername,
        bool isChatGroup, bool requireEncryption, const QVariantMap& ext);

    // `voice` and `video` are the kit's attachments: a local file, its duration and its display name.
    static platform::MessagingMessage sendVoice(const platform::MessageBody& voice, const QString& toUsername,
        ChatType messageType, bool requireEncryption, const QVariantMap& ext);
    static platform::MessagingMessage sendVoice(const platform::MessageBody& voice, const QString& toUsername,
        bool isChatGroup, bool requireEncryption, const QVariantMap& ext);
    static platform::MessagingMessage sendVideo(const platform::MessageBody& video, const QString& toUsername,
        ChatType messageType, bool requireEncryption, const QVariantMap& ext);
    static platform::MessagingMessage sendVideo(const platform::MessageBody& video, const QString& toUsername,
        bool isChatGroup, bool requireEncryption, const QVariantMap& ext);

    static platform::MessagingMessage sendLocationLatitude(double latitude, double longitude, const QString& address,
        const QString& toUsername, ChatType messageType, bool requireEncryption, const QVariantMap& ext);
    static platform::MessagingMessage sendLocationLatitude(double latitude, double longitude, const QString& address,
        const QString& toUsername, bool isChatGroup, bool requireEncryption, const QVariantMap& ext);

    // The common last step: one message holding the body, handed to the kit.
    static platform::MessagingMessage sendMessage(const QString& username, const platform::MessageBody& messageBody,
        ChatType messageType, bool requireEncryption, const QVariantMap& ext);

    // Where the compressed pictures of sent messages are kept.
    static QString outgoingPicturesFolder();
};
