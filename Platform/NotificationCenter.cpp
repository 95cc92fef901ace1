/*
 * Keeps observers in one list, in the order they were added, and post() calls the matching
 * handlers directly before it returns. Entries of destroyed owners stay in the list until the next
 * post sweeps them out.
 */
#include "Platform/NotificationCenter.h"

#include <algorithm>

namespace platform {

NotificationCenter::ObserverId NotificationCenter::addObserver(QAnyStringView name, QObject* owner, Handler handler)
{
    const ObserverId id = m_nextId++;
    // The flag is stored apart because a destroyed owner also reads as null; without it, such an
    // entry would pass for one added without an owner.
    m_observers.push_back({ id, name.toString(), QPointer<QObject>(owner), owner == nullptr, std::move(handler) });
    return id;
}

void NotificationCenter::removeObserver(ObserverId id)
{
    std::erase_if(m_observers, [id](const Observer& o) { return o.id == id; });
}

void NotificationCenter::removeObserver(QObject* owner)
{
    std::erase_if(m_observers, [owner](const Observer& o) { return !o.ownerless && o.owner == owner; });
}

void NotificationCenter::removeObserver(QObject* owner, QAnyStringView name)
{
    std::erase_if(m_observers, [owner, name](const Observer& o) {
        return !o.ownerless && o.owner == owner && QAnyStringView::equal(o.name, name);
    });
}

void NotificationCenter::post(QAnyStringView nameView, const QVariant& object, const QVariantMap& userInfo)
{
    const QString name = nameView.toString();
    ++m_postCounts[name];
    // Ids are collected, not iterators, because a handler can change the vector. If observers 1, 2
    // and 3 match and 1 removes 2 and adds 4, only 1 and 3 hear this post.
    std::erase_if(m_observers, [](const Observer& o) { return !o.ownerless && o.owner.isNull(); });
    // Handlers may add or remove observers; deliver to those present at the time of posting that are
    // still registered when their turn comes.
    std::vector<ObserverId> ids;
    for (const Observer& o : m_observers)
        if (o.name == name)
            ids.push_back(o.id);
    const Notification note { name, object, userInfo };
    for (ObserverId id : ids) {
        auto it = std::find_if(m_observers.begin(), m_observers.end(), [id](const Observer& o) { return o.id == id; });
        if (it == m_observers.end() || (!it->ownerless && it->owner.isNull()))
            continue;
        // Called through a copy: a handler that removes itself would otherwise destroy the
        // function being run.
        Handler handler = it->handler;
        handler(note);
    }
}

int NotificationCenter::postCount(QAnyStringView name) const
{
    // A name never posted gives 0.
    return m_postCounts.value(name.toString());
}

} // namespace platform
