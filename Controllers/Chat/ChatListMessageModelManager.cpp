#include "Controllers/Chat/ChatListMessageModelManager.h"

#include "Controllers/Chat/ChatInfoManager.h"
#include "Controllers/Utils/Media/ConvertToCommonEmoticonsHelper.h"
#include "Controllers/Utils/QRVOrderReceivedHelper.h"
#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Controllers/Utils/Text/NSDate+Category.h"
#include "Models/Base/JsonNumber.h"
#include "Models/Base/SessionKeys.h"
#include "Platform/DateFormat.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/kits/MessagingKit.h"

using Manager = ChatListMessageModelManager;

namespace chat_list_model_manager_detail {

platform::MessagingKit& messagingKit()
{
    return platform::Services::get<platform::MessagingKit>();
}

// A found peer is kept on the conversation as the kit holds it now, so that what was written there
// since the row was built (the consultation mark of a paid chat) is not lost.
void keepPeerOnConversation(const QString& chatter, const QRVUserModel& user)
{
    platform::MessagingKit& kit = messagingKit();
    QVariantMap ext = kit.conversationForChatter(chatter, platform::MessagingConversationType::Chat, false).ext;
    ext.insert(QString::fromLatin1(Manager::kExtUsername), user.realname);
    ext.insert(QString::fromLatin1(Manager::kExtImageUrl), user.avatar);
    kit.setConversationExt(chatter, ext);
}

} // namespace chat_list_model_manager_detail

QString ChatListMessageModelManager::groupPictureUrl()
{
    return QStringLiteral("qrc:/images/%1.png").arg(QString::fromLatin1(kGroupPicture));
}

qint64 ChatListMessageModelManager::serverTimeMs(const QString& text)
{
    const QDateTime at = platform::DateFormat::parse(text, QString::fromLatin1(kServerTimeFormat));
    return at.isValid() ? at.toMSecsSinceEpoch() : 0;
}

std::optional<QString> ChatListMessageModelManager::quickKey(const char* prefix)
{
    const QString doctorId = platform::Services::defaults().stringForKey(SessionKeys::doctorId);
    if (doctorId.isEmpty())
        return std::nullopt;
    return QString::fromLatin1(prefix) + doctorId;
}

bool ChatListMessageModelManager::needsPeerLookup(const platform::MessagingConversation& conversation)
{
    return conversation.type == platform::MessagingConversationType::Chat
        && !(conversation.ext.contains(QString::fromLatin1(kExtUsername))
            && conversation.ext.contains(QString::fromLatin1(kExtImageUrl)));
}

bool ChatListMessageModelManager::sameConversation(
    const platform::MessagingConversation& a, const platform::MessagingConversation& b)
{
    return a.chatter == b.chatter && a.type == b.type && a.unreadMessagesCount == b.unreadMessagesCount
        && a.latestMessage == b.latestMessage && a.ext == b.ext;
}

QString ChatListMessageModelManager::lastMessageTimeByConversation(const platform::MessagingConversation& conversation)
{
    if (!conversation.latestMessage)
        return QString();
    return NSDateCategory::formattedTimeFromTimeInterval(conversation.latestMessage->timestamp);
}

qint64 ChatListMessageModelManager::unreadMessageCountByConversation(
    const platform::MessagingConversation& conversation)
{
    return conversation.unreadMessagesCount;
}

QString ChatListMessageModelManager::subTitleMessageByConversation(const platform::MessagingConversation& conversation)
{
    if (!conversation.latestMessage || conversation.latestMessage->bodies.isEmpty())
        return QString();
    const platform::MessageBody& body = conversation.latestMessage->bodies.constLast();
    switch (body.type) {
    case platform::MessageBodyType::Text:
        return ConvertToCommonEmoticonsHelper::convertToSystemEmoticons(body.text);
    case platform::MessageBodyType::Image:
        return LocalizedStrings::text(QStringLiteral("message.image1"));
    case platform::MessageBodyType::Video:
        return LocalizedStrings::text(QStringLiteral("message.vidio1"));
    case platform::MessageBodyType::Location:
        return LocalizedStrings::text(QStringLiteral("message.location1"));
    case platform::MessageBodyType::Voice:
        return LocalizedStrings::text(QStringLiteral("message.voice1"));
    default:
        return QString();
    }
}

QString ChatListMessageModelManager::lastMessageUserNickName(const platform::MessagingConversation& conversation)
{
    if (!conversation.latestMessage)
        return QString();
    return conversation.latestMessage->ext.value(QStringLiteral("real_name")).toString();
}

ChatListMessageModelPtr ChatListMessageModelManager::chatListMessageModelWithConversation(
    const platform::MessagingConversation& conversation)
{
    ChatListMessageModelPtr row = ChatListMessageModel::make();
    row->conversation = conversation;
    row->time = lastMessageTimeByConversation(conversation);
    row->timestamp = conversation.latestMessage ? conversation.latestMessage->timestamp : 0;
    row->unreadCount = unreadMessageCountByConversation(conversation);
    const QString subTitle = subTitleMessageByConversation(conversation);
    if (conversation.type != platform::MessagingConversationType::Chat) {
        row->placeholderImage = QString::fromLatin1(kGroupPicture);
        row->setName(QString::fromUtf8(kGroupName));
        row->setImageURL(groupPictureUrl());
        const QString sender = conversation.latestMessage ? conversation.latestMessage->groupSenderName : QString();
        const QString me = chat_list_model_manager_detail::messagingKit().currentUsername();
        if (sender.toLower() == me.toLower())
            row->detailMsg = subTitle;
        else
            row->detailMsg = QStringLiteral("%1：%2").arg(lastMessageUserNickName(conversation), subTitle);
    } else {
        if (!needsPeerLookup(conversation)) {
            row->setName(conversation.ext.value(QString::fromLatin1(kExtUsername)).toString());
            row->setImageURL(conversation.ext.value(QString::fromLatin1(kExtImageUrl)).toString());
        } else {
            const QString chatter = conversation.chatter;
            const std::weak_ptr<ChatListMessageModel> weakRow = row;
            ChatInfoManager::userInfoWithEasemobUsername(chatter, [chatter, weakRow](const QRVUserModel& user) {
                chat_list_model_manager_detail::keepPeerOnConversation(chatter, user);
                if (const ChatListMessageModelPtr shown = weakRow.lock()) {
                    if (shown->conversation) {
                        shown->conversation->ext.insert(QString::fromLatin1(kExtUsername), user.realname);
                        shown->conversation->ext.insert(QString::fromLatin1(kExtImageUrl), user.avatar);
                    }
                    shown->setName(user.realname);
                    shown->setImageURL(user.avatar);
                }
            });
        }
        row->detailMsg = subTitle;
        row->placeholderImage = QString::fromLatin1(kPeerPicture);
    }
    row->modelType = ChatListRowKind::Conversation;
    return row;
}

ChatListMessageModelPtr ChatListMessageModelManager::chatListMessageModelWithQRVGroupConversation(
    const QRVGroupConversation&)
{
    ChatListMessageModelPtr row = ChatListMessageModel::make();
    row->setName(QString::fromUtf8(kGroupName));
    row->setImageURL(groupPictureUrl());
    row->placeholderImage = QString::fromLatin1(kGroupPicture);
    row->modelType = ChatListRowKind::FanGroupPlaceholder;
    return row;
}

ChatListMessageModelPtr ChatListMessageModelManager::chatListMessageModelWithQRVInformationModel(
    const QRVInformationModel& channel)
{
    ChatListMessageModelPtr row = ChatListMessageModel::make();
    row->informationModel = channel;
    const qint64 ms = serverTimeMs(channel.article_time);
    if (!channel.article_time.isEmpty()) {
        row->time = NSDateCategory::formattedTimeFromTimeInterval(ms);
        row->timestamp = ms;
    }
    row->unreadCount = channel.unreadCount;
    row->detailMsg = channel.article_title;
    row->setImageURL(channel.file_url);
    row->placeholderImage = QString::fromLatin1(kNewsPicture);
    row->setName(channel.name);
    row->modelType = ChatListRowKind::News;
    return row;
}

ChatListMessageModelPtr ChatListMessageModelManager::chatListMessageModelWithFriendRequestListModel(
    const FriendRequestListModel& request)
{
    ChatListMessageModelPtr row = ChatListMessageModel::make();
    row->friendRequestModel = request;
    const qint64 ms = serverTimeMs(request.created_at);
    row->time = NSDateCategory::formattedTimeFromTimeInterval(ms);
    row->timestamp = ms;
    row->setName(request.user.realname);
    row->setImageURL(request.user.avatar);
    row->detailMsg = QString::fromUtf8(kFriendRequestText);
    row->placeholderImage = QString::fromLatin1(kPeerPicture);
    row->modelType = ChatListRowKind::FriendRequest;
    return row;
}

ChatListMessageModelPtr ChatListMessageModelManager::chatListMessageModelWithDic(
    const std::optional<QJsonObject>& answer)
{
    ChatListMessageModelPtr row = ChatListMessageModel::make();
    row->setName(QString::fromUtf8(kSystemName));
    row->placeholderImage = QString::fromLatin1(kSystemPicture);
    row->modelType = ChatListRowKind::SystemMessages;
    if (!answer)
        return row;
    const QJsonObject data = answer->value(QStringLiteral("data")).toObject();
    row->detailMsg = data.value(QStringLiteral("content")).toString();
    if (data.contains(QStringLiteral("information_count")))
        row->unreadCount = JsonNumber::integerOf<qint64>(data.value(QStringLiteral("information_count")));
    if (data.contains(QStringLiteral("time"))) {
        const QString time = data.value(QStringLiteral("time")).toString();
        if (!time.isEmpty()) {
            row->timestamp = serverTimeMs(time);
            row->time = NSDateCategory::formattedTimeFromTimeInterval(row->timestamp);
        }
    }
    return row;
}

ChatListMessageModelPtr ChatListMessageModelManager::chatListMessageModelForOrderReviced()
{
    ChatListMessageModelPtr row = ChatListMessageModel::make();
    row->setName(QString::fromUtf8(kQuickName));
    row->placeholderImage = QString::fromLatin1(kQuickPicture);
    row->modelType = ChatListRowKind::QuickConsultations;
    platform::UserDefaults& defaults = platform::Services::defaults();
    if (const std::optional<QString> alertKey = quickKey(QRVOrderReceivedHelper::kAlertContentKey))
        row->detailMsg = defaults.stringForKey(*alertKey);
    if (const std::optional<QString> timeKey = quickKey(QRVOrderReceivedHelper::kTimeKey)) {
        const QString stored = defaults.stringForKey(*timeKey);
        if (!stored.isEmpty())
            row->time = NSDateCategory::formattedTimeFromTimeInterval(serverTimeMs(stored));
    }
    if (const std::optional<QString> countKey = quickKey(QRVOrderReceivedHelper::kCountKey))
        row->unreadCount = defaults.integerForKey(*countKey);
    return row;
}
