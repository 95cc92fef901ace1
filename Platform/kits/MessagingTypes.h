#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace platform {

// What the messaging service answers a failed call with.
struct MessagingError {
    int code = 0;
    QString description;
};

// The kit was not started, or started with a key that is not "organisation#application".
inline constexpr int kMessagingErrorInvalidAppKey = 1000;
// An empty user name or password, or a user name the service cannot carry.
inline constexpr int kMessagingErrorInvalidCredentials = 1001;
// The server refused the user name and password.
inline constexpr int kMessagingErrorAuthenticationFailed = 1002;
// The server could not be reached, or did not answer within the time-out.
inline constexpr int kMessagingErrorServerNotReachable = 1003;
// The call needs a signed-in user.
inline constexpr int kMessagingErrorNotLoggedIn = 1004;
// The server is not on this machine and offers no verified encryption.
inline constexpr int kMessagingErrorInsecureServer = 1005;
// What was asked for does not exist.
inline constexpr int kMessagingErrorNotFound = 1006;
// The user's role in a group does not allow the operation (refused by the kit or by the server).
inline constexpr int kMessagingErrorPermissionDenied = 1007;
// The server refused the request for another reason.
inline constexpr int kMessagingErrorServerRefused = 1008;
// Another log-in or log-off is still running: the caller treats the session as under way.
inline constexpr int kMessagingErrorOperationUnderWay = 1009;
// The session of the last run cannot come back by itself: its password was kept for that run only
// (this desktop offers no keychain service). Signing in again brings it back.
inline constexpr int kMessagingErrorPasswordNotKept = 1010;
// The server's policy refused the words of a message.
inline constexpr int kMessagingErrorForbiddenWords = 1014;
// An attachment could not be uploaded or fetched.
inline constexpr int kMessagingErrorAttachmentUpload = 1020;
inline constexpr int kMessagingErrorAttachmentDownload = 1021;
// Joining a chatroom the user is already in: callers count it as joined.
inline constexpr int kMessagingErrorAlreadyInChatroom = 1041;

// What a successful log-in hands back.
struct MessagingLoginInfo {
    QString username;
};

enum class MessagingConversationType { Chat = 0, GroupChat = 1, ChatRoom = 2 };

enum class MessageBodyType { Text = 1, Image = 2, Video = 3, Location = 4, Voice = 5, File = 6, Command = 7 };

enum class AttachmentDownloadState { Downloading = 0, Successed = 1, Failed = 2, Pending = 3 };

enum class MessageDeliveryState { Pending = 0, Delivering = 1, Delivered = 2, Failure = 3 };

// One body of a message. Which fields mean something depends on the kind.
struct MessageBody {
    MessageBodyType type = MessageBodyType::Text;
    QString text; // text; the action of a command
    // Attachments (image, video, voice, file).
    QString displayName;
    QString localPath;
    QString remotePath;
    qint64 fileLength = 0;
    AttachmentDownloadState attachmentDownloadState = AttachmentDownloadState::Pending;
    QSize size;
    // Image and video.
    QString thumbnailLocalPath;
    QString thumbnailRemotePath;
    QSize thumbnailSize;
    AttachmentDownloadState thumbnailDownloadState = AttachmentDownloadState::Pending;
    int duration = 0; // seconds: voice and video
    // Location.
    double latitude = 0;
    double longitude = 0;
    QString address;

    bool operator==(const MessageBody&) const = default;
};

// One chat message as the kit stores and hands it out.
struct MessagingMessage {
    QString messageId;
    QString conversationChatter; // the peer for a single chat, the group or chatroom id otherwise
    QString from;
    QString to;
    QString groupSenderName; // the member who sent a group or chatroom message
    qint64 timestamp = 0; // milliseconds since 1970
    bool isRead = false;
    bool isReadAcked = false;
    bool isOutgoing = false;
    bool requireEncryption = false;
    MessageDeliveryState deliveryState = MessageDeliveryState::Pending;
    MessagingConversationType messageType = MessagingConversationType::Chat;
    // The extension dictionary: text values, and the boolean "isPlayed" kept on this device.
    QVariantMap ext;
    QList<MessageBody> bodies;

    bool operator==(const MessagingMessage&) const = default;
};

// How the service's pushes for the signed-in account look on the device; displayStyle 1 shows the
// message's text, 0 only that a message came.
struct MessagingPushOptions {
    int displayStyle = 0;
    QString nickname;

    bool operator==(const MessagingPushOptions&) const = default;
};

// One conversation of the kit's local store.
struct MessagingConversation {
    QString chatter;
    MessagingConversationType type = MessagingConversationType::Chat;
    QVariantMap ext;
    std::optional<MessagingMessage> latestMessage;
    int unreadMessagesCount = 0;
};

// A members-only room. Styles: 0 private, only the owner invites; 1 private, members invite;
// 2 public, joining needs the owner's approval; 3 public, anyone joins; 4 anonymous.
struct MessagingGroup {
    QString groupId;
    QString subject;
    QString description;
    QString owner;
    QStringList members; // everyone but the owner
    QStringList occupants; // the owner first, then the members
    QStringList bans;
    int style = 0;
    bool isPublic = false;
    int maxUsers = 200;
    bool isPushNotificationEnabled = true;
    bool isBlocked = false;
};

struct MessagingGroupPage {
    QList<MessagingGroup> list;
    QString cursor; // empty at the end
};

// A public room anyone may enter.
struct MessagingChatroom {
    QString chatroomId;
    QString subject;
    QString description;
    int maxOccupantsCount = 0;
    int occupantsCount = 0;
};

// Why the user left a group or chatroom.
enum class MessagingLeaveReason { BeRemoved = 1, Destroyed = 2, UserLeave = 3 };

// One entry of the buddy list. followState: 0 not followed, 1 followed, 2 follows the user, 3 both.
struct MessagingBuddy {
    QString username;
    int followState = 0;
};

} // namespace platform
