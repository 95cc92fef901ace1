/*
 * Reports the network status a test has set, one event-loop turn after monitoring starts and
 * synchronously on each change.
 */
#include "support/FakeReachability.h"

#include <QTimer>

namespace harness {

void FakeReachability::startMonitoring()
{
    ++m_starts;
    QTimer::singleShot(0, this, [this] { report(m_status); });
}

void FakeReachability::setStatus(Status status)
{
    m_status = status;
    report(status);
}

} // namespace harness
