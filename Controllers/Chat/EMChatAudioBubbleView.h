#pragma once

#include "Controllers/Chat/EMChatBaseBubbleView.h"

class QLabel;
namespace platform {
class FrameAnimationView;
}

inline constexpr auto kRouterEventAudioBubbleTapEventName = "kRouterEventAudioBubbleTapEventName";

// A voice message: its length in seconds, a speaker that plays its frames while the voice plays and,
// on a received message not yet played, a red dot.
class EMChatAudioBubbleView final : public EMChatBaseBubbleView {
public:
    explicit EMChatAudioBubbleView(QWidget* parent = nullptr);

    void setModel(const MessageModelPtr& model) override;
    QSize sizeThatFits(QSize size) override;
    void layoutSubviews() override;
    static qreal heightForBubbleWithObject(const MessageModel&) { return 41; }
    void startAudioAnimation();
    void stopAudioAnimation();

    platform::FrameAnimationView* animationImageView() const { return m_animationImageView; }
    QLabel* timeLabel() const { return m_timeLabel; }
    QWidget* isReadView() const { return m_isReadView; }

protected:
    void bubbleViewPressed(platform::GestureRecognizer* recognizer) override;

private:
    platform::FrameAnimationView* m_animationImageView;
    QLabel* m_timeLabel;
    QWidget* m_isReadView;
    QList<QPixmap> m_senderAnimationImages;
    QList<QPixmap> m_recevierAnimationImages;
};
