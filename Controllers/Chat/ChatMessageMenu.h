#pragma once

#include <QObject>
#include <QPoint>
#include <optional>

namespace platform {
class TableView;
} // namespace platform

class ChatHistory;

// The menu a long press opens over a message: copy (text only) and delete. A deleted message leaves
// the store and its row; its time row goes too when no other message stands under it, and a picture
// of the rows fades out where they stood.
class ChatMessageMenu final : public QObject {
public:
    // The deleted rows fade over this long.
    static constexpr qint64 kFadeMs = 300;

    ChatMessageMenu(ChatHistory& history, platform::TableView& tableView, QObject* parent);

    void handleLongPress(const QPoint& atTable);
    void showMenuAtRow(int row);
    void copyMenuAction();
    void deleteMenuAction();
    std::optional<int> longPressRow() const { return m_longPressRow; }

private:
    void fadeOutRows(int first, int last);

    ChatHistory& m_history;
    platform::TableView& m_tableView;
    std::optional<int> m_longPressRow;
};
