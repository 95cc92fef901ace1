/*
 * Lays out one row of the chat tab at fixed positions and keeps it in step with the model it
 * shows. setModel copies the model's values into the cell's public fields, and layoutSubviews
 * writes those fields to the labels and the picture. A later change of name or picture arrives as
 * a signal, updates its field, lays the cell out again and then calls cellModelChange. The two
 * connections are kept so that a reused cell can let go of its former row.
 */
#include "Controllers/Chat/ChatListCell.h"

#include "Controllers/Base/QRVBadgeView.h"
#include "Controllers/Chat/ChatListMessageModelManager.h"
#include "Controllers/Chat/ChatListStyle.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/MainScreen.h"

#include <QPainterPath>
#include <QRegion>

namespace chat_list_cell_detail {

constexpr int kAvatarSide = 45;
constexpr int kTextLeft = 65;

QWidget* hairline(QWidget* parent, int y)
{
    auto* line = new QWidget(parent);
    line->setGeometry(0, y, platform::MainScreen::main().width(), 1);
    fillBackground(line, ChatListStyle::kHairline);
    // The line lies over the content, so without this it would take the mouse events meant for the
    // cell.
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    return line;
}

// Decides the colour of the name. A conversation row counts only when it holds a group chat;
// single chats and friend requests fall to the peer colour.
bool showsServiceRow(const ChatListMessageModel& row)
{
    switch (row.modelType) {
    case ChatListRowKind::FanGroupPlaceholder:
    case ChatListRowKind::News:
    case ChatListRowKind::SystemMessages:
    case ChatListRowKind::QuickConsultations:
        return true;
    case ChatListRowKind::Conversation:
        return row.conversation && row.conversation->type == platform::MessagingConversationType::GroupChat;
    default:
        return false;
    }
}

} // namespace chat_list_cell_detail

ChatListCell::ChatListCell(Style style, const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(style, reuseIdentifier, parent)
{
    using namespace chat_list_cell_detail;
    const int W = platform::MainScreen::main().width();
    QWidget* content = contentView();
    // The time and the detail text both end 10 short of the right edge: on a width of 375 the time
    // runs from 245 to 365 and the detail from 65 to 365.
    m_time = plainLabel(content, QString(), ChatListStyle::kTime, QRect(W - 10 - 120, 10, 120, 16));
    m_time->setObjectName(QStringLiteral("chatListTime"));
    m_detail = plainLabel(content, QString(), ChatListStyle::kDetail, QRect(kTextLeft, 30, W - 75, 20));
    m_detail->setObjectName(QStringLiteral("chatListDetail"));
    m_name = plainLabel(content, QString(), ChatListStyle::kName, QRect(kTextLeft, 7, 175, 20));
    m_name->setObjectName(QStringLiteral("chatListName"));
    m_head = new QLabel(content);
    m_head->setObjectName(QStringLiteral("chatListAvatar"));
    m_head->setGeometry(10, 7, kAvatarSide, kAvatarSide);
    m_head->setScaledContents(true);
    // A round picture: the avatar is cut to the circle of its own size.
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, kAvatarSide, kAvatarSide));
    m_head->setMask(QRegion(circle.toFillPolygon().toPolygon()));
    m_badge = QRVBadgeView::badgeViewWithUnreadCount(0, QPoint(45, 5), content);
    m_bottomLine = hairline(content, kRowHeight - 1);
    m_topLine = hairline(content, 0);
    m_topLine->hide();
}

ChatListCell::~ChatListCell()
{
    // Rows are shared and may outlive the cell, so their signals must no longer reach it.
    stopFollowing();
}

int ChatListCell::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&)
{
    return kRowHeight;
}

void ChatListCell::stopFollowing()
{
    QObject::disconnect(m_nameFollow);
    QObject::disconnect(m_imageFollow);
}

void ChatListCell::setModel(const ChatListMessageModelPtr& model)
{
    // Comes before the new row is taken, or a cell used again would still take on the name of the
    // row it showed before. Disconnecting a connection that was never made does no harm.
    stopFollowing();
    m_model = model;
    // A null row only ends the following; the fields and texts stay as they were.
    if (!model)
        return;
    nameColor = chat_list_cell_detail::showsServiceRow(*model) ? ChatListStyle::kServiceName : ChatListStyle::kPeerName;
    imageURL = model->imageURL();
    time = model->time;
    detailMsg = model->detailMsg;
    unreadCount = model->unreadCount;
    m_badge->setUnreadCount(unreadCount);
    name = model->name();
    m_name->setText(name);
    setTextColor(m_name, nameColor);
    placeholderImage = model->placeholderImage;
    m_nameFollow = connect(model.get(), &ChatListMessageModel::nameChanged, this,
        [this](const QString& value) { followedNameChanged(value); });
    m_imageFollow = connect(model.get(), &ChatListMessageModel::imageURLChanged, this,
        [this](const QString& value) { followedImageChanged(value); });
    layoutSubviews();
}

void ChatListCell::followedNameChanged(const QString& value)
{
    // An empty name is ignored, so the cell keeps the last one it had.
    if (value.isEmpty())
        return;
    name = value;
    layoutSubviews();
    // Called last, so the field and the label already carry the new name when the list reacts.
    if (cellModelChange)
        cellModelChange();
}

void ChatListCell::followedImageChanged(const QString& value)
{
    if (value.isEmpty())
        return;
    imageURL = value;
    layoutSubviews();
    if (cellModelChange)
        cellModelChange();
}

void ChatListCell::setIsShowTopLine(bool show)
{
    m_isShowTopLine = show;
    m_topLine->setVisible(show);
}

void ChatListCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    // The group picture is one of the app's own: it is shown as it is, never fetched.
    if (imageURL == ChatListMessageModelManager::groupPictureUrl())
        RemoteImage::setImage(m_head, QString(), QString::fromLatin1(ChatListMessageModelManager::kGroupPicture));
    else
        RemoteImage::setImage(m_head, imageURL, placeholderImage);
    // The texts come from the cell's own fields, not from the model, so a field changed directly
    // shows after the next layout.
    m_name->setText(name);
    m_detail->setText(detailMsg);
    m_time->setText(time);
    // The avatar spans 10 to 55 across and the badge is placed at 45, so the badge has to stay in
    // front.
    m_badge->raise();
    // The line was created for a height of kRowHeight; here it follows the height the content
    // really has.
    m_bottomLine->move(0, contentView()->height() - 1);
}

void ChatListCell::setSelected(bool selected, bool animated)
{
    platform::TableViewCell::setSelected(selected, animated);
    // The badge keeps its own red over the selection's grey.
    if (m_badge->isVisible())
        m_badge->update();
}

void ChatListCell::setHighlighted(bool highlighted, bool animated)
{
    platform::TableViewCell::setHighlighted(highlighted, animated);
    if (m_badge->isVisible())
        m_badge->update();
}
