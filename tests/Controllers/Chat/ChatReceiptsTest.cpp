/*
 * Checks, without any chat screen, when a message earns a read receipt and when it may be marked
 * as read. One table varies body type, conversation type, sender, earlier receipt and whether the
 * chat is seen; each entry gets a fresh ChatHistory and ChatReceipts and is asked twice, as a row
 * coming in and as a row being opened. The signed-in user name from SetUp takes part, since it
 * identifies the user's own messages.
 */
#include "Controllers/Chat/ChatReceipts.h"
#include "Controllers/Chat/ChatHistory.h"
#include "support/Harness.h"

using platform::MessageBodyType;
using platform::MessagingConversationType;
using platform::MessagingMessage;

namespace {

class ChatReceiptsTest : public harness::AppTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, as the lines below already use the messaging kit.
        AppTest::SetUp();
        kits().messaging->loggedIn = true;
        // One entry below comes from "Doc_1" and is not flagged outgoing, so it is recognised as
        // the user's own only if names are compared without regard to case.
        kits().messaging->username = QStringLiteral("doc_1");
    }
};

// Every rule of a receipt at once: the screen tests see only the few that a scene reaches.
TEST_F(ChatReceiptsTest, OnlyThePeersUnacknowledgedOneToOneMessagesWhileSeenAndMediaOnlyOnceOpened)
{
    // Two separate ways of the chat not being seen; either alone is enough to hold back a receipt.
    enum class Cover { None, Invisible, Background };
    struct Case {
        const char* name;
        MessageBodyType type;
        MessagingConversationType conversation;
        QString from;
        bool outgoing;
        bool acked;
        Cover cover;
        bool shownAcks; // as a row comes in
        bool openedAcks; // as it is opened
    };
    const QString peer = QStringLiteral("pat_1");
    // The first five entries differ only in body type: text and location count as read once shown,
    // while image, voice and video wait until opened. Each later entry changes a condition that
    // blocks both answers.
    const QList<Case> cases {
        { "text", MessageBodyType::Text, MessagingConversationType::Chat, peer, false, false, Cover::None, true, true },
        { "location", MessageBodyType::Location, MessagingConversationType::Chat, peer, false, false, Cover::None, true,
            true },
        { "image", MessageBodyType::Image, MessagingConversationType::Chat, peer, false, false, Cover::None, false,
            true },
        { "voice", MessageBodyType::Voice, MessagingConversationType::Chat, peer, false, false, Cover::None, false,
            true },
        { "video", MessageBodyType::Video, MessagingConversationType::Chat, peer, false, false, Cover::None, false,
            true },
        { "acked already", MessageBodyType::Text, MessagingConversationType::Chat, peer, false, true, Cover::None,
            false, false },
        { "outgoing", MessageBodyType::Text, MessagingConversationType::Chat, QStringLiteral("doc_1"), true, false,
            Cover::None, false, false },
        { "own from another device", MessageBodyType::Image, MessagingConversationType::Chat, QStringLiteral("Doc_1"),
            false, false, Cover::None, false, false },
        { "group", MessageBodyType::Text, MessagingConversationType::GroupChat, peer, false, false, Cover::None, false,
            false },
        { "chatroom", MessageBodyType::Text, MessagingConversationType::ChatRoom, peer, false, false, Cover::None,
            false, false },
        { "covered", MessageBodyType::Text, MessagingConversationType::Chat, peer, false, false, Cover::Invisible,
            false, false },
        { "in background", MessageBodyType::Voice, MessagingConversationType::Chat, peer, false, false,
            Cover::Background, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChatHistory history(peer);
        ChatReceipts receipts(history);
        // Both flags are set for every entry, including to false, so no case depends on their
        // defaults.
        receipts.setIsInvisible(c.cover == Cover::Invisible);
        receipts.setInBackground(c.cover == Cover::Background);
        MessagingMessage message;
        message.messageId = QStringLiteral("m1");
        message.conversationChatter = peer;
        message.messageType = c.conversation;
        message.from = c.from;
        message.isOutgoing = c.outgoing;
        message.isReadAcked = c.acked;
        platform::MessageBody body;
        body.type = c.type;
        message.bodies << body;
        EXPECT_EQ(receipts.shouldAckMessage(message, false), c.shownAcks);
        // The second argument says that the message is being opened; for an image it turns the
        // answer from false to true.
        EXPECT_EQ(receipts.shouldAckMessage(message, true), c.openedAcks);
        // Marking as read depends on visibility alone: a group message gets no receipt but is
        // still marked while the chat is seen.
        EXPECT_EQ(receipts.shouldMarkMessageAsRead(), c.cover == Cover::None);
    }
}

} // namespace
