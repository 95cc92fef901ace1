#include "Platform/SerialQueue.h"

#include <QCoreApplication>
#include <QPointer>

namespace platform {

SerialQueue::SerialQueue(QObject* parent)
    : QObject(parent)
{
    m_pool.setMaxThreadCount(1);
    m_pool.setExpiryTimeout(-1);
}

SerialQueue::~SerialQueue()
{
    m_pool.clear();
    m_pool.waitForDone();
}

void SerialQueue::async(std::function<void()> work, std::function<void()> done)
{
    QPointer<SerialQueue> self(this);
    m_pool.start([self, work = std::move(work), done = std::move(done)]() mutable {
        if (work)
            work();
        if (done && self)
            // Posted events of one thread to one receiver arrive in the order they were posted.
            QMetaObject::invokeMethod(
                self.data(), [done = std::move(done)] { done(); }, Qt::QueuedConnection);
    });
}

void SerialQueue::waitForIdle()
{
    m_pool.waitForDone();
    QCoreApplication::sendPostedEvents(this);
}

} // namespace platform
