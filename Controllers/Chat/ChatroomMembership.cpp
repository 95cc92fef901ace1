/*
 * Ties a stay in a chatroom to this object's life: joinChatroom enters and records the room, and
 * the destructor leaves it and removes its conversation. Replies from the kit can come after the
 * object is gone, so the callbacks hold the room id, the kit and a guarded host instead of this
 * object.
 */
#include "Controllers/Chat/ChatroomMembership.h"

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Utils/Dialogs/UIViewController+HUD.h"
#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"

#include <QPointer>

ChatroomMembership::ChatroomMembership(BaseViewController& host, const QString& chatroomId)
    : m_host(host)
    , m_chatroomId(chatroomId)
{
}

ChatroomMembership::~ChatroomMembership()
{
    // With m_isKicked set, neither the leave nor the removal of the conversation is requested
    // here.
    if (m_isKicked)
        return;
    platform::MessagingKit* kitRef = &platform::Services::get<platform::MessagingKit>();
    // The conversation goes once the leave has been answered, whatever the answer, since the
    // callback ignores its argument.
    kitRef->leaveChatroom(m_chatroomId,
        [kitRef, chatroomId = m_chatroomId](const auto&) { kitRef->removeConversations({ chatroomId }, true); });
}

void ChatroomMembership::joinChatroom()
{
    UIViewControllerHUD::showHudInView(&m_host, &m_host, LocalizedStrings::text(QStringLiteral("chatroom.joining")));
    QPointer<BaseViewController> host(&m_host);
    const QString chatroomId = m_chatroomId;
    platform::MessagingKit* kitRef = &platform::Services::get<platform::MessagingKit>();
    kitRef->joinChatroom(chatroomId,
        [host, chatroomId, kitRef](const std::optional<platform::MessagingChatroom>& room,
            const std::optional<platform::MessagingError>& error) {
            // Being in the room already counts as joined, so that error still leads to the room
            // being saved.
            const bool joined = !error || error->code == platform::kMessagingErrorAlreadyInChatroom;
            if (host) {
                UIViewControllerHUD::hideHud(host);
                if (joined) {
                    platform::MessagingChatroom chatroom = room.value_or(platform::MessagingChatroom {});
                    // A reply without a room, or with an empty id, takes the requested id, so the
                    // saved entry has a usable key.
                    if (chatroom.chatroomId.isEmpty())
                        chatroom.chatroomId = chatroomId;
                    saveChatroom(chatroom);
                } else {
                    UIViewControllerHUD::showHint(
                        LocalizedStrings::format(QStringLiteral("chatroom.joinFailed"), chatroomId));
                }
                return;
            }
            // The screen went while joining: the room is left again.
            if (joined)
                kitRef->leaveChatroom(chatroomId,
                    [kitRef, chatroomId](const auto&) { kitRef->removeConversations({ chatroomId }, true); });
        });
}

void ChatroomMembership::saveChatroom(const platform::MessagingChatroom& chatroom)
{
    platform::UserDefaults& defaults = platform::Services::defaults();
    // Each user name has its own map from room id to subject, so accounts on one device keep
    // separate lists.
    const QString key
        = QStringLiteral("OnceJoinedChatrooms_") + platform::Services::get<platform::MessagingKit>().currentUsername();
    QVariantMap joined = defaults.objectForKey(key).toMap();
    // The first entry for a room stays: joining again under a new subject does not update it.
    if (joined.contains(chatroom.chatroomId))
        return;
    joined.insert(chatroom.chatroomId, chatroom.subject.isNull() ? QString() : chatroom.subject);
    defaults.setObject(key, joined);
    defaults.synchronize();
}
