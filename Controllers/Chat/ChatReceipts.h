#pragma once

#include "Platform/kits/MessagingKit.h"

#include <QList>

class ChatHistory;

// The read receipts the chat sends to the peer and the read marks it keeps in the store. Only what
// the peer sent in a one-to-one chat gets a receipt, and only while the doctor can see it: not while
// another screen covers the chat or the app is in the background. A picture, a voice or a video is
// acknowledged when it is opened.
class ChatReceipts final {
public:
    explicit ChatReceipts(ChatHistory& history);

    bool shouldAckMessage(const platform::MessagingMessage& message, bool read) const;
    bool shouldMarkMessageAsRead() const;
    void sendHasReadResponseForMessages(const QList<platform::MessagingMessage>& messages);
    void markMessagesAsRead(const QList<platform::MessagingMessage>& messages);
    void markAllRead();
    // Receipts for every message shown that may have one now.
    void ackVisibleMessages();
    void ackMessages(const QList<platform::MessagingMessage>& messages);
    // The message was opened.
    void ackIfAllowed(const platform::MessagingMessage& message);

    void setIsInvisible(bool invisible);
    bool isInvisible() const { return m_isInvisible; }
    void setInBackground(bool inBackground) { m_inBackground = inBackground; }

private:
    platform::MessagingKit& kit() const;

    ChatHistory& m_history;
    bool m_isInvisible = false;
    bool m_inBackground = false;
};
