#pragma once

#include "Platform/kits/MessagingKit.h"

#include <QString>

class BaseViewController;

// A chatroom's chat joins the room when it opens, remembers each room joined once (with its first
// subject) for the signed-in user, and leaves the room when it goes, unless the room put the user out.
class ChatroomMembership final {
public:
    ChatroomMembership(BaseViewController& host, const QString& chatroomId);
    // Leaves the room unless the user was put out.
    ~ChatroomMembership();

    void joinChatroom();
    // Remembers the room, with the subject it had when first joined, for the signed-in user.
    static void saveChatroom(const platform::MessagingChatroom& chatroom);
    void setKicked() { m_isKicked = true; }
    bool isKicked() const { return m_isKicked; }

private:
    BaseViewController& m_host;
    QString m_chatroomId;
    bool m_isKicked = false;
};
