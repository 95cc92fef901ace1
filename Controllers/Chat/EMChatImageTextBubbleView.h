#pragma once

#include "Controllers/Chat/EMChatBaseBubbleView.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/MessageText.h"

#include <QList>

class QLabel;

inline constexpr auto kRouterEventTextURLTapEventName = "kRouterEventTextURLTapEventName";
inline constexpr auto kRouterEventImageIndexTapEventName = "kRouterEventImageIndexTapEventName";
inline constexpr auto kRouterEventAtSomeoneTapEventName = "kRouterEventAtSomeoneTapEventName";

// The "回复" button of a group message: the title on the right two thirds, the icon left of it.
class AtSomeOneBtn final : public platform::Button {
public:
    explicit AtSomeOneBtn(QWidget* parent = nullptr);
    static QRect titleRectForContentRect(const QRect& contentRect);
    static QRect imageRectForContentRect(const QRect& contentRect);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A text message: the text with its links, above it the member it replies to, below it up to eight
// pictures in rows of four and, on a received group message, the bar to reply to its sender.
class EMChatImageTextBubbleView final : public EMChatBaseBubbleView {
public:
    explicit EMChatImageTextBubbleView(QWidget* parent = nullptr);

    void setModel(const MessageModelPtr& model) override;
    QSize sizeThatFits(QSize size) override;
    // The bubble's size as sizeThatFits gives it, without a bubble.
    static QSizeF bubbleSize(const MessageModel& model);
    static qreal heightForBubbleWithObject(const MessageModel& model);
    static QFont textLabelFont();
    // The picture grid of n pictures, and picture i's place in it.
    static QSizeF imageHolderSize(qsizetype n);
    static QRectF pictureFrame(qsizetype i);
    // Where a link starts counts as on the link.
    static bool isIndex(qsizetype index, const platform::TextLink& range);
    // The character under a point of the text label, or -1.
    qsizetype characterIndexAtPoint(QPointF point) const;

    platform::MessageTextLabel* textLabel() const { return m_textLabel; }
    QWidget* imageViewHolder() const { return m_imageViewHolder; }
    const QList<QLabel*>& imageArray() const { return m_imageArray; }
    QWidget* atView() const { return m_atView; }
    QLabel* atHeadImage() const { return m_atHeadImage; }
    QWidget* atSomeoneView() const { return m_atSomeoneView; }
    AtSomeOneBtn* atSomeoneBtn() const { return m_atSomeoneBtn; }
    const QList<platform::TextLink>& links() const { return m_links; }

protected:
    void bubbleViewPressed(platform::GestureRecognizer* recognizer) override;

private:
    void highlightLinksWithIndex(qsizetype index);
    void layoutView();
    void createImageView();
    void atSomeoneBtnClick();
    void imageViewClickWithIndex(int index);

    platform::MessageTextLabel* m_textLabel;
    QWidget* m_imageViewHolder;
    QList<QLabel*> m_imageArray;
    QWidget* m_atView;
    QLabel* m_atHeadImage;
    QLabel* m_atLabel;
    QWidget* m_atSomeoneView;
    AtSomeOneBtn* m_atSomeoneBtn;
    QWidget* m_line;
    QList<platform::TextLink> m_links;
};
