#pragma once

#include "Controllers/Chat/ChatListMessageModel.h"

#include <QJsonObject>
#include <optional>

// The chat tab passes one to the fan-group builder, which needs nothing from it.
struct QRVGroupConversation { };

// Builds the rows of the chat tab, one factory per source.
class ChatListMessageModelManager final {
public:
    static constexpr auto kGroupName = "粉丝互动群聊";
    static constexpr auto kGroupPicture = "chat_users_group-";
    static constexpr auto kPeerPicture = "docDefault";
    static constexpr auto kNewsPicture = "chat_quordocnews";
    static constexpr auto kSystemName = "系统消息";
    static constexpr auto kSystemPicture = "systemMessage";
    static constexpr auto kQuickName = "快速接诊";
    static constexpr auto kQuickPicture = "jiedan";
    static constexpr auto kFriendRequestText = "对方请求添加你为好友";
    // Where the peer's name and picture are kept on a single chat once found.
    static constexpr auto kExtUsername = "qrv_username";
    static constexpr auto kExtImageUrl = "qrv_imageUrl";
    static constexpr auto kServerTimeFormat = "yyyy-MM-dd HH:mm:ss";

    // The group picture among the app's own pictures, as the address a row carries.
    static QString groupPictureUrl();

    // A single chat whose peer is not kept on the conversation yet asks the service for them; the
    // answer renames the row, which may be on screen by then.
    static ChatListMessageModelPtr chatListMessageModelWithConversation(
        const platform::MessagingConversation& conversation);
    static ChatListMessageModelPtr chatListMessageModelWithQRVGroupConversation(const QRVGroupConversation& group);
    static ChatListMessageModelPtr chatListMessageModelWithQRVInformationModel(const QRVInformationModel& channel);
    static ChatListMessageModelPtr chatListMessageModelWithFriendRequestListModel(
        const FriendRequestListModel& request);
    // The whole answer of the system-message count, if there was one.
    static ChatListMessageModelPtr chatListMessageModelWithDic(const std::optional<QJsonObject>& answer);
    static ChatListMessageModelPtr chatListMessageModelForOrderReviced();

    // Whether a row of this conversation asks the service for its peer: a single chat without both
    // keys on its extension.
    static bool needsPeerLookup(const platform::MessagingConversation& conversation);
    // Whether a row built of the first would show the second alike: every field the kit reads.
    static bool sameConversation(const platform::MessagingConversation& a, const platform::MessagingConversation& b);

    static QString lastMessageTimeByConversation(const platform::MessagingConversation& conversation);
    static qint64 unreadMessageCountByConversation(const platform::MessagingConversation& conversation);
    static QString subTitleMessageByConversation(const platform::MessagingConversation& conversation);
    static QString lastMessageUserNickName(const platform::MessagingConversation& conversation);

    // A server time in milliseconds since 1970; 0 for a text that is not such a time.
    static qint64 serverTimeMs(const QString& text);
    // The quick-consultation keys of the stored doctor: the prefix followed by `doctorId`; none
    // without a stored doctor.
    static std::optional<QString> quickKey(const char* prefix);
};
