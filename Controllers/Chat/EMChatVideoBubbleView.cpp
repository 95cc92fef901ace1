/*
 * Adds a play button to the picture bubble and turns its click into a routed event of its own,
 * carrying messageInfo().
 */
#include "Controllers/Chat/EMChatVideoBubbleView.h"

#include "Platform/ui/Button.h"
#include "Platform/ui/Image.h"

EMChatVideoBubbleView::EMChatVideoBubbleView(QWidget* parent)
    : EMChatImageBubbleView(parent)
    , m_videoPlayButton(new platform::Button(this))
{
    m_videoPlayButton->setBackgroundImage(platform::imageNamed(QStringLiteral("chat_video_play.png")));
    m_videoPlayButton->setAccessibleName(QStringLiteral("播放"));
    connect(m_videoPlayButton, &platform::Button::clicked, this, [this] { playVideoAction(); });
}

void EMChatVideoBubbleView::layoutSubviews()
{
    EMChatImageBubbleView::layoutSubviews();
    // Half of the button's 50 is taken off the bubble's centre: a bubble 200 wide puts it at x 75.
    m_videoPlayButton->setGeometry(width() / 2 - 25, height() / 2 - 25, 50, 50);
}

void EMChatVideoBubbleView::playVideoAction()
{
    routerEvent(kRouterEventChatCellVideoTapEventName, messageInfo());
}
