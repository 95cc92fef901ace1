#pragma once

#include "Platform/Reachability.h"

#include <QObject>

namespace harness {

class FakeReachability final : public QObject, public platform::Reachability {
public:
    Status status() const override { return m_status; }
    void startMonitoring() override;
    // Reports the change at once, like the phone does on a change of network.
    void setStatus(Status status);
    int startCount() const { return m_starts; }

private:
    Status m_status = Status::ReachableViaWiFi;
    int m_starts = 0;
};

} // namespace harness
