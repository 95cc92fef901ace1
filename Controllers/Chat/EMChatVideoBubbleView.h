#pragma once

#include "Controllers/Chat/EMChatImageBubbleView.h"

namespace platform {
class Button;
}

inline constexpr auto kRouterEventChatCellVideoTapEventName = "kRouterEventChatCellVideoTapEventName";

// A video message: its thumbnail as a picture bubble, with a play button in the middle.
class EMChatVideoBubbleView final : public EMChatImageBubbleView {
public:
    explicit EMChatVideoBubbleView(QWidget* parent = nullptr);
    void layoutSubviews() override;
    platform::Button* videoPlayButton() const { return m_videoPlayButton; }

private:
    void playVideoAction();

    platform::Button* m_videoPlayButton;
};
