#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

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
    // Besides the handler, an observer hears every report until its context is destroyed or removed.
    void addObserver(const QObject* context, Handler handler)
    {
        m_observers.push_back({ context, std::move(handler) });
    }
    void removeObserver(const QObject* context)
    {
        std::erase_if(m_observers, [&](const Observer& o) { return o.context == context; });
    }

    // (Re)starts monitoring: the current state is reported once, shortly after (never from inside
    // this call), and again on every change.
    virtual void startMonitoring() = 0;

protected:
    void report(Status status)
    {
        if (m_handler)
            m_handler(status);
        std::erase_if(m_observers, [](const Observer& o) { return !o.context; });
        const std::vector<Observer> observers = m_observers;
        for (const Observer& o : observers)
            if (o.context)
                o.handler(status);
    }

private:
    struct Observer {
        QPointer<const QObject> context;
        Handler handler;
    };
    Handler m_handler;
    std::vector<Observer> m_observers;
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
