#pragma once

#include "Platform/ui/TableView.h"

#include <functional>
#include <optional>

class ChatHistory;

// The chat's table: a time row or a message cell per row, and above them the notice of a group or
// of a paid consultation.
class ChatTableSource final : public platform::TableViewDataSource, public platform::TableViewDelegate {
public:
    static constexpr auto kGroupNotice
        = "您在此群发的群聊消息为公开信息，您可以看到他人的群聊信息，他人也可以看到您的群聊信息。";
    static constexpr auto kConsultationNotice
        = "会员已购买您的一对一图文咨询服务，这里所有的聊天内容仅对您和该会员可见。";

    ChatTableSource(const ChatHistory& history, bool isGroup);

    void setConsultation(bool consultation) { m_isConsultation = consultation; }
    // Dragging the table puts the keyboard away.
    void setOnDragEnd(std::function<void()> done) { m_onDragEnd = std::move(done); }
    std::optional<QString> headerText() const;

    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(platform::TableView* tableView, int section) override;
    void scrollViewDidEndDragging(platform::TableView* tableView, bool willDecelerate) override;

private:
    const ChatHistory& m_history;
    bool m_isGroup = false;
    bool m_isConsultation = false; // the conversation holds {tuwen: "tuwen"}
    std::function<void()> m_onDragEnd;
};
