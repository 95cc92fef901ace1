#pragma once

#include <QObject>
#include <functional>

namespace platform {

// The network state as the phone reports it: route presence, not whether the service answers.
class Reachability {
public:
    enum class Status { Unknown, NotReachable, ReachableViaWWAN, ReachableViaWiFi };
    using Handler = std::function<void(Status)>;

    virtual ~Reachability() = default;
    virtual Status status() const = 0;

    // One handler for the whole process: a new one replaces the old.
    void setHandler(Handler handler) { m_handler = std::move(handler); }

    // (Re)starts monitoring: the current state is reported once, shortly after (never from inside
    // this call), and again on every change.
    virtual void startMonitoring() = 0;

protected:
    void report(Status status)
    {
        if (m_handler)
            m_handler(status);
    }

private:
    Handler m_handler;
};

// QNetworkInformation's reachability backend; without one the state stays Unknown.
class SystemReachability final : public QObject, public Reachability {
public:
    SystemReachability();
    Status status() const override;
    void startMonitoring() override;

private:
    bool m_loaded = false;
    bool m_connected = false;
};

} // namespace platform
