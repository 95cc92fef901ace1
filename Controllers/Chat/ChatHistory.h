#pragma once

#include "Models/Messages/MessageModel.h"
#include "Platform/kits/MessagingKit.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QVariantMap>
#include <functional>
#include <mutex>
#include <optional>

namespace platform {
class SerialQueue;
class TableView;
} // namespace platform

// One table row of the chat: a time text, or a message.
struct ChatRow {
    QString time;
    MessageModelPtr model;
    bool isTime() const { return !model; }
};

// The messages of one conversation and the rows the chat shows for them: the stored history in
// pages, with a time row wherever a minute passed since the last one, and the messages that arrive
// or are sent. Rows are made on a worker and reach the table in the order they were asked for.
class ChatHistory final : public QObject {
public:
    static constexpr int kPageSize = 10;
    static constexpr qint64 kTimeRowGapMs = 60000;

    explicit ChatHistory(const QString& chatter, QObject* parent = nullptr);
    ~ChatHistory() override;

    // The table that shows the rows; without one the rows are only kept.
    void setTableView(platform::TableView* tableView) { m_tableView = tableView; }
    // Gives each new row's message its sender's name and avatar; runs on the worker.
    void setDecorator(std::function<void(MessageModel&)> decorator) { m_decorator = std::move(decorator); }
    // An older page was asked for and there is none.
    void setOnAllShown(std::function<void()> done) { m_onAllShown = std::move(done); }
    // A page is on the table.
    void setOnPageShown(std::function<void(const QList<platform::MessagingMessage>&)> done)
    {
        m_onPageShown = std::move(done);
    }

    QString chatter() const { return m_chatter; }
    bool isOfThisConversation(const platform::MessagingMessage& message) const;
    QList<platform::MessagingMessage> messages() const;
    const QList<ChatRow>& rows() const { return m_rows; }
    QList<ChatRow>& rows() { return m_rows; }
    int rowOfMessage(const QString& messageId) const;

    MessageModelPtr modelFor(
        const platform::MessagingMessage& message, const std::optional<QVariantMap>& exts = std::nullopt);
    QList<ChatRow> formatMessage(
        const platform::MessagingMessage& message, const std::optional<QVariantMap>& exts = std::nullopt);
    QList<ChatRow> formatMessages(const QList<platform::MessagingMessage>& messages);

    // The `count` messages before `timestamp`: in place of what is shown, or above it.
    void loadMoreMessagesFrom(qint64 timestamp, int count, bool append);
    // The page before the oldest message shown.
    void loadOlderPage();
    // What is shown and the `arrived` messages after it, read again from the store.
    void reloadWithArrived(int arrived);
    void addMessage(const platform::MessagingMessage& message, const std::optional<QVariantMap>& exts = std::nullopt);
    // Every row made again from the messages kept.
    void reformat();
    void reloadTableViewDataWithMessage(const platform::MessagingMessage& message);
    void replaceRow(int row, const MessageModelPtr& model);
    void downloadMessageAttachments(const platform::MessagingMessage& message);
    // The picture's or video's thumbnail; its row shows it once it is there.
    void fetchThumbnail(const platform::MessagingMessage& message);
    void markReadAcked(const QSet<QString>& messageIds);
    void forgetMessage(const QString& messageId);
    void clear();
    void scrollToBottom(bool animated);
    void reloadTable();

    // Work queued after what is queued so far; `done` runs on the GUI thread.
    void afterQueued(std::function<void()> done);
    // Blocks until the history and rows queued so far are on the table (benchmarks, tests).
    void waitForQueue();
    // Drops the queued work and waits for the running piece: the worker reads this history.
    void stop();

private:
    platform::MessagingKit& kit() const;

    QString m_chatter;
    // Touched by the worker and the GUI thread alike.
    mutable std::mutex m_stateMutex;
    QList<platform::MessagingMessage> m_messages;
    std::optional<QDateTime> m_chatTagDate;

    QList<ChatRow> m_rows;
    platform::SerialQueue* m_queue = nullptr;
    platform::TableView* m_tableView = nullptr;
    std::function<void(MessageModel&)> m_decorator;
    std::function<void()> m_onAllShown;
    std::function<void(const QList<platform::MessagingMessage>&)> m_onPageShown;
};
