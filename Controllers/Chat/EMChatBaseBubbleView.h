#pragma once

#include "Models/Messages/MessageModel.h"

#include <QVariantMap>
#include <QWidget>

namespace platform {
class GestureRecognizer;
class StretchableImageView;
} // namespace platform

inline constexpr auto kRouterEventChatCellBubbleTapEventName = "kRouterEventChatCellBubbleTapEventName";

// The bubble of one chat message: the side's stretched background and a tap that leaves as a router
// event. Each kind of message has its own subclass; the cell sets the model, sizes the bubble with
// sizeToFit and places it.
class EMChatBaseBubbleView : public QWidget {
public:
    explicit EMChatBaseBubbleView(QWidget* parent = nullptr);

    virtual void setModel(const MessageModelPtr& model);
    MessageModelPtr model() const { return m_model; }
    virtual QSize sizeThatFits(QSize size);
    void sizeToFit();
    virtual void layoutSubviews() { }
    // The height the row is computed from, without a bubble.
    static qreal heightForBubbleWithObject(const MessageModel& model);
    // What a screen reader says for the bubble: the text, or what kind of message it is.
    static QString accessibleTextFor(const MessageModel& model);

    platform::StretchableImageView* backImageView() const { return m_backImageView; }

protected:
    virtual void bubbleViewPressed(platform::GestureRecognizer* recognizer);
    void routerEvent(const char* name, const QVariantMap& userInfo);
    // {"message": the model}.
    QVariantMap messageInfo() const;
    bool isSender() const { return m_model && m_model->isSender; }
    // The content's left edge: the tail takes 5 more points on a received message's left.
    int contentX() const { return isSender() ? 8 : 13; }
    void resizeEvent(QResizeEvent* event) override;

    MessageModelPtr m_model;

private:
    platform::StretchableImageView* m_backImageView;
};
