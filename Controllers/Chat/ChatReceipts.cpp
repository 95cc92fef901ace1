/*
 * Decides which incoming messages get a read receipt and passes receipts and read marks on to the
 * messaging kit. The two flags for a covered screen and for the background hold receipts back, and
 * becoming visible again makes up for them by going over the messages shown. The kit calls run
 * through the history's afterQueued, so they keep their place behind rows still being added.
 */
#include "Controllers/Chat/ChatReceipts.h"

#include "Controllers/Chat/ChatHistory.h"
#include "Platform/Services.h"

#include <QSet>

using platform::MessageBodyType;
using platform::MessagingMessage;

ChatReceipts::ChatReceipts(ChatHistory& history)
    : m_history(history)
{
}

platform::MessagingKit& ChatReceipts::kit() const
{
    return platform::Services::get<platform::MessagingKit>();
}

bool ChatReceipts::shouldAckMessage(const MessagingMessage& message, bool read) const
{
    if (message.messageType != platform::MessagingConversationType::Chat || message.isReadAcked)
        return false;
    // The user's own message, sent from this or another device, never gets a receipt.
    if (message.isOutgoing || message.from.compare(kit().currentUsername(), Qt::CaseInsensitive) == 0)
        return false;
    if (m_inBackground || m_isInvisible)
        return false;
    // A message without bodies is treated as text. For a picture, shouldAckMessage(message, false)
    // on arrival gives false and the call with true on opening gives true; a text passes in both
    // cases.
    const MessageBodyType type = message.bodies.isEmpty() ? MessageBodyType::Text : message.bodies.first().type;
    if (type == MessageBodyType::Video || type == MessageBodyType::Voice || type == MessageBodyType::Image)
        return read;
    return true;
}

bool ChatReceipts::shouldMarkMessageAsRead() const
{
    return !m_inBackground && !m_isInvisible;
}

void ChatReceipts::sendHasReadResponseForMessages(const QList<MessagingMessage>& list)
{
    // After the rows queued so far, so that the marks land on them.
    m_history.afterQueued([this, list] {
        QSet<QString> ids;
        for (const MessagingMessage& message : list) {
            kit().sendHasReadResponse(message);
            ids.insert(message.messageId);
        }
        m_history.markReadAcked(ids);
    });
}

void ChatReceipts::markMessagesAsRead(const QList<MessagingMessage>& list)
{
    m_history.afterQueued([this, list] {
        for (const MessagingMessage& message : list)
            kit().markMessageAsRead(m_history.chatter(), message.messageId);
    });
}

void ChatReceipts::markAllRead()
{
    m_history.afterQueued([this] { kit().markAllMessagesAsRead(m_history.chatter()); });
}

void ChatReceipts::ackMessages(const QList<MessagingMessage>& messages)
{
    QList<MessagingMessage> toAck;
    for (const MessagingMessage& message : messages) {
        if (shouldAckMessage(message, false))
            toAck << message;
    }
    if (!toAck.isEmpty())
        sendHasReadResponseForMessages(toAck);
}

void ChatReceipts::ackVisibleMessages()
{
    ackMessages(m_history.messages());
}

void ChatReceipts::ackIfAllowed(const MessagingMessage& message)
{
    if (shouldAckMessage(message, true))
        sendHasReadResponseForMessages({ message });
}

void ChatReceipts::setIsInvisible(bool invisible)
{
    m_isInvisible = invisible;
    // The flag is cleared first, since ackVisibleMessages asks shouldAckMessage, which refuses
    // everything while the screen counts as invisible.
    if (!invisible) {
        ackVisibleMessages();
        markAllRead();
    }
}
