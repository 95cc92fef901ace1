#pragma once

#include "Controllers/Utils/UIResponder+Router.h"
#include "Models/Messages/MessageModel.h"
#include "Platform/ui/TableViewCell.h"

class QLabel;
class EMChatBaseBubbleView;

inline constexpr auto kRouterEventChatHeadImageTapEventName = "kRouterEventChatHeadImageTapEventName";

// What every message row shares: the round avatar on the sender's side, the sender's name under it
// in a group, and the bubble of the message's kind. The row's views are built for one side and kind
// (its reuse identifier), so a reused row always matches the model it shows.
class EMChatViewBaseCell : public platform::TableViewCell, public RouterResponder {
public:
    EMChatViewBaseCell(const MessageModel& model, const QString& reuseIdentifier, QWidget* parent = nullptr);

    virtual void setMessageModel(const MessageModelPtr& model);
    MessageModelPtr messageModel() const { return m_messageModel; }
    void layoutSubviews() override;

    static QString cellIdentifierForMessageModel(const MessageModel& model);

    QLabel* headImageView() const { return m_headImageView; }
    QLabel* nameLabel() const { return m_nameLabel; }
    EMChatBaseBubbleView* bubbleView() const { return m_bubbleView; }

protected:
    void headImagePressed();

    MessageModelPtr m_messageModel;
    QLabel* m_headImageView;
    QLabel* m_nameLabel;
    EMChatBaseBubbleView* m_bubbleView = nullptr;
    bool m_isSender;
};
