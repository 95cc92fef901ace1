/*
 * Completes a message row with the bubble for its kind and, on the user's own messages, a small
 * box for the sending state. The constructor fixes side and bubble class; setMessageModel then
 * fills the bubble, sizes it and calls layoutSubviews, which places the bubble beside the avatar
 * and picks the state to show. Row heights are computed by static functions from the model alone,
 * so they need no row, but their cases must agree with the bubbles the constructor creates.
 */
#include "Controllers/Chat/EMChatViewCell.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Chat/EMChatAudioBubbleView.h"
#include "Controllers/Chat/EMChatImageTextBubbleView.h"
#include "Controllers/Chat/EMChatLocationBubbleView.h"
#include "Controllers/Chat/EMChatVideoBubbleView.h"
#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/HudIndicators.h"
#include "Platform/ui/Image.h"

#include <QLabel>
#include <QRegion>

EMChatViewCell::EMChatViewCell(const MessageModel& model, const QString& reuseIdentifier, QWidget* parent)
    : EMChatViewBaseCell(model, reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    // These four widgets stay null on a received message. layoutSubviews uses them without a check
    // under m_isSender, which comes from the same flag of the same model.
    if (model.isSender) {
        m_activityView = new QWidget(contentView());
        m_activityView->setObjectName(QStringLiteral("activityView"));
        m_activityView->resize(20, 20);
        m_activityView->hide();
        m_retryButton = new platform::Button(m_activityView);
        m_retryButton->setGeometry(0, 0, 20, 20);
        m_retryButton->setBackgroundImage(platform::imageNamed(QStringLiteral("messageSendFail.png")));
        m_retryButton->setAccessibleName(QStringLiteral("重发"));
        connect(m_retryButton, &platform::Button::clicked, this, [this] { retryButtonPressed(); });
        m_activtiy = new platform::SpinnerView(platform::SpinnerView::Style::Spokes, m_activityView);
        m_activtiy->setColor(Palette::kCoolGrey);
        m_activtiy->setGeometry(0, 0, 20, 20);
        m_hasRead = new QLabel(LocalizedStrings::text(QStringLiteral("hasRead")), m_activityView);
        m_hasRead->setGeometry(0, 0, 20, 20);
        m_hasRead->setAlignment(Qt::AlignCenter);
        m_hasRead->setFont(AppStyle::systemFont(12));
        m_hasRead->adjustSize();
    }
    switch (model.type) {
    case MessageModel::Text:
        m_bubbleView = new EMChatImageTextBubbleView(contentView());
        break;
    case MessageModel::Image:
        m_bubbleView = new EMChatImageBubbleView(contentView());
        break;
    case MessageModel::Video:
        m_bubbleView = new EMChatVideoBubbleView(contentView());
        break;
    case MessageModel::Location:
        m_bubbleView = new EMChatLocationBubbleView(contentView());
        break;
    case MessageModel::Voice:
        m_bubbleView = new EMChatAudioBubbleView(contentView());
        break;
    // Other kinds get no bubble, which is why m_bubbleView is tested before each use.
    default:
        break;
    }
    if (m_bubbleView)
        m_bubbleView->resize(0, 0);
    // The mask is in the avatar's own coordinates, so it still fits after layoutSubviews has moved
    // the avatar without resizing it.
    m_headImageView->setMask(QRegion(m_headImageView->rect(), QRegion::Ellipse));
}

void EMChatViewCell::setMessageModel(const MessageModelPtr& model)
{
    EMChatViewBaseCell::setMessageModel(model);
    if (!model)
        return;
    if (model->messageType != MessageModel::SingleChat) {
        m_nameLabel->setText(model->nickName);
        m_nameLabel->setHidden(model->isSender);
    } else {
        m_nameLabel->hide();
    }
    if (m_bubbleView) {
        // The order matters: the bubble measures itself from its model, and layoutSubviews below
        // needs the resulting width to place the user's own bubble.
        m_bubbleView->setModel(model);
        m_bubbleView->sizeToFit();
    }
    layoutSubviews();
}

void EMChatViewCell::layoutSubviews()
{
    EMChatViewBaseCell::layoutSubviews();
    if (!m_messageModel)
        return;
    const QRect head = m_headImageView->geometry();
    if (m_isSender) {
        // The read mark starts hidden on each pass, so only a delivered and acknowledged message
        // shows it.
        m_hasRead->hide();
        switch (m_messageModel->status()) {
        case MessageModel::Delivering:
            m_activityView->show();
            m_activtiy->show();
            m_activtiy->startAnimating();
            m_retryButton->hide();
            break;
        case MessageModel::Delivered:
            // The phone's spinner hides itself when it stops.
            m_activtiy->stopAnimating();
            m_activtiy->hide();
            m_retryButton->hide();
            if (m_messageModel->message.isReadAcked) {
                m_activityView->show();
                m_hasRead->show();
            } else {
                m_activityView->hide();
            }
            break;
        case MessageModel::Pending:
        case MessageModel::Failed:
            m_activityView->show();
            m_activtiy->stopAnimating();
            m_activtiy->hide();
            m_retryButton->show();
            break;
        default:
            break;
        }
        if (m_bubbleView) {
            // The right edge stays 5 left of the avatar whatever the width: with the avatar at
            // 267, a bubble 100 wide starts at 162.
            m_bubbleView->move(head.x() - m_bubbleView->width() - 5, head.y() + 2);
            const QRect bubble = m_bubbleView->geometry();
            // isVisibleTo tells whether the mark would show along with its box, so the answer also
            // holds while the row itself is not on screen. The mark's text can be wider than the
            // 20 that spinner and button take.
            const int boxWidth = m_hasRead->isVisibleTo(m_activityView) ? m_hasRead->width() : 20;
            const int boxHeight = m_activityView->height();
            // The box is centred on the bubble's height: for a bubble at x 160, y 10 and 40 high,
            // a box of 20 by 20 lands at x 135, y 20.
            m_activityView->setGeometry(
                bubble.x() - boxWidth - 5, bubble.y() + bubble.height() / 2 - boxHeight / 2, boxWidth, boxHeight);
        }
    } else if (m_bubbleView) {
        // 58 is the avatar's left margin of 5, its width of 48 and a gap of 5.
        m_bubbleView->move(58, head.y() + 2);
    }
}

void EMChatViewCell::retryButtonPressed()
{
    // The row sends itself, cast to QObject* so that the receiver can read it from the QVariant
    // under that type.
    routerEventWithName(QString::fromLatin1(kResendButtonTapEventName),
        { { QString::fromLatin1(kShouldResendCell), QVariant::fromValue(static_cast<QObject*>(this)) } });
}

qreal EMChatViewCell::bubbleViewHeightForMessageModel(const MessageModel& model)
{
    switch (model.type) {
    case MessageModel::Text:
        return EMChatImageTextBubbleView::heightForBubbleWithObject(model);
    // The video bubble derives from the picture bubble and shares its height.
    case MessageModel::Image:
    case MessageModel::Video:
        return EMChatImageBubbleView::heightForBubbleWithObject(model);
    case MessageModel::Location:
        return EMChatLocationBubbleView::heightForBubbleWithObject(model);
    case MessageModel::Voice:
        return EMChatAudioBubbleView::heightForBubbleWithObject(model);
    default:
        return 48;
    }
}

int EMChatViewCell::heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&, const MessageModel& model)
{
    const int h = int(bubbleViewHeightForMessageModel(model));
    // The larger minimum leaves room for the name, which starts 5 below the avatar and is shown
    // only on received messages outside single chats.
    const int m = !model.isSender && model.messageType != MessageModel::SingleChat ? 78 : 58;
    // A bubble of 36 in a received group message gives max(78, 61) + 8 = 86; a location of 111 in
    // a single chat gives max(58, 136) + 8 = 144.
    return std::max(m, h + 25) + 8;
}

EMChatTimeCell::EMChatTimeCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QStringLiteral("MessageCellTime"), parent)
{
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    textLabel()->setAlignment(Qt::AlignCenter);
    textLabel()->setFont(AppStyle::systemFont(14));
    textLabel()->setTextFormat(Qt::PlainText);
    AppStyle::setTextColor(textLabel(), Palette::kCoolGrey);
}
