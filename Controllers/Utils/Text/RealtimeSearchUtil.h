#pragma once

#include <QString>
#include <QThreadPool>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

// The live search of the lists (the chat tab, groups, chatrooms, the contact chooser): a
// case-insensitive substring test over a list, run off the GUI thread. Searches run one after
// another in the order they were started, each on the one search worker, and each delivers its
// result there: a caller moves to the GUI thread before touching its views. Each search keeps its own
// list, selector and block, so a search started by one screen never runs over another's list. The
// searched list is held weakly; a list its owner let go before the search ran gives an empty result.
// A caller never changes the list in place while a search may run: it hands over a new one.
class RealtimeSearchUtil final {
public:
    // The text of an item; std::nullopt for an item that has none (it never matches a text).
    using Selector = std::function<std::optional<QString>(const QVariant& item)>;
    // The items that match, in the order of the list; std::nullopt when no list was given.
    using ResultBlock = std::function<void(const std::optional<QVariantList>& results)>;

    static RealtimeSearchUtil& currentUtil();
    ~RealtimeSearchUtil();

    // Starts a search for the text. Without a selector the items are texts and any other item is
    // skipped. An empty text delivers the whole list. Without a list or a text, the block is called
    // at once, on the caller's thread, with the list.
    void realtimeSearchWithSource(const std::shared_ptr<const QVariantList>& source,
        const std::optional<QString>& searchText, Selector selector, ResultBlock resultBlock);
    // A search is queued the moment it is started, and what is queued still runs and delivers: the
    // owner of a cancelled search drops the results it no longer wants.
    void realtimeSearchStop();

    // No for a missing text on either side; yes for an empty search text; no for an empty text;
    // otherwise whether the text holds the search text, ignoring case.
    static bool realtimeSearchString(const std::optional<QString>& searchString, const std::optional<QString>& string);

    // The worker's name, as the debugger shows it.
    static constexpr const char* kQueueLabel = "cn.realtimeSearch.queue";

private:
    RealtimeSearchUtil();
    static QVariantList search(const QVariantList& source, const QString& text, const Selector& selector);

    QThreadPool m_searchQueue;
};
