/*
 * Lays out a voice message at a fixed size, mirrored by side. setModel picks the still picture and
 * the frames for the sender's or the receiver's side and starts or stops the animation from the
 * model's isPlaying, layoutSubviews places the parts, and a tap leaves as the audio router event.
 * Both frame lists are loaded in the constructor, so a bubble can change sides with its model.
 */
#include "Controllers/Chat/EMChatAudioBubbleView.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Chat/Style.h"
#include "Platform/ui/FrameAnimationView.h"
#include "Platform/ui/Image.h"

#include <QLabel>

EMChatAudioBubbleView::EMChatAudioBubbleView(QWidget* parent)
    : EMChatBaseBubbleView(parent)
    , m_animationImageView(new platform::FrameAnimationView(this))
    , m_timeLabel(new QLabel(this))
    , m_isReadView(new QWidget(this))
{
    m_animationImageView->setGeometry(0, 0, 25, 25);
    m_animationImageView->setAnimationDuration(1000);
    m_timeLabel->setGeometry(0, 0, 30, 15);
    m_timeLabel->setFont(AppStyle::systemFont(14, true));
    m_timeLabel->setAlignment(Qt::AlignCenter);
    m_timeLabel->setTextFormat(Qt::PlainText);
    AppStyle::setTextColor(m_timeLabel, Palette::kCoolGrey);
    m_isReadView->setGeometry(0, 0, 10, 10);
    m_isReadView->setStyleSheet(ChatStyle::unreadDotSheet());
    m_isReadView->setAttribute(Qt::WA_StyledBackground);
    for (int i = 0; i < 4; ++i) {
        m_senderAnimationImages.append(platform::imageNamed(QStringLiteral("chat_sender_audio_playing_00%1").arg(i)));
        m_recevierAnimationImages.append(
            platform::imageNamed(QStringLiteral("chat_receiver_audio_playing00%1").arg(i)));
    }
}

void EMChatAudioBubbleView::setModel(const MessageModelPtr& model)
{
    // The base stores the model that isSender() reads in layoutSubviews. A null model leaves the
    // earlier length and pictures in place.
    EMChatBaseBubbleView::setModel(model);
    if (!model)
        return;
    m_timeLabel->setText(QStringLiteral("%1'").arg(model->time));
    if (model->isSender) {
        m_animationImageView->setImage(platform::imageNamed(QStringLiteral("chat_sender_audio_playing_full")));
        m_isReadView->hide();
        m_animationImageView->setAnimationImages(m_senderAnimationImages);
    } else {
        m_animationImageView->setImage(platform::imageNamed(QStringLiteral("chat_receiver_audio_playing_full")));
        m_isReadView->setVisible(!model->isPlayed);
        m_animationImageView->setAnimationImages(m_recevierAnimationImages);
    }
    // The stop matters as much as the start: a bubble that was animating for its previous message
    // would otherwise go on under the new one. It comes after the frames of the right side are
    // set.
    if (model->isPlaying)
        startAudioAnimation();
    else
        stopAudioAnimation();
}

QSize EMChatAudioBubbleView::sizeThatFits(QSize)
{
    // The height has to stay equal to the 41 of heightForBubbleWithObject, from which the row is
    // computed.
    return { 81, 41 };
}

void EMChatAudioBubbleView::layoutSubviews()
{
    QRect animation = m_animationImageView->geometry();
    QRect time = m_timeLabel->geometry();
    // In the 81 by 41 bubble a sent message has its speaker at x 43 and its length at x 8. A
    // received one has them at x 13 and 48, with the dot centred on the length's right edge at 78.
    if (isSender()) {
        animation.moveTo(width() - 5 - animation.width() - 8, (height() - animation.height()) / 2);
        time.moveTo(animation.x() - 5 - time.width(), animation.center().y() - time.height() / 2 + 1);
    } else {
        m_animationImageView->setImage(platform::imageNamed(QStringLiteral("chat_receiver_audio_playing_full")));
        animation.moveTo(13, (height() - animation.height()) / 2);
        time.moveTo(animation.x() + animation.width() + 10, animation.center().y() - time.height() / 2 + 1);
        m_isReadView->move(time.x() + time.width() - m_isReadView->width() / 2, -m_isReadView->height() / 2);
    }
    m_animationImageView->setGeometry(animation);
    m_timeLabel->setGeometry(time);
}

void EMChatAudioBubbleView::startAudioAnimation()
{
    m_animationImageView->startAnimating();
}

void EMChatAudioBubbleView::stopAudioAnimation()
{
    m_animationImageView->stopAnimating();
}

void EMChatAudioBubbleView::bubbleViewPressed(platform::GestureRecognizer*)
{
    routerEvent(kRouterEventAudioBubbleTapEventName, messageInfo());
}
