/*
 * Builds the avatar and name label of a message row and keeps them on the sender's or the
 * receiver's side. The side is taken from the first model in the constructor, and layoutSubviews
 * relies on it for the row's whole life, while setMessageModel only changes what is shown.
 * Subclasses create the bubble and build on both methods. A tap on the avatar is routed upwards
 * with the current message.
 */
#include "Controllers/Chat/EMChatViewBaseCell.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Chat/EMChatBaseBubbleView.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Models/Base/CurrentRole.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/TapGestureRecognizer.h"

#include <QLabel>

namespace {

constexpr int kHeadImageSize = 48;
constexpr int kBubbleMargin = 5;

} // namespace

EMChatViewBaseCell::EMChatViewBaseCell(const MessageModel& model, const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
    , m_headImageView(new QLabel(contentView()))
    , m_nameLabel(new QLabel(contentView()))
    , m_isSender(model.isSender)
{
    m_headImageView->setScaledContents(true);
    m_headImageView->setAccessibleName(QStringLiteral("头像"));
    platform::onTap(m_headImageView, this, [this] { headImagePressed(); });
    m_nameLabel->setFont(AppStyle::systemFont(12));
    m_nameLabel->setTextFormat(Qt::PlainText);
    AppStyle::setTextColor(m_nameLabel, Palette::kCoolGrey);

    // The frame marks the doctor's own picture; it is decided once, for the life of the row.
    if (m_isSender && CurrentRole::isDoctor()) {
        m_headImageView->setGeometry(width() - 53, 8, kHeadImageSize, kHeadImageSize);
        auto* frame = new QLabel(m_headImageView);
        frame->setObjectName(QStringLiteral("doctorspictureframe"));
        frame->setScaledContents(true);
        frame->setPixmap(platform::imageNamed(QStringLiteral("doctorspictureframe")));
        // The frame is a child of the avatar, so it moves along when layoutSubviews shifts the
        // avatar.
        frame->setGeometry(m_headImageView->rect());
    } else {
        m_headImageView->setGeometry(0, 8, kHeadImageSize, kHeadImageSize);
        qDeleteAll(m_headImageView->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    }
}

// A received picture gives "MessageCellReceiverImage". Kinds without a case share the bare
// identifier of their side.
QString EMChatViewBaseCell::cellIdentifierForMessageModel(const MessageModel& model)
{
    QString identifier = QStringLiteral("MessageCell");
    identifier += model.isSender ? QStringLiteral("Sender") : QStringLiteral("Receiver");
    switch (model.type) {
    case MessageModel::Text:
        return identifier + QStringLiteral("Text");
    case MessageModel::Image:
        return identifier + QStringLiteral("Image");
    case MessageModel::Video:
        return identifier + QStringLiteral("Video");
    case MessageModel::Location:
        return identifier + QStringLiteral("Location");
    case MessageModel::Voice:
        return identifier + QStringLiteral("Audio");
    default:
        return identifier;
    }
}

void EMChatViewBaseCell::setMessageModel(const MessageModelPtr& model)
{
    m_messageModel = model;
    if (!model)
        return;
    // This only hides the name; showing it in other chats is left to the subclass.
    if (model->messageType == MessageModel::SingleChat)
        m_nameLabel->hide();
    RemoteImage::setImage(m_headImageView, model->headImageURL.toString(),
        model->isSender ? QStringLiteral("docDefault") : QStringLiteral("user_24"));
}

void EMChatViewBaseCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    QRect head = m_headImageView->geometry();
    // Only x changes here; y and size stay as the constructor set them. With a content width of
    // 320, the user's own avatar goes to 320 - 48 - 5 = 267, the other side's to 5.
    head.moveLeft(m_isSender ? contentView()->width() - head.width() - kBubbleMargin : kBubbleMargin);
    m_headImageView->setGeometry(head);
    m_nameLabel->adjustSize();
    // QRect's centre rounds down and its bottom is the last row inside, hence both + 1. An avatar
    // at x 5, y 8 has centre 28 and bottom 55, so the name is centred on 29 and starts at 61.
    // adjustSize has to come first, as the label's width is used here.
    m_nameLabel->move(head.center().x() + 1 - m_nameLabel->width() / 2, head.bottom() + 1 + kBubbleMargin);
}

void EMChatViewBaseCell::headImagePressed()
{
    routerEventWithName(QString::fromLatin1(kRouterEventChatHeadImageTapEventName),
        { { QStringLiteral("message"), QVariant::fromValue(m_messageModel) } });
}
