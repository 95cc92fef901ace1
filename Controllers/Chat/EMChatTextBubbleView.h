/*
 * Declares a bubble that keeps the links of its text, so that a press can be matched to one of
 * them.
 */
#pragma once

#include "Controllers/Chat/EMChatBaseBubbleView.h"
#include "Platform/ui/MessageText.h"

// A text message alone, at most 200 points wide, with its links.
class EMChatTextBubbleView final : public EMChatBaseBubbleView {
public:
    explicit EMChatTextBubbleView(QWidget* parent = nullptr);

    void setModel(const MessageModelPtr& model) override;
    QSize sizeThatFits(QSize size) override;
    void layoutSubviews() override;
    static qreal heightForBubbleWithObject(const MessageModel& model);
    // Takes a point in the label's own coordinates and gives -1 when it lies outside the label or
    // the bubble.
    qsizetype characterIndexAtPoint(QPointF point) const;

    platform::MessageTextLabel* textLabel() const { return m_textLabel; }

protected:
    void bubbleViewPressed(platform::GestureRecognizer* recognizer) override;

private:
    platform::MessageTextLabel* m_textLabel;
    // Left as it was when setModel gets a null model.
    QList<platform::TextLink> m_links;
};
