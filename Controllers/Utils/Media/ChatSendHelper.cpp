/*
 * Turns text, pictures, voice, video and locations into messages and hands them to the messaging
 * kit. Each kind has one overload that takes a ChatType and fills a MessageBody, and one that
 * takes a bool and only forwards. All of them end in sendMessage(), which adds the recipient, the
 * encryption flag and the extras. No state is kept between calls.
 */
#include "Controllers/Utils/Media/ChatSendHelper.h"

#include "Controllers/Utils/Media/ConvertToCommonEmoticonsHelper.h"
#include "Platform/Services.h"
#include "Platform/kits/MessagingKit.h"

#include <QDir>
#include <QStandardPaths>
#include <QUuid>

using platform::MessageBody;
using platform::MessageBodyType;
using platform::MessagingMessage;

namespace {

// A bool can name only these two kinds of chat; for any other ChatType, call the overloads that
// take the enum.
ChatSendHelper::ChatType chatType(bool isChatGroup)
{
    return isChatGroup ? ChatSendHelper::ChatType::GroupChat : ChatSendHelper::ChatType::Chat;
}

} // namespace

MessagingMessage ChatSendHelper::sendTextMessageWithString(
    const QString& str, const QString& toUsername, ChatType messageType, bool requireEncryption, const QVariantMap& ext)
{
    MessageBody body;
    body.type = MessageBodyType::Text;
    // The text is converted before it enters the body, so the kit receives the converted form and
    // not str itself.
    body.text = ConvertToCommonEmoticonsHelper::convertToCommonEmoticons(str);
    return sendMessage(toUsername, body, messageType, requireEncryption, ext);
}

MessagingMessage ChatSendHelper::sendTextMessageWithString(
    const QString& str, const QString& toUsername, bool isChatGroup, bool requireEncryption, const QVariantMap& ext)
{
    // chatType() returns the enum, so this picks the overload above. Passing the bool on unchanged
    // would make the function call itself without end.
    return sendTextMessageWithString(str, toUsername, chatType(isChatGroup), requireEncryption, ext);
}

// Only names the folder; it is created when a picture is sent.
QString ChatSendHelper::outgoingPicturesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
        + QStringLiteral("/appdata/chatbuffer/pictures");
}

MessagingMessage ChatSendHelper::sendImageMessageWithImage(const QImage& image, const QString& toUsername,
    ChatType messageType, bool requireEncryption, const QVariantMap& ext)
{
    // Qt takes JPEG quality from 0 to 100, so 0.6 is multiplied by 100 and saved as 60.
    const ChatImageOptions options { .compressionQuality = 0.6 };
    MessageBody body;
    body.type = MessageBodyType::Image;
    body.displayName = QStringLiteral("image.jpg");
    // The kit sends a file: the picture is written once, compressed, under a name of our own. A
    // picture that cannot be written leaves no file, and the kit fails the message.
    const QString folder = outgoingPicturesFolder();
    // Creates missing parent folders too and succeeds when the folder is already there. If it
    // fails, the save below fails as well and localPath stays unset.
    QDir().mkpath(folder);
    // A fresh UUID for each call keeps a new picture from overwriting an earlier one that the kit
    // may still be reading.
    const QString path = folder + u'/' + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".jpg");
    if (!image.isNull() && image.save(path, "JPG", int(options.compressionQuality * 100)))
        body.localPath = path;
    // Width and height in pixels, not bytes. They are set even when no file was written; a null
    // image gives 0 by 0.
    body.size = image.size();
    return sendMessage(toUsername, body, messageType, requireEncryption, ext);
}

MessagingMessage ChatSendHelper::sendImageMessageWithImage(
    const QImage& image, const QString& toUsername, bool isChatGroup, bool requireEncryption, const QVariantMap& ext)
{
    return sendImageMessageWithImage(image, toUsername, chatType(isChatGroup), requireEncryption, ext);
}

MessagingMessage ChatSendHelper::sendVoice(const MessageBody& voice, const QString& toUsername, ChatType messageType,
    bool requireEncryption, const QVariantMap& ext)
{
    // The caller's body is const, so a copy takes the type. Whatever type the caller had set is
    // replaced, and the other fields go through as given.
    MessageBody body = voice;
    body.type = MessageBodyType::Voice;
    return sendMessage(toUsername, body, messageType, requireEncryption, ext);
}

MessagingMessage ChatSendHelper::sendVoice(const MessageBody& voice, const QString& toUsername, bool isChatGroup,
    bool requireEncryption, const QVariantMap& ext)
{
    return sendVoice(voice, toUsername, chatType(isChatGroup), requireEncryption, ext);
}

MessagingMessage ChatSendHelper::sendVideo(const MessageBody& video, const QString& toUsername, ChatType messageType,
    bool requireEncryption, const QVariantMap& ext)
{
    // Works like sendVoice(): the recording's details must already be in the body, since only the
    // type is filled in here.
    MessageBody body = video;
    body.type = MessageBodyType::Video;
    return sendMessage(toUsername, body, messageType, requireEncryption, ext);
}

MessagingMessage ChatSendHelper::sendVideo(const MessageBody& video, const QString& toUsername, bool isChatGroup,
    bool requireEncryption, const QVariantMap& ext)
{
    return sendVideo(video, toUsername, chatType(isChatGroup), requireEncryption, ext);
}

MessagingMessage ChatSendHelper::sendLocationLatitude(double latitude, double longitude, const QString& address,
    const QString& toUsername, ChatType messageType, bool requireEncryption, const QVariantMap& ext)
{
    // Only the type, coordinates and address are set; the other fields keep their defaults.
    MessageBody body;
    body.type = MessageBodyType::Location;
    body.latitude = latitude;
    body.longitude = longitude;
    body.address = address;
    return sendMessage(toUsername, body, messageType, requireEncryption, ext);
}

MessagingMessage ChatSendHelper::sendLocationLatitude(double latitude, double longitude, const QString& address,
    const QString& toUsername, bool isChatGroup, bool requireEncryption, const QVariantMap& ext)
{
    return sendLocationLatitude(
        latitude, longitude, address, toUsername, chatType(isChatGroup), requireEncryption, ext);
}

MessagingMessage ChatSendHelper::sendMessage(const QString& username, const MessageBody& messageBody,
    ChatType messageType, bool requireEncryption, const QVariantMap& ext)
{
    MessagingMessage message;
    message.conversationChatter = username;
    // The message can hold a list of bodies, but those sent from here carry exactly one.
    message.bodies = { messageBody };
    message.requireEncryption = requireEncryption;
    message.messageType = messageType;
    message.ext = ext;
    // Returns the message that comes back from the kit, not the local one built above, so callers
    // should go on with the returned value.
    return platform::Services::get<platform::MessagingKit>().sendMessage(message);
}
