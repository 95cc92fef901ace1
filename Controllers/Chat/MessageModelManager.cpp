/*
 * Turns one kit message into the model that a chat bubble is drawn from. Both overloads end in the
 * two-argument one, which first fills the fields shared by all kinds of message and then switches
 * on the type of the first body for the rest. Ext values pass through small readers that check the
 * type before converting, so an ill-typed peer value is dropped instead of being turned into
 * something odd. Only a voice message with an empty ext causes a write back to the kit.
 */
#include "Controllers/Chat/MessageModelManager.h"

#include "Controllers/Utils/Media/ConvertToCommonEmoticonsHelper.h"
#include "Platform/Services.h"
#include "Platform/kits/MessagingKit.h"

using platform::MessageBody;
using platform::MessageBodyType;
using platform::MessagingConversationType;
using platform::MessagingMessage;

namespace {

// A text value of the ext; another JSON type counts as absent.
std::optional<QString> extText(const QVariantMap& ext, const QString& key)
{
    const auto it = ext.constFind(key);
    if (it == ext.cend() || it->typeId() != QMetaType::QString)
        return std::nullopt;
    const QString text = it->toString();
    // A null QString is turned into an empty one, so a present key yields a non-null text and
    // nullopt alone means absent.
    return text.isNull() ? QStringLiteral("") : text;
}

// A plain split at every ",", nothing trimmed or dropped; exactly "" is an empty list.
std::optional<QStringList> extList(const QVariantMap& ext, const QString& key)
{
    const std::optional<QString> text = extText(ext, key);
    if (!text)
        return std::nullopt;
    // QString::split on an empty text would give a list with one empty entry, so this case is
    // answered first. By contrast "a,,b" gives three entries with an empty one in the middle,
    // which leaves the later entries at their positions.
    if (text->isEmpty())
        return QStringList();
    return text->split(u',');
}

bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// The played mark: a boolean, or a number other than 0; anything else is not played.
bool playedMark(const QVariantMap& ext)
{
    const QVariant value = ext.value(QStringLiteral("isPlayed"));
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return isNumber(value) && value.toDouble() != 0;
}

// A picture of the kit's cache; a null image when there is no file.
QImage readImage(const QString& path)
{
    return path.isEmpty() ? QImage() : QImage(path);
}

// Takes either a QList<QImage> stored whole or a generic list of variants. In the second form
// items that are not images are skipped, and a value that can't be read as a list gives an empty
// result.
QList<QImage> imagesOf(const QVariant& value)
{
    if (value.typeId() == qMetaTypeId<QList<QImage>>())
        return value.value<QList<QImage>>();
    QList<QImage> images;
    for (const QVariant& item : value.toList()) {
        if (item.typeId() == QMetaType::QImage)
            images << item.value<QImage>();
    }
    return images;
}

} // namespace

MessageModelPtr MessageModelManager::modelWithMessage(const MessagingMessage& message)
{
    return modelWithMessage(message, std::nullopt);
}

MessageModelPtr MessageModelManager::modelWithMessage(
    const MessagingMessage& message, const std::optional<QVariantMap>& extra)
{
    platform::MessagingKit& kit = platform::Services::get<platform::MessagingKit>();
    // value(0) gives a default body when the list is empty, so no check is needed here.
    const MessageBody body = message.bodies.value(0);
    // Only the Chat type takes the sender from `from`; any other conversation type uses
    // groupSenderName.
    const QString sender
        = message.messageType == MessagingConversationType::Chat ? message.from : message.groupSenderName;
    const QString loginName = kit.currentUsername();
    // Case is ignored, so "Doc1" and "doc1" are the same user. Both names must be non-empty, or a
    // logged-out client and a message without a sender would match as "" == "".
    const bool isSender = !loginName.isEmpty() && !sender.isEmpty() && loginName.toLower() == sender.toLower();

    auto model = std::make_shared<MessageModel>();
    model->isRead = message.isRead;
    model->messageBody = body;
    model->message = message;
    model->type = message.bodies.isEmpty() ? 0 : int(body.type);
    model->isSender = isSender;
    model->isPlaying = false;
    model->messageType = int(message.messageType);
    model->username = sender;

    const QVariantMap& ext = message.ext;
    if (const auto head = extText(ext, QStringLiteral("head_image")))
        model->headImageURL = QUrl(*head);
    if (const auto name = extText(ext, QStringLiteral("real_name")))
        model->nickName = *name;

    // The default body carries some type as well, so the switch must not run on it.
    if (message.bodies.isEmpty())
        return model;
    switch (body.type) {
    case MessageBodyType::Text:
        model->content = ConvertToCommonEmoticonsHelper::convertToSystemEmoticons(body.text);
        model->imageUrls = extList(ext, QStringLiteral("image_urls"));
        model->private_to = extList(ext, QStringLiteral("private_to"));
        model->private_to_image = extList(ext, QStringLiteral("private_to_image"));
        if (extra && isSender)
            model->images = imagesOf(extra->value(QStringLiteral("images")));
        break;
    case MessageBodyType::Image:
        model->thumbnailSize = body.thumbnailSize;
        model->size = body.size;
        model->localPath = body.localPath;
        model->thumbnailImage = readImage(body.thumbnailLocalPath);
        // The own bubble shows the thumbnail too, not the full picture.
        if (isSender)
            model->image = model->thumbnailImage;
        else
            model->imageRemoteURL = QUrl(body.remotePath);
        break;
    case MessageBodyType::Video:
        model->thumbnailSize = body.size;
        model->size = body.size;
        // Here localPath is the thumbnail's file, unlike the image and voice cases, where it is
        // the body's own localPath.
        model->localPath = body.thumbnailLocalPath;
        model->thumbnailImage = readImage(body.thumbnailLocalPath);
        model->image = model->thumbnailImage;
        break;
    case MessageBodyType::Location:
        model->address = body.address;
        model->latitude = body.latitude;
        model->longitude = body.longitude;
        break;
    case MessageBodyType::Voice:
        model->time = body.duration;
        model->chatVoice = body;
        // Any non-empty ext takes the first branch, even one without "isPlayed". An ext holding
        // only "real_name" therefore reads as unplayed and nothing is stored.
        if (!ext.isEmpty()) {
            model->isPlayed = playedMark(ext);
        } else {
            // A voice message is unplayed until MessageReadManager marks it; the mark is kept in the
            // store so that the next formatting finds an ext and writes nothing.
            model->message.ext = { { QStringLiteral("isPlayed"), false } };
            kit.updateMessageExt(message.messageId, model->message.ext);
            model->isPlayed = false;
        }
        model->localPath = body.localPath;
        model->remotePath = body.remotePath;
        break;
    default:
        break;
    }
    return model;
}
