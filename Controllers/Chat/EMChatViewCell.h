#pragma once

#include "Controllers/Chat/EMChatViewBaseCell.h"
#include "Platform/ui/TableView.h"

namespace platform {
class Button;
class SpinnerView;
} // namespace platform

inline constexpr auto kResendButtonTapEventName = "kResendButtonTapEventName";
inline constexpr auto kShouldResendCell = "kShouldResendCell";

// A message row; the user's own messages also show, left of the bubble, their sending state: a
// spinner while sending, the retry button while pending or failed, the read mark once the peer read it.
class EMChatViewCell final : public EMChatViewBaseCell {
public:
    EMChatViewCell(const MessageModel& model, const QString& reuseIdentifier, QWidget* parent = nullptr);

    void setMessageModel(const MessageModelPtr& model) override;
    void layoutSubviews() override;

    static qreal bubbleViewHeightForMessageModel(const MessageModel& model);
    static int heightForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath, const MessageModel& model);

    QWidget* activityView() const { return m_activityView; }
    platform::SpinnerView* activtiy() const { return m_activtiy; }
    platform::Button* retryButton() const { return m_retryButton; }
    QLabel* hasRead() const { return m_hasRead; }

private:
    void retryButtonPressed();

    QWidget* m_activityView = nullptr;
    platform::SpinnerView* m_activtiy = nullptr;
    platform::Button* m_retryButton = nullptr;
    QLabel* m_hasRead = nullptr;
};

// The time between messages, centred in a 40-point row.
class EMChatTimeCell final : public platform::TableViewCell {
public:
    static constexpr int kHeight = 40;
    explicit EMChatTimeCell(QWidget* parent = nullptr);
};
