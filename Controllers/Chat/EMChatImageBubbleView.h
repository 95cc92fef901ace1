#pragma once

#include "Controllers/Chat/EMChatBaseBubbleView.h"

class QLabel;

inline constexpr auto kRouterEventImageBubbleTapEventName = "kRouterEventImageBubbleTapEventName";

// A picture message: the picture scaled to 120 points on its longer side.
class EMChatImageBubbleView : public EMChatBaseBubbleView {
public:
    explicit EMChatImageBubbleView(QWidget* parent = nullptr);

    void setModel(const MessageModelPtr& model) override;
    QSize sizeThatFits(QSize size) override;
    void layoutSubviews() override;
    static qreal heightForBubbleWithObject(const MessageModel& model);
    // The bubble's size for a picture of this size.
    static QSizeF bubbleSize(QSize pictureSize);

    QLabel* imageView() const { return m_imageView; }

protected:
    void bubbleViewPressed(platform::GestureRecognizer* recognizer) override;

private:
    QLabel* m_imageView;
};
