#include "Controllers/Utils/Text/RealtimeSearchUtil.h"

RealtimeSearchUtil& RealtimeSearchUtil::currentUtil()
{
    static RealtimeSearchUtil util;
    return util;
}

RealtimeSearchUtil::RealtimeSearchUtil()
{
    // One worker: the searches are serial, so they deliver in the order they were started.
    m_searchQueue.setMaxThreadCount(1);
    m_searchQueue.setObjectName(QString::fromLatin1(kQueueLabel));
}

RealtimeSearchUtil::~RealtimeSearchUtil()
{
    m_searchQueue.waitForDone();
}

void RealtimeSearchUtil::realtimeSearchWithSource(const std::shared_ptr<const QVariantList>& source,
    const std::optional<QString>& searchText, Selector selector, ResultBlock resultBlock)
{
    if (!resultBlock)
        return;
    if (!source || !searchText) {
        resultBlock(source ? std::optional<QVariantList>(*source) : std::nullopt);
        return;
    }
    // Queued here, on the caller's thread, not from a thread of its own: two threads queueing could
    // swap two quick searches, and the last result delivered must belong to the last text.
    m_searchQueue.start([weakSource = std::weak_ptr<const QVariantList>(source), text = *searchText,
                            selector = std::move(selector), resultBlock = std::move(resultBlock)] {
        const std::shared_ptr<const QVariantList> list = weakSource.lock();
        resultBlock(list ? search(*list, text, selector) : QVariantList());
    });
}

void RealtimeSearchUtil::realtimeSearchStop()
{
    // Nothing waits between starting a search and queueing it, so there is nothing left to stop.
}

QVariantList RealtimeSearchUtil::search(const QVariantList& source, const QString& text, const Selector& selector)
{
    if (text.isEmpty())
        return source;
    const QString needle = text.toLower();
    QVariantList results;
    for (const QVariant& item : source) {
        QString haystack;
        if (selector)
            haystack = selector(item).value_or(QString()).toLower();
        else if (item.typeId() == QMetaType::QString)
            haystack = item.toString().toLower();
        else
            continue;
        if (haystack.contains(needle))
            results << item;
    }
    return results;
}

bool RealtimeSearchUtil::realtimeSearchString(
    const std::optional<QString>& searchString, const std::optional<QString>& string)
{
    if (!searchString || !string)
        return false;
    if (searchString->isEmpty())
        return true;
    if (string->isEmpty())
        return false;
    return string->toLower().contains(searchString->toLower());
}
