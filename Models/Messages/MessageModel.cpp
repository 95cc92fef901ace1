/*
 * Looks up a message's current delivery state, falling back to the model's own copy.
 */
#include "Models/Messages/MessageModel.h"

#include "Platform/Services.h"
#include "Platform/kits/MessagingKit.h"

int MessageModel::status() const
{
    if (!message.messageId.isEmpty()) {
        if (const auto stored = platform::Services::get<platform::MessagingKit>().message(message.messageId))
            return int(stored->deliveryState);
    }
    // Also reached for an empty id, which skips the lookup.
    return int(message.deliveryState);
}
