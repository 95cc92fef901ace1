#pragma once

#include "Models/Messages/MessageModel.h"
#include "Platform/kits/MessagingTypes.h"

#include <QVariantMap>
#include <optional>

// Builds the chat's MessageModel from a messaging-kit message and its extension dictionary (ext):
// "head_image" and "real_name" name the sender; "image_urls", "private_to" and "private_to_image"
// are a text's pictures and the group member it replies to, each joined by ","; "isPlayed" marks a
// voice message played on this device. The ext comes from a peer: a value of another JSON type than
// these counts as absent. Safe on a worker thread: pictures are read as QImage, and the one write,
// a voice message's first "isPlayed", goes through the kit's thread-safe ext save.
class MessageModelManager final {
public:
    MessageModelManager() = delete;

    static MessageModelPtr modelWithMessage(const platform::MessagingMessage& message);
    // `ext` is the chat screen's own extra for a text it has just sent: "images" (a list of QImage)
    // are its local pictures, kept only on the user's own message.
    static MessageModelPtr modelWithMessage(
        const platform::MessagingMessage& message, const std::optional<QVariantMap>& ext);
};
