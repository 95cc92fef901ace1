/*
 * Turns the messages of one conversation into table rows. Loading and formatting run as jobs on a
 * serial queue, and each job's second function then puts the result into m_rows and the table on
 * the GUI thread. m_messages and m_chatTagDate are shared by both threads and need m_stateMutex;
 * m_rows has no lock and so belongs to the GUI thread. The tag date carries the time of the last
 * time row from one formatted message to the next, so the order of jobs decides where time rows
 * appear.
 */
#include "Controllers/Chat/ChatHistory.h"

#include "Controllers/Chat/MessageModelManager.h"
#include "Controllers/Utils/Dialogs/UIViewController+HUD.h"
#include "Controllers/Utils/Text/LocalizedStrings.h"
#include "Controllers/Utils/Text/NSDate+Category.h"
#include "Platform/SerialQueue.h"
#include "Platform/Services.h"
#include "Platform/Time.h"
#include "Platform/ui/TableView.h"

#include <QPointer>
#include <QSet>

using platform::MessageBodyType;
using platform::MessagingMessage;

namespace {

// A failed download counts as pending, so it is tried again whenever its message comes in with a
// loaded page.
bool isChatAttachmentPending(platform::AttachmentDownloadState state)
{
    return state == platform::AttachmentDownloadState::Failed || state == platform::AttachmentDownloadState::Pending;
}

} // namespace

ChatHistory::ChatHistory(const QString& chatter, QObject* parent)
    : QObject(parent)
    , m_chatter(chatter)
    , m_queue(new platform::SerialQueue(this))
{
}

ChatHistory::~ChatHistory()
{
    // The queued functions hold a bare pointer to this object, so the queue has to end before the
    // members are destroyed. Left to the QObject parent, it would be deleted only after them.
    stop();
}

void ChatHistory::stop()
{
    delete m_queue;
    // The null pointer marks the stopped state: the methods that queue work test it and do
    // nothing. A second stop deletes null, which is harmless.
    m_queue = nullptr;
}

platform::MessagingKit& ChatHistory::kit() const
{
    return platform::Services::get<platform::MessagingKit>();
}

bool ChatHistory::isOfThisConversation(const MessagingMessage& message) const
{
    // The kit keeps user names folded (the server does too); an opener may name the peer in any case.
    return message.conversationChatter.compare(m_chatter, Qt::CaseInsensitive) == 0;
}

QList<MessagingMessage> ChatHistory::messages() const
{
    std::lock_guard lock(m_stateMutex);
    return m_messages;
}

void ChatHistory::afterQueued(std::function<void()> done)
{
    // The empty job only holds a place in the queue, so done comes after the results of earlier
    // jobs. Once stopped, done is not called at all.
    if (m_queue)
        m_queue->async([] {}, std::move(done));
}

void ChatHistory::waitForQueue()
{
    if (m_queue)
        m_queue->waitForIdle();
}

MessageModelPtr ChatHistory::modelFor(const MessagingMessage& message, const std::optional<QVariantMap>& exts)
{
    MessageModelPtr model
        = exts ? MessageModelManager::modelWithMessage(message, exts) : MessageModelManager::modelWithMessage(message);
    if (model && m_decorator)
        m_decorator(*model);
    return model;
}

QList<ChatRow> ChatHistory::formatMessage(const MessagingMessage& message, const std::optional<QVariantMap>& exts)
{
    QList<ChatRow> rows;
    const QDateTime date = NSDateCategory::dateWithTimeIntervalInMilliSecondSince1970(double(message.timestamp));
    bool timeRow = false;
    {
        std::lock_guard lock(m_stateMutex);
        // Without a tag the date counts as 1970, so the first message formatted after a reset gets
        // a time row.
        const QDateTime tag = m_chatTagDate.value_or(QDateTime::fromMSecsSinceEpoch(0, Qt::UTC));
        const qint64 gap = tag.msecsTo(date);
        // The gap is measured from the last time row, not from the previous message, and in both
        // directions because an older page lies before the tag. With the tag at 0 s, messages at
        // 40 s and 60 s get no time row; one at 80 s does and becomes the new tag.
        if (gap > kTimeRowGapMs || gap < -kTimeRowGapMs) {
            m_chatTagDate = date;
            timeRow = true;
        }
    }
    if (timeRow)
        rows << ChatRow { NSDateCategory::formattedTime(date), nullptr };
    if (MessageModelPtr model = modelFor(message, exts))
        rows << ChatRow { QString(), model };
    return rows;
}

QList<ChatRow> ChatHistory::formatMessages(const QList<MessagingMessage>& messages)
{
    QList<ChatRow> rows;
    for (const MessagingMessage& message : messages)
        rows << formatMessage(message);
    return rows;
}

void ChatHistory::loadMoreMessagesFrom(qint64 timestamp, int count, bool append)
{
    struct Loaded {
        QList<MessagingMessage> messages;
        QList<ChatRow> rows;
    };
    if (!m_queue)
        return;
    // Read before the job is queued; it stays 0 when no message is kept yet.
    qint64 newest = 0;
    {
        std::lock_guard lock(m_stateMutex);
        if (!m_messages.isEmpty())
            newest = m_messages.last().timestamp;
    }
    m_queue->async<Loaded>(
        [this, timestamp, count, append, newest] {
            Loaded loaded;
            loaded.messages = kit().loadMessages(m_chatter, timestamp, count);
            if (loaded.messages.isEmpty())
                return loaded;
            loaded.rows = formatMessages(loaded.messages);
            if (append) {
                // Formatting an older page leaves the tag in the past. It is moved to the newest
                // known message, so the next arrival is compared with that one: with 12:30 shown
                // and a page ending at 11:50, the tag becomes 12:30. The lock comes after the
                // formatting because formatMessage takes the same mutex, which is not recursive.
                const qint64 last = qMax(newest, loaded.messages.last().timestamp);
                std::lock_guard lock(m_stateMutex);
                m_chatTagDate = NSDateCategory::dateWithTimeIntervalInMilliSecondSince1970(double(last));
            }
            return loaded;
        },
        [this, append](Loaded loaded) {
            // An empty answer leaves the rows as they are, even when the page was meant to replace
            // them.
            if (loaded.messages.isEmpty()) {
                if (append && m_onAllShown)
                    m_onAllShown();
                return;
            }
            int before = 0;
            if (append) {
                {
                    std::lock_guard lock(m_stateMutex);
                    m_messages = loaded.messages + m_messages;
                }
                // The old top row repeats a time when the new page already has a time row with the
                // same text, so it is dropped. The texts are compared, not the dates.
                if (!m_rows.isEmpty() && m_rows.first().isTime()) {
                    const QString top = m_rows.first().time;
                    for (auto it = loaded.rows.crbegin(); it != loaded.rows.crend(); ++it) {
                        if (it->isTime() && it->time == top) {
                            m_rows.removeFirst();
                            break;
                        }
                    }
                }
                // Counted after the possible removal above, because the row to scroll to is worked
                // out from it.
                before = int(m_rows.size());
                m_rows = loaded.rows + m_rows;
            } else {
                {
                    std::lock_guard lock(m_stateMutex);
                    m_messages = loaded.messages;
                }
                m_rows = loaded.rows;
            }
            if (m_tableView) {
                m_tableView->reloadData();
                // This is the last row of the new page: 12 new rows above 20 old ones give 32 - 20
                // - 1 = 11, which keeps the view near where the reader was. For a replaced list
                // before is 0, so it is the very last row.
                const int row = int(m_rows.size()) - before - 1;
                if (row >= 0 && m_tableView->contentSize().height() > m_tableView->height())
                    m_tableView->scrollToRowAtIndexPath(platform::IndexPath::indexPathForRow(row, 0),
                        platform::TableView::ScrollPosition::Bottom, false);
            }
            // Downloads start once the rows are in m_rows, since a fetched thumbnail looks up its
            // row by message id.
            for (const MessagingMessage& message : loaded.messages)
                downloadMessageAttachments(message);
            if (m_onPageShown)
                m_onPageShown(loaded.messages);
        });
}

void ChatHistory::loadOlderPage()
{
    std::optional<qint64> oldest;
    {
        std::lock_guard lock(m_stateMutex);
        // Without the reset the page would be measured against the newest message; now its first
        // message gets a time row.
        m_chatTagDate.reset();
        if (!m_messages.isEmpty())
            oldest = m_messages.first().timestamp;
    }
    if (oldest)
        loadMoreMessagesFrom(*oldest, kPageSize, true);
}

void ChatHistory::reloadWithArrived(int arrived)
{
    int loaded = 0;
    {
        std::lock_guard lock(m_stateMutex);
        m_chatTagDate.reset();
        loaded = int(m_messages.size());
    }
    // Loading takes messages before the timestamp, so the added millisecond lets in one stamped
    // right now. With 10 kept and 3 arrived, 13 are read.
    loadMoreMessagesFrom(platform::Services::clock().nowMs() + 1, loaded + arrived, false);
}

void ChatHistory::addMessage(const MessagingMessage& message, const std::optional<QVariantMap>& exts)
{
    {
        std::lock_guard lock(m_stateMutex);
        // The message is kept at once while its rows wait their turn in the queue, so m_messages
        // can be ahead of m_rows for a while.
        m_messages << message;
    }
    if (!m_queue)
        return;
    m_queue->async<QList<ChatRow>>([this, message, exts] { return formatMessage(message, exts); },
        [this](QList<ChatRow> rows) {
            m_rows += rows;
            if (!m_tableView)
                return;
            m_tableView->reloadData();
            if (!m_rows.isEmpty())
                m_tableView->scrollToRowAtIndexPath(platform::IndexPath::indexPathForRow(int(m_rows.size()) - 1, 0),
                    platform::TableView::ScrollPosition::Bottom, true);
        });
}

void ChatHistory::reformat()
{
    {
        std::lock_guard lock(m_stateMutex);
        m_chatTagDate.reset();
    }
    // Runs on the calling thread, not on the queue. messages() returns a copy and releases the
    // lock, which formatMessage then takes for each message.
    m_rows = formatMessages(messages());
    if (m_tableView)
        m_tableView->reloadData();
}

void ChatHistory::reloadTableViewDataWithMessage(const MessagingMessage& message)
{
    if (!isOfThisConversation(message) || !m_queue)
        return;
    m_queue->async<MessageModelPtr>([this, message] { return modelFor(message, std::nullopt); },
        [this, id = message.messageId](MessageModelPtr model) {
            // The row is looked up by id only now, because rows may have been added, moved or
            // removed while the model was being made.
            const int row = rowOfMessage(id);
            if (row < 0 || !model)
                return;
            replaceRow(row, model);
        });
}

int ChatHistory::rowOfMessage(const QString& messageId) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (!m_rows[i].isTime() && m_rows[i].model->messageId() == messageId)
            return i;
    }
    return -1;
}

void ChatHistory::replaceRow(int row, const MessageModelPtr& model)
{
    // The index is not checked: it must be that of an existing message row, as rowOfMessage gives
    // it.
    m_rows[row].model = model;
    if (m_tableView)
        m_tableView->reloadRowsAtIndexPaths({ platform::IndexPath::indexPathForRow(row, 0) });
}

void ChatHistory::downloadMessageAttachments(const MessagingMessage& message)
{
    if (message.bodies.isEmpty())
        return;
    // Only the first body of a message decides what is downloaded.
    const platform::MessageBody& body = message.bodies.first();
    if ((body.type == MessageBodyType::Image || body.type == MessageBodyType::Video)
        && isChatAttachmentPending(body.thumbnailDownloadState)) {
        fetchThumbnail(message);
    } else if (body.type == MessageBodyType::Voice && isChatAttachmentPending(body.attachmentDownloadState)) {
        // Nothing waits for the voice file here, so its row is not made again.
        kit().fetchMessage(message, [](const auto&, const auto&) {});
    }
}

void ChatHistory::fetchThumbnail(const MessagingMessage& message)
{
    // The answer may come after the history is gone; the guarded pointer is then null.
    QPointer<ChatHistory> self(this);
    kit().fetchMessageThumbnail(message,
        [self, message](
            const std::optional<MessagingMessage>& fetched, const std::optional<platform::MessagingError>& error) {
            if (!self)
                return;
            if (error)
                UIViewControllerHUD::showHint(LocalizedStrings::text(QStringLiteral("message.thumImageFail")));
            else
                self->reloadTableViewDataWithMessage(fetched.value_or(message));
        });
}

// The flag is set in both copies: the kept messages, from which reformat makes rows, and the
// models the rows hold now. The table is not reloaded here.
void ChatHistory::markReadAcked(const QSet<QString>& messageIds)
{
    {
        std::lock_guard lock(m_stateMutex);
        for (MessagingMessage& m : m_messages) {
            if (messageIds.contains(m.messageId))
                m.isReadAcked = true;
        }
    }
    for (ChatRow& row : m_rows) {
        if (!row.isTime() && messageIds.contains(row.model->messageId()))
            row.model->message.isReadAcked = true;
    }
}

// Only the kept message goes; its row in m_rows stays until the caller removes it.
void ChatHistory::forgetMessage(const QString& messageId)
{
    std::lock_guard lock(m_stateMutex);
    m_messages.removeIf([&](const MessagingMessage& m) { return m.messageId == messageId; });
}

void ChatHistory::clear()
{
    {
        std::lock_guard lock(m_stateMutex);
        m_messages.clear();
        m_chatTagDate.reset();
    }
    m_rows.clear();
    if (m_tableView)
        m_tableView->reloadData();
}

void ChatHistory::scrollToBottom(bool animated)
{
    if (!m_tableView)
        return;
    // Content of 900 in a table 600 high gives an offset of 300. Shorter content is left alone, as
    // its offset would be negative.
    const int content = m_tableView->contentSize().height();
    if (content > m_tableView->height())
        m_tableView->setContentOffset(QPoint(0, content - m_tableView->height()), animated);
}

void ChatHistory::reloadTable()
{
    if (m_tableView)
        m_tableView->reloadData();
}
