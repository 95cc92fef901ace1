#pragma once

#include "Controllers/Chat/EMChatBaseBubbleView.h"

class QLabel;
namespace platform {
class StretchableImageView;
}

inline constexpr auto kRouterEventLocationBubbleTapEventName = "kRouterEventLocationBubbleTapEventName";

// A location message: a map preview with the address along its bottom.
class EMChatLocationBubbleView final : public EMChatBaseBubbleView {
public:
    explicit EMChatLocationBubbleView(QWidget* parent = nullptr);

    void setModel(const MessageModelPtr& model) override;
    QSize sizeThatFits(QSize size) override;
    void layoutSubviews() override;
    static qreal heightForBubbleWithObject(const MessageModel&) { return 111; }
    // The bubble's width for an address that measures `addressWidth` in the label's font.
    static int widthForAddressWidth(qreal addressWidth);

    platform::StretchableImageView* locationImageView() const { return m_locationImageView; }
    QLabel* addressLabel() const { return m_addressLabel; }

protected:
    void bubbleViewPressed(platform::GestureRecognizer* recognizer) override;

private:
    platform::StretchableImageView* m_locationImageView;
    QLabel* m_addressLabel;
};
